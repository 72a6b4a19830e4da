/*
 * Turns an image with a regular grid of characters into a font and its atlas. The property-list
 * and image-file forms of create resolve their input and pass it on to the texture form, which
 * checks the cell size and makes the font. createFontAtlas then computes one letter definition per
 * whole cell from its row and column, without reading pixels, and adds the texture as page 0.
 */
#include "engine/scene/FontCharMap.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontAtlas.h"

namespace engine {

namespace {

int intValue(const ValueMap& dictionary, const char* key)
{
    auto it = dictionary.find(key);
    // A missing key counts as 0: without an item size the grid is refused later, without
    // "firstChar" it starts at character 0.
    return it == dictionary.end() ? 0 : it->second.asInt();
}

}  // namespace

FontCharMap* FontCharMap::create(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("char map \"%s\": not found", plistFile.c_str());
        return nullptr;
    }
    // The image is looked for beside the list: "fonts/a.plist" gives "fonts/".
    const std::string folder = path.substr(0, path.rfind('/')) + "/";
    const ValueMap dictionary = files->getValueMapFromFile(path);
    auto name = dictionary.find("textureFilename");
    if (name == dictionary.end()) {
        log("char map \"%s\": names no image", plistFile.c_str());
        return nullptr;
    }
    return create(folder + name->second.asString(), intValue(dictionary, "itemWidth"),
                  intValue(dictionary, "itemHeight"), intValue(dictionary, "firstChar"));
}

FontCharMap* FontCharMap::create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile, true);
    if (!texture) {
        log("char map: image \"%s\" cannot be loaded", charMapFile.c_str());
        return nullptr;
    }
    return create(texture, itemWidth, itemHeight, startCharMap);
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    if (!texture)
        return nullptr;
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("char map: cells of %d x %d pixels", itemWidth, itemHeight);
        return nullptr;
    }
    // The font takes no reference to the texture, so the texture must stay alive until
    // createFontAtlas adds it to the atlas.
    auto* font = new FontCharMap(texture, itemWidth, itemHeight, startCharMap);
    font->autorelease();
    return font;
}

FontCharMap::FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
    : m_texture(texture), m_mapStartChar(startCharMap), m_itemWidth(itemWidth), m_itemHeight(itemHeight)
{
}

FontAtlas* FontCharMap::createFontAtlas()
{
    if (m_fontAtlas)
        return m_fontAtlas;
    auto* atlas = new FontAtlas(*this);
    const Size& pixels = m_texture->getContentSizeInPixels();
    const int rows = int(pixels.height / float(m_itemHeight));
    // Only whole cells count: an image 100 pixels wide with cells of 16 has 6 columns, and the
    // last 4 pixels are ignored.
    const int columns = int(pixels.width / float(m_itemWidth));
    atlas->setLineHeight(float(m_itemHeight));

    const float contentScale = getDirectorServices()->getContentScaleFactor();
    LetterDefinition letter;
    letter.textureID = 0;
    letter.validDefinition = true;
    letter.width = float(m_itemWidth) / contentScale;
    letter.height = float(m_itemHeight) / contentScale;
    // The advance stays in pixels, while width and height above are divided into points.
    letter.xAdvance = m_itemWidth;
    // Cells whose code is no UTF-16 unit are never asked for.
    long code = m_mapStartChar;
    for (int row = 0; row < rows && code <= 0xFFFF; ++row) {
        // With 16 columns from character 32, row 2, column 1 is 32 + 33 = 65, 'A'; at cells of 16
        // pixels and a content scale of 2 its U is 8.
        for (int column = 0; column < columns && code <= 0xFFFF; ++column, ++code) {
            // A negative start still uses up cells, so the later characters keep their places in
            // the grid.
            if (code < 0)
                continue;
            letter.U = float(column * m_itemWidth) / contentScale;
            letter.V = float(row * m_itemHeight) / contentScale;
            atlas->addLetterDefinition(char16_t(code), letter);
        }
    }
    atlas->addTexture(m_texture, 0);
    m_fontAtlas = atlas;
    return atlas;
}

}  // namespace engine
