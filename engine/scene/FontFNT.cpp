/*
 * Builds a font and its single-page atlas from a parsed bitmap-font description. create rejects
 * descriptions that could not give a usable label and keeps the configuration retained for the
 * font's lifetime; createFontAtlas later turns its character table into letter definitions.
 * Texture positions and sizes are converted from pixels to points here, while glyph offsets,
 * advances and kernings are passed on as the file gives them. Kerning is looked up in the
 * configuration on each request and is not part of the atlas.
 */
#include "engine/scene/FontFNT.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/FontAtlas.h"

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// The page image of the configuration from the texture cache; null, with a
// log line, when there is none.
Texture2D* pageImage(const BMFontConfiguration& configuration)
{
    const std::string& name = configuration.getAtlasName();
    Texture2D* texture = name.empty() ? nullptr : TextureCache::getInstance()->addImage(name, true);
    if (!texture)
        log("bitmap font: page image \"%s\" cannot be loaded", name.c_str());
    return texture;
}

}  // namespace

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset)
{
    BMFontConfiguration* configuration = BMFontConfiguration::loadFile(fntFilePath);
    if (!configuration)
        return nullptr;
    // Labels divide their size by the declared one.
    if (configuration->getFontSize() == 0) {
        log("bitmap font \"%s\": declares a size of 0", fntFilePath.c_str());
        return nullptr;
    }
    if (configuration->getAtlasName().empty()) {
        log("bitmap font \"%s\": names no page image", fntFilePath.c_str());
        return nullptr;
    }
    // Loaded here only to refuse the font early; createFontAtlas asks the texture cache for the
    // image again and checks it once more.
    if (!pageImage(*configuration))
        return nullptr;
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    // The offset goes from pixels to points once, here, so createFontAtlas can add it to U and V
    // as it is.
    auto* font = new FontFNT(configuration, Vec2(imageOffset.x / contentScale, imageOffset.y / contentScale));
    font->autorelease();
    return font;
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset)
    : m_configuration(configuration), m_imageOffset(imageOffset), m_fontSize(float(configuration->getFontSize()))
{
    // The configuration comes from a cache, so the font holds its own reference until the
    // destructor.
    m_configuration->retain();
}

FontFNT::~FontFNT() { m_configuration->release(); }

int FontFNT::getOriginalFontSize() const { return m_configuration->getFontSize(); }

int FontFNT::getHorizKerningForChars(unsigned int firstChar, unsigned int secondChar) const
{
    const auto& kernings = m_configuration->getKerningDictionary();
    // The key is built from both codes in order, first then second, as the text runs.
    auto it = kernings.find(BMFontConfiguration::kerningKey(firstChar, secondChar));
    return it == kernings.end() ? 0 : it->second;
}

std::vector<int> FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text) const
{
    if (text.empty())
        return {};
    std::vector<int> kernings(text.size(), 0);
    // Entry i is the kerning between characters i - 1 and i; entry 0 stays 0 because nothing
    // precedes the first character.
    for (size_t i = 1; i < text.size(); ++i)
        kernings[i] = getHorizKerningForChars(text[i - 1], text[i]);
    return kernings;
}

FontAtlas* FontFNT::createFontAtlas()
{
    // Once the atlas exists a later setFontSize no longer changes its line height.
    if (m_fontAtlas)
        return m_fontAtlas;
    const BMFontConfiguration& configuration = *m_configuration;
    if (configuration.getFontDefDictionary().empty() || configuration.getCharacterSet().empty()) {
        log("bitmap font of \"%s\": no characters", configuration.getAtlasName().c_str());
        return nullptr;
    }
    if (configuration.getCommonHeight() <= 0) {
        log("bitmap font of \"%s\": line height %d", configuration.getAtlasName().c_str(),
            configuration.getCommonHeight());
        return nullptr;
    }

    auto* atlas = new FontAtlas(*this);
    const float originalSize = float(configuration.getFontSize());
    // A declared size of 32 with a set size of 48 gives 1.5, so a common height of 40 becomes a
    // line height of 60. The division is sound because create refuses a declared size of 0.
    const float factor = std::fabs(m_fontSize - originalSize) < FLT_EPSILON ? 1 : m_fontSize / originalSize;
    atlas->setLineHeight(float(configuration.getCommonHeight()) * factor);

    // Letter sizes stay as the file gives them: labels scale their letters.
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    for (const auto& entry : configuration.getFontDefDictionary()) {
        const BMFontDef& fontDef = entry.second;
        // Definitions are keyed by one UTF-16 unit; a larger code would be cut by the cast below
        // and overwrite another character.
        if (fontDef.charID > 0xFFFF)
            continue;
        LetterDefinition letter;
        letter.offsetX = fontDef.xOffset;
        letter.offsetY = fontDef.yOffset;
        // A glyph at x = 64 with a content scale of 2 and an offset of 10 pixels lies at 32 + 5 =
        // 37 points.
        letter.U = fontDef.rect.origin.x / contentScale + m_imageOffset.x;
        letter.V = fontDef.rect.origin.y / contentScale + m_imageOffset.y;
        letter.width = fontDef.rect.size.width / contentScale;
        letter.height = fontDef.rect.size.height / contentScale;
        letter.textureID = 0;
        letter.validDefinition = true;
        letter.xAdvance = fontDef.xAdvance;
        atlas->addLetterDefinition(char16_t(fontDef.charID), letter);
    }

    Texture2D* texture = pageImage(configuration);
    if (!texture) {
        // Drops the only reference to the unfinished atlas; m_fontAtlas is not set yet, so a later
        // call starts afresh.
        atlas->release();
        return nullptr;
    }
    atlas->addTexture(texture, 0);
    m_fontAtlas = atlas;
    return atlas;
}

}  // namespace engine
