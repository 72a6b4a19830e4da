#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace applog {

class ILogManager;
struct LoggerEntry;

// The settings of a logger that change one at a time.
enum class LoggerChange {
    Enabled = 1,
    Name,
    Path,
    Level,
    FileLine,
    Display,
    OutFile,
    LimitSize,
    MonthDir,
    Reserve,
};

// Applies one change to the logger: `value` for the switches and numbers
// (a limit of 0 means no limit, a negative reserve 0), `text` for the name
// and the path (which gains a trailing "/").
void changeLogger(LoggerEntry& logger, LoggerChange kind, int64_t value, const char* text);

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

// Reads the whole configuration file; false (and a notice on the standard
// output) when it cannot be read.
bool readLogConfigFile(const std::string& path, std::string& text);

// The byte sum that tells whether a configuration text changed.
uint32_t logConfigChecksum(const std::string& text);

// Applies a configuration section's settings to the manager's logger id
// through its setters.
void applyLoggerSettings(ILogManager& manager, int id, const LoggerSettings& settings);

}  // namespace applog
