/*
 * Builds a resource pack in memory: a 4-byte entry count, then each entry's masked name and plain
 * data behind their lengths, with numbers low byte first.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bytes of a resource pack holding the entries in order.
inline std::string packBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    auto put = [&out](uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            out.push_back(char(uint8_t(value >> (8 * i))));
    };
    put(entries.size(), 4);
    for (const auto& [name, data] : entries) {
        put(name.size(), 2);
        // Each byte is XORed with the name length's low byte: "ab" (length 2) is stored as "c`".
        for (const char c : name)
            out.push_back(char(c ^ char(name.size() & 0xFF)));
        put(data.size(), 4);
        out += data;
    }
    return out;
}
