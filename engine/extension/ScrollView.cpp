/*
 * Shows a container node through a view of its own size and moves or scales it by touch. Children
 * added to the view go into the container, whose position is the scroll offset and whose scale is
 * the zoom. One finger drags, its release starts a glide that ends by bringing the container back
 * within its limits, and two fingers pinch. These paths go through setContentOffset, which tells
 * the delegate; animated offsets run as an action on the container while a scheduled step reports
 * progress. The container has to exist first, so initialise the view before using these methods.
 */
#include "engine/extension/ScrollView.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Touch.h"
#include "engine/extension/ScrollViewDelegate.h"
#include "engine/platform/Device.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/CallFuncN.h"
#include "engine/scene/ChildrenVisit.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/window/GLView.h"
#include "engine/window/ScissorClip.h"


#include <algorithm>
#include <cmath>

namespace engine::extension {

namespace {

constexpr float DEFAULT_VIEW_SIDE = 200.0f;
constexpr size_t TOUCH_CAPACITY = 15;

bool movesHorizontally(ScrollView::Direction direction)
{
    return direction == ScrollView::Direction::BOTH || direction == ScrollView::Direction::HORIZONTAL;
}

bool movesVertically(ScrollView::Direction direction)
{
    return direction == ScrollView::Direction::BOTH || direction == ScrollView::Direction::VERTICAL;
}

}  // namespace

ScrollView::ScrollView()
{
    // The layer's own re-enabling (a new swallowing setting) keeps one
    // finger at a time.
    m_touchMode = TouchMode::ONE_BY_ONE;
    m_beforeDrawCommand.func = [this](GLView*) { onBeforeDraw(); };
    m_afterDrawCommand.func = [this](GLView*) { onAfterDraw(); };
    m_beforeDrawCommand.describer = [this](FrameRecord& record) {
        record.add(m_clippingToBounds);
        if (m_clippingToBounds) {
            const Rect frame = getViewRect();
            record.add(frame);
            describeScissorClip(ownView(), this, frame, record);
        }
    };
    // It puts back what the first step found.
    m_afterDrawCommand.describer = [this](FrameRecord& record) {
        if (m_clippingToBounds)
            describeScissorClipEnd(ownView(), this, record);
    };
}

ScrollView::~ScrollView()
{
    if (m_animatedScrollAction) {
        // Its last step would call back into this view.
        m_container->stopAction(m_animatedScrollAction);
        m_animatedScrollAction->release();
    }
    if (m_container)
        m_container->release();
}

ScrollView* ScrollView::create()
{
    return create(Size(DEFAULT_VIEW_SIDE, DEFAULT_VIEW_SIDE), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::init()
{
    return initWithViewSize(Size(DEFAULT_VIEW_SIDE, DEFAULT_VIEW_SIDE), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init())
        return false;

    if (!container) {
        container = Layer::create();
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2::ZERO);
    }
    // Retained before the old one is released, so passing the container already held does not
    // destroy it.
    container->retain();
    if (m_container)
        m_container->release();
    m_container = container;

    setViewSize(viewSize);
    setTouchEnabled(true);
    m_touches.reserve(TOUCH_CAPACITY);
    // A delegate or setting given before this call is reset here, so configure the view
    // afterwards.
    m_delegate = nullptr;
    m_bounceable = true;
    m_clippingToBounds = true;
    m_direction = Direction::BOTH;
    m_container->setPosition(0, 0);
    m_touchLength = 0;
    // addChild compares with m_container, so the field has to be set before this; otherwise the
    // container would be taken for content.
    addChild(m_container);
    // With both limits at 1 setZoomScale clamps to 1, so zooming needs a wider range first.
    m_minScale = m_maxScale = 1.0f;
    return true;
}

// ---------------------------------------------------------------- offsets

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_OFFSET_DURATION);
        return;
    }
    Vec2 position = offset;
    // A view 200 wide with content 500 wide anchored at 0 allows -300 to 0, so -350 becomes -300.
    // The minimum is applied last and wins where it lies above the maximum.
    if (!m_bounceable) {
        const Vec2 minOffset = minContainerOffset();
        const Vec2 maxOffset = maxContainerOffset();
        position.x = std::min(position.x, maxOffset.x);
        if (position.x <= minOffset.x)
            position.x = minOffset.x;
        position.y = std::min(position.y, maxOffset.y);
        if (position.y <= minOffset.y)
            position.y = minOffset.y;
    }
    m_container->setPosition(position);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container->getPosition();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    if (m_animatedScrollAction)
        stopAnimatedContentOffset();
    auto* move = MoveTo::create(duration, offset);
    auto* done = CallFuncN::create([this](Node* node) { stoppedAnimatedScroll(node); });
    m_animatedScrollAction = m_container->runAction(Sequence::createWithTwoActions(move, done));
    // The pointer is kept after the action has finished too; this reference keeps it valid until
    // stopAnimatedContentOffset or the destructor releases it.
    m_animatedScrollAction->retain();
    // A view that subclasses animate themselves may already step.
    unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
    schedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
}

// The position that puts the container's lower-left corner on the view's: anchor 0.5 and a scaled
// width of 400 give x = 200.
Vec2 ScrollView::maxContainerOffset()
{
    const Vec2 anchor = m_container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : m_container->getAnchorPoint();
    const Size& size = m_container->getContentSize();
    return Vec2(anchor.x * size.width * m_container->getScaleX(), anchor.y * size.height * m_container->getScaleY());
}

// The position that puts the upper-right corner of larger content on the view's: a view side of
// 200, anchor 0.5 and a scaled side of 400 give 200 - 200 = 0.
Vec2 ScrollView::minContainerOffset()
{
    const Vec2 anchor = m_container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : m_container->getAnchorPoint();
    const float width = m_container->getContentSize().width * m_container->getScaleX();
    const float height = m_container->getContentSize().height * m_container->getScaleY();
    // Content narrower than the view stays at its left edge; content lower
    // than the view gets a minimum above the maximum (its top edge).
    const float x = width > m_viewSize.width ? m_viewSize.width - (1 - anchor.x) * width : 0.0f;
    return Vec2(x, m_viewSize.height - (1 - anchor.y) * height);
}

void ScrollView::updateInset()
{
    if (!m_container)
        return;
    // The insets widen the offset limits by a share of the view. They are stored for the glide of
    // a bounceable view, so a change of content size has to refresh them.
    const Vec2 margin(m_viewSize.width * BOUNCE_MARGIN, m_viewSize.height * BOUNCE_MARGIN);
    m_maxInset = maxContainerOffset() + margin;
    m_minInset = minContainerOffset() - margin;
}

void ScrollView::relocateContainer(bool animated)
{
    const Vec2 minOffset = minContainerOffset();
    const Vec2 maxOffset = maxContainerOffset();
    const Vec2 old = m_container->getPosition();
    float x = old.x;
    float y = old.y;
    // The order of the clamps differs: on x the maximum wins, on y the minimum. Content 150 high,
    // anchored at 0 in a view of 200, has a minimum of 50 and a maximum of 0 and goes to y = 50,
    // its top edge on the view's.
    if (movesHorizontally(m_direction))
        x = std::min(std::max(x, minOffset.x), maxOffset.x);
    if (movesVertically(m_direction))
        y = std::max(std::min(y, maxOffset.y), minOffset.y);
    if (x != old.x || y != old.y)
        setContentOffset(Vec2(x, y), animated);
}

// ---------------------------------------------------------------- gliding and animations

void ScrollView::startDeceleration()
{
    // One glide at a time, however quickly drags follow each other.
    stopDeceleration();
    schedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
}

void ScrollView::stopDeceleration()
{
    unschedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
}

void ScrollView::deaccelerateScrolling(float /*dt*/)
{
    // A new finger sets m_dragging, which ends the glide at its next step.
    if (m_dragging) {
        stopDeceleration();
        return;
    }

    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    const Vec2 maxLimit = m_bounceable ? m_maxInset : maxContainerOffset();
    const Vec2 minLimit = m_bounceable ? m_minInset : minContainerOffset();
    // Read before setContentOffset, which clamps a view that does not bounce; the tests below thus
    // still see a step past the limit.
    const float x = m_container->getPositionX();
    const float y = m_container->getPositionY();
    m_scrollDistance *= DECELERATION_RATE;
    setContentOffset(Vec2(x, y), false);

    const bool slow = std::fabs(m_scrollDistance.x) <= STOP_DISTANCE && std::fabs(m_scrollDistance.y) <= STOP_DISTANCE;
    // Where both limits are equal, a position is at or past one of them whatever it is, and would
    // end the glide at once; such an axis is left out.
    const bool outY =
        movesVertically(m_direction) && (y >= maxLimit.y || y <= minLimit.y) && maxLimit.y != minLimit.y;
    const bool outX =
        movesHorizontally(m_direction) && (x >= maxLimit.x || x <= minLimit.x) && maxLimit.x != minLimit.x;
    if (slow || outY || outX) {
        stopDeceleration();
        relocateContainer(true);
    }
}

void ScrollView::performedAnimatedScroll(float /*dt*/)
{
    if (m_dragging) {
        unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::stoppedAnimatedScroll(Node* /*node*/)
{
    // Reached as the last step of the sequence and when scrolling is stopped by a call; the final
    // notice gives the delegate the resting position.
    unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::stopAnimatedContentOffset()
{
    if (m_animatedScrollAction) {
        // Stopped before the release, which may free it, and cleared so that the destructor or the
        // next animation does not release it again.
        m_container->stopAction(m_animatedScrollAction);
        m_animatedScrollAction->release();
        m_animatedScrollAction = nullptr;
    }
    stoppedAnimatedScroll(m_container);
}

void ScrollView::stopScrolling()
{
    unschedule(scheduleSelector(&ScrollView::deaccelerateScrolling));
    unschedule(scheduleSelector(&ScrollView::performedAnimatedScroll));
    stoppedAnimatedScroll(m_container);
}

// ---------------------------------------------------------------- zoom

void ScrollView::setZoomScale(float scale)
{
    if (m_container->getScale() == scale)
        return;

    Vec2 centre;
    if (m_touchLength == 0.0f)
        centre = convertToWorldSpace(Vec2(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f));
    else
        centre = m_touchPoint;

    // The container point under the centre is noted before scaling, and the offset is shifted by
    // how far it moved. With the view at the world's origin, anchor 0, offset 0, centre 100 and
    // scale 1 to 2, the point goes from 100 to 200, so the offset becomes -100 and the point is
    // back at 100.
    const Vec2 inContainer = m_container->convertToNodeSpace(centre);
    m_container->setScale(std::max(m_minScale, std::min(m_maxScale, scale)));
    const Vec2 moved = m_container->convertToWorldSpace(inContainer);
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
    // The delegate has already had its zoom notice, with the old offset; the scroll notice comes
    // from here.
    setContentOffset(m_container->getPosition() + centre - moved, false);
}

void ScrollView::updateTweenAction(float value, const std::string& /*key*/)
{
    setZoomScale(value);
}

// ---------------------------------------------------------------- sizes and children

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // The base version is named because the override here sizes the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size)
{
    if (!m_container)
        return;
    m_container->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const
{
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

// Content goes into the container so that it scrolls and zooms with it; the container itself is
// the direct child.
void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    if (child != m_container)
        m_container->addChild(child, localZOrder, tag);
    else
        Layer::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child != m_container)
        m_container->addChild(child, localZOrder, name);
    else
        Layer::addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    if (!m_container)
        return;
    if (child != m_container)
        m_container->removeChild(child, cleanup);
    else
        Layer::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_container)
        m_container->removeAllChildrenWithCleanup(cleanup);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

// ---------------------------------------------------------------- touches

void ScrollView::setTouchEnabled(bool enabled)
{
    // A new listener every time: one by one (the layer's mode for a scroll
    // view), for the window the node is in now.
    Layer::setTouchEnabled(false);
    if (enabled) {
        Layer::setTouchEnabled(true);
        return;
    }
    // The fingers are forgotten because their end may not be delivered once listening stops; two
    // left in the list would make onTouchBegan refuse new ones.
    m_dragging = false;
    m_touchMoved = false;
    m_touches.clear();
}

Rect ScrollView::getViewRect()
{
    // Uses m_viewSize, since getContentSize gives the container's size.
    return screenRectOf(this, m_viewSize);
}

bool ScrollView::hasVisibleParents() const
{
    for (const Node* parent = m_parent; parent; parent = parent->getParent()) {
        if (!parent->isVisible())
            return false;
    }
    return true;
}

GLView* ScrollView::ownView() const
{
    return m_glView ? m_glView : m_director->getOpenGLView();
}

float ScrollView::pointsToInches(float distance) const
{
    const GLView* view = ownView();
    // The mean of both axis scales is used: 32 points at scale 2 and 160 dots per inch are 0.4
    // inches. The absolute value lets drags in the negative direction pass the threshold too.
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    return std::fabs(distance * scale / float(Device::getDPI()));
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isVisible() || !hasVisibleParents())
        return false;
    // A second finger once the first has moved, and a third finger, are
    // refused: the pinch keeps the pair it started with.
    if (m_touches.size() >= 2 || m_touchMoved)
        return false;
    if (!getViewRect().containsPoint(touch->getLocation()))
        return false;

    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end())
        m_touches.push_back(touch);

    if (m_touches.size() == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        m_dragging = true;
        m_scrollDistance = Vec2::ZERO;
        // A length of zero marks that no pinch is running, and setZoomScale then zooms around the
        // view's middle.
        m_touchLength = 0;
    } else if (m_touches.size() == 2) {
        const Vec2 first = convertTouchToNodeSpace(m_touches[0]);
        const Vec2 second = convertTouchToNodeSpace(m_touches[1]);
        m_touchPoint = (first + second) * 0.5f;
        m_touchLength = m_container->convertTouchToNodeSpace(m_touches[0])
                            .distance(m_container->convertTouchToNodeSpace(m_touches[1]));
        // Selects the pinch in onTouchMoved. It stays false when one finger lifts, so the other
        // does not start scrolling.
        m_dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (!isVisible())
        return;
    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end())
        return;

    if (m_touches.size() == 1 && m_dragging) {
        const Vec2 newPoint = convertTouchToNodeSpace(m_touches[0]);
        Vec2 movement = newPoint - m_touchPoint;
        const Vec2 position = m_container->getPosition();
        const Vec2 minOffset = minContainerOffset();
        const Vec2 maxOffset = maxContainerOffset();
        // The position before the move decides: a container already outside its limits takes a
        // scaled part of the finger's movement.
        const auto dampY = [&] {
            if (position.y < minOffset.y || position.y > maxOffset.y)
                movement.y *= OUT_OF_BOUNDS_FACTOR;
        };
        const auto dampX = [&] {
            if (position.x < minOffset.x || position.x > maxOffset.x)
                movement.x *= OUT_OF_BOUNDS_FACTOR;
        };

        float distance = 0;
        switch (m_direction) {
        case Direction::VERTICAL:
            // Taken before damping, so the threshold measures the finger's real travel.
            distance = movement.y;
            dampY();
            break;
        case Direction::HORIZONTAL:
            distance = movement.x;
            dampX();
            break;
        case Direction::BOTH:
            distance = movement.length();
            dampY();
            dampX();
            break;
        }

        if (!m_touchMoved) {
            // m_touchPoint stays as it was on this return, so small movements add up until the
            // threshold is passed.
            if (pointsToInches(distance) < DRAG_THRESHOLD_INCHES)
                return;
            // The movement that passes the threshold only starts the drag.
            movement = Vec2::ZERO;
        }
        m_touchPoint = newPoint;
        m_touchMoved = true;

        if (m_direction == Direction::HORIZONTAL)
            movement.y = 0;
        else if (m_direction == Direction::VERTICAL)
            movement.x = 0;
        // Kept for the glide, so the last movement before the release sets its speed.
        m_scrollDistance = movement * FLICK_FACTOR;
        setContentOffset(m_container->getPosition() + movement, false);
    } else if (m_touches.size() == 2 && !m_dragging) {
        // Two fingers that came down on one point have no length to compare.
        if (m_touchLength == 0.0f)
            return;
        const float length = m_container->convertTouchToNodeSpace(m_touches[0])
                                 .distance(m_container->convertTouchToNodeSpace(m_touches[1]));
        // Both lengths are in the container's space, and the current scale cancels its scaling.
        // Fingers 100 apart at scale 1 and now 150 apart give 1 * 150 / 100 = 1.5; at that scale
        // they measure 100, and 1.5 * 100 / 100 keeps it.
        setZoomScale(m_container->getScale() * length / m_touchLength);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/)
{
    if (!isVisible())
        return;
    const auto found = std::find(m_touches.begin(), m_touches.end(), touch);
    if (found != m_touches.end()) {
        // Tested before the erase, while the list still counts this finger; a tap or a pinch
        // starts no glide.
        if (m_touches.size() == 1 && m_touchMoved)
            startDeceleration();
        m_touches.erase(found);
    }
    // The glide is scheduled, not run, so m_dragging is false again before its first step tests
    // it.
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    if (!isVisible())
        return;
    const auto found = std::find(m_touches.begin(), m_touches.end(), touch);
    if (found != m_touches.end())
        m_touches.erase(found);
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

// ---------------------------------------------------------------- drawing

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!m_visible)
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);

    // The queue gets the start of the clip, then the children, then its end, so a clipping view
    // confines the children to its rectangle.
    beforeDraw(renderer);
    visitChildrenAroundDraw(this, renderer, m_modelViewTransform, flags);
    afterDraw(renderer);

    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void ScrollView::beforeDraw(Renderer* renderer)
{
    // No clip is set yet: the command calls onBeforeDraw when the renderer runs it.
    m_beforeDrawCommand.init(m_globalZOrder, m_glView);
    renderer->addCommand(&m_beforeDrawCommand);
}

void ScrollView::afterDraw(Renderer* renderer)
{
    m_afterDrawCommand.init(m_globalZOrder, m_glView);
    renderer->addCommand(&m_afterDrawCommand);
}

void ScrollView::onBeforeDraw()
{
    // m_parentScissorRect and m_scissorRestored carry the scissor state over to onAfterDraw, so
    // m_clippingToBounds must be the same in both.
    if (m_clippingToBounds)
        beginScissorClip(ownView(), getViewRect(), m_parentScissorRect, m_scissorRestored);
}

void ScrollView::onAfterDraw()
{
    if (m_clippingToBounds)
        endScissorClip(ownView(), m_parentScissorRect, m_scissorRestored);
}

}  // namespace engine::extension
