#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The configuration source (res/database/config.txt), one line per entry:
//
//     # comment
//     $webPort = 18443                          a variable, not written out
//     loginServerUrl = https://127.0.0.1:${webPort}/account/
//
// A line is split at its first '='; name and value lose their surrounding
// blanks. "${name}" in a value is replaced by a variable defined on an
// earlier line. Values are taken as they stand otherwise ('#' included).
// Variables hold what other programs need to know once, such as the ports
// of the local peers: they read them with readConfigSource.
struct ConfigSource {
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::pair<std::string, std::string>> entries;

    // The variable's value, "" when there is none.
    std::string variable(const std::string& name) const;
    // The entry's value, "" when there is none.
    std::string value(const std::string& key) const;
};

// False with `error` ("line N: ...") for a line without '=', an empty or
// repeated name, an unknown or unterminated variable, or text that is not UTF-8.
bool parseConfigSource(const std::string& text, ConfigSource& source, std::string& error);
// parseConfigSource of the file at the path.
bool readConfigSource(const std::string& path, ConfigSource& source, std::string& error);

// config.xc: per entry its key and value.
bool writeConfigRecords(const ConfigSource& source, std::vector<uint8_t>& bytes, std::string& error);
