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

// The entries of a well-formed pack, in file order.
inline std::vector<std::pair<std::string, std::string>> packEntries(const std::string& pack)
{
    auto number = [&pack](size_t at, int width) {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= uint64_t(uint8_t(pack[at + size_t(i)])) << (8 * i);
        return value;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    const uint64_t count = number(0, 4);
    size_t at = 4;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t nameLength = size_t(number(at, 2));
        std::string name = pack.substr(at + 2, nameLength);
        for (char& c : name)
            c = char(c ^ char(nameLength & 0xFF));
        at += 2 + nameLength;
        const size_t dataLength = size_t(number(at, 4));
        entries.emplace_back(name, pack.substr(at + 4, dataLength));
        at += 4 + dataLength;
    }
    return entries;
}
