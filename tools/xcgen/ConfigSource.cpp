/*
 * Parses "name = value" text into two ordered lists, variables and entries, and writes only the
 * entries out as records. parseConfigSource goes through the text once and resolves each value
 * against the variables gathered so far, so a definition has to come before its use. Both lists
 * are searched from front to back, and entries are written in source order. When parsing fails,
 * the source keeps what was read before the bad line.
 */
#include "tools/xcgen/ConfigSource.h"

#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcWriter.h"

namespace {

// Returns a pointer into the list, or null if the name is absent; adding to the list may
// invalidate it. Null lets callers tell a missing name from one with an empty value.
const std::string* find(const std::vector<std::pair<std::string, std::string>>& list, const std::string& name)
{
    for (const auto& item : list) {
        if (item.first == name)
            return &item.second;
    }
    return nullptr;
}

bool substitute(const std::string& value, const ConfigSource& source, std::string& out, std::string& message)
{
    out.clear();
    size_t position = 0;
    while (true) {
        size_t start = value.find("${", position);
        if (start == std::string::npos) {
            out += value.substr(position);
            return true;
        }
        size_t end = value.find('}', start);
        if (end == std::string::npos) {
            message = "unterminated ${ in the value";
            return false;
        }
        std::string name = value.substr(start + 2, end - start - 2);
        const std::string* found = find(source.variables, name);
        if (found == nullptr) {
            message = "unknown variable ${" + name + "}";
            return false;
        }
        // With webPort = 18443, "a:${webPort}/b" adds "a:", then "18443", and goes on at "/b". The
        // search moves through value, not out, so inserted text is not expanded again.
        out += value.substr(position, start - position);
        out += *found;
        position = end + 1;
    }
}

} // namespace

std::string ConfigSource::variable(const std::string& name) const
{
    const std::string* found = find(variables, name);
    return found != nullptr ? *found : std::string();
}

std::string ConfigSource::value(const std::string& key) const
{
    const std::string* found = find(entries, key);
    return found != nullptr ? *found : std::string();
}

bool parseConfigSource(const std::string& text, ConfigSource& source, std::string& error)
{
    source = ConfigSource();
    return forEachSourceLine(text, [&](int number, const std::string& line) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = lineError(number, "expected name = value");
            return false;
        }
        std::string name = trimBlanks(line.substr(0, equals));
        bool isVariable = !name.empty() && name[0] == '$';
        if (isVariable)
            name.erase(0, 1);
        if (name.empty()) {
            error = lineError(number, "empty name");
            return false;
        }
        // Names must be unique within their own list only: "$port" and "port" can both be set.
        auto& list = isVariable ? source.variables : source.entries;
        if (find(list, name) != nullptr) {
            error = lineError(number, "\"" + name + "\" is set twice");
            return false;
        }
        std::string value;
        std::string message;
        // The variable being defined is not in the list yet, so "$a = ${a}" fails as unknown
        // unless the name was caught as repeated above.
        if (!substitute(trimBlanks(line.substr(equals + 1)), source, value, message)) {
            error = lineError(number, message);
            return false;
        }
        if (!isUtf8(name) || !isUtf8(value)) {
            error = lineError(number, "not UTF-8");
            return false;
        }
        list.emplace_back(name, value);
        return true;
    });
}

bool readConfigSource(const std::string& path, ConfigSource& source, std::string& error)
{
    std::string text;
    return readSourceFile(path, text, error) && parseConfigSource(text, source, error);
}

bool writeConfigRecords(const ConfigSource& source, std::vector<uint8_t>& bytes, std::string& error)
{
    XcWriter writer(source.entries.size());
    for (const auto& entry : source.entries) {
        writer.text(entry.first);
        writer.text(entry.second);
    }
    return writer.finish(bytes, error);
}
