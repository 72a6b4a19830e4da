/*
 * Checks the colour picker and its two parts, the hue ring and the saturation and brightness
 * square, from the bare colour conversions up to the pixels drawn under the knobs. The fixture
 * makes a window and a director; a test then loads the picture sheet of its scale before it makes
 * a picker, since without those frames none is made. The probe classes let a test hand points
 * straight to a part, while the tests of the whole picker go through touches or setColor. A
 * Listener logs the value changes sent on the way. The frame cache and the picker scale outlive a
 * picker, so they are reset between tests.
 */
#include "support/GLWindows.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Color4F.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/extension/ControlHuePicker.h"
#include "engine/extension/ControlSaturationBrightnessPicker.h"
#include "engine/extension/ControlUtils.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/FakeGLView.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::extension;

namespace {

// Stands for the hue of a grey, as an expected result and as an input. NaN is unequal even to
// itself, so results that may hold it go through sameComponent instead of EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool sameComponent(double actual, double expected)
{
    // Two NaN count as equal. A NaN on one side alone fails, because the difference is then NaN
    // too and no comparison with it is true.
    return (std::isnan(actual) && std::isnan(expected)) || std::fabs(actual - expected) < 1e-9;
}

using ValueLog = std::vector<int>;

// Notes every event a control sends it.
class Listener : public Ref {
public:
    // Appends in order of arrival, so the log tells how many events came as well as which. The
    // tests register it for EVENT_VALUE_CHANGED, which is logged as 256.
    void changed(Ref*, int event) { log.push_back(event); }
    ValueLog log;
};

// Opens checkSliderPosition to the tests, so that a point can be tried without building a Touch.
// The call is allowed only on an object of this type, hence the separate make().
class ProbeHuePicker : public ControlHuePicker {
public:
    static ProbeHuePicker* make(Node* target, const Vec2& position)
    {
        auto* picker = new ProbeHuePicker();
        if (!picker->initWithTargetAndPos(target, position)) {
            // The picker enters the autorelease pool only after a successful init, so a failed one
            // is deleted here by hand; once in the pool, deleting it would leave the pool a
            // dangling pointer.
            delete picker;
            return nullptr;
        }
        picker->autorelease();
        return picker;
    }
    using ControlHuePicker::checkSliderPosition;
};

// Also opens updateSliderPosition, which sets the values and the knob without refusing a point or
// sending an event. With it a test can try places that checkSliderPosition turns down, such as
// (200, 70).
class ProbeSquare : public ControlSaturationBrightnessPicker {
public:
    static ProbeSquare* make(Node* target, const Vec2& position)
    {
        auto* picker = new ProbeSquare();
        if (!picker->initWithTargetAndPos(target, position)) {
            delete picker;
            return nullptr;
        }
        picker->autorelease();
        return picker;
    }
    using ControlSaturationBrightnessPicker::checkSliderPosition;
    using ControlSaturationBrightnessPicker::updateSliderPosition;
};

void expectAt(const Vec2& actual, const Vec2& expected, const std::string& what, float tolerance = 1e-3f)
{
    // The tolerance holds for each axis on its own. Callers widen it to 1e-2 where a knob's place
    // was worked out from a colour.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// A window of 256 x 256 points, one pixel each, with a current context,
// and the pack's colour-picker sheet of an interface scale in the frame
// cache.
class ColourPickerTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        ASSERT_NE(makeCurrentWindow(256, 256), nullptr);
        mainView->reset();
        director = Director::getInstance();
        director->setOpenGLView(mainView);
        // The frame and the director's size are equal, so one unit serves for node positions,
        // touches and glReadPixels alike. The expected numbers in the tests rest on this.
        mainView->setFrameSize(256, 256);
        director->setWinSizeForView(mainView, 256, 256);
    }

    void TearDown() override
    {
        // The scale is set on the class, not on a picker, so a test that used 2 would hand it on
        // to the next one.
        ControlHuePicker::setPickerScale(1);
        // Nodes waiting in the pool are released first, while the caches, the director and the
        // view they may still use exist.
        PoolManager::getInstance()->getCurrentPool()->clear();
        SpriteFrameCache::destroyInstance();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        GL::removeStateCacheForView(mainView);
        RenderState::StateBlock::removeDefaultForView(mainView);
        Director::destroyInstance();
        setCurrentGLView(nullptr);
        GLWindowsTest::TearDown();
    }

    // The sheet of scale 1 ("plist"), 1.5 ("plist/md") or 2 ("plist/hd").
    void loadSheet(const std::string& folder)
    {
        const std::string base = std::string(QUORVAN_PACK_GENERATED) + "/" + folder + "/colorPicker";
        Texture2D* texture = director->getTextureCache()->addImage(base + ".png", false);
        // A failed ASSERT leaves only this helper, not the test. The test then stops at its own
        // check that a picker was made.
        ASSERT_NE(texture, nullptr) << base;
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
            FileUtils::getInstance()->getStringFromFile(base + ".plist"), texture));
    }

    // A touch at the point of the window (GL coordinates).
    Touch* touchAt(const Vec2& point)
    {
        auto* touch = new Touch(mainView);
        touch->autorelease();
        // Touch positions count y from the top and the tests' points from the bottom, so y is
        // turned over: (128, 138) is passed on as (128, 118).
        touch->setTouchInfo(0, point.x, 256 - point.y);
        return touch;
    }

    FakeGLView* const mainView = fakeView(0);
    Director* director = nullptr;
};

}  // namespace

TEST(ColourConversions, BetweenRgbAndHsv)
{
    struct Case {
        double r, g, b;
        double h, s, v;
    };
    // For magenta the largest part is red, so the hue is 60 * (0 - 1) / 1 = -60, and a turn added
    // gives 300. For (0.5, 0.25, 0) it is 60 * 0.25 / 0.5 = 30, with saturation 0.5 / 0.5 = 1.
    const Case toHsv[] = {
        {0, 0, 0, -1, 0, 0},             // black has no hue
        {0.5, 0.5, 0.5, kNaN, 0, 0.5},   // nor has a grey
        {1, 0, 0, 0, 1, 1},
        {0, 1, 0, 120, 1, 1},
        {0, 0, 1, 240, 1, 1},
        {1, 0, 1, 300, 1, 1},            // below 0, a turn added
        {0.5, 0.25, 0, 30, 1, 0.5},
    };
    for (const Case& test : toHsv) {
        const HSV hsv = ControlUtils::hsvFromRgb(test.r, test.g, test.b);
        EXPECT_TRUE(sameComponent(hsv.h, test.h) && sameComponent(hsv.s, test.s) && sameComponent(hsv.v, test.v))
            << test.r << "," << test.g << "," << test.b << " gave " << hsv.h << "," << hsv.s << "," << hsv.v;
    }

    // Hue 300 at half saturation and half value gives red and blue the value 0.5 and green 0.5 *
    // (1 - 0.5) = 0.25. The hues -1 and NaN that the other direction yields must be accepted back.
    const Case toRgb[] = {
        {1, 0, 0, 360, 1, 1},            // a whole turn is red again
        {0, 1, 0, 120, 1, 1},
        {1, 0.5, 0, 30, 1, 1},
        {0.5, 0.25, 0.5, 300, 0.5, 0.5},
        {0, 0, 0, -1, 0, 0},             // black back
        {0.5, 0.5, 0.5, kNaN, 0, 0.5},   // the grey back
        {0.5, 0.5, 0.5, 200, 0, 0.5},    // no saturation: grey whatever the hue
        {1, 0, 0, -1, 1, 1},             // no hue counts as red, never below 0
        {1, 0, 0, kNaN, 1, 1},
    };
    for (const Case& test : toRgb) {
        const RGBA rgba = ControlUtils::rgbFromHsv(test.h, test.s, test.v);
        // The colour must also come back opaque; the cases themselves hold no alpha.
        EXPECT_TRUE(sameComponent(rgba.r, test.r) && sameComponent(rgba.g, test.g) && sameComponent(rgba.b, test.b) &&
                    rgba.a == 1)
            << test.h << "," << test.s << "," << test.v << " gave " << rgba.r << "," << rgba.g << "," << rgba.b;
    }
}

TEST(ColourConversions, BytesAreTheIntegerPartWithinTheirRange)
{
    RGBA rgba;
    rgba.r = 0.999;
    rgba.g = 1.2;
    rgba.b = -0.1;
    // The fraction is cut off, not rounded: 0.999 * 255 = 254.7 gives 254. 1.2 and -0.1 would
    // leave the byte's range and stop at 255 and 0.
    EXPECT_EQ(ControlUtils::colourFromRgb(rgba), Color3B(254, 255, 0));
    rgba.r = 1;
    rgba.g = kNaN;
    rgba.b = 0.5;
    // NaN must give 0, and 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(ControlUtils::colourFromRgb(rgba), Color3B(255, 0, 127));
}

TEST_F(ColourPickerTest, WithoutItsPicturesNoPickerIsMade)
{
    Node* target = Node::create();
    EXPECT_EQ(ControlColourPicker::create(), nullptr);
    EXPECT_EQ(ControlHuePicker::create(target, Vec2::ZERO), nullptr);
    EXPECT_EQ(ControlSaturationBrightnessPicker::create(target, Vec2::ZERO), nullptr);
    // A picker that fails must not leave sprites behind in the target it was given.
    EXPECT_EQ(target->getChildrenCount(), 0u);

    // Every picture but the panel.
    const std::string sheet = std::string(QUORVAN_PACK_GENERATED) + "/plist/colorPicker";
    // Starts from an empty frame cache, so that the only frames found below are those of the
    // altered list.
    SpriteFrameCache::destroyInstance();
    std::string plist = FileUtils::getInstance()->getStringFromFile(sheet + ".plist");
    const size_t panel = plist.find("menuColourPanelBackground.png");
    ASSERT_NE(panel, std::string::npos);
    // Overwrites the first four letters of the name with four others, so the list stays well
    // formed and just this one frame goes by another name.
    plist.replace(panel, 4, "gone");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        plist, director->getTextureCache()->addImage(sheet + ".png", false)));
    EXPECT_EQ(ControlColourPicker::create(), nullptr);
    // The panel belongs to the whole picker alone, so a ring can still be made from the same
    // sheet.
    EXPECT_NE(ControlHuePicker::create(target, Vec2::ZERO), nullptr);
}

TEST_F(ColourPickerTest, TheRingTakesTouchesStrictlyBetweenItsRadiiAtEveryScale)
{
    struct Scale {
        float k;
        const char* folder;
    };
    for (const Scale& scale : {Scale{1, "plist"}, Scale{2, "plist/hd"}}) {
        // Drops the frames of the scale before, so that the ring is built from this scale's sheet.
        SpriteFrameCache::destroyInstance();
        loadSheet(scale.folder);
        ControlHuePicker::setPickerScale(scale.k);
        const float k = scale.k;
        // As the colour picker places it: the ring's middle is 10 points
        // (times the scale) left of the picker's origin.
        Node* target = Node::create();
        ProbeHuePicker* ring = ProbeHuePicker::make(target, Vec2(-90 * k, -80 * k));
        ASSERT_NE(ring, nullptr);
        Listener listener;
        ring->addTargetWithActionForControlEvents(&listener, controlHandler(&Listener::changed),
                                                  Control::EVENT_VALUE_CHANGED);
        const std::string at = "scale " + std::to_string(k);

        // Measured from the middle at -10, these points lie at 60, 80 and 0 (times the scale). The
        // first two are the radii themselves and are refused too.
        EXPECT_FALSE(ring->checkSliderPosition(Vec2(50 * k, 0))) << at;
        EXPECT_FALSE(ring->checkSliderPosition(Vec2(70 * k, 0))) << at;
        EXPECT_FALSE(ring->checkSliderPosition(Vec2(-10 * k, 0))) << at;
        EXPECT_TRUE(listener.log.empty()) << at;

        // To the right of the middle: cyan (180), the knob where the finger is.
        EXPECT_TRUE(ring->checkSliderPosition(Vec2(60 * k, 0))) << at;
        EXPECT_NEAR(ring->getHue(), 180, 1e-3f) << at;
        expectAt(ring->getSlider()->getPosition(), Vec2(60 * k, 0), at);
        // Below it: hue 90.
        EXPECT_TRUE(ring->checkSliderPosition(Vec2(-10 * k, -61 * k))) << at;
        EXPECT_NEAR(ring->getHue(), 90, 1e-3f) << at;
        // The finger is 61 from the middle, just inside the ring, yet the knob goes to 70: it
        // keeps the finger's direction and always runs on the circle halfway between the radii.
        expectAt(ring->getSlider()->getPosition(), Vec2(-10 * k, -70 * k), at);
        // One event for each touch taken, and none for the three refused before.
        EXPECT_EQ(listener.log, (ValueLog{256, 256})) << at;
    }
}

TEST_F(ColourPickerTest, TheSquareRunsFromFullSaturationAtTheLeftAndFromDarkAtTheBottom)
{
    loadSheet("plist");
    Node* target = Node::create();
    ProbeSquare* square = ProbeSquare::make(target, Vec2::ZERO);
    ASSERT_NE(square, nullptr);
    Listener listener;
    square->addTargetWithActionForControlEvents(&listener, controlHandler(&Listener::changed),
                                                Control::EVENT_VALUE_CHANGED);
    // A 140 x 140 square: the box of values is 70 x 70 from (35, 35).
    struct Case {
        Vec2 at;
        float saturation, brightness;
        Vec2 knob;
    };
    // Saturation falls to the right, brightness rises upwards. At x = 105 the offset stops at 69,
    // so saturation is 1 - 69 / 70 = 1 / 70, while y = 105 does reach 1. The point (10, 80) is
    // about 61 from the middle (70, 70), within the circle of 70, so its knob stays; (200, 70) is
    // 130 away and is pulled to (140, 70).
    const Case cases[] = {
        {{35, 70}, 1, 0.5f, {35, 70}},
        // The right edge is one point short: never quite grey.
        {{105, 70}, 1.0f / 70, 0.5f, {105, 70}},
        {{70, 35}, 0.5f, 0, {70, 35}},
        {{70, 105}, 0.5f, 1, {70, 105}},
        // Outside the box the values stop at its edge, the knob does not.
        {{10, 80}, 1, 45.0f / 70, {10, 80}},
        // Outside the square's circle the knob is pulled onto it.
        {{200, 70}, 1.0f / 70, 0.5f, {140, 70}},
    };
    for (const Case& test : cases) {
        square->updateSliderPosition(test.at);
        EXPECT_NEAR(square->getSaturation(), test.saturation, 1e-5f) << test.at.x << "," << test.at.y;
        EXPECT_NEAR(square->getBrightness(), test.brightness, 1e-5f) << test.at.x << "," << test.at.y;
        expectAt(square->getSlider()->getPosition(), test.knob, "knob");
    }
    EXPECT_TRUE(listener.log.empty());

    // Only touches within the circle are taken, each with one event.
    EXPECT_FALSE(square->checkSliderPosition(Vec2(200, 70)));
    // Exactly 70 from the middle: the square's circle includes its edge, unlike the ring's radii.
    EXPECT_TRUE(square->checkSliderPosition(Vec2(140, 70)));
    EXPECT_TRUE(square->checkSliderPosition(Vec2(70, 70)));
    EXPECT_EQ(listener.log, (ValueLog{256, 256}));
}

TEST_F(ColourPickerTest, SettingAColourMovesBothKnobsAndSendsNothing)
{
    loadSheet("plist");
    ControlColourPicker* picker = ControlColourPicker::create();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getContentSize(), Size(196, 176));
    Listener listener;
    picker->addTargetWithActionForControlEvents(&listener, controlHandler(&Listener::changed),
                                                Control::EVENT_VALUE_CHANGED);
    // The panel's corner is (-98, -88): the ring's at (-90, -80), its middle
    // at (-10, 0); the square's at (-70, -60), its box from (-35, -25).
    struct Case {
        Color3B colour;
        Vec2 hueKnob;
        Vec2 squareKnob;
        Color3B tint;
    };
    // The height of 120 degrees on the ring's circle, 70 * sin 60 = 60.6. Hue 0 lies at the left
    // and 90 at the bottom, so green is at the lower right, 35 across and 60.6 down.
    const float root = 70 * std::sqrt(3.0f) / 2;
    const Case cases[] = {
        {{0, 255, 0}, {-10 + 35, -root}, {-35, 45}, {0, 255, 0}},
        {{255, 0, 0}, {-80, 0}, {-35, 45}, {255, 0, 0}},
        // Without a hue: the knob at red, the square grey.
        {{255, 255, 255}, {-80, 0}, {35, 45}, {255, 0, 0}},
        {{0, 0, 0}, {-80, 0}, {35, -25}, {255, 0, 0}},
    };
    for (const Case& test : cases) {
        picker->setColor(test.colour);
        // The colour must survive the way to HSV and back to the byte, although bytes are cut off
        // and not rounded.
        EXPECT_EQ(picker->getColor(), test.colour);
        expectAt(picker->getHuePicker()->getSlider()->getPosition(), test.hueKnob, "hue knob", 1e-2f);
        // White and black put the knob at x = 35, the box's full right edge. A colour set this way
        // reaches saturation 0, which a touch, stopping one point short, does not.
        expectAt(picker->getColourPicker()->getSlider()->getPosition(), test.squareKnob, "square knob", 1e-2f);
        // The square's background shows the pure hue, without the colour's own saturation and
        // brightness.
        EXPECT_EQ(picker->getColourPicker()->getBackground()->getColor(), test.tint);
    }
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(ColourPickerTest, MovingEitherKnobSendsOneValueChangedWithTheNewColour)
{
    loadSheet("plist");
    Scene* scene = Scene::create();
    ControlColourPicker* picker = ControlColourPicker::create();
    ASSERT_NE(picker, nullptr);
    picker->setPosition(128, 128);
    scene->addChild(picker);
    // Starts at full saturation and brightness, so that the hue touch below gives a full cyan and
    // not a grey or a black.
    picker->setColor(Color3B(255, 0, 0));
    Listener listener;
    picker->addTargetWithActionForControlEvents(&listener, controlHandler(&Listener::changed),
                                                Control::EVENT_VALUE_CHANGED);

    // The ring right of its middle (128 - 10 + 70, 128): cyan.
    EXPECT_TRUE(picker->getHuePicker()->onTouchBegan(touchAt(Vec2(188, 128)), nullptr));
    // The part reports to the picker and the picker to the listener, which must hear of one touch
    // once.
    EXPECT_EQ(listener.log, ValueLog{256});
    for (const Color3B& shown : {picker->getColor(), picker->getColourPicker()->getBackground()->getColor()}) {
        EXPECT_EQ(shown.r, 0);
        // One step of slack: a hue a hair off 180 gives slightly less than 1, which is cut to 254.
        EXPECT_NEAR(shown.g, 255, 1);
        EXPECT_NEAR(shown.b, 255, 1);
    }

    // The square's middle: half saturated, half bright.
    EXPECT_TRUE(picker->getColourPicker()->onTouchBegan(touchAt(Vec2(128, 138)), nullptr));
    EXPECT_EQ(listener.log, (ValueLog{256, 256}));
    const Color3B colour = picker->getColor();
    // Hue 180 at 0.5 and 0.5: green and blue are 0.5 * 255, cut to 127, and red is 0.25 * 255, cut
    // to 63.
    EXPECT_NEAR(colour.r, 63, 1);
    EXPECT_NEAR(colour.g, 127, 1);
    EXPECT_NEAR(colour.b, 127, 1);

    // Disabled, both parts dim their knobs and take no touch.
    picker->setEnabled(false);
    EXPECT_EQ(picker->getHuePicker()->getState(), Control::State::DISABLED);
    EXPECT_EQ(picker->getHuePicker()->getSlider()->getOpacity(), 128);
    EXPECT_EQ(picker->getColourPicker()->getSlider()->getOpacity(), 128);
    // The same points were taken above, so it is the disabled state that refuses them now.
    EXPECT_FALSE(picker->getHuePicker()->onTouchBegan(touchAt(Vec2(188, 128)), nullptr));
    EXPECT_FALSE(picker->getColourPicker()->onTouchBegan(touchAt(Vec2(128, 138)), nullptr));
    EXPECT_EQ(listener.log.size(), 2u);
}

TEST_F(ColourPickerTest, AtScaleTwoThePanelOffsetsDoubleButTheSquaresBoxDoesNot)
{
    loadSheet("plist/hd");
    ControlHuePicker::setPickerScale(2);
    ControlColourPicker* picker = ControlColourPicker::create();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getContentSize(), Size(392, 352));
    // Corner (-196, -176): the ring 16 inside it, the square 56.
    expectAt(picker->getHuePicker()->getStartPos(), Vec2(-180, -160), "ring");
    // The offset of 28 from the panel's corner at scale 1 has doubled to 56: -196 + 56 = -140 and
    // -176 + 56 = -120.
    expectAt(picker->getColourPicker()->getStartPos(), Vec2(-140, -120), "square");
    // Black, without saturation or value: the knob at the box's lower
    // right, whose corner is 35 points (not 70) from the square's.
    picker->setColor(Color3B(0, 0, 0));
    // The box is 140 wide here, twice the 70 of scale 1, but still begins 35 from the square's
    // corner. The knob comes to (35, -85).
    expectAt(picker->getColourPicker()->getSlider()->getPosition(), Vec2(-140 + 35 + 140, -120 + 35), "black");
    // The ring's knob runs 140 from its middle (-20, 0).
    expectAt(picker->getHuePicker()->getSlider()->getPosition(), Vec2(-160, 0), "red", 1e-2f);
}

// The pictures agree with the hit tests: the ring shows the hue its knob
// stands for, the square the colour its knob stands for.
TEST_F(ColourPickerTest, UnderEachKnobThePictureShowsTheColourPicked)
{
    loadSheet("plist");
    Camera::setDefaultViewport(mainView, Viewport{0, 0, 256, 256});
    director->setClearColor(Color4F(0, 0, 0, 1));
    Scene* scene = Scene::create();
    ControlColourPicker* picker = ControlColourPicker::create();
    ASSERT_NE(picker, nullptr);
    picker->setPosition(128, 128);
    scene->addChild(picker);
    director->pushScene(scene);

    // Colours off the edges of the square, where its picture ends.
    for (const Color3B& colour : {Color3B(220, 40, 40), Color3B(40, 200, 90), Color3B(30, 60, 220),
                                  Color3B(200, 180, 20), Color3B(128, 64, 200)}) {
        picker->setColor(colour);
        director->drawScene();
        glFinish();
        const auto readAt = [](const Vec2& point) {
            std::array<unsigned char, 4> pixel{};
            glReadPixels(int(point.x), int(point.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
            return pixel;
        };
        const Vec2 origin(128, 128);
        // Knob positions count from the picker's origin, which lies at (128, 128) in the window.
        // The pixel is read at the knob's own place, so the knob must leave the picture visible
        // there.
        const auto ring = readAt(origin + picker->getHuePicker()->getSlider()->getPosition());
        const HSV shown = ControlUtils::hsvFromRgb(ring[0] / 255.0, ring[1] / 255.0, ring[2] / 255.0);
        const HSV wanted = ControlUtils::hsvFromRgb(colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        // Takes the shorter way round the circle: hues 359 and 1 differ by 358, whose remainder is
        // -2, so they are 2 apart. This matters for the red, whose hue is 0. A grey pixel gives
        // NaN and fails the check.
        const double apart = std::fabs(std::remainder(shown.h - wanted.h, 360.0));
        EXPECT_LT(apart, 3) << "ring shows hue " << shown.h << " for " << wanted.h;

        const auto square = readAt(origin + picker->getColourPicker()->getSlider()->getPosition());
        // The knob's place is cut to a whole pixel, so the colour read may come from slightly
        // beside it; four steps of a byte are allowed for that.
        EXPECT_NEAR(square[0], colour.r, 4) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
        EXPECT_NEAR(square[1], colour.g, 4) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
        EXPECT_NEAR(square[2], colour.b, 4) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
}
