/*
 * Turns a string into quads over a grid texture, one quad for each byte. The atlas is made for the
 * first string, setString grows it for a longer one, and updateAtlasValues then fills in texture
 * coordinates, corners and colour. updateColor rewrites only the colours, so a fade needs no new
 * layout. Both write straight into the quads of the shared m_textureAtlas and stop at its
 * capacity.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/Vertex.h"

#include <algorithm>

namespace engine {

LabelAtlas* LabelAtlas::create()
{
    auto* label = new LabelAtlas();
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap)
{
    if (!initWithTexture(texture, itemWidth, itemHeight, int(string.size())))
        return false;
    // The first character must be known before setString, which works out the cell of each byte
    // from it.
    m_mapStartChar = startCharMap;
    setString(string);
    return true;
}

void LabelAtlas::setString(const std::string& label)
{
    // The length counts bytes, so a UTF-8 character of three bytes takes three cells.
    const int length = int(label.size());
    // The room is made before updateAtlasValues runs, because that method leaves out whatever lies
    // past the capacity.
    if (m_textureAtlas && length > m_textureAtlas->getCapacity())
        m_textureAtlas->resizeCapacity(length);
    m_string = label;
    updateAtlasValues();
    setContentSize(Size(float(length * m_itemWidth), float(m_itemHeight)));
    m_quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues()
{
    // A row of 0 items would make the cell division below divide by zero.
    if (m_itemsPerRow == 0 || !m_textureAtlas)
        return;
    Texture2D* texture = m_textureAtlas->getTexture();
    const float textureWide = float(texture->getPixelsWide());
    const float textureHigh = float(texture->getPixelsHigh());
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    // Item sizes are in points while the texture is measured in pixels, so they are scaled unless
    // the label ignores the content scale.
    const float itemWidthInPixels = m_ignoreContentScaleFactor ? float(m_itemWidth) : float(m_itemWidth) * contentScale;
    const float itemHeightInPixels =
        m_ignoreContentScaleFactor ? float(m_itemHeight) : float(m_itemHeight) * contentScale;

    // Never more quads than the atlas has room for.
    const int length = std::min(int(m_string.size()), m_textureAtlas->getCapacity());
    Quad* quads = m_textureAtlas->getQuads();
    const Color4B color(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity);
    for (int i = 0; i < length; ++i) {
        // The difference wraps within a byte: with first character 48, byte 50 is cell 2 and byte
        // 47 is cell 255.
        const unsigned char cell = static_cast<unsigned char>(static_cast<unsigned char>(m_string[size_t(i)]) -
                                                              m_mapStartChar);
        const float row = float(cell / m_itemsPerRow);
        const float column = float(cell % m_itemsPerRow);
        // With 12 items a row, each 10 pixels wide, in a texture 128 pixels wide, cell 14 is row
        // 1, column 2 and spans 20/128 to 30/128.
        const float left = column * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = row * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;

        Quad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};
        const float x = float(i * m_itemWidth);
        const float xEnd = float((i + 1) * m_itemWidth);
        quad.bl.vertices = Vec3(x, 0, 0);
        quad.br.vertices = Vec3(xEnd, 0, 0);
        quad.tl.vertices = Vec3(x, float(m_itemHeight), 0);
        quad.tr.vertices = Vec3(xEnd, float(m_itemHeight), 0);
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
    }
    if (length > 0) {
        m_textureAtlas->setDirty(true);
        const int total = m_textureAtlas->getTotalQuads();
        // The total only grows here; after a shorter text the old quads stay behind the new ones,
        // and setString lowers m_quadsToDraw.
        if (length > total)
            m_textureAtlas->increaseTotalQuadsWith(length - total);
    }
}

void LabelAtlas::updateColor()
{
    if (!m_textureAtlas)
        return;
    Color4B color(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity);
    if (m_isOpacityModifyRGB) {
        // Premultiplies in whole numbers, rounding down: red 200 at opacity 128 gives 25600 / 255
        // = 100.
        color.r = uint8_t(color.r * m_displayedOpacity / 255);
        color.g = uint8_t(color.g * m_displayedOpacity / 255);
        color.b = uint8_t(color.b * m_displayedOpacity / 255);
    }
    const int length = std::min(int(m_string.size()), m_textureAtlas->getCapacity());
    Quad* quads = m_textureAtlas->getQuads();
    for (int i = 0; i < length; ++i)
        quads[i].tl.colors = quads[i].tr.colors = quads[i].bl.colors = quads[i].br.colors = color;
}

std::string LabelAtlas::getDescription() const
{
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", m_tag, m_string.c_str());
}

}  // namespace engine
