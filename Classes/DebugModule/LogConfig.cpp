#include "Classes/DebugModule/LogConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace applog {

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool parseBool(const std::string& value) { return value != "false" && value != "0"; }

void parseLevel(const std::string& value, int& level)
{
    static const struct {
        const char* text;
        int level;
    } kLevels[] = {{"trace", 0}, {"all", 0},     {"debug", 1}, {"info", 2}, {"warn", 3},
                   {"warning", 3}, {"error", 4}, {"alarm", 5}, {"fatal", 6}};
    for (const auto& entry : kLevels) {
        if (value == entry.text) {
            level = entry.level;
            return;
        }
    }
}

void applySetting(LoggerSettings& settings, const std::string& key, const std::string& rawValue)
{
    const std::string value = lowerCase(rawValue);
    if (key == "path")
        settings.path = rawValue;
    else if (key == "name")
        settings.name = rawValue;
    else if (key == "level")
        parseLevel(value, settings.level);
    else if (key == "display")
        settings.display = parseBool(value);
    else if (key == "outfile")
        settings.outFile = parseBool(value);
    else if (key == "monthdir")
        settings.monthDir = parseBool(value);
    else if (key == "limitsize")
        settings.limitSize = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    else if (key == "fileline")
        settings.fileLine = parseBool(value);
    else if (key == "enable")
        settings.enabled = parseBool(value);
    else if (key == "reserve")
        settings.reserve = std::strtoll(value.c_str(), nullptr, 10);
}

// Cuts at every CR and at every LF, so a CR LF pair leaves an empty line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\r' || c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

std::string trimConfigText(const std::string& text, const char* extra)
{
    static const char kBom[] = "\xEF\xBB\xBF";
    size_t begin = text.compare(0, 3, kBom) == 0 ? 3 : 0;
    auto removable = [extra](char c) {
        return c == '\r' || c == '\n' || c == '\t' || c == ' ' || (c != '\0' && std::strchr(extra, c) != nullptr);
    };
    size_t end = text.size();
    while (begin < end && removable(text[begin]))
        ++begin;
    while (end > begin && removable(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::map<std::string, LoggerSettings> parseLogConfig(const std::string& text)
{
    std::map<std::string, LoggerSettings> sections;
    std::string current;
    int lineNumber = 0;
    for (const std::string& line : splitLines(text)) {
        ++lineNumber;
        const size_t equals = line.find('=');
        const std::string key = trimConfigText(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : trimConfigText(line.substr(equals + 1));
        if (key.empty() || key[0] == '#')
            continue;
        if (key[0] == '[') {
            current = trimConfigText(key, "[]");
            if (lowerCase(current) == "main")
                current = "Main";
            if (sections.count(current) != 0) {
                std::printf("applog configure warning: duplicate logger key:[%s] at line: %d \r\n", current.c_str(),
                            lineNumber);
                continue;
            }
            sections[current].name = current;
            continue;
        }
        auto section = sections.find(current);
        if (section == sections.end()) {
            std::printf("applog configure warning: not found current logger name:[%s] at line:%d, key=%s, "
                        "value=%s \r\n",
                        current.c_str(), lineNumber, key.c_str(), value.c_str());
            continue;
        }
        applySetting(section->second, lowerCase(key), value);
    }
    return sections;
}

}  // namespace applog
