#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace applog {

// What a configuration section sets on its logger.
struct LoggerSettings {
    bool enabled = true;
    std::string name;
    std::string path = "./log/";
    int level = 1;
    bool fileLine = true;
    bool display = true;
    bool outFile = true;
    uint32_t limitSize = 100;
    bool monthDir = false;
    int64_t reserve = 0;
};

// Parses a logger configuration text: "[key]" section headers, each followed
// by "name = value" settings; "#" starts a comment line. Faulty lines are
// reported on the standard output and skipped.
std::map<std::string, LoggerSettings> parseLogConfig(const std::string& text);

// Skips a leading UTF-8 byte-order mark and removes CR, LF, tab, space and
// the characters of extra from both ends.
std::string trimConfigText(const std::string& text, const char* extra = "");

}  // namespace applog
