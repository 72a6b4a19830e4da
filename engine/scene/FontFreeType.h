#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/DistanceField.h"
#include "engine/scene/Font.h"
#include "engine/scene/TTFConfig.h"

#include <cstddef>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace engine {

// The font of TrueType labels: one face of a font file at one pixel size,
// through FreeType. It renders glyph bitmaps (with an outline stroked
// around them, or turned into a distance field), reports kerning and writes
// glyphs into atlas pages. The bytes of every font file are kept once in a
// process-wide map shared by all faces of that file; fonts registered from
// memory stay there until FreeType is shut down.
class FontFreeType : public Font {
public:
    // The distance field reaches this many pixels beyond the glyph.
    static constexpr int DistanceMapSpread = DistanceField::Spread;

    // The character maps an atlas knows how to ask a face by.
    enum class Encoding {
        UNICODE,
        // Codes are the two bytes of the GB2312 (code page 936) form.
        GB2312,
        OTHER,
    };

    // A face of the file at the size (points); not autoreleased: the atlas
    // that createFontAtlas makes takes it over. The distance field is not
    // used together with an outline. Null, with a log line, when the file
    // cannot be read, FreeType refuses it, it has no usable character map or
    // the size is not one whose glyphs fit an atlas page.
    static FontFreeType* create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                const char* customGlyphs, bool distanceFieldEnabled = false, int outline = 0);

    // Starts FreeType once; false when it cannot start.
    static bool initFreeType();
    // Ends FreeType and forgets every font's bytes, registered ones too.
    static void shutdownFreeType();
    // Faces of that name open from a copy of these bytes instead of a file.
    // A name registered before keeps its first bytes.
    static void addFontData(const std::string& fontName, const unsigned char* bytes, size_t length);

    FontAtlas* createFontAtlas() override;
    std::vector<int> getHorizontalKerningForTextUTF16(const std::u16string& text) const override;
    int getFontMaxHeight() const override { return m_lineHeight; }

    // Whether the face's character map holds a glyph for the code (asked as
    // the face's encoding takes it); a character without one shows as an
    // empty box.
    bool hasGlyph(unsigned int charCode) const;
    // Pixels between two characters; 0 when the face does not know them.
    int getHorizontalKerningForChars(unsigned int firstChar, unsigned int secondChar) const;
    // The size's ascender in whole pixels.
    int getFontAscender() const;
    // The preset characters (UTF-8) the atlas prepares when it is made; null
    // for the dynamic collection.
    const char* getGlyphCollection() const;

    // The glyph of the code in the face's character map: its bitmap (one
    // byte per pixel, two with an outline: outline then glyph), the glyph's
    // box relative to the pen and the baseline (pixels, y down) and its
    // advance. The bitmap belongs to the font and stays valid until the next
    // call; null, with an empty box and no advance, when there is none.
    const unsigned char* getGlyphBitmap(unsigned int charCode, long& outWidth, long& outHeight, Rect& outRect,
                                        int& xAdvance);
    // Writes a bitmap from getGlyphBitmap at (posX, posY) of an atlas page
    // buffer (512 x 512 pixels of this font's pixel size), as a distance
    // field when the font has one; what would fall outside the page is cut.
    void renderCharAt(unsigned char* dest, int posX, int posY, const unsigned char* bitmap, long bitmapWidth,
                      long bitmapHeight) const;

    bool isDistanceFieldEnabled() const { return m_distanceFieldEnabled; }
    // Pixels (the requested outline times the content scale factor).
    float getOutlineSize() const { return m_outlineSize; }
    Encoding getEncoding() const { return m_encoding; }
    const std::string& getFontName() const { return m_fontName; }
    FT_FaceRec_* getFontFace() const { return m_fontRef; }

private:
    FontFreeType(bool distanceFieldEnabled, int outline);
    ~FontFreeType() override;

    bool createFontObject(const std::string& fontName, float fontSize);
    // The stroked border of the glyph as a grey bitmap in m_outlineBitmap,
    // with its grid-fitted box (26.6); false when it cannot be made.
    bool makeOutlineBitmap(unsigned int charCode, long box[4]);

    FT_FaceRec_* m_fontRef = nullptr;
    FT_StrokerRec_* m_stroker = nullptr;
    Encoding m_encoding = Encoding::UNICODE;
    std::string m_fontName;
    bool m_distanceFieldEnabled = false;
    float m_outlineSize = 0;
    int m_lineHeight = 0;
    GlyphCollection m_usedGlyphs = GlyphCollection::ASCII;
    std::string m_customGlyphs;
    // The start of FreeType the face and stroker belong to.
    unsigned m_generation = 0;
    // Whether the font holds a reference in its file's font-data entry.
    bool m_holdsFontData = false;
    // The last glyph handed out, compact rows of its width.
    std::vector<unsigned char> m_glyphBitmap;
    std::vector<unsigned char> m_outlineBitmap;
};

}  // namespace engine
