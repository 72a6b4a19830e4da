/*
 * Turns a UTF-8 string into a coverage bitmap by choosing a face, breaking the text into lines and
 * rendering it glyph by glyph. drawText lets layout wrap the text and measure size it, places that
 * block in the box and has drawLine paint each line into m_bitmap. Measuring and drawing both get
 * their glyphs from faceFor, so widths match what is painted. Faces are shared between fonts of
 * different heights, so the pixel size is set again before a face is used.
 */
#include "engine/platform/BitmapDC.h"

#include "engine/core/FileUtils.h"
#include "engine/core/StringUtils.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// The font a text gets when it names none, and its character height.
constexpr const char* kDefaultFamily = "sans-serif";
constexpr int kDefaultHeight = 12;

// The range check comes first because narrowing would confuse characters: U+10020 cut to 16 bits
// is 0x0020, an ordinary space.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || (c <= 0xFFFF && StringUtils::isUnicodeSpace(char16_t(c))); }

// CJK characters stand alone: a line may break before and after each.
bool isCJK(char32_t c) { return c <= 0xFFFF && StringUtils::isCJKUnicode(char16_t(c)); }

// Control characters take no room and draw nothing.
bool isInvisible(char32_t c) { return c < 0x20 || c == 0x7F; }

// The size test keeps std::equal inside b. The casts are needed because tolower is undefined for
// negative char values, which UTF-8 bytes can be.
bool sameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::u32string toUTF32(const std::string& utf8)
{
    const std::wstring wide = StringUtils::utf8ToWide(utf8);
    return std::u32string(wide.begin(), wide.end());
}

}  // namespace

BitmapDC::BitmapDC() : m_fontHeight(kDefaultHeight)
{
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
    // Without a library loadFace yields null, so m_font stays null and characters measure as zero
    // wide.
    m_font = matchFace(kDefaultFamily, 0);
}

BitmapDC::~BitmapDC()
{
    // Faces belong to the library, so they are closed before it.
    for (auto& entry : m_faces)
        FT_Done_Face(entry.second);
    if (m_library)
        FT_Done_FreeType(m_library);
}

FT_FaceRec_* BitmapDC::loadFace(const std::string& file, int index)
{
    if (!m_library || file.empty())
        return nullptr;
    // One file can hold several faces, so the index is part of the key: face 1 of a.ttc is kept as
    // a.ttc#1. A failed load is not stored and is tried again at the next request.
    const std::string key = file + "#" + std::to_string(index);
    auto it = m_faces.find(key);
    if (it != m_faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, file.c_str(), index, &face) != 0)
        return nullptr;
    m_faces[key] = face;
    return face;
}

FT_FaceRec_* BitmapDC::matchFace(const std::string& family, char32_t character, bool* sameFamily)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (character) {
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, character);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
        FcCharSetDestroy(characters);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FT_FaceRec_* face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The string in file belongs to match, so the face is loaded before match is destroyed. A
    // missing index leaves 0, the first face.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = loadFace(reinterpret_cast<const char*>(file), index);
    }
    if (sameFamily) {
        // The font configuration always offers some font: only a face of the
        // family asked for (under any of its names) counts as that family.
        *sameFamily = false;
        FcChar8* name = nullptr;
        for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            *sameFamily = *sameFamily || sameTextIgnoringCase(reinterpret_cast<const char*>(name), family);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return face;
}

void BitmapDC::useDefaultFont()
{
    m_font = matchFace(kDefaultFamily, 0);
    m_faceName.clear();
    m_fontHeight = kDefaultHeight;
    m_fontPath.clear();
    m_fallbacks.clear();
}

bool BitmapDC::setFont(const std::string& fontName, int size)
{
    std::string faceName;
    std::string file;
    if (!fontName.empty()) {
        // For fonts/Title.ttf the base is Title.ttf and the face name Title. Without a slash, npos
        // + 1 wraps to 0 and the whole name is kept.
        const std::string base = fontName.substr(fontName.find_last_of('/') + 1);
        faceName = base;
        FileUtils* files = FileUtils::getInstance();
        if (files && files->getFileExtension(fontName) == ".ttf") {
            file = files->fullPathForFilename(fontName);
            faceName = base.substr(0, base.find_last_of('.'));
        }
    }
    // Size 0 gives 12 pixels and a negative size counts by its magnitude, so -24 means 24.
    const int height = size != 0 ? std::abs(size) : kDefaultHeight;
    if (height == m_fontHeight && faceName == m_faceName)
        return true;

    // Going back to the default first means that the failing returns below leave the default face
    // at its default height.
    removeCustomFont();
    FT_FaceRec_* face = loadFace(file, 0);
    // A file that does not load is not yet a failure: its face name is then looked up among the
    // installed families.
    if (face) {
        m_fontPath = file;
    } else if (!faceName.empty()) {
        bool sameFamily = false;
        face = matchFace(faceName, 0, &sameFamily);
        if (!sameFamily)
            return false;  // the default font stays in use
    } else {
        face = matchFace(kDefaultFamily, 0);
    }
    if (!face)
        return false;
    m_font = face;
    m_faceName = faceName;
    m_fontHeight = height;
    return true;
}

void BitmapDC::removeCustomFont()
{
    if (!m_faceName.empty() || m_fontHeight != kDefaultHeight || !m_fontPath.empty())
        useDefaultFont();
}

FT_FaceRec_* BitmapDC::faceFor(char32_t character, unsigned int* glyph)
{
    FT_Face face = m_font;
    if (!face)
        return nullptr;
    FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the font's missing-glyph shape. The fallback is remembered even when null, so a
    // character that no font has is not searched for again until m_fallbacks is cleared; it is
    // drawn with index 0 of the current face.
    if (index == 0) {
        auto it = m_fallbacks.find(character);
        if (it == m_fallbacks.end())
            it = m_fallbacks.emplace(character, fallbackFace(character)).first;
        const FT_UInt other = it->second ? FT_Get_Char_Index(it->second, character) : 0;
        if (other != 0) {
            face = it->second;
            index = other;
        }
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(m_fontHeight));
    *glyph = index;
    return face;
}

FT_FaceRec_* BitmapDC::fallbackFace(char32_t character)
{
    // A font that stood in for another character often has this one too.
    for (const auto& entry : m_fallbacks) {
        if (entry.second && FT_Get_Char_Index(entry.second, character) != 0)
            return entry.second;
    }
    // fontconfig offers its nearest font, which may still lack the character; faceFor therefore
    // checks the glyph again.
    return matchFace(m_faceName.empty() ? kDefaultFamily : m_faceName, character);
}

int BitmapDC::advance(char32_t character)
{
    unsigned int glyph = 0;
    FT_Face face = isInvisible(character) ? nullptr : faceFor(character, &glyph);
    if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
        return 0;
    // Advances are in 1/64 pixel, and adding 32 rounds to the nearest pixel: 420 is about 6.56
    // pixels and gives 452 >> 6 = 7. drawLine must round the same way, or measured and drawn
    // widths drift apart.
    return int((face->glyph->advance.x + 32) >> 6);
}

int BitmapDC::lineHeight() const
{
    if (!m_font)
        return m_fontHeight;
    FT_Set_Pixel_Sizes(m_font, 0, FT_UInt(m_fontHeight));
    // The descender is negative below the baseline, so subtracting it adds its depth: 768 and -192
    // give 960 >> 6 = 15 pixels.
    return int((m_font->size->metrics.ascender - m_font->size->metrics.descender) >> 6);
}

std::vector<BitmapDC::Line> BitmapDC::layout(const std::u32string& text, int widthLimit)
{
    std::vector<Line> lines(1);
    // Spaces wait until a word follows them on the same line.
    std::u32string pendingSpaces;
    int pendingWidth = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (c == '\n') {
            // Spaces waiting at the end of a line are dropped and add no width. A newline at the
            // end of the text still adds an empty line.
            lines.emplace_back();
            pendingSpaces.clear();
            pendingWidth = 0;
            ++i;
            continue;
        }
        if (isSpace(c)) {
            pendingSpaces += c;
            pendingWidth += advance(c);
            ++i;
            continue;
        }
        // A word runs to the next space, newline or CJK character; a CJK
        // character is a word of its own.
        size_t end = i + 1;
        if (!isCJK(c)) {
            while (end < text.size() && text[end] != '\n' && !isSpace(text[end]) && !isCJK(text[end]))
                ++end;
        }
        int wordWidth = 0;
        for (size_t j = i; j < end; ++j)
            wordWidth += advance(text[j]);
        Line* line = &lines.back();
        // With a limit of 50, words of 20 and 30 and a space of 6 need 56, so the second word
        // opens a new line and the space is dropped. An empty line takes a word of whatever width,
        // so an overlong word sticks out instead of leaving a blank line before it.
        if (widthLimit > 0 && !line->text.empty() && line->width + pendingWidth + wordWidth > widthLimit) {
            lines.emplace_back();
            line = &lines.back();
        } else {
            line->text += pendingSpaces;
            line->width += pendingWidth;
        }
        pendingSpaces.clear();
        pendingWidth = 0;
        line->text.append(text, i, end - i);
        line->width += wordWidth;
        i = end;
    }
    return lines;
}

Size BitmapDC::measure(const std::vector<Line>& lines) const
{
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return Size(float(width), float(int(lines.size()) * lineHeight()));
}

Size BitmapDC::sizeWithText(const std::u32string& text, int widthLimit)
{
    // layout returns one line even for empty text, which would measure a full line height; empty
    // text must give a zero size.
    return text.empty() ? Size() : measure(layout(text, widthLimit));
}

bool BitmapDC::prepareBitmap(int width, int height)
{
    m_bitmap.clear();
    m_bitmapWidth = 0;
    m_bitmapHeight = 0;
    if (width <= 0 || height <= 0)
        return true;
    m_bitmap.assign(size_t(width) * size_t(height), 0);
    m_bitmapWidth = width;
    m_bitmapHeight = height;
    return true;
}

int BitmapDC::drawText(const std::string& text, Size& size, Device::TextAlign align)
{
    const std::u32string characters = toUTF32(text);
    if (characters.empty())
        return 0;
    // The low four bits place the text horizontally (1 left, 2 right, 3 centred), the next four
    // vertically (2 bottom, 3 middle, otherwise top): 0x32 is right-aligned at middle height.
    const int horizontal = int(align) & 0x0F;
    const int vertical = (int(align) >> 4) & 0x0F;
    int boxWidth = int(size.width);
    int boxHeight = int(size.height);
    const std::vector<Line> lines = layout(characters, boxWidth);
    const Size needed = measure(lines);
    const int neededWidth = int(needed.width);
    const int neededHeight = int(needed.height);

    // The text's rectangle inside the box.
    int left = 0;
    int top = 0;
    if (boxWidth <= 0) {
        boxWidth = neededWidth;
        boxHeight = neededHeight;
    } else {
        if (horizontal != 1 && neededWidth < boxWidth)
            left = horizontal == 2 ? boxWidth - neededWidth : (boxWidth - neededWidth) / 2;
        // A box too low for the text keeps top at 0, so the first lines show and drawLine cuts off
        // what falls below.
        if (boxHeight <= 0) {
            boxHeight = neededHeight;
        } else if (boxHeight >= neededHeight) {
            if (vertical == 2)
                top = boxHeight - neededHeight;
            else if (vertical == 3)
                top = (boxHeight - neededHeight) / 2;
        }
    }
    size = Size(float(boxWidth), float(boxHeight));
    if (!prepareBitmap(boxWidth, boxHeight))
        return 0;

    const int height = lineHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = left;
        // The block as a whole is already placed; each line is now aligned within the block's
        // width. Centred, a box of 100, a block of 60 and a line of 40 give x = 20 + 10 = 30.
        if (horizontal == 2)
            x += neededWidth - lines[i].width;
        else if (horizontal == 3)
            x += (neededWidth - lines[i].width) / 2;
        drawLine(lines[i], x, top + int(i) * height);
    }
    return neededHeight;
}

void BitmapDC::drawLine(const Line& line, int x, int top)
{
    if (!m_font)
        return;
    FT_Set_Pixel_Sizes(m_font, 0, FT_UInt(m_fontHeight));
    const int baseline = top + int(m_font->size->metrics.ascender >> 6);
    for (char32_t c : line.text) {
        unsigned int glyph = 0;
        FT_Face face = isInvisible(c) ? nullptr : faceFor(c, &glyph);
        if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            // bitmap_top counts upward from the baseline while y grows downward: baseline 20 and
            // bitmap_top 9 put row 0 at y 11.
            const int y = baseline - slot->bitmap_top + int(row);
            if (y < 0 || y >= m_bitmapHeight)
                continue;
            // The pitch is signed, so row is cast to int to keep the product signed.
            const unsigned char* source = bitmap.buffer + int(row) * bitmap.pitch;
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                const int px = x + slot->bitmap_left + int(column);
                if (px < 0 || px >= m_bitmapWidth)
                    continue;
                unsigned char coverage = 0;
                // One-bit glyphs pack eight pixels into a byte, the leftmost in the highest bit:
                // column 10 is bit 0x20 of byte 1.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (source[column / 8] & (0x80 >> (column % 8))) ? 255 : 0;
                else
                    coverage = source[column];
                unsigned char& target = m_bitmap[size_t(y) * size_t(m_bitmapWidth) + size_t(px)];
                // Keeping the larger value lets neighbouring glyphs overlap without one erasing
                // the edge of the other.
                target = std::max(target, coverage);
            }
        }
        x += int((slot->advance.x + 32) >> 6);
    }
}

}  // namespace engine
