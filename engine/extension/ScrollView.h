#pragma once

#include "engine/core/Rect.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/ActionTweenDelegate.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <vector>

namespace engine {
class Action;
}

namespace engine::extension {

class ScrollViewDelegate;

// A window, the view, onto a larger content node, the container: one finger
// drags the container, a released drag glides to a stop, a drag beyond the
// content's edges is damped and springs back, two fingers zoom. The content
// is clipped to the view with the scissor test of the window the scroll view
// is drawn in. Every list of the application derives from it; the fields are
// theirs to read and set. Main thread only.
class ScrollView : public Layer, public ActionTweenDelegate {
public:
    enum class Direction : int32_t {
        HORIZONTAL = 0,
        VERTICAL = 1,
        BOTH = 2,
    };

    // A view of 200 x 200 over a container of its own.
    static ScrollView* create();
    // A null container: the scroll view makes its own.
    static ScrollView* create(const Size& viewSize, Node* container);

    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    // Not animated: unless bounceable, the offset is clamped into the
    // allowed ones first; the delegate hears of it. Animated: the container
    // moves there in 0.15 s.
    virtual void setContentOffset(const Vec2& offset, bool animated);
    // The allowed container positions (lowest and highest).
    virtual Vec2 minContainerOffset();
    virtual Vec2 maxContainerOffset();
    // One step of the glide after a released drag.
    virtual void deaccelerateScrolling(float dt);
    virtual void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    virtual void startDeceleration();
    virtual void stopDeceleration();
    // Moves the container back into the allowed offsets.
    virtual void relocateContainer(bool animated);
    // Every frame while an animated offset runs.
    virtual void performedAnimatedScroll(float dt);

    // The container's size; the scroll view's own node size is its view size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    // Children go into the container, except the container itself.
    using Layer::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    // The container's children, then the container itself.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Zooms: the value is the container's new scale.
    void updateTweenAction(float value, const std::string& key) override;

    // The node's own size becomes the view size.
    void setViewSize(const Size& size);
    Node* getContainer() const { return m_container; }
    // Offsets past the allowed ones are taken (and glide back) or not.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    // A one-finger gesture holds the view / the gesture passed the drag
    // threshold.
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // The container's position.
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    // The container's scale, clamped to the zoom limits; the point under the
    // fingers (or the view's middle) stays where it is.
    void setZoomScale(float scale);

    // Replaces the touch listener with a one-by-one listener for the node's
    // window, or drops it and forgets every touch.
    void setTouchEnabled(bool enabled);
    // The view rectangle in world coordinates (what is clipped to).
    Rect getViewRect();
    bool hasVisibleParents() const;
    // Recomputes the bounce limits from the allowed offsets.
    void updateInset();
    void stopAnimatedContentOffset();
    void stoppedAnimatedScroll(Node* node);
    void stopScrolling();

    // A finger's first movement must pass this many inches to drag.
    static constexpr float DRAG_THRESHOLD_INCHES = 7.0f / 160.0f;
    static constexpr float OUT_OF_BOUNDS_FACTOR = 0.35f;
    static constexpr float FLICK_FACTOR = 1.25f;
    static constexpr float DECELERATION_RATE = 0.98f;
    static constexpr float STOP_DISTANCE = 1.0f;
    static constexpr float BOUNCE_MARGIN = 0.2f;
    static constexpr float ANIMATED_OFFSET_DURATION = 0.15f;

protected:
    ScrollView();
    ~ScrollView() override;

    // The window the scroll view is drawn in: its own view, else the main
    // window's; null when neither exists.
    GLView* ownView() const;
    // A finger's movement in points as inches on the screen.
    float pointsToInches(float distance) const;
    void beforeDraw(Renderer* renderer);
    void afterDraw(Renderer* renderer);
    void onBeforeDraw();
    void onAfterDraw();

    ScrollViewDelegate* m_delegate = nullptr;
    Direction m_direction = Direction::BOTH;
    // A one-finger gesture holds the view.
    bool m_dragging = false;
    // The container: the scroll view's only child; the scroll view keeps a
    // reference of its own, so removing its children never leaves it
    // pointing at a freed node.
    Node* m_container = nullptr;
    // The current gesture passed the drag threshold.
    bool m_touchMoved = false;
    // Bounce limits: the allowed offsets widened by a fifth of the view.
    Vec2 m_maxInset;
    Vec2 m_minInset;
    bool m_bounceable = false;
    bool m_clippingToBounds = false;
    // What the container moves per frame while gliding.
    Vec2 m_scrollDistance;
    // The last accepted touch in node space (two fingers: their midpoint).
    Vec2 m_touchPoint;
    // The distance of two fingers in the container's space when the second
    // came down; 0 otherwise.
    float m_touchLength = 0;
    // The touches held, in the order they came (not owned).
    std::vector<Touch*> m_touches;
    Size m_viewSize;
    float m_minScale = 0;
    float m_maxScale = 0;
    // The scissor box that was active when drawing began, put back after.
    Rect m_parentScissorRect;
    bool m_scissorRestored = false;
    CustomCommand m_beforeDrawCommand;
    CustomCommand m_afterDrawCommand;
    // The running offset animation (retained), else null.
    Action* m_animatedScrollAction = nullptr;
};

}  // namespace engine::extension
