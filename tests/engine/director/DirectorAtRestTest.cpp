#define GL_GLEXT_PROTOTYPES
#include "DirectorGLFixture.h"
#include "support/QuadNode.h"
#include "support/TestApplication.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace {

using namespace engine;
using Pixel = std::array<unsigned char, 4>;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

// Counts the passes in which the scene was visited.
class VisitCounter : public Node {
public:
    static VisitCounter* create()
    {
        auto* counter = new VisitCounter();
        counter->autorelease();
        return counter;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { ++visits; }
    int visits = 0;
};

// Does what a test asks of it from a timer or a poll.
class Callbacks : public Ref {
public:
    void onTimer(float) { onFire(); }
    void onPoll(float)
    {
        if (!ready)
            return;
        ready = false;
        ChangeMark::mark();
        onFire();
    }
    std::function<void()> onFire;
    bool ready = false;
};

// A window of one white square at rest, with 10 ms frames on a clock of the
// test's own.
class DirectorAtRestTest : public DirectorGLTest {
protected:
    void SetUp() override
    {
        DirectorGLTest::SetUp();
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});
        Scene* scene = Scene::create();
        square = QuadNode::create(m_texture, Size(32, 32));
        square->setPosition(16, 16);
        scene->addChild(square);
        counter = VisitCounter::create();
        scene->addChild(counter);
        director->pushScene(scene);
        m_installed = std::make_unique<InstalledClock>(m_clock);
        pass();
        pass();
        window->calls.clear();
    }
    void TearDown() override
    {
        director->getScheduler()->unscheduleAllForTarget(&callbacks);
        m_installed.reset();
        glDeleteTextures(1, &m_texture);
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        DirectorGLTest::TearDown();
    }

    void pass()
    {
        m_clock.now += 100000;
        director->drawScene();
    }
    int swaps() const { return int(std::count(window->calls.begin(), window->calls.end(), "swap")); }
    // A white 8 x 8 sprite centred there in the running scene, recoloured
    // alone; the window takes the size that sprites are culled against.
    Sprite* recolouredSprite(float x, float y, bool forEver = true)
    {
        const unsigned char white[4] = {255, 255, 255, 255};
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithData(white, sizeof white, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
        mainView->setFrameSize(64, 64);
        Sprite* sprite = Sprite::createWithTexture(texture);
        texture->release();
        sprite->setScale(8);
        sprite->setPosition(x, y);
        sprite->setRecolouredAlone(true, forEver);
        director->getRunningScene()->addChild(sprite);
        return sprite;
    }
    static Pixel pixelAt(int x, int y)
    {
        Pixel pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
    Pixel squarePixel() const { return pixelAt(32, 32); }
    // The centre of a sprite recoloured alone at (56, 56).
    Pixel blinkPixel() const { return pixelAt(56, 56); }

    FakeGLView* const window = fakeView(0);
    QuadNode* square = nullptr;
    VisitCounter* counter = nullptr;
    Callbacks callbacks;

private:
    GLuint m_texture = 0;
    TenMillionClock m_clock;
    std::unique_ptr<InstalledClock> m_installed;
};

// Polls that find nothing and actions that only wait leave the window
// alone: no visit, no frame.
TEST_F(DirectorAtRestTest, NothingIsVisitedOrDrawnWhileNothingChanges)
{
    Scheduler* scheduler = director->getScheduler();
    scheduler->schedulePoll(scheduleSelector(&Callbacks::onPoll), &callbacks, 0, false);
    square->runAction(Sequence::create(DelayTime::create(10), CallFunc::create([] {}), nullptr));
    pass();
    const int visits = counter->visits;
    window->calls.clear();
    for (int i = 0; i < 20; ++i)
        pass();
    EXPECT_EQ(counter->visits, visits);
    EXPECT_EQ(swaps(), 0);
    EXPECT_EQ(squarePixel(), (Pixel{255, 255, 255, 255}));
}

// Whatever way a change comes (a timer, a poll that finds something, an
// action, input, a function handed over by another thread), it reaches the
// window within two frames. The change is to the square's own drawing data,
// which no node setter notes: the source of the change must mark it.
TEST_F(DirectorAtRestTest, AChangeFromEverySourceReachesTheWindowWithinTwoFrames)
{
    struct Source {
        const char* name;
        std::function<void(const std::function<void()>&)> arrange;
    };
    const Source sources[] = {
        {"timer",
         [this](const std::function<void()>& change) {
             callbacks.onFire = change;
             director->getScheduler()->schedule(scheduleSelector(&Callbacks::onTimer), &callbacks, 0.03f,
                                                     0, 0, false);
         }},
        {"poll",
         [this](const std::function<void()>& change) {
             callbacks.onFire = change;
             callbacks.ready = true;
             director->getScheduler()->schedulePoll(scheduleSelector(&Callbacks::onPoll), &callbacks, 0,
                                                         false);
         }},
        {"action after a delay",
         [this](const std::function<void()>& change) {
             square->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create(change), nullptr));
         }},
        {"key press",
         [this](const std::function<void()>& change) {
             auto* listener = EventListenerKeyboard::create(mainView);
             listener->onKeyPressed = [change](EventKeyboard::KeyCode, Event*) { change(); };
             director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, listener, 1);
             window->onPoll = [this] {
                 window->onPoll = nullptr;
                 EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
                 director->getEventDispatcher()->dispatchEvent(&press, mainView);
             };
         }},
        {"function from another thread",
         [this](const std::function<void()>& change) {
             Scheduler* scheduler = director->getScheduler();
             std::thread([scheduler, change] { scheduler->performFunctionInEngineThread(change); }).join();
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        square->tint(Color4B(255, 255, 255, 255));
        ChangeMark::mark();
        pass();
        ASSERT_EQ(squarePixel(), (Pixel{255, 255, 255, 255}));
        pass();
        window->calls.clear();

        bool changed = false;
        QuadNode* node = square;
        source.arrange([node, &changed] {
            node->tint(kRed);
            changed = true;
        });
        int frames = 0;
        while (!changed && frames < 100) {
            pass();
            ++frames;
        }
        ASSERT_TRUE(changed);
        if (squarePixel() != Pixel{255, 0, 0, 255})
            pass();
        EXPECT_EQ(squarePixel(), (Pixel{255, 0, 0, 255}));
        EXPECT_GE(swaps(), 1);
        director->getScheduler()->unscheduleAllForTarget(&callbacks);
        director->getEventDispatcher()->removeEventListenersForListenerID(mainView, EventListenerKeyboard::LISTENER_ID);
        window->onPoll = nullptr;
    }
}

// A window that was exposed asks for a whole frame: it is drawn even though
// nothing in the scene changed, and only once.
TEST_F(DirectorAtRestTest, AnExposedWindowIsDrawnOnceWithoutAChange)
{
    window->redrawRequested = true;
    pass();
    EXPECT_EQ(swaps(), 1);
    pass();
    pass();
    EXPECT_EQ(swaps(), 1);
}

// Minimised, the window is never visited, whatever changes; back on the
// screen it shows what changed meanwhile.
TEST_F(DirectorAtRestTest, AMinimisedWindowIsNotVisitedAndShowsTheChangeWhenBack)
{
    window->showing = false;
    const int visits = counter->visits;
    square->tint(kRed);
    ChangeMark::mark();
    for (int i = 0; i < 5; ++i)
        pass();
    EXPECT_EQ(counter->visits, visits);
    EXPECT_EQ(swaps(), 0);
    window->showing = true;
    pass();
    EXPECT_EQ(counter->visits, visits + 1);
    EXPECT_EQ(squarePixel(), (Pixel{255, 0, 0, 255}));
}

// A sprite that only blinks is drawn again alone: a change of its opacity
// draws its own pixels over the last frame without a visit of the scene, and
// the next whole frame draws it as it then is, even at the opacity the last
// whole frame wrote down. Where it cannot be drawn alone (it is in no drawn
// frame, or the window does not show), its change counts as any other.
TEST_F(DirectorAtRestTest, ABlinkingSpriteIsDrawnAloneOverTheLastFrame)
{
    Sprite* blink = recolouredSprite(56, 56);
    pass();
    window->calls.clear();
    Renderer* renderer = director->getRendererForView(mainView);
    const Pixel lit{255, 255, 255, 255};
    const Pixel out{0, 0, 0, 255};
    ASSERT_EQ(blinkPixel(), lit);
    const int visits = counter->visits;

    blink->setOpacity(0);
    EXPECT_EQ(director->secondsUntilDue(), 0) << "the blink's step wants a frame";
    pass();
    EXPECT_EQ(counter->visits, visits) << "no visit";
    EXPECT_EQ(swaps(), 1);
    ASSERT_EQ(renderer->getDrawnBoxes().size(), 1u);
    EXPECT_TRUE(renderer->getDrawnBoxes()[0].meets(PixelBox{52, 52, 60, 60}));
    EXPECT_LE(renderer->getDrawnBoxes()[0].area(), 12 * 12) << "only the sprite's pixels";
    EXPECT_EQ(blinkPixel(), out);
    EXPECT_EQ(squarePixel(), (Pixel{255, 255, 255, 255}));
    // The window names where it recolours: the sprite's box alone.
    ASSERT_EQ(window->recoloured.size(), 1u);
    EXPECT_TRUE(window->recoloured[0].meets(PixelBox{52, 52, 60, 60}));
    EXPECT_LE(window->recoloured[0].area(), 12 * 12);
    pass();
    EXPECT_EQ(swaps(), 1) << "nothing more to draw";

    // Lit again, as the last whole frame wrote it down, in a pass that
    // changes something else too: a whole frame, which draws the sprite.
    // The window names the sprite's box after such a frame too.
    window->recoloured.clear();
    blink->setOpacity(255);
    square->tint(kRed);
    ChangeMark::mark();
    pass();
    EXPECT_EQ(counter->visits, visits + 1);
    EXPECT_EQ(blinkPixel(), lit);
    ASSERT_EQ(window->recoloured.size(), 1u);
    EXPECT_TRUE(window->recoloured[0].meets(PixelBox{52, 52, 60, 60}));
    EXPECT_EQ(squarePixel(), (Pixel{255, 0, 0, 255}));

    // Off the screen nothing is drawn; back, the window shows the sprite as
    // it is, and names the sprite's box again once that frame drew it.
    window->showing = false;
    blink->setOpacity(0);
    pass();
    EXPECT_EQ(counter->visits, visits + 1);
    window->recoloured.clear();
    window->showing = true;
    pass();
    EXPECT_EQ(blinkPixel(), out);
    ASSERT_EQ(window->recoloured.size(), 1u);
    EXPECT_TRUE(window->recoloured[0].meets(PixelBox{52, 52, 60, 60}));

    // Hidden, it is in no drawn frame: its change is drawn by a whole
    // frame.
    blink->setVisible(false);
    pass();
    const int hidden = counter->visits;
    blink->setOpacity(255);
    pass();
    pass();
    EXPECT_EQ(counter->visits, hidden + 1);
}

// What a blink step drew alone is what the next whole frame finds drawn: a
// change elsewhere then draws only its own pixels, and the blink's next
// step in a whole frame is drawn.
TEST_F(DirectorAtRestTest, AWholeFrameAfterABlinkStepDrawsOnlyWhatChangedSince)
{
    Sprite* blink = recolouredSprite(56, 56);
    pass();
    const int visits = counter->visits;
    Renderer* renderer = director->getRendererForView(mainView);
    blink->setOpacity(0);
    pass();
    ASSERT_EQ(counter->visits, visits) << "drawn alone";

    square->tint(kRed);
    ChangeMark::mark();
    pass();
    ASSERT_EQ(counter->visits, visits + 1);
    ASSERT_FALSE(renderer->getDrawnBoxes().empty());
    for (const PixelBox& box : renderer->getDrawnBoxes())
        EXPECT_FALSE(box.meets(PixelBox{52, 52, 60, 60})) << "the blink is drawn as it stands";
    EXPECT_EQ(squarePixel(), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(blinkPixel(), (Pixel{0, 0, 0, 255}));

    blink->setOpacity(255);
    square->tint(kGreen);
    ChangeMark::mark();
    pass();
    EXPECT_EQ(blinkPixel(), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(squarePixel(), (Pixel{0, 255, 0, 255}));
}

// A blink's box, once each of its looks was drawn twice, is copied from the
// looks kept: no draw, the same pixels.
TEST_F(DirectorAtRestTest, ABlinksLooksAreCopiedOnceTheyCameBack)
{
    Sprite* blink = recolouredSprite(56, 56);
    pass();
    window->calls.clear();
    const int visits = counter->visits;
    Renderer* renderer = director->getRendererForView(mainView);
    const Pixel lit{255, 255, 255, 255};
    const Pixel out{0, 0, 0, 255};
    for (int step = 0; step < 4; ++step) {
        blink->setOpacity(step % 2 == 0 ? 0 : 255);
        pass();
        ASSERT_GT(renderer->getDrawnBatches(), 0u) << "step " << step << " is drawn";
    }
    for (int step = 0; step < 4; ++step) {
        blink->setOpacity(step % 2 == 0 ? 0 : 255);
        pass();
        EXPECT_EQ(renderer->getDrawnBatches(), 0u) << "step " << step << " is copied";
        EXPECT_EQ(blinkPixel(), step % 2 == 0 ? out : lit) << "step " << step;
    }
    EXPECT_EQ(counter->visits, visits) << "every step drawn alone";
    EXPECT_EQ(swaps(), 8);
    EXPECT_EQ(squarePixel(), (Pixel{255, 255, 255, 255}));
}

// A kept look is of everything in the box: when what lies under the blink
// changes, its next step draws it anew over what is there now.
TEST_F(DirectorAtRestTest, ABlinksKeptLookIsNotCopiedOverWhatChangedUnderIt)
{
    Sprite* blink = recolouredSprite(32, 32);
    pass();
    for (int step = 0; step < 4; ++step) {
        blink->setOpacity(step % 2 == 0 ? 0 : 255);
        pass();
    }
    blink->setOpacity(0);
    pass();
    ASSERT_EQ(director->getRendererForView(mainView)->getDrawnBatches(), 0u) << "the look is kept";
    ASSERT_EQ(squarePixel(), (Pixel{255, 255, 255, 255})) << "the white square under the blink";
    blink->setOpacity(255);
    pass();

    square->tint(kRed);
    ChangeMark::mark();
    pass();
    EXPECT_EQ(squarePixel(), (Pixel{255, 255, 255, 255})) << "the lit blink over the square";
    blink->setOpacity(0);
    pass();
    EXPECT_GT(director->getRendererForView(mainView)->getDrawnBatches(), 0u) << "drawn, not copied";
    EXPECT_EQ(squarePixel(), (Pixel{255, 0, 0, 255})) << "the red square under the blink";
}

// A change that does not come back for ever (a fade, a clock's digits) is
// drawn alone as well, but the window keeps naming the blinks' boxes only:
// the waits for a still picture still see it change.
TEST_F(DirectorAtRestTest, AFadeDrawnAloneLeavesTheBlinksBoxesNamed)
{
    Sprite* blink = recolouredSprite(56, 56);
    Sprite* fade = recolouredSprite(8, 56, false);
    pass();
    const int visits = counter->visits;
    blink->setOpacity(0);
    pass();
    ASSERT_EQ(window->recoloured.size(), 1u);
    EXPECT_TRUE(window->recoloured[0].meets(PixelBox{52, 52, 60, 60}));

    const std::vector<PixelBox> named = window->recoloured;
    fade->setOpacity(0);
    pass();
    EXPECT_EQ(counter->visits, visits) << "drawn alone";
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_EQ(renderer->getDrawnBoxes().size(), 1u);
    EXPECT_TRUE(renderer->getDrawnBoxes()[0].meets(PixelBox{4, 52, 12, 60}));
    EXPECT_EQ(window->recoloured, named);

    // Both in one whole frame: the blink's box alone is named.
    window->recoloured.clear();
    fade->setOpacity(255);
    blink->setOpacity(255);
    ChangeMark::mark();
    pass();
    EXPECT_EQ(counter->visits, visits + 1);
    ASSERT_EQ(window->recoloured.size(), 1u);
    EXPECT_TRUE(window->recoloured[0].meets(PixelBox{52, 52, 60, 60}));
}

// What the run loop sleeps for: an undrawn change of a window on the screen
// wants the next frame; a window off the screen and an action that only
// waits leave it asleep (until the wait is over).
TEST_F(DirectorAtRestTest, AnUndrawnChangeWantsAFrameUnlessTheWindowIsOffTheScreen)
{
    const float forever = std::numeric_limits<float>::infinity();
    EXPECT_EQ(director->secondsUntilDue(), forever);
    ChangeMark::mark();
    EXPECT_EQ(director->secondsUntilDue(), 0);
    pass();
    EXPECT_EQ(director->secondsUntilDue(), forever);

    square->runAction(Sequence::create(DelayTime::create(10), CallFunc::create([] {}), nullptr));
    EXPECT_EQ(director->secondsUntilDue(), 0) << "a new action takes its first step";
    pass();
    pass();
    EXPECT_NEAR(director->secondsUntilDue(), 9.99f, 1e-3f);

    window->showing = false;
    pass();
    square->tint(kRed);
    ChangeMark::mark();
    EXPECT_NEAR(director->secondsUntilDue(), 9.98f, 1e-3f) << "a minimised window wakes nothing";
    window->showing = true;
    square->stopAllActions();
    EXPECT_EQ(director->secondsUntilDue(), forever);
}

}  // namespace
