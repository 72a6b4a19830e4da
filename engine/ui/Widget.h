#pragma once

#include "engine/scene/ProtectedNode.h"
#include "engine/ui/LayoutParameterProtocol.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class GLProgramState;
class Texture2D;
}  // namespace engine

namespace engine::ui {

class LayoutComponent;

// The base of the widget family: a node with protected parts that takes
// single touches through its own listener (click or cancel, the pressed
// look following the finger, every phase passed up to the ancestor
// widgets), has enabled, bright and highlighted states with hooks for the
// looks, sizes absolute or relative to its parent, layout parameters, the
// process-wide focus, and clones.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection {
        LEFT = 0,
        RIGHT = 1,
        UP = 2,
        DOWN = 3,
    };
    enum class PositionType {
        ABSOLUTE = 0,
        PERCENT = 1,
    };
    enum class SizeType {
        ABSOLUTE = 0,
        PERCENT = 1,
    };
    enum class TouchEventType {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELED = 3,
    };
    // Images are files or sprite-frame names.
    enum class TextureResType {
        LOCAL = 0,
        PLIST = 1,
    };
    enum class BrightStyle {
        NONE = -1,
        NORMAL = 0,
        HIGHLIGHT = 1,
    };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;
    using EventCallback = std::function<void(Ref* sender, int eventType)>;
    // The member form of the touch callback, called on its target.
    using TouchSelector = void (Ref::*)(Ref* sender, TouchEventType type);

    static Widget* create();

    // The widget that has the focus, or null.
    static Widget* getCurrentFocusedWidget();

    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    virtual void addEventCallback(const EventCallback& callback) { m_eventCallback = callback; }
    // Mirrors the widget by negating its node scale; the scale getters
    // still answer the unmirrored values.
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return m_flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return m_flippedY; }
    virtual void setSize(const Size& size) { setContentSize(size); }
    virtual void setSizePercent(const Vec2& percent);
    virtual const Size& getWidgetSize() const { return getContentSize(); }
    using ProtectedNode::hitTest;
    // Whether the point (GL coordinates of the widget's window), cast
    // through the camera, lands in the widget's content rectangle; the
    // landing point in node space goes to hitPoint. False without a camera.
    virtual bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // True: the content size follows the renderer; false: the custom size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    virtual Node* getVirtualRenderer() { return this; }
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    // A touch phase of a descendant widget (the sender); passed on upwards.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    virtual void onSizeChanged();

    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    void setHighlighted(bool highlight);
    bool isHighlighted() const { return m_highlight; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    void addTouchEventListener(const TouchCallback& callback) { m_touchEventCallback = callback; }
    void addTouchEventListener(Ref* target, TouchSelector selector);
    void addClickEventListener(const ClickCallback& callback) { m_clickEventListener = callback; }

    // Sizes and positions.
    void setContentSize(const Size& size) override;
    const Vec2& getSizePercent() const { return m_sizePercent; }
    void setSizeType(SizeType type) { m_sizeType = type; }
    SizeType getSizeType() const { return m_sizeType; }
    const Size& getCustomSize() const { return m_customSize; }
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setUnifySizeEnabled(bool enabled) { m_unifySize = enabled; }
    bool isUnifySizeEnabled() const { return m_unifySize; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionPercent(const Vec2& percent) { m_positionPercent = percent; }
    const Vec2& getPositionPercent() const { return m_positionPercent; }
    // Size and position again from the parent's size, by their types.
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);
    // A subclass's texture changed to this size.
    void updateContentSizeWithTextureSize(const Size& size);
    void setPosition(float x, float y) override;
    void setPositionVec(const Vec2& position) override;
    using ProtectedNode::setPosition;

    Widget* getWidgetParent();
    // The nearest ancestor of the node that is a widget, or null.
    static Widget* getAncestorWidget(Node* node);
    // The box's edges from the position, anchor and content size (no scale).
    float getLeftBoundary() const;
    float getRightBoundary() const;
    float getBottomBoundary() const;
    float getTopBoundary() const;
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }
    void setActionTag(int tag) { m_actionTag = tag; }
    int getActionTag() const { return m_actionTag; }
    void setCallbackName(const std::string& name) { m_callbackName = name; }
    const std::string& getCallbackName() const { return m_callbackName; }
    void setCallbackType(const std::string& type) { m_callbackType = type; }
    const std::string& getCallbackType() const { return m_callbackType; }

    // Layout parameters, one per layout kind; the one set last is current.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override;
    // Size percent and position follow the layout component instead.
    void setLayoutComponentEnabled(bool enabled) { m_usingLayoutComponent = enabled; }
    bool isLayoutComponentEnabled() const { return m_usingLayoutComponent; }
    LayoutComponent* getOrCreateLayoutComponent();

    // Focus.
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    void setFocusEnabled(bool enabled) { m_focusEnabled = enabled; }
    bool isFocusEnabled() const { return m_focusEnabled; }
    void requestFocus();
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    // Called on both widgets when the focus moves; onFocusChange by default.
    std::function<void(Widget* lose, Widget* get)> onFocusChanged;
    // Lets the owner choose the next focused widget.
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    // A new widget of the same class with the same settings, callbacks and
    // cloned child widgets; autoreleased.
    Widget* clone();

    // Whether every ancestor widget is enabled.
    bool isAncestorsEnabled();
    // Whether the point lies inside every clipping layout above the widget.
    bool isClippingParentContainsPoint(const Vec2& point);

    std::string getDescription() const override;
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    float getScale() const override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    bool init() override;
    // The touch listener follows the widget into its new window.
    void setGLView(GLView* view) override;

protected:
    Widget();
    ~Widget() override;

    virtual void initRenderer() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    // Before every draw: brings the renderers up to the widget's state.
    virtual void adaptRenderers() {}
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* /*model*/) {}
    virtual void copyClonedWidgetChildren(Widget* model);

    void pushDownEvent();
    void moveEvent();
    void copyProperties(Widget* model);
    // What onNextFocusedWidget chooses (asked again, and given the focus),
    // or null when it chooses nothing.
    Widget* nextFocusedByCallback(FocusDirection direction);
    // The default onFocusChanged.
    void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);
    void updateChildrenDisplayedRGBA();
    // Program states of the normal and the grey (disabled) look for the texture.
    GLProgramState* getNormalGLProgramState(Texture2D* texture) const;
    GLProgramState* getGrayGLProgramState(Texture2D* texture) const;
    // The content size of the widget parent, else of the plain parent.
    Size getParentSize() const;

    bool m_usingLayoutComponent = false;
    bool m_unifySize = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = false;
    bool m_highlight = false;
    bool m_affectByClipping = false;
    bool m_ignoreSize = false;
    bool m_propagateTouchEvents = true;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    SizeType m_sizeType = SizeType::ABSOLUTE;
    PositionType m_positionType = PositionType::ABSOLUTE;
    int m_actionTag = 0;
    Size m_customSize;
    Vec2 m_sizePercent;
    Vec2 m_positionPercent;
    bool m_hitted = false;
    // The camera under which the current touch began; not owned.
    const Camera* m_hittedByCamera = nullptr;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
    // Retained, keyed by layout kind.
    std::map<int, LayoutParameter*> m_layoutParameters;
    int m_layoutParameterType = 0;
    bool m_focused = false;
    bool m_focusEnabled = true;
    // Not owned.
    Ref* m_touchEventTarget = nullptr;
    TouchSelector m_touchEventSelector = nullptr;
    TouchCallback m_touchEventCallback;
    ClickCallback m_clickEventListener;
    EventCallback m_eventCallback;
    std::string m_callbackType;
    std::string m_callbackName;

private:
    void createTouchListener();
    void removeTouchListener();
    // Calls the touch callback and the member callback with the type.
    void touchEvent(TouchEventType type);
};

}  // namespace engine::ui
