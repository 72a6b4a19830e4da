#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include "Classes/Actions/EXDelayFuncI.h"
#include "Classes/Common/UIScale.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/platform/Device.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

constexpr float kWheelWindow = 0.06f;
// The width of the price axis at the right edge, in points of scale 1.
constexpr float kPriceAxisWidth = 50;
// A drag faster than this, in inches per event, flings on; a move longer
// than it cancels a long press.
constexpr float kFlingInches = 0.04375f;
constexpr float kLongPressSeconds = 0.8f;
constexpr float kPinchSeconds = 1.0f;
// Before every node's own listener, so no node can take the move first.
constexpr int kPointerWatchPriority = -1;

}  // namespace

bool DrawingKLine::hitsView(const Vec2& local) const
{
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

float DrawingKLine::inches(float points) const
{
    const GLView* view = drawingGLView();
    const float scale = view != nullptr ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    const int dpi = Device::getDPI();
    return points * scale / float(dpi > 0 ? dpi : 96);
}

bool DrawingKLine::onMouseMoveAt(float x, float y)
{
    if (!m_shown || m_touchActive)
        return false;
    const Vec2 local = convertToNodeSpace(Vec2(x, y));
    const bool inside = hitsView(local);
    if (inside) {
        m_cursorX = local.x;
        m_cursorY = local.y;
    }
    if (m_tools != nullptr) {
        if (inside)
            m_tools->onHover(local);
        else if (m_pointerInside)
            m_tools->deselectAll();
    }
    // The pane's window buttons show while the pointer is over the view.
    if (inside != m_pointerInside && m_pane != nullptr)
        m_pane->showWindowButtons(inside);
    m_pointerInside = inside;
    m_decorations->onPointer(local, inside);
    // The view holds the hover while the pointer is over it, without taking
    // the move from the nodes below: a button or a popup over the chart, or
    // a panel beside it, that takes a later move takes the hover too, and
    // the view learns that the pointer left even though it never sees that
    // move.
    if (inside && getHoveredNode() != this)
        setHoveredNode(this);
    return false;
}

void DrawingKLine::onMouseLeave()
{
    // The price box's add-alert button takes the hover from the view when
    // the pointer reaches it: the box, with the button in it, stays, or the
    // press would find the button hidden. The pointer leaving the chart
    // from there hides it (watchPointer).
    PanelButton* addAlert = m_decorations->getAddAlertButton();
    if (addAlert != nullptr && addAlert->isHovered())
        return;
    // The pane's own buttons stay: the pointer may be on one of them, over
    // the chart. The next move outside the chart takes them away, whichever
    // node takes it.
    m_decorations->onPointerLeft();
    if (m_tools != nullptr && m_pointerInside)
        m_tools->deselectAll();
    setNeedsRedraw();
    if (getHoveredNode() == this && WidgetNeighbours::world() != nullptr)
        WidgetNeighbours::world()->setCursor(PanelButton::kArrowCursor, this);
}

void DrawingKLine::onClickAt(int x, int y)
{
    m_decorations->onClick(convertToNodeSpace(Vec2(float(x), float(y))));
}

void DrawingKLine::setCursor(float x, float y)
{
    m_cursorX = x;
    m_cursorY = y;
}

bool DrawingKLine::onScrollAt(int scrollX, int scrollY, int x, int y)
{
    if (!hitsView(convertToNodeSpace(Vec2(float(x), float(y)))))
        return false;
    if (std::abs(scrollX) < std::abs(scrollY)) {
        const int direction = scrollY > 0 ? 1 : -1;
        if (m_wheelCount == 0 || (m_wheelCount > 0) != (direction > 0)) {
            m_wheelCount = 0;
            stopActionByTag(kWheelTag);
            if (Action* timer = EXDelayFuncI::create(kWheelWindow, this, &DrawingKLine::onWheelTimer, 0)) {
                timer->setTag(kWheelTag);
                runAction(timer);
            }
        }
        m_wheelCount += direction;
        return true;
    }
    if (m_scrollStep == 0) {
        m_dragging = true;
        m_flingVelocity = 10.0f * float(scrollX);
        setOriginX(m_originX + 10.0f * float(scrollX), false);
    }
    return true;
}

void DrawingKLine::onWheelTimer(int /*unused*/)
{
    if (m_scrollStep != 0)
        return;
    m_flinging = false;
    const float count = float(m_wheelCount);
    const float sign = count > 0 ? 1.0f : (count < 0 ? -1.0f : 0.0f);
    const float target = std::clamp(m_zoom + sign * count * count * 0.25f, minZoom(), maxZoom());
    m_wheelCount = 0;
    if (target != m_targetZoom)
        zoomTo(target);
}

void DrawingKLine::stretchVertically(float factor)
{
    if (factor == -1) {
        m_freeVertical = false;
        m_verticalMode = kAnchoredBottom;
        m_verticalScale = 1;
        m_originY = getContentSize().height / 2;
        setNeedsRedraw();
        return;
    }
    m_freeVertical = true;
    m_verticalMode = kFree;
    applyVerticalScale(m_verticalScale * factor, m_verticalFactor);
}


// ---- mouse drags and single touches

bool DrawingKLine::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isVisible() || !m_shown)
        return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!hitsView(local))
        return false;
    m_touchActive = true;
    m_lastDragDx = 0;
    if (local.x >= getContentSize().width - kPriceAxisWidth * Quorvan::UIScale) {
        if (!m_priceAxisDragDisabled) {
            m_priceAxisDrag = true;
            m_axisDragStartY = local.y;
            m_axisDragLastY = local.y;
            m_axisDragMoved = false;
        }
        return true;
    }
    if (m_tools != nullptr && m_tools->onMouseDown(local))
        return true;
    if (isZoomAnimating()) {
        stopActionByTag(kZoomTag);
        m_targetZoom = m_zoom;
        m_tween.done = true;
    }
    if (m_pane != nullptr)
        m_pane->activate();
    return true;
}

void DrawingKLine::onTouchMoved(Touch* touch, Event* /*event*/)
{
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (m_priceAxisDrag) {
        const float dy = local.y - m_axisDragLastY;
        m_axisDragLastY = local.y;
        if (dy != 0 && m_axisDragStartY > 0) {
            m_axisDragMoved = true;
            stretchVertically(dy / m_axisDragStartY + 1);
        }
        return;
    }
    if (m_tools != nullptr && m_tools->onDrag(local))
        return;
    if (m_scrollStep != 0)
        return;
    const Vec2 delta = touch->getDelta();
    m_jumpShown = false;
    if (m_freeVertical) {
        m_originY += delta.y;
        m_needsRange = true;
    }
    m_dragging = true;
    m_flingVelocity = delta.x;
    m_lastDragDx = delta.x;
    setOriginX(m_originX + delta.x, false);
    userMoved();
}

void DrawingKLine::onTouchEnded(Touch* touch, Event* /*event*/)
{
    m_touchActive = false;
    if (m_priceAxisDrag) {
        m_priceAxisDrag = false;
        // A click in the price axis ends a stretch.
        if (!m_axisDragMoved)
            stretchVertically(-1);
        else
            setNeedsRedraw();
        return;
    }
    if (m_tools != nullptr && m_tools->onMouseUp(convertToNodeSpace(touch->getLocation()))) {
        m_dragging = false;
        return;
    }
    if (m_dragging && std::fabs(inches(m_lastDragDx)) > kFlingInches)
        m_flinging = true;
    m_dragging = false;
    setNeedsRedraw();
}

void DrawingKLine::setEventsEnabled(bool enable)
{
    DrawingView::setEventsEnabled(enable);
    m_touches.clear();
    m_pinching = false;
}

// ---- several touches

void DrawingKLine::onEnter()
{
    DrawingView::onEnter();
    if (m_multiTouch != nullptr || getGLView() == nullptr)
        return;
    m_multiTouch = EventListenerTouchAllAtOnce::create(getGLView());
    m_multiTouch->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) { onTouchesBegan(touches); };
    m_multiTouch->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) { onTouchesMoved(touches); };
    m_multiTouch->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) { onTouchesEnded(touches); };
    m_multiTouch->onTouchesCancelled = m_multiTouch->onTouchesEnded;
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_multiTouch, this);
    m_rightClick = EventListenerMouse::create(getGLView());
    m_rightClick->onMouseDown = [this](EventMouse* event) { onRightClick(event); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_rightClick, this);
    m_pointerWatch = EventListenerMouse::create(getGLView());
    m_pointerWatch->onMouseMove = [this](EventMouse* event) { watchPointer(event); };
    m_eventDispatcher->addEventListenerWithFixedPriority(getGLView(), m_pointerWatch, kPointerWatchPriority);
}

void DrawingKLine::watchPointer(EventMouse* event)
{
    // A node beside the chart that takes the move (a symbol tab, a popup)
    // keeps it from the view: the pointer that left the chart over the
    // pane's own buttons would leave them shown.
    if (!m_pointerInside || m_touchActive)
        return;
    if (hitsView(convertToNodeSpace(Vec2(event->getCursorX(), event->getCursorY()))))
        return;
    m_pointerInside = false;
    m_decorations->onPointerLeft();
    if (m_tools != nullptr)
        m_tools->deselectAll();
    if (m_pane != nullptr)
        m_pane->showWindowButtons(false);
}

void DrawingKLine::onRightClick(EventMouse* event)
{
    if (event->getMouseButton() != EventMouse::kButtonRight || !m_shown || !isVisible())
        return;
    const Vec2 local = convertToNodeSpace(Vec2(event->getCursorX(), event->getCursorY()));
    if (hitsView(local))
        m_decorations->openContextMenu(local);
}

void DrawingKLine::onExit()
{
    if (m_multiTouch != nullptr) {
        m_eventDispatcher->removeEventListener(m_multiTouch);
        m_multiTouch = nullptr;
        m_eventDispatcher->removeEventListener(m_rightClick);
        m_rightClick = nullptr;
        m_eventDispatcher->removeEventListener(m_pointerWatch);
        m_pointerWatch = nullptr;
    }
    m_touches.clear();
    m_pinching = false;
    DrawingView::onExit();
}

void DrawingKLine::onTouchesBegan(const std::vector<Touch*>& touches)
{
    if (!m_shown)
        return;
    for (Touch* touch : touches) {
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        if (hitsView(local))
            m_touches[touch->getId()] = local;
    }
    if (m_touches.size() >= 2 && !m_pinned) {
        stopActionByTag(kLongPressTag);
        startPinch();
        return;
    }
    if (m_touches.size() != 1)
        return;
    // One finger is the mouse: the cross-hair follows it, and held still it
    // opens the context menu.
    const Vec2 point = m_touches.begin()->second;
    m_cursorX = point.x;
    m_cursorY = point.y;
    m_decorations->onPointer(point, true);
    m_longPressAt = point;
    stopActionByTag(kLongPressTag);
    if (Action* timer = EXDelayFuncI::create(kLongPressSeconds, this, &DrawingKLine::onLongPress, 0)) {
        timer->setTag(kLongPressTag);
        runAction(timer);
    }
}

void DrawingKLine::onTouchesMoved(const std::vector<Touch*>& touches)
{
    for (Touch* touch : touches) {
        auto found = m_touches.find(touch->getId());
        if (found != m_touches.end())
            found->second = convertToNodeSpace(touch->getLocation());
    }
    if (m_pinching) {
        movePinch();
        return;
    }
    if (m_touches.size() != 1 || !isLongPressPending())
        return;
    const Vec2 moved = m_touches.begin()->second - m_longPressAt;
    if (m_dragging || inches(std::max(std::fabs(moved.x), std::fabs(moved.y))) > kFlingInches)
        stopActionByTag(kLongPressTag);
}

void DrawingKLine::onTouchesEnded(const std::vector<Touch*>& touches)
{
    for (Touch* touch : touches)
        m_touches.erase(touch->getId());
    stopActionByTag(kLongPressTag);
    if (m_pinching && m_touches.size() < 2) {
        m_pinching = false;
        m_tween.done = true;
        springBack();
    }
}

bool DrawingKLine::isLongPressPending() const
{
    return const_cast<DrawingKLine*>(this)->getActionByTag(kLongPressTag) != nullptr;
}

void DrawingKLine::onLongPress(int /*unused*/)
{
    m_decorations->openContextMenu(m_longPressAt);
}

void DrawingKLine::startPinch()
{
    auto second = std::next(m_touches.begin());
    const Vec2 a = m_touches.begin()->second;
    const Vec2 b = second->second;
    m_pinching = true;
    m_pinchDistance = a.distance(b);
    m_cursorX = (a.x + b.x) / 2;
    anchorZoomAtCursor(kPinchSeconds, m_zoom);
}

void DrawingKLine::movePinch()
{
    if (m_touches.size() < 2 || !hasNodes())
        return;
    auto second = std::next(m_touches.begin());
    const Vec2 a = m_touches.begin()->second;
    const Vec2 b = second->second;
    const float distance = a.distance(b);
    if (std::fabs(a.x - b.x) <= std::fabs(a.y - b.y) || m_pinchDistance <= 0) {
        m_pinchDistance = distance;
        return;
    }
    const float target = std::clamp(m_zoom * distance / m_pinchDistance, minZoom(), maxZoom());
    m_pinchDistance = distance;
    m_targetZoom = target;
    m_tween.to = target;
    m_tween.current = target;
    applyZoom(&m_tween);
    userMoved();
}

// ---- drawing-tool buttons and keys

void DrawingKLine::onToolBarButton(int tag)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (m_tools == nullptr)
        return;
    if (tag == 1)
        m_tools->onTipConfirm();
    else if (tag == 2)
        m_tools->onTipBuildKline();
}

void DrawingKLine::onToolKey(int keyCode)
{
    if (m_tools != nullptr)
        m_tools->onKey(keyCode);
}
