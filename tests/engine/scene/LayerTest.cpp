/*
 * Checks which listeners a layer holds as its input flags change, and which colours the corners of
 * colour and gradient layers get. The fixture puts two logging layers into a running scene, and
 * touch() and key() send events through the Director's dispatcher to the main view. The handlers
 * append to one shared log, so comparing it shows both who was called and in what order. The
 * gradient tests need no events and read the corner colours directly.
 */
#include "engine/director/EngineFixture.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A layer that logs what its listeners call, under its name.
class LogLayer : public Layer {
public:
    // Sets the log before init() and hands the layer to the autorelease pool, so a caller that
    // wants to keep it must add it to a parent or retain it.
    static LogLayer* create(Log* log, const std::string& name)
    {
        auto* layer = new LogLayer();
        layer->m_log = log;
        layer->setName(name);
        layer->init();
        layer->autorelease();
        return layer;
    }

    // Returning true claims the touch: the layer then also hears its end, and a swallowing
    // listener keeps it from the layers below.
    bool onTouchBegan(Touch*, Event*) override
    {
        m_log->push_back(getName() + " began");
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { m_log->push_back(getName() + " ended"); }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override
    {
        m_log->push_back(getName() + " touches " + std::to_string(touches.size()));
    }
    void onKeyPressed(EventKeyboard::KeyCode, Event*) override { m_log->push_back(getName() + " pressed"); }
    void onKeyReleased(EventKeyboard::KeyCode, Event*) override { m_log->push_back(getName() + " released"); }
    // These two take the key as a plain number and log other words than the EventKeyboard
    // handlers, so the log tells the two kinds apart.
    void keyPressed(int code) override { m_log->push_back(getName() + " key " + std::to_string(code) + " down"); }
    void keyReleased(int code) override { m_log->push_back(getName() + " key " + std::to_string(code) + " up"); }

private:
    // Borrowed from the fixture, not owned. The handlers use it without a check, so it must be set
    // before a listener can call them.
    Log* m_log = nullptr;
};

class LayerTest : public EngineTest {
protected:
    // A running main scene with two layers, "above" over "below".
    void SetUp() override
    {
        EngineTest::SetUp();
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        // Switches to the pushed scene by hand, so the layers are added to a scene that is already
        // running.
        director->setNextScene();
        below = LogLayer::create(&log, "below");
        above = LogLayer::create(&log, "above");
        // The z order decides who hears a touch first: 1 comes before 0, so "above" is called
        // ahead of "below".
        scene->addChild(below, 0);
        scene->addChild(above, 1);
    }

    // The event lives on the stack, so handlers must not keep it. The same finger is sent for
    // every code, which lets an end match the beginning before it.
    void touch(EventTouch::EventCode code)
    {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    void key(bool pressed)
    {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_ESCAPE, pressed);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    Log log;
    LogLayer* below = nullptr;
    LogLayer* above = nullptr;
    Touch finger{fakeView(0)};
};

TEST_F(LayerTest, AFreshLayerFillsTheMainWindowAndListensToNothing)
{
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 600));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isKeyboardEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_EQ(layer->getTouchMode(), Layer::TouchMode::ALL_AT_ONCE);
    EXPECT_TRUE(layer->isSwallowsTouches());
    EXPECT_EQ(layer->getTouchListener(), nullptr);
    layer->setTag(7);
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 7>");
}

TEST_F(LayerTest, EnablingTouchMakesOneListenerOfTheModeAndItsHandlersHearTouches)
{
    above->setTouchEnabled(true);
    EventListener* first = above->getTouchListener();
    ASSERT_NE(dynamic_cast<EventListenerTouchAllAtOnce*>(first), nullptr);
    // Enabling again must keep the listener; a second one would log the touch twice, and the log
    // below expects a single entry.
    above->setTouchEnabled(true);
    EXPECT_EQ(above->getTouchListener(), first);
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(log, (Log{"above touches 1"}));

    // Touch stays enabled here, so the change of mode has to swap the listener at once instead of
    // waiting for the next enabling.
    above->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(above->getTouchListener());
    ASSERT_NE(oneByOne, nullptr);
    EXPECT_TRUE(oneByOne->isSwallowTouches());
    log.clear();
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::ENDED);
    // The all-at-once listener is gone.
    EXPECT_EQ(log, (Log{"above began", "above ended"}));

    above->setTouchEnabled(false);
    EXPECT_EQ(above->getTouchListener(), nullptr);
    log.clear();
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerTest, TurningSwallowingOffReplacesTheListenerOfAnEnabledLayer)
{
    // Swallowing is on by default, so although both layers listen, the touch ends at the upper
    // one.
    for (LogLayer* layer : {below, above}) {
        layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
        layer->setTouchEnabled(true);
    }
    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(log, (Log{"above began"}));
    // Ends the claimed touch before the listener that claimed it is replaced; the log is cleared
    // before the next comparison.
    touch(EventTouch::EventCode::ENDED);

    EventListener* swallowing = above->getTouchListener();
    above->setSwallowsTouches(false);
    auto* replaced = dynamic_cast<EventListenerTouchOneByOne*>(above->getTouchListener());
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(static_cast<EventListener*>(replaced), swallowing);
    EXPECT_FALSE(replaced->isSwallowTouches());
    log.clear();
    touch(EventTouch::EventCode::BEGAN);
    // Nothing is swallowed now, so both layers hear the touch, the upper one first.
    EXPECT_EQ(log, (Log{"above began", "below began"}));
}

TEST_F(LayerTest, SettingsChangedWhileTouchIsOffTakeEffectAtTheNextEnabling)
{
    // With touch off there is no listener to change; both settings are only stored and read when
    // enabling creates one.
    above->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    above->setSwallowsTouches(false);
    EXPECT_EQ(above->getTouchListener(), nullptr);
    above->setTouchEnabled(true);
    auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(above->getTouchListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->isSwallowTouches());
}

TEST_F(LayerTest, TheKeyboardListenerCallsTheOldAndNewPressAndReleaseHandlers)
{
    above->setKeyboardEnabled(true);
    // The keypad and keyboard names share one flag and one listener: switching on through one
    // shows in the other, and switching off through the keypad name below removes the keyboard
    // listener.
    EXPECT_TRUE(above->isKeypadEnabled());
    key(true);
    key(false);
    const std::string escape = std::to_string(int(EventKeyboard::KeyCode::KEY_ESCAPE));
    // For each event the handler with the plain number runs before the one with the key code.
    EXPECT_EQ(log,
              (Log{"above key " + escape + " down", "above pressed", "above key " + escape + " up", "above released"}));

    above->setKeypadEnabled(false);
    EXPECT_EQ(above->getKeyboardListener(), nullptr);
    log.clear();
    key(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerTest, TheAccelerometerListenerComesAndGoesWithItsFlag)
{
    above->setAccelerometerEnabled(true);
    EXPECT_NE(above->getAccelerationListener(), nullptr);
    // Set while the listener exists; nothing about the interval is checked beyond the call going
    // through.
    above->setAccelerometerInterval(0.5);
    above->setAccelerometerEnabled(false);
    EXPECT_EQ(above->getAccelerationListener(), nullptr);
}

TEST_F(LayerTest, AColourLayerHasItsColourOnEveryCornerAndItsSize)
{
    // Corner colours are fractions of 255: 51 gives 0.2 and the alpha 102 gives 0.4, while
    // getOpacity() still returns the byte.
    LayerColor* layer = LayerColor::create(Color4B(255, 51, 0, 102), 40, 30);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(40, 30));
    EXPECT_EQ(layer->getBlendFunc(), (BlendFunc{770, 771}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layer->getSquareColors()[i], Color4F(1, 0.2f, 0, 0.4f)) << i;
    EXPECT_EQ(layer->getOpacity(), 102);
    layer->setTag(3);
    EXPECT_EQ(layer->getDescription(), "<LayerColor | Tag = 3>");

    // Transparent black over the main window by default.
    LayerColor* plain = LayerColor::create();
    EXPECT_EQ(plain->getContentSize(), Size(800, 600));
    EXPECT_EQ(plain->getSquareColors()[0], Color4F(0, 0, 0, 0));
}

// Corners: lower left, lower right, upper left, upper right.
struct GradientCase {
    const char* name;
    Vec2 vector;
    // Set after creation, on top of the alphas of the two end colours.
    uint8_t layerOpacity;
    Color4F corners[4];
};

TEST_F(LayerTest, AGradientRunsFromItsStartToItsEndAlongTheVector)
{
    const Color4F red(1, 0, 0, 1);
    // The end colour's alpha byte, 153 / 255 = 0.6.
    const Color4F blueHalf(0, 0, 1, 0.6f);
    // Halfway between the ends in every channel, alpha included: (1 + 0.6) / 2 = 0.8.
    const Color4F mid(0.5f, 0, 0.5f, 0.8f);
    const GradientCase cases[] = {
        {"top to bottom", Vec2(0, -1), 255, {blueHalf, blueHalf, red, red}},
        {"bottom to top", Vec2(0, 1), 255, {red, red, blueHalf, blueHalf}},
        {"left to right", Vec2(1, 0), 255, {red, blueHalf, red, blueHalf}},
        // Compressed: a diagonal reaches the corners, the others are halfway.
        {"diagonal", Vec2(1, 1), 255, {red, mid, mid, blueHalf}},
        {"no vector",
         Vec2(0, 0),
         255,
         {Color4F(1, 0, 0, 1), Color4F(1, 0, 0, 1), Color4F(1, 0, 0, 1), Color4F(1, 0, 0, 1)}},
        // The layer's opacity scales both ends' alpha.
        {"half opacity",
         Vec2(0, -1),
         0,
         {Color4F(0, 0, 1, 0), Color4F(0, 0, 1, 0), Color4F(1, 0, 0, 0), Color4F(1, 0, 0, 0)}},
    };
    for (const GradientCase& c : cases) {
        // The vector points from the start towards the end with y upwards, so (0, -1) puts the
        // start at the top. A zero vector has no direction, and every corner then takes the start
        // colour.
        LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 153), c.vector);
        ASSERT_NE(layer, nullptr);
        // 255 leaves the ends' alphas at 1 and 0.6; 0 brings the alpha of every corner to 0 and
        // leaves red and blue as they were.
        layer->setOpacity(c.layerOpacity);
        for (int i = 0; i < 4; ++i) {
            const Color4F& got = layer->getSquareColors()[i];
            const Color4F& want = c.corners[i];
            // Compared with a tolerance because the corners come out of float arithmetic along the
            // vector.
            EXPECT_NEAR(got.r, want.r, 1e-5) << c.name << " corner " << i;
            EXPECT_NEAR(got.g, want.g, 1e-5) << c.name << " corner " << i;
            EXPECT_NEAR(got.b, want.b, 1e-5) << c.name << " corner " << i;
            EXPECT_NEAR(got.a, want.a, 1e-5) << c.name << " corner " << i;
        }
    }
}

TEST_F(LayerTest, GradientSettersRecolourTheCorners)
{
    LayerGradient* layer = LayerGradient::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSquareColors()[0], Color4F(0, 0, 0, 1));
    layer->setStartColor(Color3B(0, 255, 0));
    layer->setEndColor(Color3B(255, 255, 255));
    // The opacities are kept apart from the colours: the start's 0 and the end's 51 / 255 = 0.2
    // show up only as the corners' alpha.
    layer->setStartOpacity(0);
    layer->setEndOpacity(51);
    EXPECT_EQ(layer->getStartColor(), Color3B(0, 255, 0));
    // Top: the start colour without alpha; bottom: the end colour.
    EXPECT_EQ(layer->getSquareColors()[3], Color4F(0, 1, 0, 0));
    EXPECT_EQ(layer->getSquareColors()[0], Color4F(1, 1, 1, 0.2f));
    // Without a direction, the lower left corner changes from the end colour to the start colour.
    // It is expected with alpha 1, although the start opacity was set to 0.
    layer->setVector(Vec2(0, 0));
    EXPECT_EQ(layer->getSquareColors()[0], Color4F(0, 1, 0, 1));
    layer->setTag(1);
    EXPECT_EQ(layer->getDescription(), "<LayerGradient | Tag = 1>");
}

}  // namespace
