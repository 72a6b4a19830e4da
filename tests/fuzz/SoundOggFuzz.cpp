// Ogg Vorbis sound files through the audio cache. The system's Vorbis
// library itself can fail on damaged files; the program therefore decodes
// only the sounds of its own pack. Every page of a mutated file gets its
// checksum made right again, or the Ogg layer would refuse every page the
// fuzzer changed and the decoder would never see one.
#include "SoundFuzz.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// The Ogg checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected,
// starting from 0.
uint32_t oggChecksum(const uint8_t* bytes, size_t size)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> made{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) != 0 ? (value << 1) ^ 0x04C11DB7u : value << 1;
            made[i] = value;
        }
        return made;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

// Sets the checksum of every whole page: a page is "OggS", 22 more header
// bytes with the checksum at 22, the segment count at 26, the segment table
// and the segments.
void repairPages(std::vector<uint8_t>& file)
{
    constexpr size_t kHeader = 27;
    size_t at = 0;
    while (at + kHeader <= file.size()) {
        if (std::memcmp(file.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = file[at + 26];
        if (at + kHeader + segments > file.size())
            return;
        size_t page = kHeader + segments;
        for (size_t i = 0; i < segments; ++i)
            page += file[at + kHeader + i];
        if (at + page > file.size())
            return;
        std::memset(file.data() + at + 22, 0, 4);
        const uint32_t crc = oggChecksum(file.data() + at, page);
        for (int i = 0; i < 4; ++i)
            file[at + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
        at += page;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    repairPages(file);
    return fuzzSound(".ogg", file.data(), file.size());
}
