/*
 * Parses the tab-separated language table into rows and writes those rows out as records in the
 * same order. Each line is first cut at its real tabs and only then unescaped, so an escaped tab
 * inside a text cannot add a field. Parsing stops at the first bad line, and rows then holds the
 * ones accepted before it.
 */
#include "tools/xcgen/LanguageSource.h"

#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcWriter.h"

#include <unordered_set>

namespace {

// Copies the field and replaces each two-character escape by one character. False for an unknown
// escape or a backslash at the very end; out then holds only the part before it.
bool unescape(const std::string& field, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        // Neighbouring tabs give an empty field, so a row without a type still has four: "k", "",
        // and the two texts. A line without tabs gives one field.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

bool parseLanguageSource(const std::string& text, std::vector<LanguageRow>& rows, std::string& error)
{
    rows.clear();
    std::unordered_set<std::string> keys;
    return forEachSourceLine(text, [&](int number, const std::string& line) {
        std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != 4) {
            error = lineError(number, "expected 4 tab-separated fields, found " + std::to_string(fields.size()));
            return false;
        }
        LanguageRow row;
        row.key = fields[0];
        // The key is compared with its trimmed form and refused rather than repaired. It is also
        // not unescaped, so a backslash in it stays.
        if (row.key.empty() || row.key != trimBlanks(row.key)) {
            error = lineError(number, "empty key or blanks around it");
            return false;
        }
        if (!keys.insert(row.key).second) {
            error = lineError(number, "key \"" + row.key + "\" given twice");
            return false;
        }
        if (!unescape(fields[1], row.type) || !unescape(fields[2], row.chinese) || !unescape(fields[3], row.english)) {
            error = lineError(number, "unknown escape (only \\t, \\n and \\\\)");
            return false;
        }
        if (row.chinese.empty() || row.english.empty()) {
            error = lineError(number, "key \"" + row.key + "\" needs a Chinese and an English text");
            return false;
        }
        // Checking the raw line covers all four fields at once, since unescaping only puts in
        // ASCII characters.
        if (!isUtf8(line)) {
            error = lineError(number, "not UTF-8");
            return false;
        }
        rows.push_back(std::move(row));
        return true;
    });
}

bool writeLanguageRecords(const std::vector<LanguageRow>& rows, std::vector<uint8_t>& bytes, std::string& error)
{
    XcWriter writer(rows.size());
    for (const LanguageRow& row : rows) {
        writer.text(row.key);
        writer.text(row.type);
        writer.text(row.chinese);
        writer.text(row.english);
    }
    return writer.finish(bytes, error);
}
