/*
 * Drives the main scene by hand: it sends window events, steps the clock and draws frames, then
 * reads what the caption, the resize-aware nodes, the dialogs and the stores hold. Some tests only
 * need the scene to exist, as it then answers window events; those about the clock or drawing
 * first make it the running scene. The clock tests set the server time and step the scheduler
 * themselves, so they need not wait. The define asks the GL headers for prototypes and so has to
 * stand before the first include.
 */
#define GL_GLEXT_PROTOTYPES
#include "ShellFixture.h"

#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"

#include <GL/gl.h>

namespace {

using engine::Size;
using engine::Vec2;

class MainSceneTest : public ShellTest {
protected:
    MainScene* scene()
    {
        MainScene* mainScene = MainScene::getInstance();
        // This is EXPECT and not ASSERT because an ASSERT returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_NE(mainScene, nullptr);
        return mainScene;
    }

    // The scene runs in the main window, so that its clock ticks.
    MainScene* runningScene()
    {
        MainScene* mainScene = scene();
        director->pushScene(mainScene);
        director->drawScene();
        // A timer's first frame only starts its clock.
        scheduler()->update(0);
        return mainScene;
    }
};

// Notes the sizes it is told.
class SizeProbe : public ReSizeNode {
public:
    // A probe is told of sizes just by existing: the tests register nothing, as ReSizeNode sees to
    // that.
    void onWindowResized(float width, float height) override { sizes.emplace_back(width, height); }
    std::vector<Size> sizes;
};

TEST_F(MainSceneTest, TheCaptionButtonsSitAtTheTopRightOfTheWindow)
{
    // The scale is set before the scene is built, so that the caption is laid out with it. The
    // caption sits 25 times the scale below the top, here 600 - 50 = 550.
    Quorvan::UIScale = 2.0f;
    ASSERT_NO_FATAL_FAILURE(loadImageSheet());
    MainScene* mainScene = scene();
    EXPECT_EQ(MainScene::getInstance(), mainScene);
    EXPECT_EQ(mainScene->getContentSize(), Size(800, 600));
    // The buttons' tooltips show on this scene.
    ASSERT_NE(mainScene->getTips(), nullptr);
    EXPECT_EQ(WidgetNeighbours::mainTips(), mainScene->getTips());
    ASSERT_NE(mainScene->getTips()->getTips(), nullptr);
    EXPECT_EQ(mainScene->getTips()->getTips()->getParent(), mainScene);

    CaptionPanel* caption = mainScene->getCaptionPanel();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getParent(), mainScene);
    EXPECT_EQ(caption->getLocalZOrder(), 10001);
    EXPECT_EQ(caption->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(caption->getPosition(), Vec2(800, 550));
    EXPECT_EQ(caption->getGLView(), mainView);
    // The window starts restored.
    ASSERT_NE(caption->getButton(CaptionPanel::kMaximize), nullptr);
    EXPECT_TRUE(caption->getButton(CaptionPanel::kMaximize)->isVisible());
    EXPECT_FALSE(caption->getButton(CaptionPanel::kRestore)->isVisible());
    PanelButton* floater = caption->getButton(CaptionPanel::kFloater);
    ASSERT_NE(floater, nullptr);
    EXPECT_EQ(floater->getTipsMode(), 4);
    ASSERT_NE(floater->getTipsEntry(), nullptr);
    EXPECT_EQ(floater->getTipsEntry(), LanguageDataBase::getLangData("showFloatingWindow"));
}

TEST_F(MainSceneTest, AResizeReachesEveryResizeAwareNodeAndTheCaption)
{
    MainScene* mainScene = scene();
    SizeProbe first;
    SizeProbe second;
    // The event is sent with its name alone, so the new size has to be set on the view before it.
    director->setWinSizeForView(mainView, 1280, 720);
    windowEvent("glview_window_resized");
    EXPECT_EQ(first.sizes, std::vector<Size>{Size(1280, 720)});
    EXPECT_EQ(second.sizes, std::vector<Size>{Size(1280, 720)});
    EXPECT_EQ(mainScene->getCaptionPanel()->getPosition(), Vec2(1280, 695));

    // The popup layer follows through the same registry.
    PopupLayer* popups = PopupLayer::getInstance();
    mainScene->addChild(popups);
    director->setWinSizeForView(mainView, 500, 400);
    windowEvent("glview_window_resized");
    // The popup layer stays at 680 by 520 when the window gets smaller, while the probe is told
    // the bare 500 by 400.
    EXPECT_EQ(popups->getContentSize(), Size(680, 520));
    EXPECT_EQ(first.sizes.back(), Size(500, 400));
}

TEST_F(MainSceneTest, SelectionFramesFollowTheFocusOfEitherWindow)
{
    MainScene* mainScene = scene();
    FakeGLView* mini = fakeView(1);
    mainScene->listenFocusEvents(mini);
    engine::EventDispatcher* events = director->getEventDispatcher();
    struct Step {
        engine::GLView* view;
        const char* event;
        bool anyFocused;
    };
    // The steps run in order, and each window's focus is kept apart. After the third the main
    // window has lost the focus but the mini window still has it, so the frames keep the focused
    // style; only the fourth leaves neither window focused.
    const Step steps[] = {
        {mainView, "glview_window_focused", true},
        {mini, "glview_window_focused", true},
        {mainView, "glview_window_unfocused", true},
        {mini, "glview_window_unfocused", false},
        {mini, "glview_window_focused", true},
    };
    for (const Step& step : steps) {
        events->dispatchCustomEvent(step.view, step.event);
        EXPECT_EQ(SelectNode::getFrameStyle(), step.anyFocused) << step.event;
    }
    EXPECT_FALSE(mainScene->isMainFocused());
    EXPECT_TRUE(mainScene->isMiniFocused());
}

TEST_F(MainSceneTest, TheCloseButtonAsksTheWorldSceneWhenThereIsOne)
{
    ASSERT_NO_FATAL_FAILURE(loadImageSheet());
    ASSERT_NO_FATAL_FAILURE(loadMainFont());
    MainScene* mainScene = runningScene();
    // The world scene is what makes the close event ask first; without one the event ends the
    // program, as the next test shows.
    mainScene->addChild(WorldScene::getInstance());
    windowEvent("glview_window_onClose");
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Leave Quorvan?");
    EXPECT_TRUE(shownDialogs()[0]->isVisible());
    // A second click leaves the open dialog as it is.
    windowEvent("glview_window_onClose");
    EXPECT_EQ(shownDialogs().size(), 1u);
    EXPECT_TRUE(director->getOpenGLView() != nullptr);
}

TEST_F(MainSceneTest, WithoutAWorldSceneTheCloseButtonEndsTheProgram)
{
    scene();
    windowEvent("glview_window_onClose");
    // The scene goes before the Director does (the program keeps it).
    MainScene::destroyInstance();
    FakeGLView* view = fakeView(0);
    // Emptied after the close event, so that the "end" expected below must come from the loop's
    // pass and not from the event itself.
    view->calls.clear();
    // The run loop's next pass ends the Director and with it the window.
    director->mainLoop();
    EXPECT_EQ(view->calls, std::vector<std::string>{"end"});
    view->reset();
    // The old Director has ended, so the fixture's pointer is fetched anew before it is used
    // again.
    director = engine::Director::getInstance();
}

// Until the scene's start sets the shared sprite program's saturation and
// brightness, both are 0: every sprite would draw grey, then black.
TEST_F(MainSceneTest, SpritesDrawInTheirOwnColours)
{
    MainScene* mainScene = runningScene();
    // Three unlike channels tell the true colours from grey or black, and full alpha keeps the
    // background out.
    const unsigned char texel[4] = {200, 60, 20, 255};
    auto* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithData(texel, sizeof texel, engine::Texture2D::PixelFormat::RGBA8888, 1, 1,
                                      Size(1, 1)));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, 1, 1));
    texture->release();
    ASSERT_NE(sprite, nullptr);
    // One texel is stretched over the window of 800 by 600 from its lower left corner, so that the
    // pixel read at 10, 10 of the 64 by 64 viewport is covered.
    sprite->setScaleX(800);
    sprite->setScaleY(600);
    sprite->setAnchorPoint(Vec2(0, 0));
    mainScene->addChild(sprite);
    engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
    director->drawScene();
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const std::vector<int> drawn{pixel[0], pixel[1], pixel[2]};
    for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(drawn[channel], texel[channel], 2) << "channel " << channel;
}

// The server clock one tick before the time of the exchange's clock.
void setTimeBeforeTick(int64_t exchangeTime)
{
    // The clock becomes the value given + 1; the tick adds one more.
    setServerTime(exchangeTime - 2);
}

TEST_F(MainSceneTest, TheTradingPhasesAreClearedOnceEachWeekdayMorning)
{
    runningScene();
    StockData* store = StockData::getInstance();
    struct Case {
        const char* what;
        int day;  // of June 2026: the 6th is a Saturday, the 8th a Monday
        int hour, minute, second;
        bool cleared;
    };
    // The cases run in order and share the scene's state. Monday 09:29 clears and the next second
    // does not, until 09:30 makes the scene ready again, hence the clearing at 09:29:30. Tuesday's
    // 09:29 then does nothing, as no 09:30 has come since; Tuesday's 09:30 readies the scene for
    // Wednesday. The case at 21:29 shows that the evening hour does not count.
    const Case cases[] = {
        {"Saturday 09:29", 6, 9, 29, 0, false},
        {"Sunday 09:29", 7, 9, 29, 0, false},
        {"Monday 09:28", 8, 9, 28, 59, false},
        {"Monday 09:29", 8, 9, 29, 0, true},
        {"Monday 09:29 a second later", 8, 9, 29, 1, false},
        {"Monday 09:30", 8, 9, 30, 0, false},
        {"Monday 09:29 after 09:30", 8, 9, 29, 30, true},
        {"Tuesday 21:29", 9, 21, 29, 0, false},
        {"Tuesday 09:29", 9, 9, 29, 0, false},
        {"Tuesday 09:30", 9, 9, 30, 0, false},
        {"Wednesday 09:29", 10, 9, 29, 0, true},
    };
    for (const Case& c : cases) {
        // A clearing stamps the store with the time of the tick, so an unchanged stamp means that
        // nothing was cleared.
        const uint64_t before = store->getPhaseTime();
        const int64_t time = exchangeTimeSeconds(2026, 6, c.day, c.hour, c.minute, c.second);
        setTimeBeforeTick(time);
        scheduler()->update(1.0f);
        EXPECT_EQ(getServerTime(), uint64_t(time)) << c.what;
        EXPECT_EQ(store->getPhaseTime(), c.cleared ? uint64_t(time) : before) << c.what;
    }
}

TEST_F(MainSceneTest, TheClockTicksOnceASecond)
{
    runningScene();
    setServerTime(1000000);
    // Read back rather than assumed, as setting the clock moves it one past the value given.
    const uint64_t start = getServerTime();
    for (int frame = 0; frame < 30; ++frame)
        scheduler()->update(1.0f / 30);
    // Thirty steps of 1/30 may add up to a hair under one second in float; the extra 0.01 carries
    // the timer past it without reaching a second tick.
    scheduler()->update(0.01f);
    EXPECT_EQ(getServerTime(), start + 1);
    scheduler()->update(1.0f);
    EXPECT_EQ(getServerTime(), start + 2);
}

}  // namespace
