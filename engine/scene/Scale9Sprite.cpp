/*
 * Adds nine-slice stretching to Sprite. The base class loads a file or frame, then setupSlice9
 * chooses between the insets recorded in a nine-patch texture and the caller's. setCapInsets turns
 * them into four margins on the untrimmed size and a centre rectangle inside the trimmed texture
 * area. The margins are stored even while slicing is off, so that switching it on can rebuild the
 * centre. Polygon sprites do not get a centre rectangle from here.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>

namespace engine {

namespace {

// Falls back to 1 without a director, so that points and pixels are the same.
float contentScaleFactor()
{
    DirectorServices* director = getDirectorServices();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// An all-zero rectangle means "not given": the whole texture where a region is expected, equal
// thirds where insets are.
bool isZero(const Rect& rect)
{
    return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0;
}

}  // namespace

// ---------------------------------------------------------------- creation

Scale9Sprite* Scale9Sprite::create()
{
    auto* sprite = new Scale9Sprite();
    return autoreleasedIf(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    auto* sprite = new Scale9Sprite();
    Scale9Sprite* result = autoreleasedIf(sprite, sprite->initWithSpriteFrameName(spriteFrameName, Rect::ZERO));
    if (!result)
        log("Could not allocate Scale9Sprite()");
    return result;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    return autoreleasedIf(sprite, sprite->initWithSpriteFrameName(spriteFrameName, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    return autoreleasedIf(sprite, sprite->initWithFile(filename, rect, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename)
{
    auto* sprite = new Scale9Sprite();
    return autoreleasedIf(sprite, sprite->initWithFile(capInsets, filename));
}

// ---------------------------------------------------------------- initialisation

bool Scale9Sprite::init()
{
    const bool result = Sprite::init();
    // The texture may be null at this point; setupSlice9 tests for that and goes on to the default
    // insets.
    setupSlice9(getTexture(), Rect::ZERO);
    return result;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const std::string& filename)
{
    return initWithFile(Rect::ZERO, filename);
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    return initWithFile(filename, rect, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& filename)
{
    const bool result = Sprite::initWithFile(filename);
    // Slicing waits for a successful load, because the insets are worked out from the sprite's
    // size and texture rectangle.
    if (result)
        setupSlice9(getTexture(), capInsets);
    return result;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets)
{
    // An all-zero rectangle selects the overload that takes the whole picture.
    const bool result = isZero(rect) ? Sprite::initWithFile(filename) : Sprite::initWithFile(filename, rect);
    if (result)
        setupSlice9(getTexture(), capInsets);
    return result;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    const bool result = Sprite::initWithSpriteFrame(spriteFrame);
    if (result)
        setupSlice9(getTexture(), capInsets);
    return result;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
    const bool result = Sprite::initWithSpriteFrameName(spriteFrameName);
    if (result)
        setupSlice9(getTexture(), capInsets);
    return result;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    Sprite::setSpriteFrame(spriteFrame);
    // Has to follow the frame change, since the margins depend on the sprite's size, rectangle and
    // offset. The caller's insets are used directly, without looking for recorded nine-patch ones.
    setCapInsets(capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets)
{
    // Without a source sprite the object is still set up, with no texture, and success is
    // reported. Insets from a nine-patch are not replaced.
    if (!sprite) {
        initWithTexture(nullptr, rect);
        if (!m_isPatch9)
            setCapInsets(capInsets);
        return true;
    }
    Texture2D* texture = sprite->getTexture();
    Rect frameRect = rect;
    Size frameSize = originalSize;
    // A missing rectangle takes in the whole texture, and the original size passed in is then
    // ignored in favour of the texture's. Without a texture both become zero.
    if (isZero(frameRect)) {
        frameRect = Rect(Vec2::ZERO, texture ? texture->getContentSize() : Size::ZERO);
        frameSize = frameRect.size;
    }
    // The frame takes pixels.
    const float scale = contentScaleFactor();
    // At a scale factor of 2, a region of 50 by 20 points becomes 100 by 40 pixels. Offset and
    // original size are scaled too, or the trimming would not match the region.
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture,
        Rect(frameRect.origin.x * scale, frameRect.origin.y * scale, frameRect.size.width * scale,
             frameRect.size.height * scale),
        rotated, offset * scale, frameSize * scale);
    const bool result = Sprite::initWithSpriteFrame(frame);
    setupSlice9(texture, capInsets);
    return result;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets)
{
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    // A zero offset and an original size equal to the rectangle describe a frame with nothing
    // trimmed off.
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets)
{
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets)
{
    // The batch node serves only as a source for the texture; this sprite is not added to it. A
    // null batch node ends in init's branch for a missing sprite.
    Sprite* sprite = batchNode ? Sprite::createWithTexture(batchNode->getTexture()) : nullptr;
    return init(sprite, rect, rotated, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets)
{
    // Unlike init, a missing sprite is a failure here and leaves everything unchanged. An all-zero
    // rectangle is not widened to the whole texture either.
    if (!sprite)
        return false;
    const float scale = contentScaleFactor();
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        sprite->getTexture(),
        Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale), rotated,
        offset * scale, originalSize * scale);
    Sprite::setSpriteFrame(frame);
    setCapInsets(capInsets);
    return true;
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

// Insets recorded in the texture for the current frame take precedence over the caller's, which
// apply when there are none.
void Scale9Sprite::setupSlice9(Texture2D* texture, const Rect& capInsets)
{
    if (texture && texture->isContain9PatchInfo()) {
        const Rect recorded = texture->getSpriteFrameCapInset(m_spriteFrame);
        if (!isZero(recorded)) {
            // Inside the marker pixels of the nine-patch border.
            Rect rect = m_rect;
            // A region of 100 by 60 at (0, 0) becomes 98 by 58 at (1.3, 1.3).
            rect.origin.x += 1.3f;
            rect.origin.y += 1.3f;
            rect.size.width -= 2;
            rect.size.height -= 2;
            // The region must shrink before the insets are set, because setCapInsets measures
            // against the sprite's current size and rectangle.
            setTextureRect(rect, m_rectRotated, rect.size);
            // Makes the test at the end skip the caller's insets, which would otherwise replace
            // the recorded ones at once.
            m_isPatch9 = true;
            setCapInsets(recorded);
        }
    }
    if (!m_isPatch9)
        setCapInsets(capInsets);
}

// ---------------------------------------------------------------- insets

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    const float width = m_originalContentSize.width;
    const float height = m_originalContentSize.height;
    Rect insets = capInsets;
    // The default is the middle third each way: for 90 by 60, a centre of 30 by 20 at (30, 20).
    if (isZero(insets))
        insets = Rect(width / 3, height / 3, width / 3, height / 3);
    // Each value is checked on its own against the untrimmed size: for a width of 100, an x of 120
    // becomes 0 and a centre width of 120 becomes 1.
    if (insets.origin.x > width)
        insets.origin.x = 0;
    if (insets.origin.y > height)
        insets.origin.y = 0;
    if (insets.size.width > width)
        insets.size.width = 1;
    if (insets.size.height > height)
        insets.size.height = 1;

    // With a width of 100, an x of 20 and a centre width of 50, the left margin is 20 and the
    // right one 30.
    m_insetLeft = insets.origin.x;
    m_insetTop = insets.origin.y;
    m_insetRight = width - m_insetLeft - insets.size.width;
    m_insetBottom = height - m_insetTop - insets.size.height;

    // Into the trimmed rectangle of the texture; what lies outside it is cut.
    const Size& trimmed = m_rect.size;
    const Vec2& offset = m_unflippedOffsetPositionFromCenter;
    // Subtracts what was trimmed off the left. For a width of 100 trimmed to 80 with an offset of
    // 5, that is 10 + 5 = 15, so an inset at 20 lands at 5. The y line subtracts the offset
    // instead, because it counts upwards while insets count from the top.
    const float x = insets.origin.x - ((width - trimmed.width) / 2 + offset.x);
    const float y = insets.origin.y - ((height - trimmed.height) / 2 - offset.y);
    const float left = std::max(0.0f, x);
    const float top = std::max(0.0f, y);
    // The far edge is insets.size plus x, limited to the trimmed size. With x at -5 and a centre
    // width of 50, the left edge is 0 and 45 remain. The outer max gives a centre wholly outside a
    // size of zero instead of a negative one.
    const Rect center(left, top, std::max(0.0f, std::min(trimmed.width, insets.size.width + x) - left),
                      std::max(0.0f, std::min(trimmed.height, insets.size.height + y) - top));

    // The margins above are stored in any mode; the centre is applied just when slicing, and
    // updateCapInset brings it in when the mode is switched on later.
    if (m_renderingType == RenderingType::SLICE && m_renderMode != RenderMode::POLYGON)
        setCenterRect(center);
}

Rect Scale9Sprite::getCapInsets() const
{
    // Undoes the margin calculation: width 100 with margins 20 and 30 gives back 50. The result
    // holds the corrected insets, so a sprite set up with zero insets reports its thirds.
    return Rect(m_insetLeft, m_insetTop, m_originalContentSize.width - m_insetLeft - m_insetRight,
                m_originalContentSize.height - m_insetTop - m_insetBottom);
}

void Scale9Sprite::updateCapInset()
{
    // Feeding the stored margins back in recomputes the centre for the current texture rectangle.
    if (m_renderingType == RenderingType::SLICE)
        setCapInsets(getCapInsets());
}

void Scale9Sprite::setScale9Enabled(RenderingType type)
{
    if (m_renderMode == RenderMode::POLYGON || type == m_renderingType)
        return;
    m_renderingType = type;
    // A centre covering the full unit square leaves no borders, so the whole picture scales
    // evenly. The margins stay stored for a return to slicing.
    if (type == RenderingType::SIMPLE)
        setCenterRectNormalized(Rect(0, 0, 1, 1));
    else
        updateCapInset();
}

// Switches stretching together with slicing, whereas setScale9Enabled changes the rendering type
// and centre.
void Scale9Sprite::setNineSliceMode(bool enabled)
{
    if (m_renderMode == RenderMode::POLYGON)
        return;
    setScale9Enabled(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
    setStretchEnabled(enabled);
}

// Overwrites the other sprite's frame, mode, size and transform with this one's; children are not
// copied.
void Scale9Sprite::copyTo(Scale9Sprite* other) const
{
    other->initWithSpriteFrame(getSpriteFrame(), getCenterRect());
    other->setScale9Enabled(m_renderingType);
    other->setNineSliceMode(m_renderingType == RenderingType::SLICE);
    other->m_isPatch9 = m_isPatch9;
    other->m_brightState = m_brightState;
    // Set after the frame and mode, so that a stretched size is not lost to the frame's own.
    other->setContentSize(getContentSize());
    other->setPosition(getPosition());
    other->setScaleX(getScaleX());
    other->setScaleY(getScaleY());
    other->setRotation(getRotation());
    // Written after setRotation, which takes a single angle, so that unequal skews survive the
    // copy.
    other->setRotationSkewX(getRotationSkewX());
    other->setRotationSkewY(getRotationSkewY());
    other->setColor(getColor());
    other->setOpacity(getOpacity());
    other->m_originalContentSize = m_originalContentSize;
}

}  // namespace engine
