/*
 * Lays out the pack in one pass over the entries, with each length written before its bytes. On
 * failure the pack may hold the entries written so far, so callers must check the result before
 * using it.
 */
#include "tools/packbuilder/PackWriter.h"

namespace {

void putLittleEndian(std::vector<uint8_t>& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool writePack(const std::vector<PackEntryBytes>& entries, std::vector<uint8_t>& pack)
{
    pack.clear();
    if (entries.size() > 0xFFFFFFFFull)
        return false;
    putLittleEndian(pack, entries.size(), 4);
    for (const PackEntryBytes& entry : entries) {
        if (entry.name.size() > 0xFFFF || entry.data.size() > 0xFFFFFFFFull)
            return false;
        const size_t length = entry.name.size();
        putLittleEndian(pack, length, 2);
        // The length serves as the key: in a 6-byte name an "a" (61 hex) is stored as 67. A
        // 256-byte name has key 0 and is stored unchanged.
        for (const char c : entry.name)
            pack.push_back(uint8_t(c) ^ uint8_t(length & 0xFF));
        putLittleEndian(pack, entry.data.size(), 4);
        pack.insert(pack.end(), entry.data.begin(), entry.data.end());
    }
    return true;
}
