/*
 * Gives a scene node what a user-interface element needs: a touch listener, pressed and disabled
 * looks, sizes and positions that can follow the parent, keyboard-style focus and cloning. A touch
 * passes from the listener to onTouchBegan, onTouchMoved and onTouchEnded, which set the
 * highlight, offer the touch to the parent widget and then call the registered callbacks. A size
 * change passes through setContentSize to onSizeChanged, which has the child widgets work out
 * their place again. Subclasses join in through virtual methods such as initRenderer,
 * adaptRenderers and the press-state handlers. One static pointer, shared by all widgets, holds
 * the one that last took focus.
 */
#include "engine/ui/Widget.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventFocus.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

namespace {

// Not owned. The destructor clears it when the widget it points to dies, so it does not dangle.
Widget* s_focusedWidget = nullptr;

// Each axis of the size as a fraction of the parent's; 0 where the parent
// has no extent.
Vec2 fractionOf(const Size& size, const Size& parent)
{
    return Vec2(parent.width > 0 ? size.width / parent.width : 0, parent.height > 0 ? size.height / parent.height : 0);
}

}  // namespace

Widget::Widget() = default;

Widget::~Widget()
{
    // The listener's callbacks capture this widget, so it has to leave the dispatcher before the
    // widget is gone.
    removeTouchListener();
    if (s_focusedWidget == this)
        s_focusedWidget = nullptr;
    // Gives back the reference that setLayoutParameter took on each entry.
    for (auto& entry : m_layoutParameters)
        entry.second->release();
}

Widget* Widget::create()
{
    auto* widget = new Widget();
    return autoreleasedIf(widget, widget->init());
}

// The order matters: initRenderer makes the parts that setBright, through the press-state handler,
// and ignoreContentAdaptWithSize, through getVirtualRendererSize, may use straight away.
bool Widget::init()
{
    if (!ProtectedNode::init())
        return false;
    initRenderer();
    setBright(true);
    // The default handler keeps the focus flags up to date. Code that replaces it takes over that
    // duty, as dispatchFocusEvent does not set the flags itself.
    onFocusChanged = [this](Widget* lose, Widget* get) { onFocusChange(lose, get); };
    onNextFocusedWidget = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string Widget::getDescription() const { return "Widget"; }

void Widget::onEnter()
{
    // The parent is known by now, so sizes and positions given as fractions can be worked out.
    // With a layout component this is left to the component.
    if (!m_usingLayoutComponent)
        updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit()
{
    unscheduleUpdate();
    ProtectedNode::onExit();
}

// Brings the renderers up to date just before they are drawn. A hidden widget returns first, so
// its pending changes wait until it is shown again.
void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!m_visible)
        return;
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

void Widget::setGLView(GLView* view)
{
    ProtectedNode::setGLView(view);
    // A listener belongs to the view it was created for, so a move to another view needs a new
    // one.
    if (m_touchListener && view && m_touchListener->getGLView() != view) {
        const bool swallow = m_touchListener->isSwallowTouches();
        removeTouchListener();
        createTouchListener();
        // createTouchListener turns swallowing on, so the former setting is carried across.
        m_touchListener->setSwallowTouches(swallow);
    }
}

// ---------------------------------------------------------------- states

void Widget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Enabling also brightens and disabling also dims. A caller who wants the two to differ must
    // call setBright afterwards.
    setBright(enabled);
}

void Widget::setBright(bool bright)
{
    m_bright = bright;
    if (m_bright) {
        // The disabled look leaves the style value as it was, possibly NORMAL, and setBrightStyle
        // returns early on an equal style. Without this reset a widget brightened again would keep
        // its disabled look.
        m_brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style)
{
    if (m_brightStyle == style)
        return;
    m_brightStyle = style;
    switch (m_brightStyle) {
    case BrightStyle::NORMAL:
        onPressStateChangedToNormal();
        break;
    // Reached from a press by way of setHighlighted, which alternates between this style and
    // NORMAL while the widget is bright.
    case BrightStyle::HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    default:
        break;
    }
}

void Widget::setHighlighted(bool highlight)
{
    if (highlight == m_highlight)
        return;
    // The flag changes even on a dimmed widget, which keeps its disabled look; onTouchEnded reads
    // the flag, not the look.
    m_highlight = highlight;
    if (m_bright)
        setBrightStyle(m_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

void Widget::setTouchEnabled(bool enabled)
{
    // Without this check, enabling twice would create a second listener and lose the pointer to
    // the first.
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    if (m_touchEnabled)
        createTouchListener();
    else
        removeTouchListener();
}

// Registers the four touch callbacks. They call virtual methods, so a subclass such as Slider
// receives the touches in its own overrides.
void Widget::createTouchListener()
{
    m_touchListener = EventListenerTouchOneByOne::create(m_glView);
    if (!m_touchListener)
        return;
    // The widget's own reference, given back in removeTouchListener. It keeps the pointer valid
    // whatever the dispatcher does with the listener.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void Widget::removeTouchListener()
{
    if (!m_touchListener)
        return;
    // The dispatcher lets go first, while the widget's reference still keeps the listener alive.
    m_eventDispatcher->removeEventListener(m_touchListener);
    m_touchListener->release();
    m_touchListener = nullptr;
}

bool Widget::isSwallowTouches() const { return m_touchListener && m_touchListener->isSwallowTouches(); }

// ---------------------------------------------------------------- flipping and scale

void Widget::setFlippedX(bool flippedX)
{
    const float scale = getScaleX();
    m_flippedX = flippedX;
    setScaleX(scale);
}

void Widget::setFlippedY(bool flippedY)
{
    const float scale = getScaleY();
    m_flippedY = flippedY;
    setScaleY(scale);
}

void Widget::setScaleX(float scaleX) { ProtectedNode::setScaleX(m_flippedX ? -scaleX : scaleX); }

float Widget::getScaleX() const
{
    const float scale = ProtectedNode::getScaleX();
    return m_flippedX ? -scale : scale;
}

void Widget::setScaleY(float scaleY) { ProtectedNode::setScaleY(m_flippedY ? -scaleY : scaleY); }

float Widget::getScaleY() const
{
    const float scale = ProtectedNode::getScaleY();
    return m_flippedY ? -scale : scale;
}

void Widget::setScale(float scale)
{
    // Goes through the widget's own setters, so that a flip survives the new scale.
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Widget::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

// Reports the horizontal scale, even where the vertical one differs.
float Widget::getScale() const { return getScaleX(); }

// ---------------------------------------------------------------- touches

bool Widget::hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const
{
    if (!camera)
        return false;
    const Rect rect(0, 0, m_contentSize.width, m_contentSize.height);
    return isScreenPointInRect(point, camera, getWorldToNodeTransform(), rect, hitPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // Cleared first, because subclasses read it after this call to learn whether the press was
    // theirs.
    m_hitted = false;
    // One disabled or hidden widget further up is enough to refuse the touch.
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible()) {
        m_touchBeganPosition = touch->getLocation();
        // The widget's own view decides which camera is used; the touch's view stands in when the
        // widget has none.
        const Camera* camera = Camera::getVisitingCamera(m_glView ? m_glView : touch->getGLView());
        if (hitTest(m_touchBeganPosition, camera, nullptr) && isClippingParentContainsPoint(m_touchBeganPosition)) {
            // Kept for the rest of the touch, so that moves are tested through the same camera as
            // the press.
            m_hittedByCamera = camera;
            m_hitted = true;
        }
    }
    if (!m_hitted)
        return false;
    setHighlighted(true);
    // The parent hears of the press before the widget's own callbacks do.
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/)
{
    m_touchMovePosition = touch->getLocation();
    // The highlight follows the finger on and off the widget, and its state at the end decides
    // between a release and a cancel.
    setHighlighted(hitTest(m_touchMovePosition, m_hittedByCamera, nullptr));
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/)
{
    m_touchEndPosition = touch->getLocation();
    // Passed on before the highlight is read, so a parent that clears the highlight in
    // interceptTouchEvent turns this release into a cancel and no click follows.
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read before the next line clears it.
    const bool highlight = m_highlight;
    setHighlighted(false);
    if (highlight)
        releaseUpEvent();
    else
        cancelUpEvent();
}

// Drops the highlight and reports a cancel to the widget's own callbacks. Nothing is passed to the
// parent here.
void Widget::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
    setHighlighted(false);
    cancelUpEvent();
}

// Offers the touch to the direct parent, if that is a widget; a plain node in between ends the
// chain. The base interceptTouchEvent passes it on upwards with the first sender unchanged, so a
// container far up still learns which widget was touched.
void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    Widget* parent = getWidgetParent();
    if (!parent)
        return;
    // Lent to the parent for the length of this call, so that it can test points for a touch it
    // did not receive itself.
    parent->m_hittedByCamera = m_hittedByCamera;
    parent->interceptTouchEvent(event, sender, touch);
    parent->m_hittedByCamera = nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    propagateTouchEvent(event, sender, touch);
}

void Widget::addTouchEventListener(Ref* target, TouchSelector selector)
{
    m_touchEventTarget = target;
    m_touchEventSelector = selector;
}

// Calls the function callback first and then the member callback. A callback may drop the last
// reference to the widget, so the callers hold one of their own around this call.
void Widget::touchEvent(TouchEventType type)
{
    if (m_touchEventCallback)
        m_touchEventCallback(this, type);
    if (m_touchEventTarget && m_touchEventSelector)
        (m_touchEventTarget->*m_touchEventSelector)(this, type);
}

void Widget::pushDownEvent()
{
    retain();
    touchEvent(TouchEventType::BEGAN);
    release();
}

void Widget::moveEvent()
{
    retain();
    touchEvent(TouchEventType::MOVED);
    release();
}

// The end of a press that finished on the widget. Focus moves first, then the ENDED callbacks run
// and the click listener comes last, so a click handler already sees the new focus.
void Widget::releaseUpEvent()
{
    // Held across the focus change and both callbacks, as any of them may remove the widget.
    retain();
    if (m_focusEnabled)
        requestFocus();
    touchEvent(TouchEventType::ENDED);
    if (m_clickEventListener)
        m_clickEventListener(this);
    release();
}

void Widget::cancelUpEvent()
{
    retain();
    touchEvent(TouchEventType::CANCELED);
    release();
}

// Climbs from widget to widget and skips plain nodes in between, unlike getWidgetParent, which
// looks at the direct parent alone.
bool Widget::isAncestorsEnabled()
{
    for (Widget* ancestor = getAncestorWidget(this); ancestor; ancestor = getAncestorWidget(ancestor)) {
        if (!ancestor->isEnabled())
            return false;
    }
    return true;
}

// Tells whether the point is inside the visible part left by clipping layouts. It finds the
// nearest clipping ancestor, tests the point there and lets that layout ask the same about its own
// ancestors. With a clipped list inside a clipped page, the point has to lie in both.
bool Widget::isClippingParentContainsPoint(const Vec2& point)
{
    m_affectByClipping = false;
    Layout* clippingParent = nullptr;
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            clippingParent = layout;
            break;
        }
    }
    // Nothing clips the widget, so no point is cut off; this also ends the climb through nested
    // layouts.
    if (!clippingParent)
        return true;

    m_affectByClipping = true;
    const Camera* camera = Camera::getVisitingCamera(m_glView);
    // Without a visiting camera, the one kept from a hit or lent by propagateTouchEvent is used.
    if (!camera)
        camera = m_hittedByCamera;
    if (!clippingParent->hitTest(point, camera, nullptr))
        return false;
    return clippingParent->isClippingParentContainsPoint(point);
}

// ---------------------------------------------------------------- sizes and positions

Size Widget::getParentSize() const
{
    const Node* parent = getParent();
    return parent ? parent->getContentSize() : Size();
}

// Takes the wanted size, but while the size follows the content the node ends up with the
// renderer's size, and the wanted one is merely kept in m_customSize. An unchanged size returns at
// once, which also ends the chain of updates through the children.
void Widget::setContentSize(const Size& size)
{
    if (size.equals(m_contentSize))
        return;
    ProtectedNode::setContentSize(size);
    m_customSize = size;
    if (!m_unifySize && m_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    // Keeps the fraction in step with the size: 50 in a parent 200 wide gives 0.25. Outside a
    // running scene this waits for updateSizeAndPosition.
    if (!m_usingLayoutComponent && m_running)
        m_sizePercent = fractionOf(m_customSize, getParentSize());
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent)
{
    // With a layout component the fraction is the component's to keep, and the widget's own fields
    // are left alone.
    if (m_usingLayoutComponent) {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setUsingPercentContentSize(true);
        component->setPercentContentSize(percent.x, percent.y);
        component->refreshLayout();
        return;
    }
    m_sizePercent = percent;
    Size size = m_customSize;
    // Outside a running scene the last custom size stands in. On a running widget, (0.5, 0.25) in
    // a parent of 400 by 200 gives 200 by 50.
    if (m_running) {
        const Size parent = getParentSize();
        size = Size(parent.width * percent.x, parent.height * percent.y);
    }
    setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
    // Set again because setContentSize stores what it was given, which is the renderer's size
    // while the size follows the content.
    m_customSize = size;
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    // In this mode the custom size applies whatever the argument says, and the flag stays
    // unchanged.
    if (m_unifySize) {
        setContentSize(m_customSize);
        return;
    }
    if (m_ignoreSize == ignore)
        return;
    m_ignoreSize = ignore;
    setContentSize(m_ignoreSize ? getVirtualRendererSize() : m_customSize);
}

// Called by subclasses once a picture has changed, as Slider does for its bar. The picture's size
// counts while the size follows the content; otherwise the custom size is applied again.
void Widget::updateContentSizeWithTextureSize(const Size& size)
{
    setContentSize(m_unifySize || m_ignoreSize ? size : m_customSize);
}

void Widget::updateSizeAndPosition() { updateSizeAndPosition(getParentSize()); }

// Brings size and position in line with a parent of the given size. An absolute type keeps the
// value and works out the fraction; a percent type keeps the fraction and works out the value. In
// a parent of 400 by 300, a size fraction of (0.5, 0.1) gives 200 by 30, and an absolute x of 100
// gives a fraction of 0.25.
void Widget::updateSizeAndPosition(const Size& parentSize)
{
    switch (m_sizeType) {
    case SizeType::ABSOLUTE:
        setContentSize(m_ignoreSize ? getVirtualRendererSize() : m_customSize);
        m_sizePercent = fractionOf(m_customSize, parentSize);
        break;
    case SizeType::PERCENT: {
        const Size size(parentSize.width * m_sizePercent.x, parentSize.height * m_sizePercent.y);
        setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
        // The worked-out size is kept even when the renderer's size is the one in force.
        m_customSize = size;
        break;
    }
    }

    Vec2 position = getPosition();
    switch (m_positionType) {
    case PositionType::ABSOLUTE:
        // A parent lacking extent on one axis makes both fractions 0, which avoids the division.
        if (parentSize.width <= 0 || parentSize.height <= 0)
            m_positionPercent = Vec2::ZERO;
        else
            m_positionPercent = Vec2(position.x / parentSize.width, position.y / parentSize.height);
        break;
    case PositionType::PERCENT:
        position = Vec2(parentSize.width * m_positionPercent.x, parentSize.height * m_positionPercent.y);
        break;
    }
    setPosition(position);
}

void Widget::setPosition(float x, float y) { setPositionVec(Vec2(x, y)); }

void Widget::setPositionVec(const Vec2& position)
{
    if (!m_usingLayoutComponent && m_running) {
        // The fraction is kept up to date for a direct parent that is a widget; under a plain node
        // it stays as it was.
        if (Widget* parent = getWidgetParent()) {
            const Size size = parent->getContentSize();
            if (size.width <= 0 || size.height <= 0)
                m_positionPercent = Vec2::ZERO;
            else
                m_positionPercent = Vec2(position.x / size.width, position.y / size.height);
        }
    }
    ProtectedNode::setPosition(position.x, position.y);
}

// Passes a size change down the tree. A child whose own size changes comes back here for its
// children, and one whose size stays the same stops in setContentSize. With a layout component in
// use, nothing is passed on from here.
void Widget::onSizeChanged()
{
    if (m_usingLayoutComponent)
        return;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (auto* child = dynamic_cast<Widget*>(m_children.at(i)))
            child->updateSizeAndPosition();
    }
}

Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

Widget* Widget::getAncestorWidget(Node* node)
{
    if (!node)
        return nullptr;
    for (Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent))
            return widget;
    }
    return nullptr;
}

// The edges are in the parent's space, worked out without scale or rotation. At x 200 with an
// anchor of 0.5 and a width of 100, the left edge is 150 and the right edge 250.
float Widget::getLeftBoundary() const { return getPosition().x - getAnchorPoint().x * m_contentSize.width; }

float Widget::getRightBoundary() const { return getLeftBoundary() + m_contentSize.width; }

float Widget::getBottomBoundary() const { return getPosition().y - getAnchorPoint().y * m_contentSize.height; }

float Widget::getTopBoundary() const { return getBottomBoundary() + m_contentSize.height; }

GLProgramState* Widget::getNormalGLProgramState(Texture2D* texture) const
{
    return GLProgramState::getOrCreateWithGLProgramNameForTexture(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
                                                                  texture);
}

GLProgramState* Widget::getGrayGLProgramState(Texture2D* texture) const
{
    return GLProgramState::getOrCreateWithGLProgramNameForTexture(GLProgram::SHADER_NAME_UI_GRAY_SCALE, texture);
}

// Sets the colour and opacity to the values they already have, for the sake of what the setters do
// besides storing. Slider calls it after each change of picture.
void Widget::updateChildrenDisplayedRGBA()
{
    setColor(getColor());
    setOpacity(getOpacity());
}

// ---------------------------------------------------------------- layout parameters

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    if (!parameter)
        return;
    const int type = int(parameter->getLayoutType());
    // Taken before the old entry is released, so setting the same object again does not destroy it
    // in between.
    parameter->retain();
    auto found = m_layoutParameters.find(type);
    if (found != m_layoutParameters.end()) {
        found->second->release();
        found->second = parameter;
    } else {
        m_layoutParameters.emplace(type, parameter);
    }
    m_layoutParameterType = type;
}

LayoutParameter* Widget::getLayoutParameter() const
{
    auto found = m_layoutParameters.find(m_layoutParameterType);
    return found == m_layoutParameters.end() ? nullptr : found->second;
}

// Looks the component up by its name, so repeated calls share one; the first call creates and
// attaches it.
LayoutComponent* Widget::getOrCreateLayoutComponent()
{
    Component* component = getComponent(LayoutComponent::COMPONENT_NAME);
    if (!component) {
        component = LayoutComponent::create();
        addComponent(component);
    }
    return dynamic_cast<LayoutComponent*>(component);
}

// ---------------------------------------------------------------- focus

Widget* Widget::getCurrentFocusedWidget() { return s_focusedWidget; }

void Widget::setFocused(bool focused)
{
    // Taking focus away clears this flag but leaves the shared pointer, which goes on naming the
    // last focused widget until another one takes over.
    m_focused = focused;
    if (focused)
        s_focusedWidget = this;
}

void Widget::requestFocus()
{
    if (this == s_focusedWidget)
        return;
    dispatchFocusEvent(s_focusedWidget, this);
}

// Tells both widgets about a change of focus and then sends out an event. The widget that gains
// focus hears first and the one that loses it second, both with the same pair, so the default
// handler sets the same flags twice to the same effect.
void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus)
{
    // A caller may name a widget that no longer has focus; the shared pointer then supplies the
    // one to tell.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused())
        widgetLoseFocus = s_focusedWidget;
    if (widgetGetFocus == widgetLoseFocus)
        return;
    if (widgetGetFocus && widgetGetFocus->onFocusChanged)
        widgetGetFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    if (widgetLoseFocus && widgetLoseFocus->onFocusChanged)
        widgetLoseFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
    // Sent after the handlers, so listeners find the focus flags already changed. The event lives
    // on the stack and must not be kept beyond the call.
    EventFocus event(widgetLoseFocus, widgetGetFocus);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event, m_glView);
}

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus)
{
    if (widgetLostFocus)
        widgetLostFocus->setFocused(false);
    if (widgetGetFocus)
        widgetGetFocus->setFocused(true);
}

Widget* Widget::nextFocusedByCallback(FocusDirection direction)
{
    // Null means that the callback made no choice, and the caller goes on to search the layouts.
    if (!onNextFocusedWidget || !onNextFocusedWidget(direction))
        return nullptr;
    Widget* next = onNextFocusedWidget(direction);
    dispatchFocusEvent(this, next);
    return next;
}

// Looks for the next widget in three steps: the widget's own callback, then the parent layout,
// then the current layout itself when it has no layout above it. If none applies, the current
// widget is returned and focus stays where it is.
Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    if (Widget* chosen = nextFocusedByCallback(direction))
        return chosen;
    auto* currentLayout = dynamic_cast<Layout*>(current);
    if (m_focused || currentLayout) {
        if (auto* parentLayout = dynamic_cast<Layout*>(getParent()))
            return parentLayout->findNextFocusedWidget(direction, current);
        if (currentLayout)
            return currentLayout->findNextFocusedWidget(direction, current);
    }
    return current;
}

// ---------------------------------------------------------------- cloning

Widget* Widget::clone()
{
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyClonedWidgetChildren(Widget* model)
{
    // A copy: adding to a list view or scroll view reads the model's list.
    const Vector<Node*> children = model->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Children that are not widgets are left out of the copy.
        if (auto* child = dynamic_cast<Widget*>(children.at(i)))
            addChild(child->clone());
    }
}

void Widget::copyProperties(Widget* model)
{
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    // Comes after setEnabled, which sets the bright state too; the other way round, a widget that
    // is enabled but dimmed would be copied as bright.
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    m_actionTag = model->m_actionTag;
    // Set ahead of setContentSize, which reads it to choose between the given size and the
    // renderer's.
    m_ignoreSize = model->m_ignoreSize;
    setContentSize(model->getContentSize());
    // Set after setContentSize, which overwrites the custom size with the one it is given.
    m_customSize = model->m_customSize;
    m_sizeType = model->m_sizeType;
    m_sizePercent = model->m_sizePercent;
    m_positionType = model->m_positionType;
    m_positionPercent = model->m_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    // getScaleX gives the scale without the flip, so the scale can be set first; setFlippedX then
    // reads it back and stores it with the sign.
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    m_touchEventCallback = model->m_touchEventCallback;
    // The target is not cloned: the model and the copy report to the same object, each passing
    // itself as the sender.
    m_touchEventTarget = model->m_touchEventTarget;
    m_touchEventSelector = model->m_touchEventSelector;
    m_clickEventListener = model->m_clickEventListener;
    m_focused = model->m_focused;
    m_focusEnabled = model->m_focusEnabled;
    m_propagateTouchEvents = model->m_propagateTouchEvents;
    // Subclasses add their own state here, when the common fields, the size mode among them, are
    // already in place.
    copySpecialProperties(model);
    // Each parameter is cloned, so changing the copy's layout later leaves the model's alone.
    for (const auto& entry : model->m_layoutParameters)
        setLayoutParameter(entry.second->clone());
    // The loop made whichever parameter came last the current one, so the model's choice is put
    // back, provided that an entry of that type exists.
    if (m_layoutParameters.count(model->m_layoutParameterType))
        m_layoutParameterType = model->m_layoutParameterType;
}

}  // namespace engine::ui
