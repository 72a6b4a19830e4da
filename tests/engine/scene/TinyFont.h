#pragma once

// A TrueType font built in memory for tests: every glyph is one rectangle
// (or nothing), so its metrics and pixels at a size are known exactly, and
// the character map and kerning pairs are the test's own. At 1000 units per
// em a size of s pixels makes one unit s / 1000 pixels.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TinyGlyph {
    // The code in the font's character map.
    uint32_t code = 0;
    // The rectangle in font units (x0 < x1, y0 < y1 above the baseline);
    // an empty one draws nothing.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int advance = 0;
};

struct TinyKerning {
    uint32_t left = 0;
    uint32_t right = 0;
    int value = 0;
};

struct TinyFontSpec {
    // Windows platform; encoding 1 is Unicode, 3 is GB2312 (PRC).
    uint16_t cmapEncoding = 1;
    int ascender = 800;
    int descender = -200;
    std::vector<TinyGlyph> glyphs;
    std::vector<TinyKerning> kerning;
};

namespace tinyfont {

class Bytes {
public:
    void u8(unsigned v) { m_data.push_back(char(v & 0xFF)); }
    void u16(unsigned v)
    {
        u8(v >> 8);
        u8(v);
    }
    void s16(int v) { u16(unsigned(uint16_t(int16_t(v)))); }
    void u32(uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void append(const std::string& bytes) { m_data += bytes; }
    void pad4()
    {
        while (m_data.size() % 4)
            u8(0);
    }
    size_t size() const { return m_data.size(); }
    const std::string& str() const { return m_data; }

private:
    std::string m_data;
};

// searchRange, entrySelector and rangeShift of a binary-searched table.
inline void searchFields(Bytes& out, unsigned count, unsigned unit)
{
    unsigned power = 1;
    unsigned log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    out.u16(power * unit);
    out.u16(log2);
    out.u16(count * unit - power * unit);
}

}  // namespace tinyfont

// The font file's bytes. Glyph 0 is an empty ".notdef" with no advance;
// the described glyphs follow in order.
inline std::string makeTinyFont(const TinyFontSpec& spec)
{
    using tinyfont::Bytes;
    const unsigned numGlyphs = unsigned(spec.glyphs.size()) + 1;
    std::map<uint32_t, unsigned> glyphOfCode;
    for (size_t i = 0; i < spec.glyphs.size(); ++i)
        glyphOfCode[spec.glyphs[i].code] = unsigned(i + 1);

    Bytes glyf;
    Bytes loca;
    Bytes hmtx;
    int advanceMax = 0;
    // ".notdef" starts and ends at 0.
    loca.u32(0);
    loca.u32(0);
    hmtx.u16(0);
    hmtx.s16(0);
    for (const TinyGlyph& g : spec.glyphs) {
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            glyf.s16(1);
            glyf.s16(g.x0);
            glyf.s16(g.y0);
            glyf.s16(g.x1);
            glyf.s16(g.y1);
            glyf.u16(3);  // last point of the contour
            glyf.u16(0);  // no instructions
            for (int i = 0; i < 4; ++i)
                glyf.u8(0x01);  // on the curve, 16-bit deltas
            // Clockwise: (x0, y0), (x0, y1), (x1, y1), (x1, y0).
            glyf.s16(g.x0);
            glyf.s16(0);
            glyf.s16(g.x1 - g.x0);
            glyf.s16(0);
            glyf.s16(g.y0);
            glyf.s16(g.y1 - g.y0);
            glyf.s16(0);
            glyf.s16(g.y0 - g.y1);
            glyf.pad4();
        }
        loca.u32(uint32_t(glyf.size()));
        hmtx.u16(unsigned(g.advance));
        hmtx.s16(g.x0);
        advanceMax = std::max(advanceMax, g.advance);
    }

    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);
    head.u32(0x5F0F3CF5);
    head.u16(0);
    head.u16(1000);
    for (int i = 0; i < 4; ++i)
        head.u32(0);  // created, modified
    head.s16(0);
    head.s16(spec.descender);
    head.s16(advanceMax);
    head.s16(spec.ascender);
    head.u16(0);
    head.u16(8);
    head.s16(2);
    head.s16(1);  // long loca offsets
    head.s16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    hhea.s16(spec.ascender);
    hhea.s16(spec.descender);
    hhea.s16(0);
    hhea.u16(unsigned(advanceMax));
    hhea.s16(0);
    hhea.s16(0);
    hhea.s16(advanceMax);
    hhea.s16(1);
    hhea.s16(0);
    hhea.s16(0);
    for (int i = 0; i < 4; ++i)
        hhea.s16(0);
    hhea.s16(0);
    hhea.u16(numGlyphs);

    Bytes maxp;
    maxp.u32(0x00010000);
    maxp.u16(numGlyphs);
    maxp.u16(4);
    maxp.u16(1);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    for (int i = 0; i < 8; ++i)
        maxp.u16(0);

    // Format 4: one segment per code, then the closing one.
    Bytes cmap;
    const unsigned segments = unsigned(glyphOfCode.size()) + 1;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(spec.cmapEncoding);
    cmap.u32(12);
    cmap.u16(4);
    cmap.u16(16 + segments * 8);
    cmap.u16(0);
    cmap.u16(segments * 2);
    tinyfont::searchFields(cmap, segments, 2);
    for (const auto& entry : glyphOfCode)
        cmap.u16(entry.first);
    cmap.u16(0xFFFF);
    cmap.u16(0);
    for (const auto& entry : glyphOfCode)
        cmap.u16(entry.first);
    cmap.u16(0xFFFF);
    for (const auto& entry : glyphOfCode)
        cmap.u16((entry.second - entry.first) & 0xFFFF);
    cmap.u16(1);
    for (unsigned i = 0; i < segments; ++i)
        cmap.u16(0);

    Bytes post;
    post.u32(0x00030000);
    for (int i = 0; i < 7; ++i)
        post.u32(0);

    std::map<std::string, std::string> tables = {
        {"cmap", cmap.str()}, {"glyf", glyf.str()}, {"head", head.str()}, {"hhea", hhea.str()},
        {"hmtx", hmtx.str()}, {"loca", loca.str()}, {"maxp", maxp.str()}, {"post", post.str()},
    };
    if (!spec.kerning.empty()) {
        std::map<uint32_t, int> pairs;
        for (const TinyKerning& k : spec.kerning)
            pairs[glyphOfCode.at(k.left) << 16 | glyphOfCode.at(k.right)] = k.value;
        Bytes kern;
        kern.u16(0);
        kern.u16(1);
        kern.u16(0);
        kern.u16(14 + unsigned(pairs.size()) * 6);
        kern.u16(1);  // horizontal, format 0
        kern.u16(unsigned(pairs.size()));
        tinyfont::searchFields(kern, unsigned(pairs.size()), 6);
        for (const auto& pair : pairs) {
            kern.u32(pair.first);
            kern.s16(pair.second);
        }
        tables["kern"] = kern.str();
    }

    Bytes font;
    font.u32(0x00010000);
    font.u16(unsigned(tables.size()));
    tinyfont::searchFields(font, unsigned(tables.size()), 16);
    uint32_t offset = uint32_t(12 + tables.size() * 16);
    Bytes body;
    for (const auto& table : tables) {
        font.append(table.first);
        font.u32(0);
        font.u32(offset + uint32_t(body.size()));
        font.u32(uint32_t(table.second.size()));
        body.append(table.second);
        body.pad4();
    }
    font.append(body.str());
    return font.str();
}
