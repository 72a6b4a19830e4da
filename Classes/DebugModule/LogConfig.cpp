/*
 * Turns configuration text into one LoggerSettings per section and carries single changes into a
 * LoggerEntry. A text is cut into lines and trimmed by parseLogConfig, and applySetting stores
 * each value in the section opened last; applyLoggerSettings then sends a finished section through
 * the manager's setters. changeLogger is the far end of that path, where a value lands in the
 * logger with its limits applied. Nothing here takes a lock, so the caller guards the LoggerEntry.
 */
#include "Classes/DebugModule/LogConfig.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/DebugModule/LoggerEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace applog {

namespace {

// Only ASCII letters change, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through.
std::string lowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Expects lower-case text. Everything but "false" and "0" is true, so an empty value switches the
// setting on.
bool parseBool(const std::string& value) { return value != "false" && value != "0"; }

// An unknown word leaves level as it was, which for a fresh section is the default from
// LoggerSettings. Only words are known: "3" changes nothing, "warn" gives 3.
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
    // Words and numbers are compared in lower case, while path and name take rawValue because
    // their case matters.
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
    // The mark is looked for once, before any trimming, so it is skipped only as the first three
    // bytes of text.
    size_t begin = text.compare(0, 3, kBom) == 0 ? 3 : 0;
    auto removable = [extra](char c) {
        // strchr also finds the zero that ends extra, so a zero byte is ruled out first; otherwise
        // it would count as removable.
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
    // Stays empty until the first header, so settings above it find no section and are reported.
    std::string current;
    int lineNumber = 0;
    for (const std::string& line : splitLines(text)) {
        ++lineNumber;
        const size_t equals = line.find('=');
        // Without an equals sign find gives npos and substr takes the whole line, which covers
        // headers as well as a bare key with an empty value.
        const std::string key = trimConfigText(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : trimConfigText(line.substr(equals + 1));
        if (key.empty() || key[0] == '#')
            continue;
        if (key[0] == '[') {
            current = trimConfigText(key, "[]");
            // Any spelling of main becomes "Main", the key under which initMainLogger registers
            // logger 0.
            if (lowerCase(current) == "main")
                current = "Main";
            // current already names the earlier section here, so settings below a repeated header
            // are merged into it and later values win.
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

bool readLogConfigFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fputs(" !!! !!! !!! !!!\r\n", stdout);
        std::printf(" !!! !!! applog load config file error. filename=%s  !!! !!! \r\n", path.c_str());
        std::fputs(" !!! !!! !!! !!!\r\n", stdout);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// text must not be null for Name and Path; the other kinds ignore it.
void changeLogger(LoggerEntry& logger, LoggerChange kind, int64_t value, const char* text)
{
    switch (kind) {
    case LoggerChange::Enabled:
        logger.enabled = value != 0;
        break;
    case LoggerChange::Name:
        logger.name = text;
        break;
    case LoggerChange::Path:
        logger.path = text;
        if (!logger.path.empty() && logger.path.back() != '/' && logger.path.back() != '\\')
            logger.path += '/';
        break;
    case LoggerChange::Level:
        logger.level = static_cast<int>(value);
        break;
    case LoggerChange::FileLine:
        logger.fileLine = value != 0;
        break;
    case LoggerChange::Display:
        logger.display = value != 0;
        break;
    case LoggerChange::OutFile:
        logger.outFile = value != 0;
        break;
    case LoggerChange::LimitSize:
        logger.limitSize = value == 0 ? kNoSizeLimit : static_cast<uint32_t>(value);
        break;
    case LoggerChange::MonthDir:
        logger.monthDir = value != 0;
        break;
    case LoggerChange::Reserve:
        logger.reserve = value < 0 ? 0 : value;
        break;
    }
}

uint32_t logConfigChecksum(const std::string& text)
{
    uint32_t checksum = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed. The sum wraps at 32 bits;
    // "ab" gives 97 + 98 = 195.
    for (char c : text)
        checksum += static_cast<unsigned char>(c);
    return checksum;
}

// Every setting is sent, named in the section or not, so one that was left out returns to its
// LoggerSettings default. LogerManager refuses an empty name or path, which leaves the former one
// in place.
void applyLoggerSettings(ILogManager& manager, int id, const LoggerSettings& settings)
{
    manager.setLoggerEnabled(id, settings.enabled);
    manager.changeLoggerName(id, settings.name.c_str());
    manager.changeLoggerPath(id, settings.path.c_str());
    manager.changeLoggerLevel(id, settings.level);
    manager.changeLoggerFileLine(id, settings.fileLine);
    manager.changeLoggerDisplay(id, settings.display);
    manager.changeLoggerOutFile(id, settings.outFile);
    manager.changeLoggerLimitSize(id, settings.limitSize);
    manager.changeLoggerMonthDir(id, settings.monthDir);
    manager.changeLoggerReserve(id, settings.reserve);
}

}  // namespace applog
