/*
 * Sets up a texture atlas with its shader and blending, and submits its quads to the renderer as
 * one command. The texture's premultiplied alpha decides both the blend function and whether
 * colours are multiplied by the opacity. The colour as set is therefore kept apart from the
 * multiplied one given to the base class, and changes of opacity or mode start again from it.
 */
#include "engine/scene/AtlasNode.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

namespace {

// GL_ONE, GL_ONE_MINUS_SRC_ALPHA and GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA.
constexpr BlendFunc kPremultipliedAlpha{1, 771};
constexpr BlendFunc kStraightAlpha{770, 771};

}  // namespace

AtlasNode::~AtlasNode()
{
    if (m_textureAtlas)
        m_textureAtlas->release();
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender)
{
    if (!texture || tileWidth <= 0 || tileHeight <= 0) {
        log("atlas node: no texture or tiles of %d x %d", tileWidth, tileHeight);
        return false;
    }
    m_itemWidth = tileWidth;
    m_itemHeight = tileHeight;
    m_colorUnmodified = Color3B::WHITE;
    // With the flag on, the getColor call made while the blending is chosen returns the white
    // stored above, so the node starts white with either kind of alpha.
    m_isOpacityModifyRGB = true;
    m_blendFunc = kPremultipliedAlpha;

    auto* textureAtlas = new TextureAtlas();
    // The new atlas is made before the old one is released, so a failure leaves the old atlas in
    // place.
    if (!textureAtlas->initWithTexture(texture, itemsToRender)) {
        log("atlas node: no texture atlas for %d quads", itemsToRender);
        textureAtlas->release();
        return false;
    }
    if (m_textureAtlas)
        m_textureAtlas->release();
    m_textureAtlas = textureAtlas;

    // These calls read the texture through m_textureAtlas, so the atlas must be set first.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    m_quadsToDraw = itemsToRender;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramNameForTexture(
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));
    return true;
}

void AtlasNode::calculateMaxItems()
{
    Texture2D* texture = getTexture();
    const Size size = m_ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // Part of a tile at the edge does not count: a texture 250 high with tiles of 32 has 7 items
    // per column.
    m_itemsPerColumn = int(size.height / float(m_itemHeight));
    m_itemsPerRow = int(size.width / float(m_itemWidth));
}

void AtlasNode::updateBlendFunc()
{
    // Replaces a blend function set by hand, also when setTexture leads here.
    Texture2D* texture = getTexture();
    if (texture && texture->hasPremultipliedAlpha()) {
        m_blendFunc = kPremultipliedAlpha;
        setOpacityModifyRGB(true);
    } else {
        m_blendFunc = kStraightAlpha;
        setOpacityModifyRGB(false);
    }
}

void AtlasNode::updateOpacityModifyRGB()
{
    Texture2D* texture = getTexture();
    m_isOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!m_textureAtlas || !m_glProgramState || m_quadsToDraw <= 0)
        return;
    m_quadCommand.initWithTexture(m_globalZOrder, m_textureAtlas->getTexture(), m_glProgramState, m_blendFunc,
                                  m_textureAtlas->getQuads(), m_quadsToDraw, transform, flags, getCurrentGLView());
    // The renderer gets the address of the command, which is why it is a member and not a local.
    renderer->addCommand(&m_quadCommand);
}

void AtlasNode::setColor(const Color3B& color)
{
    m_colorUnmodified = color;
    Color3B shown = color;
    if (m_isOpacityModifyRGB) {
        // With opacity 128 a component of 200 becomes 25600 / 255, cut to 100.
        shown.r = uint8_t(shown.r * m_displayedOpacity / 255);
        shown.g = uint8_t(shown.g * m_displayedOpacity / 255);
        shown.b = uint8_t(shown.b * m_displayedOpacity / 255);
    }
    Node::setColor(shown);
}

const Color3B& AtlasNode::getColor() const { return m_isOpacityModifyRGB ? m_colorUnmodified : Node::getColor(); }

void AtlasNode::setOpacity(uint8_t opacity)
{
    // After the base class has the new opacity, the colour is multiplied afresh from the
    // unmodified one. Working from the shown colour would darken it further with each change.
    Node::setOpacity(opacity);
    if (m_isOpacityModifyRGB)
        setColor(m_colorUnmodified);
}

void AtlasNode::setOpacityModifyRGB(bool value)
{
    // Read before the flag changes, because the flag decides which of the two colours getColor
    // returns.
    const Color3B color = getColor();
    m_isOpacityModifyRGB = value;
    setColor(color);
}

Texture2D* AtlasNode::getTexture() const { return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture)
{
    if (!m_textureAtlas)
        return;
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

}  // namespace engine
