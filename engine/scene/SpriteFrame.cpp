/*
 * Holds one named piece of a texture, storing its measures in pixels as given and in points for
 * use on screen. Initialising divides each pixel value by the content scale factor of that moment,
 * so a later change of the factor does not reach existing frames. Unset optional values are marked
 * by NaN, and the texture may be found only when getTexture first needs it.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// NaN marks an unset value because 0 is a valid anchor or origin. It is unequal even to itself, so
// it has to be tested with isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Falls back to 1 without a director, which makes points equal to pixels.
float contentScaleFactor()
{
    DirectorServices* director = getDirectorServices();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame() : m_anchorPoint(kNaN, kNaN), m_centerRect(kNaN, kNaN, kNaN, kNaN) {}

SpriteFrame::~SpriteFrame()
{
    if (m_texture)
        m_texture->release();
}

// With a scale factor of 2, a width of 64 pixels is kept as 32 points. Calling it again also
// clears the anchor point and centre rectangle.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    setTexture(texture);
    const float scale = contentScaleFactor();
    m_rectInPixels = rectInPixels;
    m_rect = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale, rectInPixels.size.width / scale,
                  rectInPixels.size.height / scale);
    m_offsetInPixels = offsetInPixels;
    m_offset = offsetInPixels / scale;
    m_originalSizeInPixels = originalSizeInPixels;
    m_originalSize = originalSizeInPixels / scale;
    m_rotated = rotated;
    m_anchorPoint = Vec2(kNaN, kNaN);
    m_centerRect = Rect(kNaN, kNaN, kNaN, kNaN);
    return true;
}

SpriteFrame* SpriteFrame::clone() const
{
    // Going through getTexture loads a texture known only by its file name, so the copy gets the
    // texture itself.
    SpriteFrame* copy =
        createWithTexture(getTexture(), m_rectInPixels, m_rotated, m_offsetInPixels, m_originalSizeInPixels);
    copy->setPolygonInfo(m_polygonInfo);
    return copy;
}

Texture2D* SpriteFrame::getTexture() const
{
    // A failed load leaves m_texture null, so the next call tries again.
    if (!m_texture && !m_textureFilename.empty()) {
        m_texture = TextureCache::textureForFile(m_textureFilename);
        if (m_texture)
            m_texture->retain();
    }
    return m_texture;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    if (texture == m_texture)
        return;
    replaceRetained(m_texture, texture);
}

bool SpriteFrame::hasAnchorPoint() const
{
    return !std::isnan(m_anchorPoint.x);
}

void SpriteFrame::setCenterRectInPixels(const Rect& rectInPixels)
{
    const float scale = contentScaleFactor();
    m_centerRect = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
                        rectInPixels.size.width / scale, rectInPixels.size.height / scale);
}

bool SpriteFrame::hasCenterRect() const
{
    return !std::isnan(m_centerRect.origin.x);
}

}  // namespace engine
