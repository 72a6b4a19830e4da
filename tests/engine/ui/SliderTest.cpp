/*
 * Checks a Slider by touching it in a drawn scene and by setting its values in code, then reading
 * its percent, its events and the state of its bar, progress bar and ball. The fixture writes
 * small pictures to disk, loads them into the slider and hooks up two callbacks that share one
 * list, so the list also shows the order in which they are called. As the slider's left end is at
 * x 100, a touch at x means x - 100 units along its 200 units.
 */
#include "engine/ui/WidgetFixture.h"

#include "engine/renderer/GLProgramCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

class SliderTest : public WidgetTest {
protected:
    // A slider of maximum 100 with a 200 x 10 bar and progress bar and a
    // 10 x 10 ball, its left end at x 100 and its middle at y 300. Its events
    // go to `events` as "<type> <percent>", the general event callback's
    // as "any".
    void SetUp() override
    {
        WidgetTest::SetUp();
        bar = pictureFile("bar.png", 200, 10, 0x404040);
        progress = pictureFile("progress.png", 200, 10, 0x00FF00);
        ball = pictureFile("ball.png", 10, 10, 0xFFFFFF);
        ballPressed = pictureFile("ballPressed.png", 12, 12, 0xFF0000);
        ballDisabled = pictureFile("ballDisabled.png", 8, 8, 0x808080);
        slider = Slider::create();
        slider->loadBarTexture(bar);
        slider->loadProgressBarTexture(progress);
        slider->loadSlidBallTextures(ball);
        slider->setPosition(Vec2(200, 300));
        slider->addEventListener([this](Ref* sender, Slider::EventType type) {
            // The percent is read from the sender while the event is being reported, so an entry
            // shows the value the slider already has at that moment, and a clone's entries show
            // the clone's value.
            events.push_back(std::to_string(int(type)) + " " +
                             std::to_string(static_cast<Slider*>(sender)->getPercent()));
        });
        slider->addEventCallback([this](Ref*, int type) { events.push_back("any " + std::to_string(type)); });
        scene->addChild(slider);
        director->drawScene();
    }

    // The slider's events without the general callback's.
    Log sliderEvents() const
    {
        Log log;
        for (const std::string& event : events) {
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for the prefix "any".
            if (event.rfind("any", 0) != 0)
                log.push_back(event);
        }
        return log;
    }

    static std::string programOf(Sprite* sprite)
    {
        GLProgram* program = sprite->getGLProgramState()->getGLProgram();
        // Programs are compared by address with those in the cache, so a sprite must use the
        // cached program itself to be recognised. Any program besides these two gives "other".
        for (const char* name : {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, GLProgram::SHADER_NAME_UI_GRAY_SCALE}) {
            if (GLProgramCache::getInstance()->getGLProgram(name) == program)
                return name;
        }
        return "other";
    }

    std::string bar, progress, ball, ballPressed, ballDisabled;
    Slider* slider = nullptr;
    Log events;
};

TEST_F(SliderTest, APressOnTheBarJumpsThereADragFollowsAndTheReleaseEnds)
{
    EXPECT_EQ(slider->getContentSize(), Size(200, 10));
    EXPECT_TRUE(slider->isTouchEnabled());
    // x 101 of the slider: away from the ball, which stands at 0.
    press(201, 302);
    // 101 of 200 units are 50.5 percent, cut to 50.
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_EQ(sliderEvents(), (Log{"1 50"}));
    // The ball is placed by the whole percent, at 50 % of 200 = 100, not at the finger's 101. Its
    // y is the middle of the bar's height.
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(100, 5));
    // Beyond the right end at x 300, and next beyond the left end at x 100. A claimed drag is
    // followed out there, with the percent held to 0 and 100.
    move(350, 302);
    EXPECT_EQ(slider->getPercent(), 100);
    move(20, 302);
    EXPECT_EQ(slider->getPercent(), 0);
    // 61 units along: 30.5, cut to 30.
    move(161, 302);
    release(161, 302);
    // The release first reports its point as one more change (0 30), even though the percent is
    // the same, and then the end (2 30).
    EXPECT_EQ(sliderEvents(), (Log{"1 50", "0 100", "0 0", "0 30", "0 30", "2 30"}));
    // The general callback hears type 0 for each of them.
    EXPECT_EQ(events.size(), 12u);
    // Six slider events and six general ones take turns, the slider's own listener coming first.
    EXPECT_EQ(events[1], "any 0");
}

TEST_F(SliderTest, TheMemberListenerHearsPercentChangedForEveryEvent)
{
    struct Listener : Ref {
        Log log;
        void onEvent(Ref*, Slider::SliderEventType type) { log.push_back(std::to_string(int(type))); }
    } listener;
    slider->addEventListenerSlider(&listener, static_cast<Slider::SliderSelector>(&Listener::onEvent));
    press(201, 302);
    cancel(201, 302);
    EXPECT_EQ(listener.log, (Log{"0", "0"}));
    // A cancel, unlike a release, reports no change before its own event, and the percent stays at
    // 50.
    EXPECT_EQ(sliderEvents(), (Log{"1 50", "3 50"}));
}

TEST_F(SliderTest, TouchesOffTheSliderAreNotClaimed)
{
    // Left of the ball, which reaches 5 units past the left end.
    press(94, 300);
    release(94, 300);
    // The slider and the ball are 10 units high and reach up to y 305, so 320 is above both.
    press(200, 320);
    release(200, 320);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, ThePercentIsClampedAndTheMaximumTakesEffectAtTheNextChange)
{
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setPercent(80);
    slider->setMaxPercent(50);
    // The new maximum leaves the old value alone, even though it is now too large. Setting the
    // same 80 again is not skipped as unchanged: it is cut to 50.
    EXPECT_EQ(slider->getPercent(), 80);
    slider->setPercent(80);
    EXPECT_EQ(slider->getPercent(), 50);
    slider->setMaxPercent(-10);
    slider->setPercent(5);
    // With a negative maximum the lower limit of 0 wins, so the percent does not go below 0.
    EXPECT_EQ(slider->getPercent(), 0);
    // No events for values set in code.
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, TheProgressShowsTheLeftPartOfItsPictureUnstretched)
{
    slider->setPercent(25);
    // The progress picture is cut, not squeezed: 25 % of its 200 units are 50.
    EXPECT_EQ(slider->getProgressBarRenderer()->getTextureRect().size.width, 50);
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(50, 5));

    // Stretched to another size, the bar and ball follow it.
    slider->ignoreContentAdaptWithSize(false);
    slider->setContentSize(Size(400, 20));
    director->drawScene();
    EXPECT_EQ(slider->getBarRenderer()->getScaleX(), 2);
    EXPECT_EQ(slider->getBarRenderer()->getScaleY(), 2);
    // The percent is unchanged, so the ball goes to 25 % of the new width, 100, and to half the
    // new height, 10.
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(100, 10));
}

TEST_F(SliderTest, WithNineSlicesTheProgressTakesItsLengthAsPreferredSize)
{
    slider->setScale9Enabled(true);
    slider->setContentSize(Size(300, 20));
    director->drawScene();
    slider->setPercent(40);
    // 40 % of the 300 units are 120, at the full height of 20.
    EXPECT_EQ(slider->getProgressBarRenderer()->getPreferredSize(), Size(120, 20));
    EXPECT_EQ(slider->getBarRenderer()->getPreferredSize(), Size(300, 20));

    // Following the renderer is refused while nine slices are on ...
    slider->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(slider->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(slider->getContentSize(), Size(300, 20));
    // ... and comes back with them off.
    slider->setScale9Enabled(false);
    EXPECT_TRUE(slider->isIgnoreContentAdaptWithSize());
}

TEST_F(SliderTest, WithoutAPressedPictureTheBallGrowsWhilePressed)
{
    Sprite* normal = slider->getSlidBallNormalRenderer();
    // One unit from the left end, on the ball, which reaches 5 units to either side of it.
    press(101, 300);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.1f);
    EXPECT_TRUE(normal->isVisible());
    release(101, 300);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.0f);

    slider->loadSlidBallTextures(ball, ballPressed, ballDisabled);
    press(101, 300);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(slider->getSlidBallPressedRenderer()->isVisible());
    // With a pressed picture the ball is swapped instead of enlarged, so the scale stays at 1.
    EXPECT_FLOAT_EQ(slider->getSlidBallPressedRenderer()->getScaleX(), 1.0f);
    release(101, 300);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(slider->getSlidBallPressedRenderer()->isVisible());
}

TEST_F(SliderTest, DisabledTheBallTurnsGreyOrShowsItsDisabledPicture)
{
    Sprite* normal = slider->getSlidBallNormalRenderer();
    slider->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    // There is no disabled picture yet, so the normal ball stays visible and changes its shader
    // program. Enabling has to bring the usual program back.
    EXPECT_EQ(programOf(normal), GLProgram::SHADER_NAME_UI_GRAY_SCALE);
    // A disabled slider claims no touch.
    press(201, 300);
    release(201, 300);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setEnabled(true);
    EXPECT_EQ(programOf(normal), GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);

    slider->loadSlidBallTextures(ball, "", ballDisabled);
    slider->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(slider->getSlidBallDisabledRenderer()->isVisible());
}

TEST_F(SliderTest, ACloneHasTheValuePicturesAndCallbacks)
{
    slider->loadSlidBallTextures(ball, ballPressed, ballDisabled);
    slider->setPercent(30);
    auto* copy = dynamic_cast<Slider*>(slider->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "Slider");
    EXPECT_EQ(copy->getPercent(), 30);
    EXPECT_EQ(copy->getMaxPercent(), 100);
    // Runs the same comparison over the three ball sprites through pointers to their getters. The
    // texture has to be the same object in both sliders, while the part of it that is shown is
    // compared by value.
    for (auto renderer : {&Slider::getSlidBallNormalRenderer, &Slider::getSlidBallPressedRenderer,
                          &Slider::getSlidBallDisabledRenderer}) {
        SpriteFrame* mine = (slider->*renderer)()->getSpriteFrame();
        SpriteFrame* theirs = (copy->*renderer)()->getSpriteFrame();
        EXPECT_EQ(theirs->getTexture(), mine->getTexture());
        EXPECT_TRUE(theirs->getRect().equals(mine->getRect()));
    }
    EXPECT_EQ(copy->getBarRenderer()->getContentSize(), Size(200, 10));

    // The copy reports to the same callbacks.
    copy->setPosition(Vec2(200, 600));
    scene->addChild(copy);
    director->drawScene();
    press(201, 600);
    release(201, 600);
    // The copy started at 30, and the press at 101 units takes it to 50. It stands at another
    // height than the model, so the press reaches the copy and not the model.
    EXPECT_EQ(sliderEvents(), (Log{"1 50", "0 50", "2 50"}));
}

}  // namespace
