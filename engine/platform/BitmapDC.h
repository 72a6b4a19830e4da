#pragma once

#include "engine/core/Size.h"
#include "engine/platform/Device.h"

#include <map>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// Draws texts with the system's fonts (FreeType, fonts found through
// fontconfig) into an 8-bit coverage bitmap: white text on black. Lines
// break at newlines and, inside a box of fixed width, between words and
// around CJK characters; each line is aligned inside the box. Characters
// that the chosen font lacks are taken from a font that has them.
class BitmapDC {
public:
    BitmapDC();
    ~BitmapDC();
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    // Selects a font by face name or by a ".ttf" file (its face named after
    // the file) at a character height of `size` pixels (0 keeps the
    // height). True when that font is in use, false when it could not be
    // loaded and the default font took its place.
    bool setFont(const std::string& fontName, int size);

    // The size the text needs; with a positive width limit its lines wrap at
    // that width.
    Size sizeWithText(const std::u32string& text, int widthLimit);

    // Draws the UTF-8 text into a new bitmap of the box size, which a zero
    // width replaces by the size the text needs. Returns the height of the
    // text, 0 when there is nothing to draw.
    int drawText(const std::string& text, Size& size, Device::TextAlign align);

    // Replaces the bitmap by a black one of that size (none for a size of 0).
    bool prepareBitmap(int width, int height);
    // The coverage of the last drawing, one byte a pixel, rows top first.
    const unsigned char* getBitmap() const { return m_bitmap.data(); }
    int getBitmapWidth() const { return m_bitmapWidth; }
    int getBitmapHeight() const { return m_bitmapHeight; }

    // Goes back to the default font and forgets a font file in use.
    void removeCustomFont();

private:
    struct Line {
        std::u32string text;
        int width = 0;
    };

    FT_FaceRec_* loadFace(const std::string& file, int index);
    // A face matched by fontconfig: by family, or by a character it must
    // have.
    // The face the font configuration offers for the family (and the
    // character, when not 0); `sameFamily`, when given, tells whether it is
    // of that family or a substitute.
    FT_FaceRec_* matchFace(const std::string& family, char32_t character, bool* sameFamily = nullptr);
    void useDefaultFont();
    // A face other than the current one that has the character.
    FT_FaceRec_* fallbackFace(char32_t character);
    // The face that draws the character and its glyph there.
    FT_FaceRec_* faceFor(char32_t character, unsigned int* glyph);
    int advance(char32_t character);
    int lineHeight() const;
    std::vector<Line> layout(const std::u32string& text, int widthLimit);
    // The widest line by the number of lines.
    Size measure(const std::vector<Line>& lines) const;
    void drawLine(const Line& line, int x, int top);

    FT_LibraryRec_* m_library = nullptr;
    // Faces by file and index, loaded once; the current one is one of them.
    std::map<std::string, FT_FaceRec_*> m_faces;
    FT_FaceRec_* m_font = nullptr;
    std::string m_faceName;
    int m_fontHeight;
    // The file of the current font when it came from a ".ttf" name.
    std::string m_fontPath;
    std::map<char32_t, FT_FaceRec_*> m_fallbacks;
    std::vector<unsigned char> m_bitmap;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
};

}  // namespace engine
