#pragma once

#include "engine/scene/Font.h"

#include <string>

namespace engine {

class Texture2D;

// The font of char-map labels: an image holding the characters in a grid
// of equal cells, row by row from the top left, starting at a first
// character code. The image becomes the atlas's only page.
class FontCharMap : public Font {
public:
    // From a property list naming the image ("textureFilename", beside the
    // list) and the grid ("itemWidth", "itemHeight", "firstChar").
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    // Each autoreleased; null, with a log line, when the image cannot be had
    // or the cells have no size. Item sizes are pixels.
    static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    FontAtlas* createFontAtlas() override;

private:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // Held by the atlas as its page, not by the font.
    Texture2D* m_texture;
    int m_mapStartChar;
    int m_itemWidth;
    int m_itemHeight;
};

}  // namespace engine
