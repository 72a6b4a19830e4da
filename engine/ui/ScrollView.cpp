/*
 * Shows part of a larger inner container through a clipped view and moves that container by
 * finger, by code or by an automatic scroll. Children added to the view land in the inner
 * container, while the container itself and the scroll bars are protected children of the view.
 * Touches, timed scrolls and jumps end up in moveInnerContainer and from there in
 * setInnerContainerPosition, which reports the move to listeners and scroll bars. Timed scrolls,
 * inertia and bounce-back share one set of auto-scroll fields, so starting one replaces the one
 * running; update advances it each step. How far the container lies outside its limits is cached
 * and must be marked dirty after a change of size or position.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/scene/Camera.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// Bounds the list of recent moves, so the release speed reflects the end of the gesture and not
// its whole path.
const int MAX_TOUCH_MOVES = 5;
// Share of the release speed that becomes the inertia distance: 100 points per second gives a
// scroll of 70 points.
const float INERTIA_MOVEMENT_FACTOR = 0.7f;
// Divides the time step and scales the path past the limit, so a braking scroll runs its clock 20
// times faster and overshoots a twentieth as far.
const float OUT_OF_BOUNDARY_BRAKING_FACTOR = 0.05f;
const float BOUNCE_BACK_DURATION = 1.0f;

// The tolerance absorbs float rounding; without it a container off its limit by a tiny fraction
// would count as outside and start a bounce-back.
bool fuzzyZero(const Vec2& v) { return std::fabs(v.x) <= 0.0001f && std::fabs(v.y) <= 0.0001f; }

// Whole milliseconds, so two moves within the same millisecond are 0 apart;
// calculateTouchMoveVelocity guards against a total of 0 for this reason.
int64_t nowInMilliseconds() { return Director::getInstance()->getCurrentTime() / 1000000; }

// Event codes of one side: scrolled to it, bounced at it.
struct SideEvents {
    // The legacy codes go to the target and selector pair, the EventType values to the callback;
    // dispatchEvent serves both from one call.
    int legacy;
    ScrollView::EventType type;
    int bounceLegacy;
    ScrollView::EventType bounceType;
};

// Indexed by Side, so the rows must keep the order of that enum.
const SideEvents SIDE_EVENTS[4] = {
    {0, ScrollView::EventType::SCROLL_TO_TOP, 5, ScrollView::EventType::BOUNCE_TOP},
    {1, ScrollView::EventType::SCROLL_TO_BOTTOM, 6, ScrollView::EventType::BOUNCE_BOTTOM},
    {2, ScrollView::EventType::SCROLL_TO_LEFT, 7, ScrollView::EventType::BOUNCE_LEFT},
    {3, ScrollView::EventType::SCROLL_TO_RIGHT, 8, ScrollView::EventType::BOUNCE_RIGHT},
};

enum Side { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

}  // namespace

ScrollView::~ScrollView()
{
    // Drops the pointers without deleting the bars, which were added as protected children of the
    // view.
    m_verticalScrollBar = nullptr;
    m_horizontalScrollBar = nullptr;
}

ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    return autoreleasedIf(view, view->init());
}

bool ScrollView::init()
{
    if (!Layout::init())
        return false;
    setClippingEnabled(true);
    // The container covers the content area; with its own touch off, a touch between the children
    // is left to the view, which does the scrolling.
    m_innerContainer->setTouchEnabled(false);
    // The container must exist by now: it is made in initRenderer, and this function already uses
    // it once Layout::init has succeeded.
    if (m_scrollBarEnabled)
        initScrollBar();
    setTouchEnabled(true);
    return true;
}

// Puts the inner container among the protected children at order 1, below the scroll bars, which
// are added at order 2. It is not part of getChildren, which answers with the container's own
// children.
void ScrollView::initRenderer()
{
    Layout::initRenderer();
    m_innerContainer = Layout::create();
    addProtectedChild(m_innerContainer, 1, 1);
}

std::string ScrollView::getDescription() const { return "ScrollView"; }

// The lambda gives zero while an automatic scroll runs and infinity otherwise. Work added to
// update that is needed outside an automatic scroll has to show in this condition too.
void ScrollView::onEnter()
{
    Layout::onEnter();
    // Only an automatic scroll moves anything (through node setters).
    scheduleQuietUpdate(
        [this] { return m_autoScrolling ? 0.0f : std::numeric_limits<float>::infinity(); });
}

void ScrollView::update(float delta)
{
    if (m_autoScrolling)
        processAutoScrolling(delta);
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child)
{
    // The checks keep the arguments from reading a null child; the null itself is still passed on
    // to the container.
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    m_innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    m_innerContainer->addChild(child, localZOrder, name);
}

// Lookups, like removals, go to the inner container, so they match what addChild put there and do
// not reach the scroll bars.
Node* ScrollView::getChildByTag(int tag) const { return m_innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return m_innerContainer->getChildByName(name); }

Vector<Node*>& ScrollView::getChildren() { return m_innerContainer->getChildren(); }

const Vector<Node*>& ScrollView::getChildren() const
{
    // Inside a const method the pointer is const but the container behind it is not, so the cast
    // is what selects the const overload.
    return static_cast<const Layout*>(m_innerContainer)->getChildren();
}

size_t ScrollView::getChildrenCount() const { return m_innerContainer->getChildrenCount(); }

void ScrollView::removeChild(Node* child, bool cleanup) { m_innerContainer->removeChild(child, cleanup); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { m_innerContainer->removeAllChildrenWithCleanup(cleanup); }

// Arranges the content, so the type is set on the inner container; getLayoutType reads it from
// there as well.
void ScrollView::setLayoutType(Type type) { m_innerContainer->setLayoutType(type); }

Layout::Type ScrollView::getLayoutType() const { return m_innerContainer->getLayoutType(); }

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    const Type type = getLayoutType();
    // In a row or column the neighbours are the container's children, so the container does the
    // search; other layout types use the plain widget search.
    if (type == Type::VERTICAL || type == Type::HORIZONTAL)
        return m_innerContainer->findNextFocusedWidget(direction, current);
    return Widget::findNextFocusedWidget(direction, current);
}

// ---------------------------------------------------------------- sizes and boundaries

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    m_topBoundary = m_contentSize.height;
    m_rightBoundary = m_contentSize.width;
    const Size inner = m_innerContainer->getContentSize();
    const Size size(std::max(inner.width, m_contentSize.width), std::max(inner.height, m_contentSize.height));
    m_innerContainer->setContentSize(size);
    setInnerContainerPosition(Vec2(0, m_contentSize.height - size.height));
    // Needed even after the call above, which returns early when the position is unchanged
    // although the sizes, and with them the limits, may have changed.
    m_outOfBoundaryAmountDirty = true;
    updateScrollBar(getHowMuchOutOfBoundary());
}

// A size smaller than the view is raised to the view's size on that axis. The container then
// returns to the top left, so a wanted scroll position must be set after the size.
void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size innerSize(std::max(size.width, m_contentSize.width), std::max(size.height, m_contentSize.height));
    m_innerContainer->setContentSize(innerSize);
    // Set before the position, because setInnerContainerPosition may read the cached amount, or
    // return early and leave the read to the scroll bar update.
    m_outOfBoundaryAmountDirty = true;
    setInnerContainerPosition(Vec2(0, m_contentSize.height - innerSize.height));
    updateScrollBar(getHowMuchOutOfBoundary());
}

const Size& ScrollView::getInnerContainerSize() const { return m_innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_innerContainer->getPosition(); }

// Takes the position as given: it neither clamps it nor drops the axis the direction excludes,
// which is left to the callers. An unchanged position sends no events.
void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    if (position == m_innerContainer->getPosition())
        return;
    m_innerContainer->setPosition(position);
    m_outOfBoundaryAmountDirty = true;
    // The signs are those of the correction, not of the overshoot: a positive y means the content
    // must move up to meet the top edge. Bounce events repeat for each move that ends outside the
    // limits.
    if (m_bounceEnabled) {
        const Vec2 outOfBoundary = getHowMuchOutOfBoundary();
        if (outOfBoundary.y > 0)
            processScrollEvent(TOP, true);
        if (outOfBoundary.y < 0)
            processScrollEvent(BOTTOM, true);
        if (outOfBoundary.x < 0)
            processScrollEvent(LEFT, true);
        if (outOfBoundary.x > 0)
            processScrollEvent(RIGHT, true);
    }
    // The code -1 has no legacy counterpart, so dispatchEvent skips the selector listener and
    // tells the callback alone.
    dispatchEvent(-1, EventType::CONTAINER_MOVED);
    updateScrollBar(getHowMuchOutOfBoundary());
}

// Returns the move that would bring the container back to its limits, as if it had first been
// shifted by the addition; zero on an axis that is inside. If the view is 100 high and the
// container's top is at 80, y is 20. Only the result without an addition is cached, since the
// others describe positions not taken yet.
Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition)
{
    const bool noAddition = fuzzyZero(addition);
    if (noAddition && !m_outOfBoundaryAmountDirty)
        return m_outOfBoundaryAmount;

    Vec2 outOfBoundary;
    const float left = m_innerContainer->getLeftBoundary() + addition.x;
    const float right = m_innerContainer->getRightBoundary() + addition.x;
    const float top = m_innerContainer->getTopBoundary() + addition.y;
    const float bottom = m_innerContainer->getBottomBoundary() + addition.y;
    // The container is normally no smaller than the view, so one axis is outside on one side at a
    // time and the first match is enough.
    if (left > m_leftBoundary)
        outOfBoundary.x = m_leftBoundary - left;
    else if (right < m_rightBoundary)
        outOfBoundary.x = m_rightBoundary - right;
    if (top < m_topBoundary)
        outOfBoundary.y = m_topBoundary - top;
    else if (bottom > m_bottomBoundary)
        outOfBoundary.y = m_bottomBoundary - bottom;

    if (noAddition) {
        m_outOfBoundaryAmount = outOfBoundary;
        m_outOfBoundaryAmountDirty = false;
    }
    return outOfBoundary;
}

bool ScrollView::isOutOfBoundary() { return !fuzzyZero(getHowMuchOutOfBoundary()); }

// Clears the axis a one-way view does not scroll; BOTH and NONE leave the vector as it is.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) const
{
    Vec2 result = vector;
    if (m_direction == Direction::VERTICAL)
        result.x = 0;
    else if (m_direction == Direction::HORIZONTAL)
        result.y = 0;
    return result;
}

// ---------------------------------------------------------------- moving

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack)
{
    setInnerContainerPosition(getInnerContainerPosition() + flattenVectorByDirection(deltaMove));
    if (m_bounceEnabled && canStartBounceBack)
        startBounceBackIfNeeded();
}

void ScrollView::scrollChildren(const Vec2& deltaMove)
{
    Vec2 delta = flattenVectorByDirection(deltaMove);
    if (m_bounceEnabled) {
        // Past the limits the container follows the finger half as far.
        const Vec2 outOfBoundary = getHowMuchOutOfBoundary();
        if (std::fabs(outOfBoundary.x) > 0.0001f)
            delta.x /= 2;
        if (std::fabs(outOfBoundary.y) > 0.0001f)
            delta.y /= 2;
    } else {
        // Cuts the move at the limit. With the left edge at -5, a left limit of 0 and a move of
        // 20, the edge would reach 15, the correction is -15 and the move becomes 5.
        delta += getHowMuchOutOfBoundary(delta);
    }

    // Worked out before the move from the edges it will give, but sent after it, so listeners see
    // the new position. Touching the limit exactly counts as reaching it. Without bouncing, a
    // further push is cut to 0 and neither these events nor SCROLLING repeat.
    bool toTop = false, toBottom = false, toLeft = false, toRight = false;
    if (delta.y > 0)
        toBottom = m_innerContainer->getBottomBoundary() + delta.y >= m_bottomBoundary;
    else if (delta.y < 0)
        toTop = m_innerContainer->getTopBoundary() + delta.y <= m_topBoundary;
    if (delta.x < 0)
        toRight = m_innerContainer->getRightBoundary() + delta.x <= m_rightBoundary;
    else if (delta.x > 0)
        toLeft = m_innerContainer->getLeftBoundary() + delta.x >= m_leftBoundary;

    moveInnerContainer(delta, false);

    if (delta.x != 0 || delta.y != 0)
        dispatchEvent(int(EventType::SCROLLING), EventType::SCROLLING);
    if (toBottom)
        processScrollEvent(BOTTOM, false);
    if (toTop)
        processScrollEvent(TOP, false);
    if (toLeft)
        processScrollEvent(LEFT, false);
    if (toRight)
        processScrollEvent(RIGHT, false);
}

void ScrollView::processScrollEvent(int side, bool bounce)
{
    const SideEvents& events = SIDE_EVENTS[side];
    if (bounce)
        dispatchEvent(events.bounceLegacy, events.bounceType);
    else
        dispatchEvent(events.legacy, events.type);
}

void ScrollView::addEventListenerScrollView(Ref* target, EventSelector selector)
{
    m_scrollViewEventListener = target;
    m_scrollViewEventSelector = selector;
}

// A negative legacy code reaches the callback alone. The view holds a reference to itself until
// both listeners have run, so the first one dropping the view does not destroy it before the
// second is called.
void ScrollView::dispatchEvent(int legacyCode, EventType type)
{
    retain();
    if (legacyCode >= 0 && m_scrollViewEventListener && m_scrollViewEventSelector)
        (m_scrollViewEventListener->*m_scrollViewEventSelector)(this, ScrollviewEventType(legacyCode));
    if (m_scrollViewEventCallback)
        m_scrollViewEventCallback(this, type);
    release();
}

// ---------------------------------------------------------------- auto-scrolling

void ScrollView::stopAutoScroll()
{
    m_autoScrolling = false;
    m_autoScrollAttenuate = true;
    m_autoScrollTotalTime = 0;
    m_autoScrollAccumulatedTime = 0;
}

// Records the start, the whole move and the duration, and moves nothing itself;
// processAutoScrolling derives each position from these. A running scroll is simply overwritten. A
// duration of 0 or less finishes at the next update.
void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated)
{
    const Vec2 delta = flattenVectorByDirection(deltaMove);
    m_autoScrolling = true;
    m_autoScrollTargetDelta = delta;
    m_autoScrollAttenuate = attenuated;
    m_autoScrollStartPosition = getInnerContainerPosition();
    m_autoScrollTotalTime = timeInSec;
    m_autoScrollAccumulatedTime = 0;
    m_autoScrollBraking = false;
    m_autoScrollBrakingStartPosition = Vec2::ZERO;
    m_autoScrollCurrentlyOutOfBoundary = false;

    const Vec2 current = getHowMuchOutOfBoundary();
    if (!fuzzyZero(current)) {
        // Marks a start outside the limits as known, so isNecessaryAutoScrollBrake does not take
        // it for a fresh crossing; a bounce-back would otherwise be braked as soon as it began.
        m_autoScrollCurrentlyOutOfBoundary = true;
        // Pushing further out brakes at once.
        const Vec2 after = getHowMuchOutOfBoundary(delta);
        if (current.x * after.x > 0 || current.y * after.y > 0)
            m_autoScrollBraking = true;
    }
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated)
{
    startAutoScroll(destination - getInnerContainerPosition(), timeInSec, attenuated);
}

void ScrollView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity)
{
    // The fourth root makes the duration grow far slower than the speed: 5 points per second gives
    // 1 second, 80 gives 16 to the power 0.25, which is 2 seconds.
    const float time = std::pow(initialVelocity.length() / 5, 0.25f);
    startAutoScroll(deltaMove, time, true);
}

void ScrollView::startInertiaScroll(const Vec2& touchMoveVelocity)
{
    startAttenuatingAutoScroll(touchMoveVelocity * INERTIA_MOVEMENT_FACTOR, touchMoveVelocity);
}

// Changes state as well as answering. Braking starts when a scroll passes from inside to outside
// and then lasts until another scroll is started or the fields are reset there; coming back inside
// first clears the outside mark, so a later crossing is noticed.
bool ScrollView::isNecessaryAutoScrollBrake()
{
    if (m_autoScrollBraking)
        return true;
    if (isOutOfBoundary()) {
        // It has just left the limits.
        if (!m_autoScrollCurrentlyOutOfBoundary) {
            m_autoScrollCurrentlyOutOfBoundary = true;
            m_autoScrollBraking = true;
            // Anchor for the overshoot: processAutoScrolling shrinks the rest of the path around
            // this point.
            m_autoScrollBrakingStartPosition = getInnerContainerPosition();
            return true;
        }
    } else {
        m_autoScrollCurrentlyOutOfBoundary = false;
    }
    return false;
}

void ScrollView::processAutoScrolling(float delta)
{
    const float brakingFactor = isNecessaryAutoScrollBrake() ? OUT_OF_BOUNDARY_BRAKING_FACTOR : 1;
    // A braking step counts 20 times: 0.016 seconds advance the clock by 0.32, so the overshoot is
    // over quickly.
    m_autoScrollAccumulatedTime += delta / brakingFactor;

    float percentage = m_autoScrollTotalTime > 0 ? std::min(1.0f, m_autoScrollAccumulatedTime / m_autoScrollTotalTime)
                                                 : 1.0f;
    if (m_autoScrollAttenuate)
        percentage = std::pow(percentage - 1, 5.0f) + 1;

    Vec2 newPosition = m_autoScrollStartPosition + m_autoScrollTargetDelta * percentage;
    // The eased curve creeps towards 1, so the scroll ends once it is close enough, and the target
    // is then set exactly instead of the rounded value.
    bool reachedEnd = std::fabs(percentage - 1) <= getAutoScrollStopEpsilon();
    if (reachedEnd)
        newPosition = m_autoScrollStartPosition + m_autoScrollTargetDelta;

    if (m_bounceEnabled) {
        // With a factor of 1 this changes nothing. While braking, a point 100 past the anchor
        // becomes one 5 past it.
        newPosition = m_autoScrollBrakingStartPosition + (newPosition - m_autoScrollBrakingStartPosition) * brakingFactor;
    } else {
        // Without bouncing the position is pulled back to the limit and the scroll ends there,
        // even if time is left.
        const Vec2 outOfBoundary = getHowMuchOutOfBoundary(newPosition - getInnerContainerPosition());
        if (!fuzzyZero(outOfBoundary)) {
            newPosition += outOfBoundary;
            reachedEnd = true;
        }
    }

    if (reachedEnd) {
        // Cleared before the move below, because that move may start a bounce-back, which sets the
        // flag again; clearing it afterwards would stop the bounce-back at once.
        m_autoScrolling = false;
        dispatchEvent(9, EventType::AUTOSCROLL_ENDED);
    }
    moveInnerContainer(newPosition - getInnerContainerPosition(), reachedEnd);
}

bool ScrollView::startBounceBackIfNeeded()
{
    if (!m_bounceEnabled)
        return false;
    const Vec2 bounceBackAmount = getHowMuchOutOfBoundary();
    if (fuzzyZero(bounceBackAmount))
        return false;
    // The out-of-limits amount already is the move that leads back, so it serves directly as the
    // scroll's distance.
    startAutoScroll(bounceBackAmount, BOUNCE_BACK_DURATION, true);
    return true;
}

// ---------------------------------------------------------------- timed scrolls and jumps

void ScrollView::scrollToBottom(float timeInSec, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getInnerContainerPosition().x, 0), timeInSec, attenuated);
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated)
{
    startAutoScrollToDestination(
        Vec2(getInnerContainerPosition().x, m_contentSize.height - getInnerContainerSize().height), timeInSec,
        attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated)
{
    startAutoScrollToDestination(Vec2(0, getInnerContainerPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated)
{
    startAutoScrollToDestination(
        Vec2(m_contentSize.width - getInnerContainerSize().width, getInnerContainerPosition().y), timeInSec,
        attenuated);
}

// Corner scrolls need both axes and do nothing in another direction, unlike the single-side
// scrolls, which start regardless.
void ScrollView::scrollToTopLeft(float timeInSec, bool attenuated)
{
    if (m_direction != Direction::BOTH)
        return;
    startAutoScrollToDestination(Vec2(0, m_contentSize.height - getInnerContainerSize().height), timeInSec,
                                 attenuated);
}

void ScrollView::scrollToTopRight(float timeInSec, bool attenuated)
{
    if (m_direction != Direction::BOTH)
        return;
    const Size inner = getInnerContainerSize();
    startAutoScrollToDestination(Vec2(m_contentSize.width - inner.width, m_contentSize.height - inner.height),
                                 timeInSec, attenuated);
}

void ScrollView::scrollToBottomLeft(float timeInSec, bool attenuated)
{
    if (m_direction != Direction::BOTH)
        return;
    startAutoScrollToDestination(Vec2::ZERO, timeInSec, attenuated);
}

void ScrollView::scrollToBottomRight(float timeInSec, bool attenuated)
{
    if (m_direction != Direction::BOTH)
        return;
    startAutoScrollToDestination(Vec2(m_contentSize.width - getInnerContainerSize().width, 0), timeInSec,
                                 attenuated);
}

namespace {

// Percent 0 is the top and 100 the bottom. For a view 100 high and content 300 high, minY is -200
// and 25 percent gives -200 + 50 = -150. The percent is not clamped.
float verticalPercentPosition(float viewHeight, float innerHeight, float percent)
{
    const float minY = viewHeight - innerHeight;
    return minY - minY * percent / 100;
}

// Percent 0 is the left side and 100 the right. For a view 100 wide and content 300 wide, 25
// percent gives -50.
float horizontalPercentPosition(float viewWidth, float innerWidth, float percent)
{
    return -(innerWidth - viewWidth) * percent / 100;
}

}  // namespace

void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated)
{
    const float y = verticalPercentPosition(m_contentSize.height, getInnerContainerSize().height, percent);
    startAutoScrollToDestination(Vec2(getInnerContainerPosition().x, y), timeInSec, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated)
{
    const float x = horizontalPercentPosition(m_contentSize.width, getInnerContainerSize().width, percent);
    startAutoScrollToDestination(Vec2(x, getInnerContainerPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated)
{
    if (m_direction != Direction::BOTH)
        return;
    const Size inner = getInnerContainerSize();
    startAutoScrollToDestination(Vec2(horizontalPercentPosition(m_contentSize.width, inner.width, percent.x),
                                      verticalPercentPosition(m_contentSize.height, inner.height, percent.y)),
                                 timeInSec, attenuated);
}

void ScrollView::jumpToDestination(const Vec2& destination)
{
    // A scroll still running would put the container back on its own path at the next update.
    stopAutoScroll();
    // A destination outside the limits is taken as it is; with bouncing on, a bounce-back then
    // starts from there.
    moveInnerContainer(destination - getInnerContainerPosition(), true);
}

void ScrollView::jumpToBottom() { jumpToDestination(Vec2(getInnerContainerPosition().x, 0)); }

void ScrollView::jumpToTop()
{
    jumpToDestination(Vec2(getInnerContainerPosition().x, m_contentSize.height - getInnerContainerSize().height));
}

void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0, getInnerContainerPosition().y)); }

void ScrollView::jumpToRight()
{
    jumpToDestination(Vec2(m_contentSize.width - getInnerContainerSize().width, getInnerContainerPosition().y));
}

void ScrollView::jumpToTopLeft()
{
    if (m_direction == Direction::BOTH)
        jumpToDestination(Vec2(0, m_contentSize.height - getInnerContainerSize().height));
}

void ScrollView::jumpToTopRight()
{
    if (m_direction != Direction::BOTH)
        return;
    const Size inner = getInnerContainerSize();
    jumpToDestination(Vec2(m_contentSize.width - inner.width, m_contentSize.height - inner.height));
}

void ScrollView::jumpToBottomLeft()
{
    if (m_direction == Direction::BOTH)
        jumpToDestination(Vec2::ZERO);
}

void ScrollView::jumpToBottomRight()
{
    if (m_direction == Direction::BOTH)
        jumpToDestination(Vec2(m_contentSize.width - getInnerContainerSize().width, 0));
}

void ScrollView::jumpToPercentVertical(float percent)
{
    const float y = verticalPercentPosition(m_contentSize.height, getInnerContainerSize().height, percent);
    jumpToDestination(Vec2(getInnerContainerPosition().x, y));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    const float x = horizontalPercentPosition(m_contentSize.width, getInnerContainerSize().width, percent);
    jumpToDestination(Vec2(x, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    if (m_direction != Direction::BOTH)
        return;
    const Size inner = getInnerContainerSize();
    jumpToDestination(Vec2(horizontalPercentPosition(m_contentSize.width, inner.width, percent.x),
                           verticalPercentPosition(m_contentSize.height, inner.height, percent.y)));
}

// ---------------------------------------------------------------- touches

bool ScrollView::touchMoveInNodeSpace(Touch* touch, Vec2* delta) const
{
    if (!m_hittedByCamera)
        return false;
    const Rect rect(0, 0, m_contentSize.width, m_contentSize.height);
    const Mat4 worldToNode = getWorldToNodeTransform();
    Vec3 current;
    Vec3 previous;
    // The landing points count also where they fall outside the view.
    isScreenPointInRect(touch->getLocation(), m_hittedByCamera, worldToNode, rect, &current);
    isScreenPointInRect(touch->getPreviousLocation(), m_hittedByCamera, worldToNode, rect, &previous);
    *delta = Vec2(current.x - previous.x, current.y - previous.y);
    return true;
}

void ScrollView::gatherTouchMove(const Vec2& delta)
{
    // The two lists run in parallel, one time for each displacement, so they must be trimmed and
    // filled together.
    while (int(m_touchMoveDisplacements.size()) >= MAX_TOUCH_MOVES) {
        m_touchMoveDisplacements.pop_front();
        m_touchMoveTimeDeltas.pop_front();
    }
    m_touchMoveDisplacements.push_back(delta);
    const int64_t now = nowInMilliseconds();
    // Seconds since the previous move or, for the first one, since the press, where
    // handlePressLogic sets the timestamp.
    m_touchMoveTimeDeltas.push_back(float(now - m_touchMovePreviousTimestamp) / 1000);
    m_touchMovePreviousTimestamp = now;
}

Vec2 ScrollView::calculateTouchMoveVelocity() const
{
    float totalTime = 0;
    for (float time : m_touchMoveTimeDeltas)
        totalTime += time;
    // A zero total would divide by zero, and a long total means a slow drag that should not fling
    // the content. With 40 points in 0.1 seconds, if that is below the threshold, the speed is 400
    // points per second.
    if (totalTime == 0 || totalTime >= m_touchTotalTimeThreshold)
        return Vec2::ZERO;
    Vec2 totalMovement;
    for (const Vec2& displacement : m_touchMoveDisplacements)
        totalMovement += displacement;
    return totalMovement / totalTime;
}

// Catches a moving view: the automatic scroll stops where it is and the record of moves starts
// empty, so an earlier gesture cannot add to the speed of this one.
void ScrollView::handlePressLogic(Touch* /*touch*/)
{
    m_bePressed = true;
    stopAutoScroll();
    m_touchMovePreviousTimestamp = nowInMilliseconds();
    m_touchMoveDisplacements.clear();
    m_touchMoveTimeDeltas.clear();
    if (m_verticalScrollBar)
        m_verticalScrollBar->onTouchBegan();
    if (m_horizontalScrollBar)
        m_horizontalScrollBar->onTouchBegan();
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    Vec2 delta;
    if (!touchMoveInNodeSpace(touch, &delta))
        return;
    scrollChildren(delta);
    gatherTouchMove(delta);
}

void ScrollView::handleReleaseLogic(Touch* touch)
{
    Vec2 delta;
    // The last step is recorded for the speed but not scrolled. Its time counts too, so a finger
    // that rests before lifting lowers the speed.
    if (touchMoveInNodeSpace(touch, &delta))
        gatherTouchMove(delta);
    m_bePressed = false;
    const bool bounceBackStarted = startBounceBackIfNeeded();
    // Bounce-back comes first: both use the same auto-scroll fields, so starting inertia after it
    // would cancel the way back.
    if (!bounceBackStarted && m_inertiaScrollEnabled) {
        const Vec2 velocity = calculateTouchMoveVelocity();
        if (velocity != Vec2::ZERO)
            startInertiaScroll(velocity);
    }
    if (m_verticalScrollBar)
        m_verticalScrollBar->onTouchEnded();
    if (m_horizontalScrollBar)
        m_horizontalScrollBar->onTouchEnded();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    // The base handler runs first, since m_hitted is read after it. While a child's touch is being
    // intercepted, the view's own handlers skip the scroll logic, which would otherwise run twice
    // for one touch.
    const bool claimed = Layout::onTouchBegan(touch, event);
    if (!m_isInterceptTouch && m_hitted)
        handlePressLogic(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    if (!m_isInterceptTouch)
        handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    if (!m_isInterceptTouch)
        handleReleaseLogic(touch);
    // The interception lasts for one touch at most; clearing it here lets the next touch drive the
    // view directly again.
    m_isInterceptTouch = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    if (!m_isInterceptTouch)
        handleReleaseLogic(touch);
    m_isInterceptTouch = false;
}

// Scales the distance to screen pixels and divides by the density, so the drag threshold has the
// same physical size on different screens. With a scale of 2 and 160 dots per inch, 10 points are
// 20 / 160 = 0.125 inch. Without a view the scale is 1, and an unusable density falls back to 96.
float ScrollView::convertDistanceFromPointToInch(const Vec2& distance) const
{
    GLView* view = Director::getInstance()->getOpenGLView();
    const float scaleX = view ? view->getScaleX() : 1;
    const float scaleY = view ? view->getScaleY() : 1;
    const int dpi = Device::getDPI();
    return Vec2(distance.x * scaleX, distance.y * scaleY).length() / float(dpi > 0 ? dpi : 96);
}

// Lets a drag that starts on a child scroll the view. A view with touch off hands the event to the
// base, while a direction of NONE ends it here.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (!m_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    if (m_direction == Direction::NONE)
        return;

    const Vec2 touchPoint = touch->getLocation();
    switch (event) {
    case TouchEventType::BEGAN:
        // From here until the flag is cleared, the view's own touch handlers leave the scrolling
        // to this function.
        m_isInterceptTouch = true;
        m_touchBeganPosition = touchPoint;
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        m_touchMovePosition = touchPoint;
        const Vec2 start = touch->getStartLocation();
        Vec2 distance;
        switch (m_direction) {
        case Direction::VERTICAL:
            distance = Vec2(0, touchPoint.y - start.y);
            break;
        case Direction::HORIZONTAL:
            distance = Vec2(touchPoint.x - start.x, 0);
            break;
        default:
            distance = touchPoint - start;
            break;
        }
        // Small movements stay with the child, so a slightly shaky tap still works. Past the
        // threshold the child loses its highlight and the view scrolls by the current step alone;
        // the distance covered before is not made up.
        if (convertDistanceFromPointToInch(distance) > m_childFocusCancelOffsetInInch) {
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        m_touchEndPosition = touchPoint;
        handleReleaseLogic(touch);
        // For a child that swallows touches the flag is cleared here; otherwise it stays set until
        // the view's own ended or cancelled handler, so that the release is not handled a second
        // time.
        if (sender->isSwallowTouches())
            m_isInterceptTouch = false;
        break;
    }
}

// ---------------------------------------------------------------- scroll bars

void ScrollView::setDirection(Direction direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    // The bars are rebuilt because each serves one direction. Width, colour and the other bar
    // settings are kept in the bars, so they must be set again after a change of direction.
    if (m_scrollBarEnabled) {
        removeScrollBar();
        initScrollBar();
    }
}

// Skips a bar that already exists, so a repeated call adds nothing. The tests exclude the opposite
// direction, so NONE gets both bars just as BOTH does.
void ScrollView::initScrollBar()
{
    if (m_direction != Direction::HORIZONTAL && !m_verticalScrollBar) {
        m_verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
        addProtectedChild(m_verticalScrollBar, 2);
    }
    if (m_direction != Direction::VERTICAL && !m_horizontalScrollBar) {
        m_horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
        addProtectedChild(m_horizontalScrollBar, 2);
    }
}

void ScrollView::removeScrollBar()
{
    if (m_verticalScrollBar) {
        removeProtectedChild(m_verticalScrollBar);
        m_verticalScrollBar = nullptr;
    }
    if (m_horizontalScrollBar) {
        removeProtectedChild(m_horizontalScrollBar);
        m_horizontalScrollBar = nullptr;
    }
}

// Hands the bars the out-of-limits amount along with each change of position or size.
void ScrollView::updateScrollBar(const Vec2& outOfBoundary)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->onScrolled(outOfBoundary); });
}

void ScrollView::setScrollBarEnabled(bool enabled)
{
    if (enabled == m_scrollBarEnabled)
        return;
    if (m_scrollBarEnabled)
        removeScrollBar();
    m_scrollBarEnabled = enabled;
    if (m_scrollBarEnabled)
        initScrollBar();
}

// Applies the same offset to both bars; a bar that does not exist is skipped and the offset is not
// remembered for it.
void ScrollView::setScrollBarPositionFromCorner(const Vec2& position)
{
    setScrollBarPositionFromCornerForVertical(position);
    setScrollBarPositionFromCornerForHorizontal(position);
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& position)
{
    if (m_verticalScrollBar)
        m_verticalScrollBar->setPositionFromCorner(position);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const
{
    return m_verticalScrollBar ? m_verticalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& position)
{
    if (m_horizontalScrollBar)
        m_horizontalScrollBar->setPositionFromCorner(position);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const
{
    return m_horizontalScrollBar ? m_horizontalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

void ScrollView::setScrollBarWidth(float width)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->setWidth(width); });
}

// The setters address the bars together, while the getters read one leading bar; without a bar
// they answer 0, white or false.
float ScrollView::getScrollBarWidth() const
{
    const ScrollViewBar* bar = getLeadingScrollBar();
    return bar ? bar->getWidth() : 0;
}

void ScrollView::setScrollBarColor(const Color3B& color)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->setColor(color); });
}

const Color3B& ScrollView::getScrollBarColor() const
{
    const ScrollViewBar* bar = getLeadingScrollBar();
    return bar ? bar->getColor() : Color3B::WHITE;
}

void ScrollView::setScrollBarOpacity(uint8_t opacity)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->setOpacity(opacity); });
}

uint8_t ScrollView::getScrollBarOpacity() const
{
    const ScrollViewBar* bar = getLeadingScrollBar();
    return bar ? bar->getOpacity() : 0;
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->setAutoHideEnabled(enabled); });
}

bool ScrollView::isScrollBarAutoHideEnabled() const
{
    const ScrollViewBar* bar = getLeadingScrollBar();
    return bar && bar->isAutoHideEnabled();
}

void ScrollView::setScrollBarAutoHideTime(float time)
{
    forEachScrollBar([&](ScrollViewBar* bar) { bar->setAutoHideTime(time); });
}

float ScrollView::getScrollBarAutoHideTime() const
{
    const ScrollViewBar* bar = getLeadingScrollBar();
    return bar ? bar->getAutoHideTime() : 0;
}

// ---------------------------------------------------------------- cloning

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

// The order matters: the direction decides which bars exist, the size resets the position and so
// comes before it, and the bar settings need the bars to be there. A model that is not a scroll
// view gives only its layout properties.
void ScrollView::copySpecialProperties(Widget* model)
{
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<ScrollView*>(model);
    if (!view)
        return;
    setDirection(view->m_direction);
    setInnerContainerSize(view->getInnerContainerSize());
    setInnerContainerPosition(view->getInnerContainerPosition());
    setBounceEnabled(view->m_bounceEnabled);
    setInertiaScrollEnabled(view->m_inertiaScrollEnabled);
    // Copied after the size and position, so setting up a fresh copy does not send its moves to
    // the model's listeners. The copy then reports to the same target and callback as the model.
    m_scrollViewEventListener = view->m_scrollViewEventListener;
    m_scrollViewEventSelector = view->m_scrollViewEventSelector;
    m_scrollViewEventCallback = view->m_scrollViewEventCallback;
    setScrollBarEnabled(view->m_scrollBarEnabled);
    if (m_scrollBarEnabled) {
        // Positions are copied bar by bar, since the two may differ; the settings below come from
        // the model's leading bar and go to the copy's bars together.
        if (m_verticalScrollBar)
            setScrollBarPositionFromCornerForVertical(view->getScrollBarPositionFromCornerForVertical());
        if (m_horizontalScrollBar)
            setScrollBarPositionFromCornerForHorizontal(view->getScrollBarPositionFromCornerForHorizontal());
        setScrollBarWidth(view->getScrollBarWidth());
        setScrollBarColor(view->getScrollBarColor());
        setScrollBarOpacity(view->getScrollBarOpacity());
        setScrollBarAutoHideEnabled(view->isScrollBarAutoHideEnabled());
        setScrollBarAutoHideTime(view->getScrollBarAutoHideTime());
    }
}

}  // namespace engine::ui
