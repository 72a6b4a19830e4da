/*
 * Draws one scroll bar as a stretched body between two half-circle caps and keeps it in step with
 * a ScrollView's inner container. Each onScrolled() reads the container's size and position from
 * the parent, works out the bar's length, then its place, and restores full opacity when auto-hide
 * is on. From there update() counts the remaining time down and fades the bar, while a touch holds
 * the countdown still. The parent pointer is used unchecked, so the parent must be alive whenever
 * onScrolled() runs.
 */
#include "engine/ui/ScrollViewBar.h"

#include "engine/scene/Base64Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// A white half circle, 12 x 6, the flat side down: the bar's rounded ends.
const char* const HALF_CIRCLE_IMAGE =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAYAAAD37n+BAAAAOUlEQVR42mP4//8/AxIuAOLz/xHgPFQMrgbGEEBTiA7OQ9XANeBTjKyJAeYMYkEBsabDbWH4TyIAAB8RD2BfUSbUAAAAAElFTkSuQmCC";
// A white line, 12 x 1: the bar's body, stretched to its length.
const char* const BODY_IMAGE =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAYAAADq6085AAAADElEQVR42mP4TyIAAJPVL9H9FOSBAAAAAElFTkSuQmCC";
const char* const HALF_CIRCLE_KEY = "/__uiScrollViewBarHalfCircle";
const char* const BODY_KEY = "/__uiScrollViewBarBody";

const Color3B DEFAULT_COLOR(52, 65, 87);
// How much a pull past the limits weighs against the container's length.
const float GETTING_SHORTER_FACTOR = 20;

}  // namespace

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : m_parent(parent), m_direction(direction)
{
}

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction)
{
    auto* bar = new ScrollViewBar(parent, direction);
    return autoreleasedIf(bar, bar->init());
}

bool ScrollViewBar::init()
{
    if (!ProtectedNode::init())
        return false;
    m_upperHalfCircle = utils::createSpriteFromBase64Cached(HALF_CIRCLE_IMAGE, HALF_CIRCLE_KEY);
    m_body = utils::createSpriteFromBase64Cached(BODY_IMAGE, BODY_KEY);
    if (!m_upperHalfCircle || !m_body)
        return false;
    // Anchored at the middle of the flat side, so the cap's position is where it meets the body.
    m_upperHalfCircle->setAnchorPoint(Vec2(0.5f, 0));
    addProtectedChild(m_upperHalfCircle);

    m_lowerHalfCircle = Sprite::createWithTexture(m_upperHalfCircle->getTexture(), m_upperHalfCircle->getTextureRect(),
                                                  m_upperHalfCircle->isTextureRectRotated());
    // The flip makes the cap hang below its anchor, so both caps lie outside the length given to
    // updateLength().
    m_lowerHalfCircle->setScaleY(-1);
    m_lowerHalfCircle->setAnchorPoint(Vec2(0.5f, 0));
    addProtectedChild(m_lowerHalfCircle);

    m_body->setAnchorPoint(Vec2(0.5f, 0));
    addProtectedChild(m_body);

    setColor(DEFAULT_COLOR);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The bar is always built upright, with its length along its own y axis; turning the whole
    // node serves the horizontal case.
    if (m_direction == ScrollView::Direction::HORIZONTAL)
        setRotation(90);
    // With auto-hide on, the bar stays invisible until the first onScrolled().
    if (m_autoHideEnabled)
        ProtectedNode::setOpacity(0);
    return true;
}

void ScrollViewBar::onEnter()
{
    ProtectedNode::onEnter();
    // Only a fade changes anything (its opacity setter marks it).
    scheduleQuietUpdate([this] {
        // The opposite of the early return in update(); the two conditions must change together,
        // or a fade could stall.
        const bool fading = m_autoHideEnabled && m_autoHideRemainingTime > 0 && !m_touching;
        return fading ? 0.0f : std::numeric_limits<float>::infinity();
    });
}

void ScrollViewBar::setPositionFromCorner(const Vec2& positionFromCorner)
{
    if (m_direction == ScrollView::Direction::VERTICAL) {
        // For a vertical bar, y is the gap kept at both ends and x the distance from the view's
        // right edge; a horizontal bar swaps the roles.
        m_marginForLength = positionFromCorner.y;
        m_marginFromBoundary = positionFromCorner.x;
    } else {
        m_marginForLength = positionFromCorner.x;
        m_marginFromBoundary = positionFromCorner.y;
    }
}

Vec2 ScrollViewBar::getPositionFromCorner() const
{
    if (m_direction == ScrollView::Direction::VERTICAL)
        return Vec2(m_marginFromBoundary, m_marginForLength);
    return Vec2(m_marginForLength, m_marginFromBoundary);
}

void ScrollViewBar::setWidth(float width)
{
    // The body scales only across, leaving its length alone, while the caps scale both ways to
    // stay round. The lower cap's y scale must stay negative to keep it flipped.
    const float scale = width / m_body->getContentSize().width;
    m_body->setScaleX(scale);
    m_upperHalfCircle->setScale(scale);
    m_lowerHalfCircle->setScale(scale, -scale);
}

float ScrollViewBar::getWidth() const { return m_body->getBoundingBox().size.width; }

void ScrollViewBar::setAutoHideEnabled(bool autoHideEnabled)
{
    m_autoHideEnabled = autoHideEnabled;
    ProtectedNode::setOpacity(m_autoHideEnabled ? 0 : m_opacity);
}

void ScrollViewBar::updateLength(float length)
{
    m_length = length;
    const float ratio = length / m_body->getTextureRect().size.height;
    m_body->setScaleY(ratio);
    m_upperHalfCircle->setPositionY(m_body->getPositionY() + length);
}

void ScrollViewBar::onTouchBegan()
{
    if (m_autoHideEnabled)
        m_touching = true;
}

void ScrollViewBar::onTouchEnded()
{
    if (!m_autoHideEnabled)
        return;
    m_touching = false;
    // A fade that was under way starts over from the release.
    if (m_autoHideRemainingTime > 0)
        m_autoHideRemainingTime = m_autoHideTime;
}

void ScrollViewBar::update(float delta)
{
    if (!m_autoHideEnabled || m_autoHideRemainingTime <= 0 || m_touching)
        return;
    // Stopping at 0 keeps the opacity from going negative before the cast to uint8_t.
    m_autoHideRemainingTime = std::max(0.0f, m_autoHideRemainingTime - delta);
    ProtectedNode::setOpacity(uint8_t(m_opacity * (m_autoHideRemainingTime / m_autoHideTime)));
}

// The share of the container that is visible, applied to the track between the margins. View 200,
// container 800 and margin 20 give 160 * 200 / 800 = 40; a pull of 10 past the limit raises the
// denominator to 1000 and shortens the bar to 32.
float ScrollViewBar::calculateLength(float innerContainerMeasure, float scrollViewMeasure,
                                     float outOfBoundaryValue) const
{
    float denominator = innerContainerMeasure;
    if (outOfBoundaryValue != 0)
        denominator += std::fabs(outOfBoundaryValue) * GETTING_SHORTER_FACTOR;
    if (denominator <= 0)
        return 0;
    return std::fabs(scrollViewMeasure - 2 * m_marginForLength) * scrollViewMeasure / denominator;
}

Vec2 ScrollViewBar::calculatePosition(float innerContainerMeasure, float scrollViewMeasure,
                                      float innerContainerPosition, float outOfBoundaryValue, float length) const
{
    // Adding the pull keeps the bar against its end while it shrinks. With view 200, container
    // 800, margin 20 and length 40, a container at -300 gives ratio 0.5 and position 80. Equal
    // sizes without a pull give 0, which leaves the ratio at 0.
    const float denominator = innerContainerMeasure - scrollViewMeasure + std::fabs(outOfBoundaryValue);
    float ratio = 0;
    if (denominator != 0)
        ratio = std::clamp(-innerContainerPosition / denominator, 0.0f, 1.0f);
    const float along = (scrollViewMeasure - length - 2 * m_marginForLength) * ratio + m_marginForLength;
    if (m_direction == ScrollView::Direction::VERTICAL)
        return Vec2(m_parent->getContentSize().width - m_marginFromBoundary, along);
    return Vec2(along, m_marginFromBoundary);
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary)
{
    if (m_autoHideEnabled) {
        m_autoHideRemainingTime = m_autoHideTime;
        ProtectedNode::setOpacity(m_opacity);
    }
    Layout* inner = m_parent->getInnerContainer();
    const bool vertical = m_direction == ScrollView::Direction::VERTICAL;
    const float innerMeasure = vertical ? inner->getContentSize().height : inner->getContentSize().width;
    const float viewMeasure = vertical ? m_parent->getContentSize().height : m_parent->getContentSize().width;
    const float outValue = vertical ? outOfBoundary.y : outOfBoundary.x;
    const float innerPosition = vertical ? inner->getPosition().y : inner->getPosition().x;

    const float length = calculateLength(innerMeasure, viewMeasure, outValue);
    updateLength(length);
    setPosition(calculatePosition(innerMeasure, viewMeasure, innerPosition, outValue, length));
}

}  // namespace engine::ui
