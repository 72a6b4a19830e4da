/*
 * Turns the manifest text into a list of entries, line by line, and stops at the first line that
 * breaks a rule. Each line is split into words, then its key, name and source are checked before
 * the entry is added. After a failure the list still holds the entries of the lines before.
 */
#include "tools/packbuilder/PackManifest.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Relative, "/"-separated, without empty, "." or ".." parts.
bool isPlainRelativePath(const std::string& path)
{
    // The last slash needs its own check: getline yields just "a" for "a/", with no empty part
    // after it.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

// Takes one or two characters after the prefix, so that two hex digits fill the byte: "key=0x5"
// gives 5, while "key=0x" and "key=0x123" are refused.
bool parseKey(const std::string& field, uint8_t& key)
{
    const std::string prefix = "key=0x";
    if (field.compare(0, prefix.size(), prefix) != 0 || field.size() <= prefix.size() || field.size() > prefix.size() + 2)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(field.c_str() + prefix.size(), &end, 16);
    // strtoul stops at the first character it cannot use, so "key=0x5g" is refused here.
    if (*end != '\0')
        return false;
    key = uint8_t(value);
    return true;
}

}  // namespace

bool parsePackManifest(const std::string& text, std::vector<PackManifestEntry>& entries, std::string& error)
{
    entries.clear();
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted as well, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Splitting at white space also drops the "\r" of CRLF line ends.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        PackManifestEntry entry;
        entry.line = number;
        if (words.size() < 2 || words.size() > 3) {
            error = where + "expected \"<name> <source> [key=0xNN]\"";
            return false;
        }
        if (words.size() == 3 && !parseKey(words[2], entry.key)) {
            error = where + "bad key \"" + words[2] + "\" (expected key=0xNN)";
            return false;
        }
        entry.name = words[0];
        entry.generated = words[1][0] == '@';
        // A lone "@" leaves an empty source, which the path check below refuses.
        entry.source = entry.generated ? words[1].substr(1) : words[1];
        // The length limit is that of the 16-bit name length in the pack.
        if (!isPlainRelativePath(entry.name) || entry.name.size() > 0xFFFF) {
            error = where + "bad entry name \"" + entry.name + "\"";
            return false;
        }
        if (!isPlainRelativePath(entry.source)) {
            error = where + "bad source \"" + words[1] + "\"";
            return false;
        }
        if (!names.insert(entry.name).second) {
            error = where + "entry \"" + entry.name + "\" is listed twice";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}
