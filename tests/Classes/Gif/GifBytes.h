#pragma once

// GIF files made by the tests, damaged on purpose where a test asks: any
// colour index may be written (the LZW stream always uses 8-bit codes, so
// indices are not bounded by the colour map), and frames may lie anywhere.

#include <cstdint>
#include <string>
#include <vector>

struct GifColor {
    uint8_t r, g, b;
};

inline const GifColor kBlack{0, 0, 0};
inline const GifColor kRed{255, 0, 0};
inline const GifColor kGreen{0, 255, 0};
inline const GifColor kBlue{0, 0, 255};

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    // Row by row, width x height colour indices.
    std::vector<uint8_t> pixels;
    // A graphics control block unless false.
    bool control = true;
    int disposal = 0;
    // Hundredths of a second.
    int delay = 10;
    // -1: none.
    int transparent = -1;
    // Empty: the global map.
    std::vector<GifColor> localMap;
    bool interlaced = false;
};

struct GifSpec {
    int width = 1;
    int height = 1;
    // Empty: no global map. Sizes are padded to a power of two with black.
    std::vector<GifColor> globalMap;
    int background = 0;
    std::vector<GifFrameSpec> frames;
};

namespace gifbytes {

inline void put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// The colour table bits of the packed field and the padded table.
inline int putColorTable(std::string& out, std::vector<GifColor> colors)
{
    int bits = 1;
    while ((1u << bits) < colors.size())
        ++bits;
    colors.resize(size_t(1) << bits, GifColor{0, 0, 0});
    for (const GifColor& c : colors) {
        out += char(c.r);
        out += char(c.g);
        out += char(c.b);
    }
    return bits - 1;
}

// LZW with a minimum code size of 8: every index is one literal code of 9
// bits, and a clear code comes often enough that the code size never grows.
inline std::string lzw(const std::vector<uint8_t>& indices)
{
    std::vector<int> codes{256};
    int sinceClear = 0;
    for (uint8_t index : indices) {
        if (sinceClear == 250) {
            codes.push_back(256);
            sinceClear = 0;
        }
        codes.push_back(index);
        ++sinceClear;
    }
    codes.push_back(257);

    std::string packed;
    uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        buffer |= uint32_t(code) << bits;
        bits += 9;
        while (bits >= 8) {
            packed += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed += char(buffer & 0xFF);

    std::string out(1, char(8));
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        out += char(length);
        out += packed.substr(at, length);
    }
    out += char(0);
    return out;
}

}  // namespace gifbytes

// The bytes of a GIF89a file.
inline std::string gifBytes(const GifSpec& spec)
{
    using namespace gifbytes;
    std::string out = "GIF89a";
    put16(out, spec.width);
    put16(out, spec.height);
    std::string table;
    int packed = 0x70;
    if (!spec.globalMap.empty())
        packed |= 0x80 | putColorTable(table, spec.globalMap);
    out += char(packed);
    out += char(spec.background);
    out += char(0);
    out += table;

    for (const GifFrameSpec& frame : spec.frames) {
        if (frame.control) {
            out += "\x21\xF9\x04";
            out += char((frame.disposal & 7) << 2 | (frame.transparent >= 0 ? 1 : 0));
            put16(out, frame.delay);
            out += char(frame.transparent >= 0 ? frame.transparent : 0);
            out += char(0);
        }
        out += char(0x2C);
        put16(out, frame.left);
        put16(out, frame.top);
        put16(out, frame.width);
        put16(out, frame.height);
        std::string local;
        int flags = frame.interlaced ? 0x40 : 0;
        if (!frame.localMap.empty())
            flags |= 0x80 | putColorTable(local, frame.localMap);
        out += char(flags);
        out += local;
        // Interlaced frames are stored in pass order.
        std::vector<uint8_t> rows;
        if (frame.interlaced) {
            const int offsets[] = {0, 4, 2, 1};
            const int steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = offsets[pass]; row < frame.height; row += steps[pass])
                    rows.insert(rows.end(), frame.pixels.begin() + row * frame.width,
                                frame.pixels.begin() + (row + 1) * frame.width);
            }
        } else {
            rows = frame.pixels;
        }
        out += lzw(rows);
    }
    out += char(0x3B);
    return out;
}

// A frame of one colour index.
inline GifFrameSpec solidFrame(int left, int top, int width, int height, uint8_t index)
{
    GifFrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(size_t(width) * size_t(height), index);
    return frame;
}
