#pragma once

#include "engine/ui/Layout.h"

#include <deque>
#include <functional>
#include <initializer_list>

namespace engine::ui {

class ScrollViewBar;

// The widget family's scroll container: a layout clipped to its own size
// that moves one inner container (itself a layout, holding every child) by
// drags, inertia after a flick, bouncing back past its limits and timed
// scrolls, telling listeners what happens and showing scroll bars.
class ScrollView : public Layout {
public:
    enum class Direction {
        NONE = 0,
        VERTICAL = 1,
        HORIZONTAL = 2,
        BOTH = 3,
    };
    // What the callback hears.
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
        AUTOSCROLL_ENDED = 10,
    };
    // What the member-callback listener hears: the same up to the bounces,
    // then the end of an auto-scroll; not the container's moves.
    enum class ScrollviewEventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        AUTOSCROLL_ENDED = 9,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    using EventSelector = void (Ref::*)(Ref* sender, ScrollviewEventType type);

    static ScrollView* create();

    // Recreates the scroll bars for the new direction.
    virtual void setDirection(Direction direction);
    virtual void stopAutoScroll();
    // Timed scrolls to an edge, a corner (only when scrolling both ways) or
    // a percentage of the way (0 top or left, 100 bottom or right).
    virtual void scrollToBottom(float timeInSec, bool attenuated);
    virtual void scrollToTop(float timeInSec, bool attenuated);
    virtual void scrollToLeft(float timeInSec, bool attenuated);
    virtual void scrollToRight(float timeInSec, bool attenuated);
    virtual void scrollToTopLeft(float timeInSec, bool attenuated);
    virtual void scrollToTopRight(float timeInSec, bool attenuated);
    virtual void scrollToBottomLeft(float timeInSec, bool attenuated);
    virtual void scrollToBottomRight(float timeInSec, bool attenuated);
    virtual void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    // The same destinations at once.
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToPercentVertical(float percent);
    virtual void jumpToPercentHorizontal(float percent);
    virtual void jumpToPercentBothDirection(const Vec2& percent);
    virtual void addEventListener(const EventCallback& callback) { m_scrollViewEventCallback = callback; }

    void addEventListenerScrollView(Ref* target, EventSelector selector);
    Direction getDirection() const { return m_direction; }
    Layout* getInnerContainer() const { return m_innerContainer; }
    // At least the view's size; the container's left stays at 0 and its top
    // at the view's top.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertiaScrollEnabled; }
    bool isAutoScrolling() const { return m_autoScrolling; }

    // Scroll bars: the settings go to both bars; the getters answer from the
    // vertical one, else the horizontal one.
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position);
    Vec2 getScrollBarPositionFromCornerForVertical() const;
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
    Vec2 getScrollBarPositionFromCornerForHorizontal() const;
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const;
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const;
    void setScrollBarOpacity(uint8_t opacity);
    uint8_t getScrollBarOpacity() const;
    void setScrollBarAutoHideEnabled(bool enabled);
    bool isScrollBarAutoHideEnabled() const;
    void setScrollBarAutoHideTime(float time);
    float getScrollBarAutoHideTime() const;
    ScrollViewBar* getVerticalScrollBar() const { return m_verticalScrollBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return m_horizontalScrollBar; }

    // Every child operation acts on the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    size_t getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;
    void onEnter() override;
    void update(float delta) override;
    bool init() override;
    std::string getDescription() const override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

    virtual void initScrollBar();
    virtual void removeScrollBar();
    // How far the container (moved by the addition) lies beyond the
    // boundaries; what it must move to come back. Cached for no addition.
    virtual Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO);
    virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
    virtual void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
    virtual void scrollChildren(const Vec2& deltaMove);
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    virtual float getAutoScrollStopEpsilon() const { return 1.1920929e-7f; }

    void initRenderer() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
    void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
    void processAutoScrolling(float delta);
    bool startBounceBackIfNeeded();
    bool isOutOfBoundary();
    // The vector without the component the direction does not scroll.
    Vec2 flattenVectorByDirection(const Vec2& vector) const;
    void dispatchEvent(int legacyCode, EventType type);

    Layout* m_innerContainer = nullptr;
    Direction m_direction = Direction::VERTICAL;
    float m_topBoundary = 0;
    float m_bottomBoundary = 0;
    float m_leftBoundary = 0;
    float m_rightBoundary = 0;
    bool m_bePressed = false;
    float m_childFocusCancelOffsetInInch = 0.04375f;

    // The last moves of the finger and the seconds each took.
    std::deque<Vec2> m_touchMoveDisplacements;
    std::deque<float> m_touchMoveTimeDeltas;
    int64_t m_touchMovePreviousTimestamp = 0;
    float m_touchTotalTimeThreshold = 0.5f;

    bool m_autoScrolling = false;
    bool m_autoScrollAttenuate = true;
    Vec2 m_autoScrollStartPosition;
    Vec2 m_autoScrollTargetDelta;
    float m_autoScrollTotalTime = 0;
    float m_autoScrollAccumulatedTime = 0;
    bool m_autoScrollCurrentlyOutOfBoundary = false;
    bool m_autoScrollBraking = false;
    Vec2 m_autoScrollBrakingStartPosition;

    bool m_inertiaScrollEnabled = true;
    bool m_bounceEnabled = false;
    Vec2 m_outOfBoundaryAmount;
    bool m_outOfBoundaryAmountDirty = true;

    bool m_scrollBarEnabled = true;
    ScrollViewBar* m_verticalScrollBar = nullptr;
    ScrollViewBar* m_horizontalScrollBar = nullptr;

    // Not owned.
    Ref* m_scrollViewEventListener = nullptr;
    EventSelector m_scrollViewEventSelector = nullptr;
    EventCallback m_scrollViewEventCallback;

private:
    void gatherTouchMove(const Vec2& delta);
    Vec2 calculateTouchMoveVelocity() const;
    void startInertiaScroll(const Vec2& touchMoveVelocity);
    bool isNecessaryAutoScrollBrake();
    // The touch's previous and current points in the view's node space.
    bool touchMoveInNodeSpace(Touch* touch, Vec2* delta) const;
    float convertDistanceFromPointToInch(const Vec2& distance) const;
    void jumpToDestination(const Vec2& destination);
    void updateScrollBar(const Vec2& outOfBoundary);
    // Runs f on each scroll bar there is, the vertical one first.
    template <typename F>
    void forEachScrollBar(F f) const
    {
        for (ScrollViewBar* bar : {m_verticalScrollBar, m_horizontalScrollBar}) {
            if (bar)
                f(bar);
        }
    }
    // The bar whose settings the getters report: the vertical one when there
    // is one.
    ScrollViewBar* getLeadingScrollBar() const
    {
        return m_verticalScrollBar ? m_verticalScrollBar : m_horizontalScrollBar;
    }
    // Scrolled-to (bounce false) or bounce events for one side: 0 top,
    // 1 bottom, 2 left, 3 right.
    void processScrollEvent(int side, bool bounce);
};

}  // namespace engine::ui
