#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry as it goes into the pack: its name and its bytes, already XORed
// with the reader's key where it has one.
struct PackEntryBytes {
    std::string name;
    std::vector<uint8_t> data;
};

// The bytes of a resource pack holding the entries in the given order:
// a little-endian 32-bit count, then per entry a 16-bit name length L, the
// name XORed byte by byte with (L & 0xFF), a 32-bit data length and the
// data. False when a name is longer than 65535 bytes, an entry holds 4 GiB
// or more, or there are 2^32 entries or more.
bool writePack(const std::vector<PackEntryBytes>& entries, std::vector<uint8_t>& pack);
