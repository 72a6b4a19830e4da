/*
 * Checks what the widget kinds have in common: which widget a touch goes to, how it ends as a
 * click or a cancel, the looks asked for on a change of state, sizes and positions relative to the
 * parent, layout parameters, cloning and focus. Touches go through the fixture's press(), move()
 * and release() to the real dispatcher, and callbacks write short texts into logs that are
 * compared as a whole, so a missing, extra or misplaced call shows up. ProbeWidget does the same
 * for hooks that have no callback. Several tests clear a log after their setup, because building
 * widgets can write to it too.
 */
#include "engine/ui/WidgetFixture.h"

#include "engine/core/EventFocus.h"
#include "engine/core/EventListener.h"
#include "engine/core/ObjectFactory.h"
#include "engine/director/EngineFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

// Indexed with the number of a touch event type, so the order has to match the enum's.
const char* const kTypeNames[] = {"began", "moved", "ended", "cancelled"};

// A widget that logs what reaches its hooks: the touches of its
// descendants, size changes and the looks it is asked for.
class ProbeWidget : public Widget {
public:
    // The log is set before init(), so looks asked for during init() are recorded as well. The
    // name comes after it. The widget is handed out autoreleased, so the caller has no reference
    // to give back.
    static ProbeWidget* create(const std::string& name, Log* log = nullptr)
    {
        auto* widget = new ProbeWidget();
        widget->m_log = log;
        widget->init();
        widget->setName(name);
        widget->autorelease();
        return widget;
    }

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override
    {
        note(getName() + " sees " + kTypeNames[int(event)] + " of " + sender->getName());
        // The base class passes the event on to the next ancestor. Noting it first is what puts
        // the nearest ancestor first in the log.
        Widget::interceptTouchEvent(event, sender, touch);
    }
    void onSizeChanged() override
    {
        ++sizeChanges;
        Widget::onSizeChanged();
    }
    // Makes a protected member visible to the clone test, which has to tell whether the callback
    // was taken over.
    bool hasEventCallback() const { return bool(m_eventCallback); }

    int sizeChanges = 0;

protected:
    // These three replace the looks altogether: they note the request and change nothing on the
    // widget.
    void onPressStateChangedToNormal() override { note("normal"); }
    void onPressStateChangedToPressed() override { note("pressed"); }
    void onPressStateChangedToDisabled() override { note("disabled"); }
    // clone() gets its empty widget from here. Without it the copy would not be a ProbeWidget, and
    // the cast in the clone test would give null. The copy writes to the model's log.
    Widget* createCloneInstance() override { return ProbeWidget::create("", m_log); }

private:
    void note(const std::string& entry)
    {
        // A probe made without a log stays silent and still counts its size changes.
        if (m_log)
            m_log->push_back(entry);
    }

    Log* m_log = nullptr;
};

// A touch-enabled widget of the size at the position (anchor in the middle).
template <class W = Widget>
W* touchWidget(const std::string& name, float x, float y, float width = 50, float height = 50)
{
    // W needs a create() that can be called without arguments, which ProbeWidget does not offer.
    W* widget = W::create();
    widget->setName(name);
    widget->setContentSize(Size(width, height));
    widget->setPosition(Vec2(x, y));
    widget->setTouchEnabled(true);
    return widget;
}

// Hears the focus events of a window.
class FocusListener : public EventListener {
public:
    static FocusListener* create(GLView* view, std::function<void(EventFocus*)> callback)
    {
        auto* listener = new FocusListener();
        // Listens by the name of the focus event, as there is no listener type of its own for it
        // here. The cast in the callback relies on events of that name being EventFocus objects.
        listener->init(view, Type::UNKNOWN, "__cc_focus_event",
                       [callback](Event* event) { callback(static_cast<EventFocus*>(event)); });
        listener->autorelease();
        return listener;
    }
    FocusListener* clone() override { return nullptr; }
};

// Something with a member operation for the member form of the callback.
class Receiver : public Ref {
public:
    // Has the shape that the member form of addTouchEventListener() expects, and writes entries of
    // the same form as TouchLog, so both can be compared with the same texts.
    void onTouch(Ref* sender, Widget::TouchEventType type)
    {
        seen.push_back(std::string(kTypeNames[int(type)]) + " " + static_cast<Widget*>(sender)->getName());
    }
    Log seen;
};

class WidgetTouchTest : public WidgetTest {
protected:
    TouchLog log;
};

TEST_F(WidgetTouchTest, PressAndReleaseOnTheWidgetIsAClick)
{
    Widget* widget = touchWidget("w", 100, 100);
    scene->addChild(widget);
    log.listen(widget);

    // The widget covers 75 to 125 in both directions, so this point is inside but off the middle.
    // That way the start position checked below cannot be confused with the widget's own.
    press(110, 90);
    EXPECT_TRUE(widget->isHighlighted());
    EXPECT_NEAR(widget->getTouchBeganPosition().x, 110, 1e-3);
    EXPECT_NEAR(widget->getTouchBeganPosition().y, 90, 1e-3);
    release(110, 90);
    EXPECT_FALSE(widget->isHighlighted());
    EXPECT_EQ(log.entries, (Log{"began w", "ended w", "click w"}));
    // Pressing and releasing has also given the widget the focus, without a call to
    // requestFocus().
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), widget);

    // A press beside it is not the widget's.
    log.entries.clear();
    // 5 units past the right edge at 125.
    press(130, 100);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(WidgetTouchTest, TheFingerDecidesBetweenClickAndCancelWhereItIsReleased)
{
    Widget* widget = touchWidget("w", 100, 100);
    scene->addChild(widget);
    log.listen(widget);

    press(100, 100);
    // Leaving the widget takes the highlight away but does not end the touch: coming back lights
    // it again, and the release inside still counts as a click.
    move(300, 300);
    EXPECT_FALSE(widget->isHighlighted());
    move(101, 101);
    EXPECT_TRUE(widget->isHighlighted());
    release(101, 101);
    EXPECT_EQ(log.entries, (Log{"began w", "moved w", "moved w", "ended w", "click w"}));

    log.entries.clear();
    press(100, 100);
    move(300, 300);
    release(300, 300);
    EXPECT_EQ(log.entries, (Log{"began w", "moved w", "cancelled w"}));

    log.entries.clear();
    press(100, 100);
    // The finger is still on the widget, so it is the cancel itself, not the place, that prevents
    // the click.
    cancel(100, 100);
    EXPECT_EQ(log.entries, (Log{"began w", "cancelled w"}));
}

TEST_F(WidgetTouchTest, AWidgetHiddenOrDisabledOnItsWayUpLeavesTheTouchToThoseBelow)
{
    struct Case {
        const char* what;
        // Puts one of the three nodes into the state under test. Each case gets a newly built
        // tree, so the cases do not add up.
        std::function<void(Node* parent, Widget* ancestor, Widget* widget)> spoil;
    };
    const Case cases[] = {
        {"invisible parent", [](Node* parent, Widget*, Widget*) { parent->setVisible(false); }},
        {"disabled ancestor widget", [](Node*, Widget* ancestor, Widget*) { ancestor->setEnabled(false); }},
        {"disabled widget", [](Node*, Widget*, Widget* widget) { widget->setEnabled(false); }},
        {"invisible widget", [](Node*, Widget*, Widget* widget) { widget->setVisible(false); }},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        log.entries.clear();
        Widget* below = touchWidget("below", 100, 100);
        // Order 0 against the ancestor's 1 puts this widget underneath, though both touch widgets
        // cover the same points.
        scene->addChild(below, 0);
        // ancestor widget > plain node > widget
        Widget* ancestor = Widget::create();
        ancestor->setContentSize(Size(800, 600));
        // With the anchor in the middle the ancestor's corner would lie at (-400, -300), and the
        // widget inside would be far from the finger. At zero its coordinates are the scene's.
        ancestor->setAnchorPoint(Vec2::ZERO);
        scene->addChild(ancestor, 1);
        Node* parent = Node::create();
        ancestor->addChild(parent);
        Widget* widget = touchWidget("top", 100, 100);
        parent->addChild(widget);
        log.listen(below);
        log.listen(widget);

        press(100, 100);
        release(100, 100);
        // Shows first that the upper widget does win while nothing is spoiled. Without this check
        // the second half could pass for the wrong reason.
        EXPECT_EQ(log.entries, (Log{"began top", "ended top", "click top"})) << "untouched";

        log.entries.clear();
        c.spoil(parent, ancestor, widget);
        press(100, 100);
        release(100, 100);
        // The press has to reach the lower widget, so the upper one must not swallow it while
        // refusing it. The text names the failing case.
        EXPECT_EQ(log.entries, (Log{"began below", "ended below", "click below"})) << c.what;
    }
}

TEST_F(WidgetTouchTest, AClaimedTouchRunsToItsEndWhenTheWidgetIsDisabledMeanwhile)
{
    Widget* widget = touchWidget("w", 100, 100);
    scene->addChild(widget);
    log.listen(widget);
    press(100, 100);
    // Disabling counts when a touch begins. This one is already claimed, so it goes on to its
    // click, and the next press is refused.
    widget->setEnabled(false);
    move(100, 101);
    release(100, 101);
    EXPECT_EQ(log.entries, (Log{"began w", "moved w", "ended w", "click w"}));
    log.entries.clear();
    press(100, 100);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(WidgetTouchTest, AncestorWidgetsSeeEveryPhaseOfADescendantsTouch)
{
    Log seen;
    ProbeWidget* grandparent = ProbeWidget::create("grandparent", &seen);
    ProbeWidget* parent = ProbeWidget::create("parent", &seen);
    grandparent->addChild(parent);
    scene->addChild(grandparent);
    Widget* child = touchWidget("child", 100, 100);
    parent->addChild(child);
    // Drops the looks noted while the probes were made, as they share this log with the touches.
    seen.clear();

    press(100, 100);
    move(100, 102);
    release(100, 102);
    // Neither ancestor is touch-enabled. They hear of each phase because the child passes it up,
    // the parent before the grandparent.
    EXPECT_EQ(seen, (Log{"parent sees began of child", "grandparent sees began of child", "parent sees moved of child",
                         "grandparent sees moved of child", "parent sees ended of child",
                         "grandparent sees ended of child"}));

    seen.clear();
    // Set on the child, where the events start, so neither ancestor hears anything more.
    child->setPropagateTouchEvents(false);
    press(100, 100);
    release(100, 100);
    EXPECT_TRUE(seen.empty());
}

TEST_F(WidgetTouchTest, APointOutsideAClippingLayoutIsRefusedThoughItHitsTheWidget)
{
    Layout* layout = Layout::create();
    layout->setContentSize(Size(100, 100));
    layout->setClippingEnabled(true);
    scene->addChild(layout);
    // The child reaches from x 90 to 150, past the layout's right edge.
    Widget* child = touchWidget("child", 120, 50, 60, 60);
    layout->addChild(child);
    log.listen(child);

    // Inside the child, which reaches to 150, but outside the layout, which ends at 100. The next
    // point, 95, is inside both.
    press(140, 50);
    EXPECT_TRUE(log.entries.empty());
    press(95, 50);
    EXPECT_EQ(log.entries, (Log{"began child"}));

    // Without clipping the layout lets it through.
    release(95, 50);
    log.entries.clear();
    // The same point as in the refused press, so the clipping alone makes the difference.
    layout->setClippingEnabled(false);
    press(140, 50);
    EXPECT_EQ(log.entries, (Log{"began child"}));
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveTheWidget)
{
    Widget* widget = touchWidget("w", 100, 100);
    scene->addChild(widget);
    bool clicked = false;
    widget->addClickEventListener([&](Ref*) {
        // The callback belongs to the widget it removes, and the next line still uses what the
        // lambda captured. The click therefore has to keep the callable alive until it returns,
        // even when the scene lets go of the widget.
        widget->removeFromParent();
        clicked = true;
    });
    press(100, 100);
    release(100, 100);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the camera
}

TEST_F(WidgetTouchTest, TheMemberCallbackFollowsTheCallable)
{
    Receiver receiver;
    Widget* widget = touchWidget("w", 100, 100);
    scene->addChild(widget);
    log.listen(widget);
    widget->addTouchEventListener(&receiver, static_cast<Widget::TouchSelector>(&Receiver::onTouch));
    press(100, 100);
    release(100, 100);
    // Both forms are served for the same touch. The receiver has no click entry because it is
    // registered for touch events and not for clicks.
    EXPECT_EQ(receiver.seen, (Log{"began w", "ended w"}));
    EXPECT_EQ(log.entries, (Log{"began w", "ended w", "click w"}));
}

TEST_F(WidgetTouchTest, TheListenerFollowsTheWidgetIntoAnotherWindow)
{
    // As large as the main window: cameras cast touches by its size.
    FakeSubWindow sub(fakeView(1));
    fakeView(1)->setFrameSize(kWidth, kHeight);
    sub.winSize = Size(kWidth, kHeight);
    Mat4 orthographic;
    // Maps the 800 x 600 points of the second view one to one, so that a touch at (50, 50) meets a
    // widget at (50, 50).
    Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &orthographic);
    sub.stacks.loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, orthographic);
    director->addSubWindow(&sub);
    sub.runningScene = Scene::create(fakeView(1));
    // The window holds a bare pointer and create() hands out no reference, so the test takes one.
    // It is given back at the end, after onExit().
    sub.runningScene->retain();
    // The scene was not pushed on the director, so the test itself has to set it running and stop
    // it again.
    sub.runningScene->onEnter();

    // Made (and touch-enabled) before it knows its window.
    Widget* widget = touchWidget("w", 50, 50);
    // Joining this scene tells the widget its window. Its touch listener, made earlier, has to
    // move there, or the touch below would find nobody.
    sub.runningScene->addChild(widget);
    log.listen(widget);

    Touch touch(fakeView(1));
    // Built by hand because the fixture's touch() sends to the main view. The y is turned over, as
    // the touch counts from the top.
    touch.setTouchInfo(0, 50, kHeight - 50);
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches({&touch});
    director->getEventDispatcher()->dispatchEvent(&event, fakeView(1));
    EXPECT_EQ(log.entries, (Log{"began w"}));

    sub.runningScene->onExit();
    sub.runningScene->release();
    director->removeSubWindow(&sub);
}

// ---------------------------------------------------------------- states and looks

TEST_F(WidgetTest, EnablingAlwaysRefreshesTheNormalLook)
{
    Log looks;
    ProbeWidget* widget = ProbeWidget::create("w", &looks);
    looks.clear();
    widget->setEnabled(true);
    widget->setEnabled(true);
    // Enabling an enabled widget is not skipped: each call asks for the normal look again.
    EXPECT_EQ(looks, (Log{"normal", "normal"}));

    looks.clear();
    widget->setHighlighted(true);
    widget->setHighlighted(true);
    widget->setHighlighted(false);
    // Highlighting is different: the second call with the same value asks for nothing, so three
    // calls give two looks.
    EXPECT_EQ(looks, (Log{"pressed", "normal"}));

    looks.clear();
    widget->setEnabled(false);
    widget->setHighlighted(true);
    // Highlighting a disabled widget asks for the disabled look again and not for the pressed one.
    EXPECT_EQ(looks, (Log{"disabled", "disabled"}));
    EXPECT_FALSE(widget->isBright());
}

TEST_F(WidgetTest, FlippingMirrorsTheNodeButNotTheScaleItAnswers)
{
    Widget* widget = Widget::create();
    widget->setScaleX(2);
    widget->setFlippedX(true);
    EXPECT_EQ(widget->getScaleX(), 2);
    // m[0] is the x scale in the matrix. The mirroring shows there as a minus sign, while
    // getScaleX() keeps answering the value that was set.
    EXPECT_EQ(widget->getNodeToParentTransform().m[0], -2);
    widget->setScale(3);
    EXPECT_EQ(widget->getScaleX(), 3);
    // A new scale does not undo the flip: the answer is 3, the matrix has -3.
    EXPECT_EQ(widget->getNodeToParentTransform().m[0], -3);
    widget->setFlippedX(false);
    EXPECT_EQ(widget->getScaleX(), 3);
    EXPECT_EQ(widget->getNodeToParentTransform().m[0], 3);

    widget->setFlippedY(true);
    EXPECT_EQ(widget->getScaleY(), 3);
    EXPECT_EQ(widget->getNodeToParentTransform().m[5], -3);
}

// ---------------------------------------------------------------- sizes and positions

TEST_F(WidgetTest, TheSameSizeAgainChangesNothing)
{
    ProbeWidget* widget = ProbeWidget::create("w");
    widget->setContentSize(Size(40, 30));
    // Making the widget may already have changed its size, so the count is compared with this one
    // and not with 0.
    const int changes = widget->sizeChanges;
    widget->setContentSize(Size(40, 30));
    EXPECT_EQ(widget->sizeChanges, changes);
    widget->setContentSize(Size(41, 30));
    EXPECT_EQ(widget->sizeChanges, changes + 1);
}

TEST_F(WidgetTest, PercentSizesAndPositionsFollowTheParent)
{
    Widget* parent = Widget::create();
    parent->setContentSize(Size(200, 100));
    scene->addChild(parent);

    Widget* sized = Widget::create();
    sized->ignoreContentAdaptWithSize(false);
    sized->setSizeType(Widget::SizeType::PERCENT);
    sized->setPositionType(Widget::PositionType::PERCENT);
    sized->setPositionPercent(Vec2(0.5f, 0.25f));
    parent->addChild(sized);
    // Set once the widget has a parent to measure by: 0.5 x 200 = 100 and 0.2 x 100 = 20.
    sized->setSizePercent(Vec2(0.5f, 0.2f));
    EXPECT_EQ(sized->getContentSize(), Size(100, 20));

    Widget* placed = Widget::create();
    parent->addChild(placed);
    placed->setPosition(Vec2(50, 50));
    // A position set in points is also turned into fractions of the parent: 50 / 200 and 50 / 100.
    EXPECT_EQ(placed->getPositionPercent(), Vec2(0.25f, 0.5f));

    parent->setContentSize(Size(400, 300));
    EXPECT_EQ(sized->getContentSize(), Size(200, 60));
    // Both size and place are worked out again from the kept fractions: 0.5 x 400 = 200 and 0.25 x
    // 300 = 75 for the place.
    EXPECT_EQ(sized->getPosition(), Vec2(200, 75));
    // An absolute child keeps its place; its fractions follow.
    EXPECT_EQ(placed->getPosition(), Vec2(50, 50));
    EXPECT_EQ(placed->getPositionPercent(), Vec2(0.125f, 50.0f / 300));

    // A parent without extent gives fractions of 0, not a division by 0.
    parent->setContentSize(Size(0, 300));
    // The width alone is 0, yet the y fraction becomes 0 too, although 50 / 300 could be worked
    // out.
    EXPECT_EQ(placed->getPositionPercent(), Vec2::ZERO);
    EXPECT_EQ(placed->getSizePercent(), Vec2::ZERO);
}

TEST_F(WidgetTest, IgnoringTheSizeFollowsTheRendererAndBackTheCustomSize)
{
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(30, 20));
    EXPECT_EQ(widget->getCustomSize(), Size(30, 20));
    widget->setUnifySizeEnabled(true);
    widget->setContentSize(Size(60, 10));
    // Has no effect while the unified size is on: the widget keeps its 60 x 10, and the flag stays
    // false.
    widget->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(widget->getContentSize(), Size(60, 10));
    EXPECT_FALSE(widget->isIgnoreContentAdaptWithSize());
}

// ---------------------------------------------------------------- layout parameters

TEST_F(WidgetTest, OneLayoutParameterPerKindTheLastSetIsCurrent)
{
    Widget* widget = Widget::create();
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    widget->setLayoutParameter(linear);
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    widget->setLayoutParameter(relative);
    EXPECT_EQ(widget->getLayoutParameter(), relative);
    widget->setLayoutParameter(nullptr);
    // Null neither removes the current parameter nor changes which one is current.
    EXPECT_EQ(widget->getLayoutParameter(), relative);

    const unsigned int before = linear->getReferenceCount();
    LinearLayoutParameter* replacement = LinearLayoutParameter::create();
    widget->setLayoutParameter(replacement);
    // Setting a parameter of the linear kind makes that kind current again, after the relative one
    // had taken its place.
    EXPECT_EQ(widget->getLayoutParameter(), replacement);
    // The widget held one reference to the replaced parameter and has given it back. Keeping it
    // would leak the parameter.
    EXPECT_EQ(linear->getReferenceCount(), before - 1);
}

// ---------------------------------------------------------------- cloning

TEST_F(WidgetTouchTest, ACloneHasTheCallbacksAndClonedParametersButNotTheEventCallback)
{
    Receiver receiver;
    ProbeWidget* model = ProbeWidget::create("model");
    model->setContentSize(Size(50, 50));
    model->setPosition(Vec2(100, 100));
    model->setTouchEnabled(true);
    model->setScaleX(2);
    model->setFlippedX(true);
    model->setColor(Color3B(10, 20, 30));
    log.listen(model);
    model->addTouchEventListener(&receiver, static_cast<Widget::TouchSelector>(&Receiver::onTouch));
    model->addEventCallback([](Ref*, int) {});
    LinearLayoutParameter* parameter = LinearLayoutParameter::create();
    parameter->setMargin(Margin(1, 2, 3, 4));
    model->setLayoutParameter(parameter);
    Widget* childWidget = Widget::create();
    childWidget->setName("child");
    model->addChild(childWidget);
    // A plain node, not a widget. Cloning leaves it out, which is why the copy has one child and
    // the model two.
    model->addChild(Node::create());

    auto* copy = dynamic_cast<ProbeWidget*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->hasEventCallback());
    EXPECT_TRUE(model->hasEventCallback());
    // The scale and the flip are copied separately. Copying the mirrored scale, -2, together with
    // the flag would show up here.
    EXPECT_EQ(copy->getScaleX(), 2);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getColor(), Color3B(10, 20, 30));
    ASSERT_NE(copy->getLayoutParameter(), nullptr);
    // The copy needs a parameter object of its own, with the same margins, so that changing one
    // widget's layout does not change the other's.
    EXPECT_NE(copy->getLayoutParameter(), parameter);
    EXPECT_EQ(copy->getLayoutParameter()->getMargin(), Margin(1, 2, 3, 4));
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_NE(copy->getChildren().at(0), childWidget);
    EXPECT_EQ(copy->getChildren().at(0)->getName(), "child");

    // The callbacks log the sender's name, so the new name shows that they are called with the
    // copy. The model is not in the scene and cannot take the press.
    copy->setName("copy");
    scene->addChild(copy);
    // Hits the copy because it has taken over the model's position, size and touch setting.
    press(100, 100);
    release(100, 100);
    EXPECT_EQ(log.entries, (Log{"began copy", "ended copy", "click copy"}));
    EXPECT_EQ(receiver.seen, (Log{"began copy", "ended copy"}));
}

// ---------------------------------------------------------------- focus

TEST_F(WidgetTest, TheFocusMovesToAnotherWidgetGainingFirstAndTellsTheWindowOnce)
{
    Widget* a = Widget::create();
    a->setName("a");
    Widget* b = Widget::create();
    b->setName("b");
    scene->addChild(a);
    scene->addChild(b);
    Log events;
    director->getEventDispatcher()->addEventListenerWithFixedPriority(
        mainView, FocusListener::create(mainView, [&](EventFocus* event) {
            // Either side of a focus change can be null, as with the first request, where no
            // widget loses the focus.
            auto name = [](Widget* w) { return w ? w->getName() : std::string("none"); };
            events.push_back(name(event->getWidgetLoseFocus()) + " to " + name(event->getWidgetGetFocus()));
        }),
        1);

    a->requestFocus();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
    EXPECT_TRUE(a->isFocused());
    // The widget has the focus already, so a second request must not send a second event.
    a->requestFocus();
    EXPECT_EQ(events, (Log{"none to a"}));

    Log order;
    for (Widget* w : {a, b}) {
        // The callable that was there is kept and still called, so the widget's own handling of
        // the change goes on. It is captured by value because the wrapper outlives this turn of
        // the loop.
        auto original = w->onFocusChanged;
        w->onFocusChanged = [&order, w, original](Widget* lose, Widget* get) {
            order.push_back(w->getName());
            original(lose, get);
        };
    }
    b->requestFocus();
    // The widget that gains the focus is told before the one that loses it. Code reacting to the
    // loss can rely on the gain having been reported.
    EXPECT_EQ(order, (Log{"b", "a"}));
    EXPECT_EQ(events, (Log{"none to a", "a to b"}));
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), b);
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());

    // A destroyed focused widget leaves no focus behind.
    b->removeFromParent();
    // The check is about a destroyed widget, not one merely taken out of the scene, so the frame's
    // pending releases have to be carried out first.
    clearFrame();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
}

// Makes one object by each name, as code that knows a kind just by its name does. A kind that is
// not registered gives null, and the text tells which one.
TEST_F(WidgetTest, TheWidgetKindsAreRegisteredByName)
{
    // The registrations come with the classes' own code.
    for (const char* type : {"Slider", "ListView", "Layout", "ScrollView"})
        EXPECT_NE(ObjectFactory::getInstance()->createObject(type), nullptr) << type;
}

}  // namespace
