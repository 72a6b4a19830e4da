/*
 * Opens font files with FreeType and renders single characters into bitmaps for atlas pages.
 * create makes the stroker for an outline, then createFontObject loads the bytes, opens the face,
 * picks a character map and sets the size. getGlyphBitmap produces a character's pixels, with
 * makeOutlineBitmap adding the border, and renderCharAt writes such a bitmap into page memory. All
 * fonts share one FreeType library and one map of file bytes, and a generation number tells a font
 * whether its handles belong to the library now running. The two bitmap buffers are reused, so
 * each result lasts only until the font's next glyph.
 */
#include "engine/scene/FontFreeType.h"

#include "engine/core/Data.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/DistanceField.h"
#include "engine/scene/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace engine {

namespace {

// Glyph resolution: sizes in points are pixels.
constexpr FT_UInt kResolution = 72;
// The distance-field margin and edge extension an atlas adds to each cell
// (FontAtlas): a font whose line does not fit a page with them is refused.
constexpr int kDistanceFieldMargin = 2 * FontFreeType::DistanceMapSpread;
constexpr int kLetterEdgeExtend = 2;
// A stroked border wider or taller than this is a damaged glyph.
constexpr FT_Pos kMaxOutlineBitmapSide = 4 * FontAtlas::CacheTextureWidth;

// Every face and stroker is made from this one library; it is valid only while s_initialized is
// true.
FT_Library s_library = nullptr;
bool s_initialized = false;
// Counts the starts of FreeType: a font made under an earlier start holds
// nothing that the present one must free.
unsigned s_generation = 0;

// The bytes of a font file, shared by every face of that file.
struct FontData {
    // FreeType reads from these bytes as long as a face is open and makes no copy, so the entry
    // must outlive its faces.
    Data data;
    // One for each font using the file and one for each addFontData call.
    int referenceCount = 0;
};
std::unordered_map<std::string, FontData> s_fontDataMap;

const std::string& neheGlyphs()
{
    static const std::string glyphs = [] {
        std::string text;
        for (char c = '!'; c <= '~'; ++c)
            text += c;
        // All printable ASCII characters, 95 with the space.
        return text + ' ';
    }();
    return glyphs;
}

const std::string& asciiGlyphs()
{
    static const std::string glyphs = [] {
        std::string text = "\"!";
        for (char c = '#'; c <= '~'; ++c)
            text += c;
        std::u16string latin1;
        // Built as UTF-16 and converted, because each of these characters takes two bytes in
        // UTF-8.
        for (char16_t c = 0xA1; c <= 0xFE; ++c)
            latin1 += c;
        std::string utf8;
        StringUtils::UTF16ToUTF8(latin1, utf8);
        return text + utf8 + ' ';
    }();
    return glyphs;
}

FontFreeType::Encoding encodingOf(FT_Encoding encoding)
{
    switch (encoding) {
    case FT_ENCODING_UNICODE:
        return FontFreeType::Encoding::UNICODE;
    case FT_ENCODING_GB2312:
        return FontFreeType::Encoding::GB2312;
    default:
        return FontFreeType::Encoding::OTHER;
    }
}

// FreeType's glyph bitmap as one byte per pixel in rows of its width; false
// for pixel layouts other than 8-bit grey and 1-bit mono.
bool copyGlyphBitmap(const FT_Bitmap& bitmap, std::vector<unsigned char>& out)
{
    const size_t width = bitmap.width;
    const size_t rows = bitmap.rows;
    out.assign(width * rows, 0);
    // A blank glyph such as the space has no pixels; that counts as success with an empty result.
    if (width == 0 || rows == 0 || !bitmap.buffer)
        return true;
    const long pitch = bitmap.pitch < 0 ? -long(bitmap.pitch) : long(bitmap.pitch);
    for (size_t y = 0; y < rows; ++y) {
        const unsigned char* row = bitmap.buffer + long(y) * pitch;
        unsigned char* target = &out[y * width];
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(target, row, width);
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (size_t x = 0; x < width; ++x)
                target[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

FontFreeType* FontFreeType::create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool distanceFieldEnabled, int outline)
{
    auto* font = new (std::nothrow) FontFreeType(distanceFieldEnabled, outline);
    if (!font)
        return nullptr;
    font->m_usedGlyphs = glyphs;
    if (glyphs == GlyphCollection::CUSTOM && customGlyphs)
        font->m_customGlyphs = customGlyphs;
    if (!font->createFontObject(fontName, fontSize)) {
        // The destructor frees whatever createFontObject had got hold of before it failed.
        font->release();
        return nullptr;
    }
    // Not autoreleased: the caller owns this reference until createFontAtlas succeeds and hands it
    // to the pool.
    return font;
}

bool FontFreeType::initFreeType()
{
    if (!s_initialized) {
        if (FT_Init_FreeType(&s_library)) {
            log("FreeType cannot start");
            return false;
        }
        s_initialized = true;
        ++s_generation;
    }
    return true;
}

void FontFreeType::shutdownFreeType()
{
    if (!s_initialized)
        return;
    // Closes every face still open. The bytes are cleared only afterwards, because the faces read
    // from them.
    FT_Done_FreeType(s_library);
    s_library = nullptr;
    s_fontDataMap.clear();
    s_initialized = false;
}

void FontFreeType::addFontData(const std::string& fontName, const unsigned char* bytes, size_t length)
{
    auto it = s_fontDataMap.find(fontName);
    if (it != s_fontDataMap.end()) {
        // The bytes already held stay in use and the new ones are ignored; the added reference
        // belongs to no font, so the entry outlasts the fonts that use it.
        ++it->second.referenceCount;
        return;
    }
    FontData& entry = s_fontDataMap[fontName];
    entry.referenceCount = 1;
    entry.data.copy(bytes, ptrdiff_t(length));
}

FontFreeType::FontFreeType(bool distanceFieldEnabled, int outline)
    : m_distanceFieldEnabled(distanceFieldEnabled && outline <= 0)
{
    if (outline <= 0)
        return;
    // The outline grows with the content scale: 2 at a scale of 2 is a radius of 4 pixels, passed
    // to the stroker as 256 in 26.6 fixed point.
    m_outlineSize = float(outline) * getDirectorServices()->getContentScaleFactor();
    if (initFreeType() && FT_Stroker_New(s_library, &m_stroker) == 0) {
        FT_Stroker_Set(m_stroker, FT_Fixed(m_outlineSize * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
    } else {
        // A constructor cannot report failure; createFontObject refuses a font that has an outline
        // size but no stroker.
        m_stroker = nullptr;
    }
    m_generation = s_generation;
}

FontFreeType::~FontFreeType()
{
    // A font from an earlier start must not touch the map either: it would lower the count of a
    // newer font's entry of the same name.
    if (!s_initialized || m_generation != s_generation)
        return;
    if (m_stroker)
        FT_Stroker_Done(m_stroker);
    // The face goes before the bytes it reads from.
    if (m_fontRef)
        FT_Done_Face(m_fontRef);
    if (m_holdsFontData) {
        auto it = s_fontDataMap.find(m_fontName);
        if (it != s_fontDataMap.end() && --it->second.referenceCount <= 0)
            s_fontDataMap.erase(it);
    }
}

bool FontFreeType::createFontObject(const std::string& fontName, float fontSize)
{
    m_fontName = fontName;
    if (!initFreeType())
        return false;
    m_generation = s_generation;
    auto it = s_fontDataMap.find(fontName);
    if (it != s_fontDataMap.end()) {
        ++it->second.referenceCount;
    } else {
        it = s_fontDataMap.emplace(fontName, FontData()).first;
        it->second.referenceCount = 1;
        it->second.data = FileUtils::getInstance()->getDataFromFile(fontName);
    }
    // Set before the checks below, so that a font that fails still gives its reference back. An
    // entry left without bytes then disappears and the next attempt reads the file again.
    m_holdsFontData = true;
    const Data& data = it->second.data;
    if (data.isNull()) {
        log("font \"%s\": no bytes to read", fontName.c_str());
        return false;
    }
    if (m_outlineSize > 0 && !m_stroker) {
        log("font \"%s\": no stroker for the outline", fontName.c_str());
        return false;
    }

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_library, data.getBytes(), FT_Long(data.getSize()), 0, &face)) {
        log("font \"%s\": not a font FreeType can open", fontName.c_str());
        return false;
    }
    m_fontRef = face;

    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
        FT_CharMap usable = nullptr;
        // Without a Unicode map the first one with a known encoding is taken, and m_encoding
        // records which kind of codes the face expects.
        for (FT_Int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding != FT_ENCODING_NONE) {
                usable = face->charmaps[i];
                break;
            }
        }
        if (!usable || FT_Select_Charmap(face, usable->encoding)) {
            log("font \"%s\": no usable character map", fontName.c_str());
            return false;
        }
        m_encoding = encodingOf(usable->encoding);
    }

    // Sizes whose glyphs cannot fit an atlas page are refused before the
    // conversion to 26.6, which they could overflow.
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    const float pixels = fontSize * contentScale;
    // Written as a negation so that a size that is not a number is refused too.
    if (!(pixels > 0 && pixels < FontAtlas::CacheTextureHeight)) {
        log("font \"%s\": size %g is outside what an atlas page holds", fontName.c_str(), double(fontSize));
        return false;
    }
    // 26.6 fixed point: size 24 at a content scale of 2 gives 3072, which is 48 pixels at this
    // resolution.
    const FT_F26Dot6 charSize = FT_F26Dot6(fontSize * 64 * contentScale);
    if (FT_Set_Char_Size(face, charSize, charSize, kResolution, kResolution)) {
        log("font \"%s\": size %g refused", fontName.c_str(), double(fontSize));
        return false;
    }
    m_lineHeight = int(face->size->metrics.height >> 6);
    // The outline adds to both top and bottom: a line of 50 pixels with an outline of 4 needs 50 +
    // 8 + 2 = 60 without the distance field.
    const int cellHeight = m_lineHeight + int(2 * m_outlineSize) + kLetterEdgeExtend +
                           (m_distanceFieldEnabled ? kDistanceFieldMargin : 0);
    if (m_lineHeight < 0 || cellHeight >= FontAtlas::CacheTextureHeight) {
        log("font \"%s\": lines of %d pixels do not fit an atlas page", fontName.c_str(), m_lineHeight);
        return false;
    }
    return true;
}

FontAtlas* FontFreeType::createFontAtlas()
{
    if (m_fontAtlas)
        return m_fontAtlas;
    auto* atlas = new FontAtlas(*this);
    // The atlas opens its first page while it is constructed; a null page 0 is how a failure there
    // shows.
    if (!atlas->getTexture(0)) {
        log("font \"%s\": no atlas page could be made", m_fontName.c_str());
        // This also drops the reference the atlas took on the font; the creator's own keeps the
        // font alive through this call.
        atlas->release();
        return nullptr;
    }
    m_fontAtlas = atlas;
    // Dynamic fonts must be left out here, since getGlyphCollection answers null for them.
    if (m_usedGlyphs != GlyphCollection::DYNAMIC) {
        std::u16string utf16;
        if (StringUtils::UTF8ToUTF16(getGlyphCollection(), utf16))
            atlas->prepareLetterDefinitions(utf16);
    }
    // The creator's reference goes to the pool and the atlas's own keeps the font alive. Calls
    // that return the existing atlas above skip this, so it happens once.
    autorelease();
    return atlas;
}

std::vector<int> FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text) const
{
    if (!m_fontRef || text.empty())
        return {};
    std::vector<int> kernings(text.size(), 0);
    // A font without a kerning table answers one zero per character, not an empty list.
    if (FT_HAS_KERNING(m_fontRef)) {
        for (size_t i = 1; i < text.size(); ++i)
            kernings[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
    }
    return kernings;
}

int FontFreeType::getHorizontalKerningForChars(unsigned int firstChar, unsigned int secondChar) const
{
    if (!m_fontRef)
        return 0;
    const FT_UInt first = FT_Get_Char_Index(m_fontRef, firstChar);
    const FT_UInt second = FT_Get_Char_Index(m_fontRef, secondChar);
    // Index 0 is the missing-glyph shape, for which a kerning would mean nothing.
    if (!first || !second)
        return 0;
    FT_Vector kerning;
    if (FT_Get_Kerning(m_fontRef, first, second, FT_KERNING_DEFAULT, &kerning))
        return 0;
    // FreeType answers in 26.6 fixed point: -128 is -2 pixels.
    return int(kerning.x >> 6);
}

int FontFreeType::getFontAscender() const
{
    return m_fontRef ? int(m_fontRef->size->metrics.ascender >> 6) : 0;
}

const char* FontFreeType::getGlyphCollection() const
{
    switch (m_usedGlyphs) {
    case GlyphCollection::NEHE:
        return neheGlyphs().c_str();
    case GlyphCollection::ASCII:
        return asciiGlyphs().c_str();
    case GlyphCollection::CUSTOM:
        // This pointer lives as long as the font, while the two fixed sets above are static
        // strings.
        return m_customGlyphs.c_str();
    default:
        return nullptr;
    }
}

bool FontFreeType::hasGlyph(unsigned int charCode) const
{
    return m_fontRef && FT_Get_Char_Index(m_fontRef, charCode) != 0;
}

const unsigned char* FontFreeType::getGlyphBitmap(unsigned int charCode, long& outWidth, long& outHeight,
                                                  Rect& outRect, int& xAdvance)
{
    outWidth = outHeight = 0;
    outRect = Rect::ZERO;
    xAdvance = 0;
    if (!m_fontRef)
        return nullptr;
    FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT;
    // The distance field is meant to be scaled, so the shapes are not fitted to the pixel grid of
    // this one size.
    if (m_distanceFieldEnabled)
        flags |= FT_LOAD_NO_HINTING;
    // A character the face lacks does not fail here: FreeType loads glyph 0, the missing-glyph
    // shape. hasGlyph tells the two apart.
    if (FT_Load_Char(m_fontRef, charCode, flags))
        return nullptr;

    const FT_GlyphSlot slot = m_fontRef->glyph;
    // Bitmap and metrics are read out now because makeOutlineBitmap loads the character again into
    // the same slot.
    if (!copyGlyphBitmap(slot->bitmap, m_glyphBitmap)) {
        log("font \"%s\": glyph %u has a bitmap layout that is not drawn", m_fontName.c_str(), charCode);
        return nullptr;
    }
    const FT_Glyph_Metrics& metrics = slot->metrics;
    // FreeType measures the bearing upwards from the baseline and the rectangle runs downwards, so
    // a top 10 pixels above the baseline becomes -10.
    Rect rect(float(metrics.horiBearingX >> 6), float(-(metrics.horiBearingY >> 6)), float(metrics.width >> 6),
              float(metrics.height >> 6));
    const int advance = int(metrics.horiAdvance >> 6);
    long width = long(slot->bitmap.width);
    long height = long(slot->bitmap.rows);

    if (m_outlineSize > 0 && width > 0 && height > 0) {
        FT_Pos box[4];
        // On failure the outputs keep the zeros set at the start, advance included.
        if (!makeOutlineBitmap(charCode, box))
            return nullptr;
        // Both boxes are now in whole pixels with y upwards from the baseline: a glyph of height
        // 12 with its top at 10 spans -2 to 10.
        const long glyphMinX = long(rect.origin.x);
        const long glyphMaxX = glyphMinX + width;
        const long glyphMinY = -height - long(rect.origin.y);
        const long glyphMaxY = -long(rect.origin.y);
        const long outlineMinX = box[0] >> 6;
        const long outlineMinY = box[1] >> 6;
        const long outlineMaxX = box[2] >> 6;
        const long outlineMaxY = box[3] >> 6;
        const long outlineWidth = outlineMaxX - outlineMinX;
        const long outlineHeight = outlineMaxY - outlineMinY;

        // The blended cell covers both boxes. With an outline of 1 around that glyph, spanning -3
        // to 11, it is 14 high with its top at 11.
        const long blendMinX = std::min(outlineMinX, glyphMinX);
        const long blendMaxY = std::max(outlineMaxY, glyphMaxY);
        const long blendWidth = std::max(outlineMaxX, glyphMaxX) - blendMinX;
        const long blendHeight = blendMaxY - std::min(outlineMinY, glyphMinY);

        // Two bytes a pixel, outline first and glyph second; pixels that neither covers stay 0.
        std::vector<unsigned char> blend(size_t(blendWidth * blendHeight * 2), 0);
        long px = outlineMinX - blendMinX;
        long py = blendMaxY - outlineMaxY;
        for (long y = 0; y < outlineHeight; ++y) {
            for (long x = 0; x < outlineWidth; ++x)
                blend[size_t(((py + y) * blendWidth + px + x) * 2)] = m_outlineBitmap[size_t(y * outlineWidth + x)];
        }
        px = glyphMinX - blendMinX;
        // Rows count down from the top of the cell: with tops at 11 and 10 the glyph starts in row
        // 1.
        py = blendMaxY - glyphMaxY;
        for (long y = 0; y < height; ++y) {
            for (long x = 0; x < width; ++x)
                blend[size_t(((py + y) * blendWidth + px + x) * 2 + 1)] = m_glyphBitmap[size_t(y * width + x)];
        }
        m_glyphBitmap.swap(blend);
        // Adding the outline size undoes the growth at the top: -11 + 1 = -10, the same top as
        // without an outline. The advance is left as the plain glyph's.
        rect.setRect(float(blendMinX), float(-blendMaxY) + m_outlineSize, float(blendWidth), float(blendHeight));
        width = blendWidth;
        height = blendHeight;
    }

    outWidth = width;
    outHeight = height;
    outRect = rect;
    xAdvance = advance;
    // Null for a blank glyph too, though its advance is set. The pointer leads into m_glyphBitmap
    // and is good until the next call.
    return m_glyphBitmap.empty() ? nullptr : m_glyphBitmap.data();
}

bool FontFreeType::makeOutlineBitmap(unsigned int charCode, long box[4])
{
    if (FT_Load_Char(m_fontRef, charCode, FT_LOAD_NO_BITMAP))
        return false;
    // Only vector glyphs can be stroked; a face with nothing but bitmaps ends here.
    if (m_fontRef->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_fontRef->glyph, &glyph))
        return false;
    bool made = false;
    // The 0 asks for the outer border and the 1 lets FreeType replace and free the original glyph,
    // so `glyph` stays the one handle to free below.
    if (FT_Glyph_StrokeBorder(&glyph, m_stroker, 0, 1) == 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        FT_BBox bbox;
        // Grid-fitting widens the box to whole pixels, which makes the shifts by 6 below exact.
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &bbox);
        const FT_Pos width = (bbox.xMax - bbox.xMin) >> 6;
        const FT_Pos rows = (bbox.yMax - bbox.yMin) >> 6;
        // Checked before the buffer is sized from these numbers. `box` stays unset in this case,
        // and the caller does not read it after false.
        if (width < 0 || rows < 0 || width > kMaxOutlineBitmapSide || rows > kMaxOutlineBitmapSide) {
            log("font \"%s\": the outline of glyph %u is %ld x %ld pixels; not drawn", m_fontName.c_str(), charCode,
                long(width), long(rows));
        } else {
            m_outlineBitmap.assign(size_t(width * rows), 0);
            FT_Bitmap bitmap;
            std::memset(&bitmap, 0, sizeof bitmap);
            bitmap.buffer = m_outlineBitmap.data();
            bitmap.width = unsigned(width);
            bitmap.rows = unsigned(rows);
            bitmap.pitch = int(width);
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.num_grays = 256;
            // The bitmap starts at 0,0, so the shape's lower left corner is moved there; `box`
            // keeps the position it had.
            FT_Outline_Translate(outline, -bbox.xMin, -bbox.yMin);
            made = width == 0 || rows == 0 || FT_Outline_Get_Bitmap(s_library, outline, &bitmap) == 0;
            // Left, bottom, right and top in 26.6 fixed point; the caller shifts them to pixels.
            box[0] = bbox.xMin;
            box[1] = bbox.yMin;
            box[2] = bbox.xMax;
            box[3] = bbox.yMax;
        }
    }
    FT_Done_Glyph(glyph);
    return made;
}

void FontFreeType::renderCharAt(unsigned char* dest, int posX, int posY, const unsigned char* bitmap,
                                long bitmapWidth, long bitmapHeight) const
{
    std::vector<unsigned char> distanceMap;
    int pixelBytes = 1;
    if (m_distanceFieldEnabled) {
        // The map is larger than the glyph by the spread on each side, so the sizes below grow
        // with it and the copy reads rows of the new width.
        distanceMap = DistanceField::makeDistanceMap(bitmap, int(bitmapWidth), int(bitmapHeight));
        bitmap = distanceMap.data();
        bitmapWidth += 2 * DistanceMapSpread;
        bitmapHeight += 2 * DistanceMapSpread;
    } else if (m_outlineSize > 0) {
        // Matches the outline and glyph pairs built by getGlyphBitmap. The constructor turns the
        // distance field off for outlined fonts, so the two cases never meet.
        pixelBytes = 2;
    }
    const long pageWidth = FontAtlas::CacheTextureWidth;
    const long pageHeight = FontAtlas::CacheTextureHeight;
    const long firstColumn = std::max(0L, -long(posX));
    // Columns beyond the page are cut, or they would run into the next row: at posX 508 only 4
    // columns of a 10-wide bitmap are copied. A posX of -3 likewise skips the first 3.
    const long endColumn = std::min(bitmapWidth, pageWidth - posX);
    if (endColumn <= firstColumn)
        return;
    for (long y = 0; y < bitmapHeight; ++y) {
        const long row = posY + y;
        // Rows above or below the page are skipped one by one, while the rest of the glyph is
        // still drawn.
        if (row < 0 || row >= pageHeight)
            continue;
        // The page has no padding between rows: row 3, column 100 starts at byte 3 * 512 + 100 =
        // 1636, or at 3272 with two bytes a pixel.
        std::memcpy(dest + (row * pageWidth + posX + firstColumn) * pixelBytes,
                    bitmap + (y * bitmapWidth + firstColumn) * pixelBytes, size_t((endColumn - firstColumn) * pixelBytes));
    }
}

}  // namespace engine
