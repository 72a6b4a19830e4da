// How a MyScrollView answers the pointer: its own mouse listener (moves,
// wheel, double-click), hover over rows, the wheel by whole rows, and the
// touch handlers that add clicks, long-presses, the right button, scroll-bar
// drags, linked order lists and the edit mode's reordering to the engine
// view's dragging.

#include "Classes/Actions/EXDelayFuncB.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/OwnListeners.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewBG.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

// The third tick fires the long-press, so a press must be held for about 3 x 0.5 = 1.5 seconds.
constexpr float kLongPressTick = 0.5f;
constexpr int kLongPressTicks = 3;
// A linked drag picks its axis once it has moved this far in one event.
constexpr float kAxisLockDistance = 5.0f;
constexpr float kEdgeScrollSeconds = 0.2f;
constexpr uint8_t kDraggedCopyOpacity = 180;
constexpr int kMoveButtonSkinSlot = 5;
constexpr float kMoveButtonFadeSeconds = 0.3f;

bool rightButton(const Event* event)
{
    return event && event->getMouseButton() == EventMouse::kButtonRight;
}

}  // namespace

// ---------------------------------------------------------------- mouse

void MyScrollView::setMouseEnabled(bool on)
{
    // The wish is recorded even without a GL view, when no listener can be made yet. A repeated
    // call with the same value stops below, so a second listener is not added.
    m_mouseState = on ? 1 : 2;
    if (!getGLView() || on == m_mouseListening)
        return;
    if (on) {
        m_mouseListener = EventListenerMouse::create(getGLView());
        // The list keeps its own reference because it needs the pointer again when the listener is
        // removed.
        m_mouseListener->retain();
        m_mouseListener->onMouseMove = [this](EventMouse* event) { onMouseMove(event); };
        m_mouseListener->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event); };
        // This is the handler's only hook here, so onMouseButton runs on a double-click and not on
        // single presses.
        m_mouseListener->onMouseDoubleClick = [this](EventMouse* event) { onMouseButton(event); };
        m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_mouseListener, this);
        m_mouseListening = true;
    } else {
        removeOwnListener(m_eventDispatcher, m_mouseListener);
        m_mouseListening = false;
    }
}

void MyScrollView::onMouseMove(EventMouse* event)
{
    if (!m_mouseListening || !isVisible() || !isAncestorsVisible())
        return;
    const float x = event->getCursorX();
    const float y = event->getCursorY();
    // Done before the hit test, because a pointer that has left the list must still clear the
    // hovered row.
    hoverItemAt(x, y);
    if (hitTest(int(x), int(y))) {
        if (isSwallowsTouches())
            event->stopPropagation();
        EventBaseNode::setHoveredNode(this);
    }
}

void MyScrollView::onMouseScroll(EventMouse* event)
{
    const int x = int(event->getCursorX());
    const int y = int(event->getCursorY());
    if (!m_mouseListening || !isVisible() || !hitTest(x, y))
        return;
    hoverItemAt(event->getCursorX(), event->getCursorY());
    // The vertical wheel value changes sign here, so scrollByWheel sees a positive event value as
    // a negative one and raises the offset. The event is stopped even if the list has nothing to
    // scroll.
    scrollByWheel(int(event->getScrollX()), int(-event->getScrollY()), x, y);
    event->stopPropagation();
}

void MyScrollView::onMouseButton(EventMouse* event)
{
    const int x = int(event->getCursorX());
    const int y = int(event->getCursorY());
    if (!m_mouseListening || !isVisible() || !hitTest(x, y))
        return;
    clickItemAt(x, y);
    event->stopPropagation();
}

// Counterpart of onTouchEnded, which does not click in double-click mode: there a row is clicked
// through this method, otherwise on release of the touch.
void MyScrollView::clickItemAt(int x, int y)
{
    if (!m_doubleClickMode)
        return;
    if (ScrollViewItem* row = itemAtPoint(Vec2(float(x), float(y))))
        row->performClick();
}

ScrollViewItem* MyScrollView::hoverItemAt(float x, float y)
{
    // In edit mode m_hoverItem holds the pressed row or its dragged copy, so pointer moves must
    // not replace it. A locked hover is left as it is too.
    if (m_editing || m_hoverLocked)
        return nullptr;
    if (!isVisible() && !m_touchActive) {
        clearHoverItem();
        return nullptr;
    }
    if (!hitTest(int(x), int(y))) {
        clearHoverItem();
        return nullptr;
    }
    if (m_hoverCallback)
        m_hoverCallback(this);
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(kArrowCursor, this);
    ScrollViewItem* found = nullptr;
    for (ScrollViewItem* row : m_items) {
        // The first matching row in list order wins. The view test excludes rows that are scrolled
        // out but still in m_items.
        if (row->isClickable() && row->hitTest(int(x), int(y)) && m_containerBg->isChildInView(row)) {
            found = row;
            break;
        }
    }
    if (!found) {
        clearHoverItem();
        return m_hoverItem;
    }
    if (found == m_hoverItem)
        return found;
    // The old row leaves before the new one enters, which hides its highlight and stops its hold
    // timer. m_hoverItem already names the new row when its enter callback runs.
    if (m_hoverItem)
        m_hoverItem->onMouseLeave();
    m_hoverItem = found;
    found->onMouseEnter();
    return found;
}

// Scrolls by whole rows along one axis and returns false if the point is outside the list or the
// content does not fill the view. The larger of the two wheel values gives the distance; a
// negative one raises the offset, a positive one lowers it.
bool MyScrollView::scrollByWheel(int scrollX, int scrollY, int x, int y)
{
    if (!isVisible() || !hitTest(x, y))
        return false;
    const Size& content = m_container->getContentSize();
    const bool tallEnough = content.height >= m_viewSize.height;
    const bool wideEnough = content.width >= m_viewSize.width;
    switch (m_direction) {
    case Direction::VERTICAL:
        if (!tallEnough)
            return false;
        break;
    case Direction::HORIZONTAL:
        if (!wideEnough)
            return false;
        break;
    case Direction::BOTH:
        // This refuses only when the content is smaller than the view in both directions; one
        // filled direction is enough.
        if (m_viewSize.height > content.height ? !wideEnough : !tallEnough)
            return false;
        break;
    }

    // On a tie the horizontal value is taken. In a two-way list whose content is too narrow to
    // scroll sideways, that value drives the vertical axis instead: scrollX 3 and scrollY 1 then
    // move three rows vertically.
    const int delta = std::abs(scrollX) < std::abs(scrollY) ? scrollY : scrollX;
    bool vertical = m_direction == Direction::VERTICAL;
    if (m_direction == Direction::BOTH)
        vertical = !(std::abs(scrollX) >= std::abs(scrollY) && wideEnough);

    // With rows 40 high, a wheel value of 3 gives a step of 120.
    const float step = float(std::abs(delta)) * float(m_rowHeight);
    Vec2 offset = getContentOffset();
    if (vertical) {
        if (delta < 0) {
            offset.y += step;
            // This is the step asked for, before the limits are applied, so at an end of the list
            // it can exceed the real movement.
            m_scrollDistance = Vec2(0, step);
        } else if (delta > 0) {
            offset.y -= step;
            m_scrollDistance = Vec2(0, -step);
        }
    } else {
        if (delta < 0) {
            offset.x += step;
            m_scrollDistance = Vec2(step, 0);
        } else if (delta > 0) {
            offset.x -= step;
            m_scrollDistance = Vec2(-step, 0);
        }
    }
    const Vec2 lowest = minContainerOffset();
    const Vec2 highest = maxContainerOffset();
    // With limits -400 and 0, an offset of -30 raised by 120 becomes 90 and is cut back to 0. The
    // upper limit is applied last, so it wins if the two ever cross.
    offset.x = std::min(std::max(offset.x, lowest.x), highest.x);
    offset.y = std::min(std::max(offset.y, lowest.y), highest.y);
    // A one-way list keeps its other axis at 0, whatever the limits for that axis say.
    if (m_direction == Direction::VERTICAL)
        offset.x = 0;
    else if (m_direction == Direction::HORIZONTAL)
        offset.y = 0;
    setContentOffset(offset, false);
    return true;
}

// ---------------------------------------------------------------- touches

void MyScrollView::setTouchEnabled(bool on)
{
    // As with the mouse, the wish is stored first and reaches the engine view only once there is a
    // GL view.
    m_touchState = on ? 1 : 2;
    if (getGLView())
        ScrollView::setTouchEnabled(on);
}

ScrollViewItem* MyScrollView::itemAtTouch(Touch* touch)
{
    return touch ? itemAtPoint(touch->getLocation()) : nullptr;
}

// Finds the row to drag in edit mode. The touch is converted into each button's own space, so
// scrolling and the row's position need no extra sums; rows that are not clickable cannot be
// picked up.
ScrollViewItem* MyScrollView::itemByMoveButtonAt(Touch* touch)
{
    for (ScrollViewItem* row : m_items) {
        if (!row->isClickable())
            continue;
        Node* button = row->getChildByTag(RowTag::MoveButton);
        if (!button)
            continue;
        const Size& size = button->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(button->convertTouchToNodeSpace(touch)))
            return row;
    }
    return nullptr;
}

// Decides what the whole touch will be, in this order: right button, scroll-bar drag, edit-mode
// drag, then a press on a row or a scroll. The move and end handlers check the same states in the
// same order, so a new kind of touch has to be added to all three.
bool MyScrollView::onTouchBegan(Touch* touch, Event* event)
{
    // Cleared on every press, since among the handlers here only onTouchEnded clears it otherwise.
    m_barDragAxis = -1;
    const Vec2 location = touch->getLocation();
    if (!isVisible() || !isTouchEnabled() || !hitTest(int(location.x), int(location.y)) || !hasVisibleParents())
        return false;
    m_rightButtonTouch = rightButton(event);
    // The touch is claimed without starting a scroll, a press effect or the long-press timer; the
    // right click itself is reported on release.
    if (m_rightButtonTouch)
        return true;

    if (m_scrollBarWanted) {
        const Vec2 point = convertTouchToNodeSpace(touch);
        const float strip = kBarStripWidth * Quorvan::UIScale;
        const bool vertical = m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
        const bool horizontal = m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH;
        // Axis 1 is the strip at the right edge, axis 0 the one at the bottom. With a view 400
        // wide and a strip of 10, x from 390 on takes the vertical bar. In the shared corner of a
        // two-way list the vertical bar wins.
        if (vertical && point.x >= m_viewSize.width - strip)
            m_barDragAxis = 1;
        else if (horizontal && point.y <= strip)
            m_barDragAxis = 0;
        if (m_barDragAxis != -1) {
            // The press itself already acts on the bar, before any movement.
            dragBarTo(point, m_barDragAxis);
            return true;
        }
    }

    m_touchActive = ScrollView::onTouchBegan(touch, event);

    if (m_editing) {
        ScrollViewItem* pressed = itemByMoveButtonAt(touch);
        // If no copy can be made, the pressed row stays here. isDraggedCopy rejects it because it
        // is in m_items, so nothing is dragged or dropped.
        m_hoverItem = pressed;
        if (pressed) {
            ScrollViewItem* copy = makeDraggedCopy(pressed);
            if (copy) {
                // The copy carries a pointer to the row it stands for. isDraggedCopy requires it
                // and dropDraggedItem uses it to find the row to move.
                copy->setUserData(pressed);
                copy->setPosition(pressed->getPosition());
                copy->setOriginValue(int32_t(pressed->getPositionY()));
                copy->setLocalZOrder(kDraggedCopyZOrder);
                copy->setCascadeOpacityEnabled(true);
                copy->setOpacity(kDraggedCopyOpacity);
                m_hoverItem = copy;
            }
        }
        return true;
    }

    ScrollViewItem* row = itemAtTouch(touch);
    // In double-click mode a locked hover ends as soon as another row, or empty space, is pressed.
    if (m_doubleClickMode && m_hoverLocked && row != m_hoverItem)
        m_hoverLocked = false;
    m_hoverItem = row;
    m_touchActive = true;
    if (row) {
        m_longPressCount = 0;
        m_longPressed = false;
        // Unscheduling first makes the ticks count from this press and not from an earlier one.
        unschedule(scheduleSelector(&MyScrollView::onLongPressTick));
        schedule(scheduleSelector(&MyScrollView::onLongPressTick), kLongPressTick);
        row->showPressEffect();
    }

    const Size& content = m_container->getContentSize();
    const bool notLonger = m_direction == Direction::VERTICAL ? m_viewSize.height > content.height
                                                              : m_viewSize.width > content.width;
    // Content shorter than the view has nothing to scroll, so only a press on a row is claimed.
    // The engine view may already have recorded the touch above; as an unclaimed touch gets no end
    // event, it is cancelled here.
    if (notLonger) {
        if (!row && !m_touches.empty())
            onTouchCancelled(touch, event);
        return row != nullptr;
    }
    return true;
}

// Runs every half second while a row is pressed. It stops itself when the row is gone, or after
// the third tick, so each press fires at most one long-press.
void MyScrollView::onLongPressTick(float /*dt*/)
{
    ++m_longPressCount;
    if (!m_hoverItem) {
        unschedule(scheduleSelector(&MyScrollView::onLongPressTick));
        m_longPressCount = 0;
        return;
    }
    if (m_longPressCount >= kLongPressTicks) {
        unschedule(scheduleSelector(&MyScrollView::onLongPressTick));
        m_longPressCount = 0;
        // Set before the callback runs; onTouchEnded reads it so that releasing a long-pressed row
        // does not click it as well.
        m_longPressed = true;
        m_hoverItem->performLongPress();
    }
}

void MyScrollView::onTouchMoved(Touch* touch, Event* event)
{
    if (m_rightButtonTouch) {
        ScrollView::onTouchMoved(touch, event);
        return;
    }
    if (m_barDragAxis != -1 && m_scrollBarWanted) {
        dragBarTo(convertTouchToNodeSpace(touch), m_barDragAxis);
        return;
    }
    if (m_editing && isDraggedCopy(m_hoverItem)) {
        // Kept because onEdgeScrollDone drags on without a touch event and still needs to know
        // where the pointer is.
        m_lastDragPoint = convertTouchToNodeSpace(touch);
        dragEditedItem(touch->getDelta());
        return;
    }
    if (m_dragScrollEnabled) {
        if (m_linkedView) {
            if (!m_dragAxisLocked) {
                const Vec2 delta = touch->getDelta();
                // The first event that moves far enough fixes the axis until the touch ends. A
                // delta of (6, 2) has length 6.3 and gives axis 0, while (3, 3) has length 4.2 and
                // decides nothing yet.
                if (delta.length() > kAxisLockDistance) {
                    if (std::fabs(delta.x) > std::fabs(delta.y))
                        m_dragAxis = 0;
                    else if (std::fabs(delta.y) > std::fabs(delta.x))
                        m_dragAxis = 1;
                    m_dragAxisLocked = true;
                    // Set here because a drag across the list's own axis never reaches the engine
                    // view's move handler, yet it must still count as movement and not as a click.
                    m_touchMoved = true;
                }
            }
            if (m_dragAxisLocked) {
                const int ownAxis = m_direction == Direction::VERTICAL ? 1 : 0;
                // Along its own axis the list scrolls as usual. Across it the list stays still and
                // only the linked view is told, with false.
                if (m_dragAxis == ownAxis) {
                    m_linkedView->layoutRows(true);
                    ScrollView::onTouchMoved(touch, event);
                } else {
                    m_linkedView->layoutRows(false);
                }
            }
        } else {
            ScrollView::onTouchMoved(touch, event);
        }
    }
    // A touch that moves is a scroll, not a press: the long-press count starts over and the row
    // gives up its hover and any lock.
    if (m_touchMoved && m_hoverItem) {
        m_longPressCount = 0;
        clearHoverItem();
        m_hoverLocked = false;
    }
}

void MyScrollView::onTouchEnded(Touch* touch, Event* event)
{
    if (m_rightButtonTouch) {
        m_rightButtonTouch = false;
        if (m_rightClickCallback) {
            // The copy keeps the running callback alive if it replaces the list's own. The row
            // passed is null when the button is released over empty space.
            const RightClickCallback callback = m_rightClickCallback;
            callback(touch, itemAtTouch(touch));
        }
        ScrollView::onTouchEnded(touch, event);
        return;
    }
    // A bar drag ends without a click, whatever row lies under the pointer.
    if (m_barDragAxis != -1) {
        m_barDragAxis = -1;
        ScrollView::onTouchEnded(touch, event);
        return;
    }
    m_touchActive = false;
    if (m_editing) {
        // Stopped before the drop, so that a waiting edge scroll cannot move the copy or the list
        // afterwards.
        stopActionByTag(kEdgeScrollActionTag);
        m_edgeScrollPending = false;
        if (isDraggedCopy(m_hoverItem)) {
            ScrollViewItem* copy = m_hoverItem;
            // Cleared before the drop, so nothing that runs during the relayout still takes the
            // copy for a drag in progress.
            m_hoverItem = nullptr;
            dropDraggedItem(copy);
        }
    } else if (ScrollViewItem* row = m_hoverItem) {
        row->clearHover();
        // A click needs the release on the row that was pressed, no drag scroll and no long-press
        // in between, and a list that is not in double-click mode.
        if ((!m_dragScrollEnabled || !m_touchMoved) && !m_doubleClickMode && itemAtTouch(touch) == row &&
            !m_longPressed)
            row->performClick();
        clearHoverItem();
    }
    ScrollView::onTouchEnded(touch, event);
    m_dragAxisLocked = false;
}

void MyScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    ScrollView::onTouchCancelled(touch, event);
}

// ---------------------------------------------------------------- edit mode

bool MyScrollView::isDraggedCopy(ScrollViewItem* row) const
{
    // The copy is made outside the list; the pressed row itself is in it.
    return row && row->getUserData() && std::find(m_items.begin(), m_items.end(), row) == m_items.end();
}

// A second call does nothing, so the choice made by the first one stands until exitEditMode.
void MyScrollView::enterEditMode(bool replaceButtons)
{
    if (m_editing)
        return;
    m_editModeValue = replaceButtons ? 1 : 0;
    for (ScrollViewItem* row : m_items)
        addEditButtons(row, replaceButtons);
    m_editing = true;
}

void MyScrollView::exitEditMode(bool restoreButtons)
{
    // Done even outside edit mode, so no edge scroll survives this call.
    stopActionByTag(kEdgeScrollActionTag);
    m_edgeScrollPending = false;
    if (!m_editing)
        return;
    for (ScrollViewItem* row : m_items)
        removeEditButtons(row, restoreButtons);
    m_editing = false;
}

// Can be called again for the same row: the move button is added only if it is not there yet.
void MyScrollView::addEditButtons(ScrollViewItem* row, bool replaceButton)
{
    if (!row)
        return;
    if (!row->getChildByTag(RowTag::MoveButton)) {
        if (Sprite* move = Sprite::createWithSpriteFrameName("btnMove.png")) {
            const Size& size = row->getContentSize();
            move->setPosition(size.width - 30 * Quorvan::UIScale, size.height * 0.5f);
            move->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kMoveButtonSkinSlot]);
            row->addChild(move, 10, RowTag::MoveButton);
            // Only rows drawn at the last visit get the fade. The others have their button fully
            // opaque at once, which spares an action for each of a long list's hidden rows.
            if (row->isInView()) {
                move->setOpacity(0);
                move->runAction(FadeTo::create(kMoveButtonFadeSeconds, 255));
            }
        }
    }
    row->setChildVisible(RowTag::Flash, false);
    if (replaceButton) {
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::RowButton))) {
            button->setNormalImage("btnRemove.png");
            button->setSelectedImage("btnRemove.png");
            // The row's icon button takes touches only while it serves as the remove button;
            // removeEditButtons turns them off again.
            button->setTouchEnabled(true);
        }
    }
}

void MyScrollView::removeEditButtons(ScrollViewItem* row, bool restoreButton)
{
    if (!row)
        return;
    row->removeChildByTag(RowTag::MoveButton, true);
    row->setChildVisible(RowTag::Flash, true);
    if (!restoreButton)
        return;
    auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::RowButton));
    // The cast is unchecked and the data is read only if the row has a PanelButton under
    // RowButton. Rows with such a button must therefore carry a StockInfo, or be left with
    // restoreButton false.
    auto* symbol = static_cast<StockInfo*>(row->getItemData());
    if (button && symbol) {
        SpriteFrame* icon = GetStockIconFrame(*symbol);
        button->setNormalTexture(icon);
        button->setSelectedTexture(icon);
        button->setTouchEnabled(false);
    }
}

// Moves the copy with the pointer and, in lists that are not horizontal, scrolls by one row when
// the pointer is within half a row of the top or bottom edge. A horizontal list only moves the
// copy.
void MyScrollView::dragEditedItem(const Vec2& movement)
{
    ScrollViewItem* copy = isDraggedCopy(m_hoverItem) ? m_hoverItem : nullptr;
    if (!copy)
        return;
    float shift = 0;
    const Vec2 current = getContentOffset();
    const float rowHeight = float(m_rowHeight);
    if (m_direction != Direction::HORIZONTAL) {
        // One edge scroll at a time: until onEdgeScrollDone clears the flag, further moves only
        // shift the copy.
        if (!m_edgeScrollPending) {
            float target = current.y;
            if (m_lastDragPoint.y > m_viewSize.height - rowHeight / 2)
                target = std::max(current.y - rowHeight, minContainerOffset().y);  // towards the list's start
            else if (m_lastDragPoint.y < rowHeight / 2)
                target = std::min(current.y + rowHeight, 0.0f);
            // Nothing is left to scroll at the list's ends.
            if (target != current.y) {
                setContentOffset(Vec2(current.x, target), true);
                // The copy is a child of the moving content, so it is shifted the opposite way.
                // From offset -400 with rows of 40, a scroll at the top edge goes to -440; the
                // shift of 40 offsets the content's drop, subject to the limits below.
                shift = current.y - target;
                m_edgeScrollPending = true;
                if (Action* done = EXDelayFuncB::create(kEdgeScrollSeconds, &MyScrollView::onEdgeScrollDone, false)) {
                    done->setTag(kEdgeScrollActionTag);
                    runAction(done);
                }
            }
        }
        const float visible = std::min(current.y, 0.0f);
        const float y = copy->getPositionY() + movement.y + shift;
        // Keeps the copy inside the visible part, in the container's coordinates. At offset -400
        // with a view 300 high, y stays between 400 and 700.
        copy->setPositionY(std::max(-visible, std::min(y, m_viewSize.height - visible)));
    } else {
        // The copy's x stays half a row height inside both edges: a view 400 wide at offset -100
        // with rows of 40 allows 120 to 480. The two limits are sorted below, since they cross
        // when the view is narrower than one row height.
        const float low = rowHeight / 2 - current.x;
        const float high = m_viewSize.width - rowHeight / 2 - current.x;
        const float x = copy->getPositionX() + movement.x + shift;
        copy->setPositionX(std::max(std::min(low, high), std::min(x, std::max(low, high))));
    }
}

void MyScrollView::onEdgeScrollDone(bool pending)
{
    m_edgeScrollPending = pending;
    // A zero movement runs the edge test again at the last pointer position. A pointer held still
    // at the edge thus goes on scrolling row by row until the list's end.
    if (!pending && isDraggedCopy(m_hoverItem))
        dragEditedItem(Vec2::ZERO);
}

// Takes the pressed row out of m_items and puts it back where the copy was dropped, then lays the
// rows out again. With fewer than two rows, or if the pressed row has left the list meanwhile,
// nothing changes.
void MyScrollView::dropDraggedItem(Node* draggedCopy)
{
    if (!draggedCopy || m_items.size() < 2)
        return;
    auto* pressed = static_cast<ScrollViewItem*>(draggedCopy->getUserData());
    const auto at = std::find(m_items.begin(), m_items.end(), pressed);
    if (at == m_items.end())
        return;
    m_items.erase(at);
    const bool horizontal = m_direction == Direction::HORIZONTAL;
    size_t index = 0;
    // The row goes before the first one that lies below the copy. If the others are at y 220, 180
    // and 140 and the copy is at 190, the search stops at 180 and the row is inserted at index 1.
    // If none lies below, it becomes the last.
    for (; index < m_items.size(); ++index) {
        const ScrollViewItem* row = m_items[index];
        if (horizontal ? draggedCopy->getPositionX() > row->getPositionX()
                       : draggedCopy->getPositionY() > row->getPositionY())
            break;
    }
    if (index < m_items.size()) {
        pressed->setLocalZOrder(int(index));
        m_items.insert(m_items.begin() + long(index), pressed);
    } else {
        m_items.push_back(pressed);
    }
    relayout(true);
    setContentOffset(getContentOffset(), false);
}
