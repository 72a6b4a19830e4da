#pragma once

#include "engine/renderer/QuadCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureProtocol.h"

namespace engine {

class TextureAtlas;

// A node that draws the quads of one texture atlas with one quad command.
// The texture is a grid of equal cells (items); colour and opacity are
// premultiplied into the vertex colours when the texture's alpha is.
class AtlasNode : public Node, public TextureProtocol {
public:
    // The grid of the texture in tiles of that size (points; pixels when
    // the content scale factor is ignored) and room for that many quads.
    // False, with a log line, without a texture, with tiles of no size or
    // when the atlas cannot be made.
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Writes the quads from the node's content; nothing here.
    virtual void updateAtlasValues() {}

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setOpacity(uint8_t opacity) override;
    // The colour as set, before the opacity is multiplied in.
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_isOpacityModifyRGB; }

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;

    TextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    int getQuadsToDraw() const { return m_quadsToDraw; }
    void setQuadsToDraw(int quadsToDraw) { m_quadsToDraw = quadsToDraw; }
    // Measures the grid in pixels, whatever the content scale factor.
    void setIgnoreContentScaleFactor(bool ignore) { m_ignoreContentScaleFactor = ignore; }
    int getItemsPerRow() const { return m_itemsPerRow; }
    int getItemsPerColumn() const { return m_itemsPerColumn; }

protected:
    AtlasNode() = default;
    ~AtlasNode() override;

    // Blending and opacity-modifies-RGB follow the texture's premultiplied
    // alpha.
    void updateBlendFunc();
    void updateOpacityModifyRGB();
    void calculateMaxItems();

    int m_itemsPerRow = 0;
    int m_itemsPerColumn = 0;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    Color3B m_colorUnmodified = Color3B::WHITE;
    TextureAtlas* m_textureAtlas = nullptr;
    bool m_isOpacityModifyRGB = false;
    BlendFunc m_blendFunc{1, 771};
    int m_quadsToDraw = 0;
    bool m_ignoreContentScaleFactor = false;
    QuadCommand m_quadCommand;
};

}  // namespace engine
