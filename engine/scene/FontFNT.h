#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Font.h"

#include <string>

namespace engine {

class BMFontConfiguration;

// The font of bitmap-font labels: a parsed description file whose glyphs an
// outside tool packed into one image, which becomes the atlas's only page.
class FontFNT : public Font {
public:
    // The font of the file (configuration from the cache) with the image
    // offset in pixels, autoreleased; null, with a log line, when the file
    // cannot be parsed, declares a size of 0 or its image cannot be loaded.
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);

    FontAtlas* createFontAtlas() override;
    std::vector<int> getHorizontalKerningForTextUTF16(const std::u16string& text) const override;

    // The size the file declares.
    int getOriginalFontSize() const;
    // The size the atlas's line height is scaled to; the file's own at first.
    void setFontSize(float fontSize) { m_fontSize = fontSize; }
    // The kerning of the pair in pixels; 0 when the file has none.
    int getHorizKerningForChars(unsigned int firstChar, unsigned int secondChar) const;

private:
    FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);
    ~FontFNT() override;

    BMFontConfiguration* m_configuration;
    // Points.
    Vec2 m_imageOffset;
    float m_fontSize;
};

}  // namespace engine
