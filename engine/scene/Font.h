#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

class FontAtlas;

// A source of glyphs for labels: a TrueType face, a bitmap-font description
// or a character grid. Each makes its font atlas once; the atlas holds the
// font from then on.
class Font : public Ref {
public:
    // The font's atlas, made on the first call (the caller holds the one
    // reference it comes with); the same atlas on later calls. Null when it
    // cannot be made.
    virtual FontAtlas* createFontAtlas() = 0;
    // One kerning in pixels per UTF-16 unit of the text, the first always 0
    // and entry i the kerning between units i - 1 and i; empty when the font
    // knows none.
    virtual std::vector<int> getHorizontalKerningForTextUTF16(const std::u16string& text) const;
    // The line height in pixels; 0 when the font does not define it.
    virtual int getFontMaxHeight() const { return 0; }

protected:
    Font() = default;

    // Set by createFontAtlas; the atlas retains the font, not the reverse.
    FontAtlas* m_fontAtlas = nullptr;
};

}  // namespace engine
