/*
 * Keeps one letter's quad in step with its sprite. Colour and position changes go into m_quad
 * first and are then copied to the letter's place in the atlas, provided the index names an
 * existing quad.
 */
#include "engine/scene/LabelLetter.h"

#include "engine/renderer/TextureAtlas.h"

namespace engine {

LabelLetter* LabelLetter::create()
{
    auto* letter = new LabelLetter();
    letter->init();
    // The qualified call skips the override below, which would clear m_letterVisible and turn the
    // quad transparent.
    letter->Node::setVisible(false);
    letter->autorelease();
    return letter;
}

LabelLetter* LabelLetter::createWithTexture(Texture2D* texture, const Rect& rect)
{
    auto* letter = new LabelLetter();
    if (!autoreleasedIf(letter, letter->initWithTexture(texture, rect)))
        return nullptr;
    letter->Node::setVisible(false);
    return letter;
}

void LabelLetter::setVisible(bool visible)
{
    m_letterVisible = visible;
    // Hiding changes only the alpha, so the quad keeps its place and the indexes of other letters
    // stay valid.
    updateColor();
}

void LabelLetter::updateColor()
{
    if (!m_textureAtlas)
        return;
    Color4B color(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b,
                  m_letterVisible ? m_displayedOpacity : 0);
    if (m_opacityModifyRGB) {
        color.r = uint8_t(color.r * color.a / 255.0f);
        color.g = uint8_t(color.g * color.a / 255.0f);
        color.b = uint8_t(color.b * color.a / 255.0f);
    }
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = color;
    // Without a valid index the colour waits in m_quad and goes out with the next successful
    // write.
    if (m_atlasIndex >= 0 && m_atlasIndex < m_textureAtlas->getTotalQuads())
        m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
}

void LabelLetter::updateTransform()
{
    if (isDirty()) {
        const Mat4& transform = getNodeToParentTransform();
        const float* m = transform.m;
        const float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
        const float width = m_rect.size.width;
        const float height = m_rect.size.height;
        // Applies the 2D part of the matrix: at scale 2 and translation (10, 5), corner (8, 12)
        // lands on (26, 29).
        auto place = [&](float x, float y) { return Vec3(x * a + y * c + tx, x * b + y * d + ty, m_positionZ); };
        m_quad.bl.vertices = place(0, 0);
        m_quad.br.vertices = place(width, 0);
        m_quad.tl.vertices = place(0, height);
        m_quad.tr.vertices = place(width, height);
        if (m_textureAtlas && m_atlasIndex >= 0 && m_atlasIndex < m_textureAtlas->getTotalQuads())
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        m_recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

}  // namespace engine
