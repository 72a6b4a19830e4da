#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The technical-analysis code source (res/database/tcCode.txt): one line per
// symbol, "<symbol code> <the analysis feed's code>". False with `error`
// ("line N: ...") for a line without exactly two words or a symbol given twice.
bool parseTcCodeSource(const std::string& text, std::vector<std::pair<std::string, std::string>>& codes,
                       std::string& error);

// tcCode.xc: per symbol the feed's code, then the symbol code.
bool writeTcCodeRecords(const std::vector<std::pair<std::string, std::string>>& codes, std::vector<uint8_t>& bytes,
                        std::string& error);
