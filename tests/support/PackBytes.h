#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Resource packs built byte by byte: a little-endian 32-bit count, then per
// entry a 16-bit name length L, the name XORed with (L & 0xFF), a 32-bit
// data length and the data.

inline void putPackNumber(std::string& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(char(uint8_t(value >> (8 * i))));
}

// One entry; a length given (not -1) is stored in place of the true one, to
// make damaged packs.
inline void putPackEntry(std::string& out, const std::string& name, const std::string& data,
                         int64_t nameLength = -1, int64_t dataLength = -1)
{
    const uint64_t storedNameLength = nameLength < 0 ? name.size() : uint64_t(nameLength);
    putPackNumber(out, storedNameLength, 2);
    for (const char c : name)
        out.push_back(char(c ^ char(storedNameLength & 0xFF)));
    putPackNumber(out, dataLength < 0 ? data.size() : uint64_t(dataLength), 4);
    out += data;
}

inline std::string packBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    putPackNumber(out, entries.size(), 4);
    for (const auto& [name, data] : entries)
        putPackEntry(out, name, data);
    return out;
}
