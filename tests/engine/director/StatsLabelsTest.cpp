#include "engine/window/NativeViewFixture.h"

#include "engine/core/Clock.h"

#include "engine/core/Image.h"
#include "engine/director/StatsLabels.h"
#include "engine/director/SubWindow.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "support/QuadNode.h"

#include <GL/gl.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using engine::LabelAtlas;
using engine::Scene;
using engine::Size;
using engine::StatsLabels;
using engine::SubWindow;

// The engine's clock, in nanoseconds: each frame of the test is 20 ms.
int64_t s_now = 0;

class TestClock : public engine::Clock {
public:
    int64_t frequency() const override { return 1000000000; }
    int64_t counter() override { return s_now; }
};

class StatsLabelsTest : public NativeViewTest {
protected:
    void SetUp() override
    {
        NativeViewTest::SetUp();
        ASSERT_NE(mainView = createView(200, 100), nullptr);
        s_now = 1000000000;
        engine::Clock::set(&clock);
    }

    void TearDown() override
    {
        for (SubWindow* window : windows)
            window->close();
        director->makeViewCurrent(mainView);
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
        engine::Clock::set(nullptr);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            s_now += 20000000;
            director->mainLoop();
        }
    }

    // A scene of the view with one red quad in its upper right.
    Scene* sceneWithQuad(engine::GLView* view, float x, float y)
    {
        director->makeViewCurrent(mainView);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), {255, 0, 0, 255});
        auto* image = new engine::Image();
        EXPECT_TRUE(image->initWithRawData(pixels.data(), ptrdiff_t(pixels.size()), 2, 2, 8, false));
        engine::Texture2D* texture = director->getTextureCache()->addImageObject(image, "red");
        image->release();
        Scene* scene = Scene::create(view);
        QuadNode* quad = QuadNode::create(texture->getName(), Size(16, 16));
        quad->setPosition(x, y);
        scene->addChild(quad);
        return scene;
    }

    // Green pixels of the statistics in the strip along the bottom of the
    // frame that the view has just drawn, before it is shown.
    void countGreenOnDraw(engine::GLView* view, int width, int height)
    {
        director->getEventDispatcher()->addCustomEventListener(
            view, "director_after_draw", [this, width, height](engine::EventCustom*) {
                std::vector<unsigned char> pixels(size_t(width * height * 4));
                glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                green = 0;
                for (size_t i = 0; i < pixels.size(); i += 4)
                    green += pixels[i + 1] > 100 && pixels[i] < 100 && pixels[i + 2] < 100;
            });
    }

    SubWindow* createWindow()
    {
        auto* window = new SubWindow();
        if (!window->init("sub", Size(100, 64), true, Size(8000, 6000), Size(32, 32))) {
            window->release();
            return nullptr;
        }
        windows.push_back(window);
        return window;
    }

    engine::GLViewImpl* mainView = nullptr;
    std::vector<SubWindow*> windows;
    int green = 0;

    TestClock clock;
};

TEST_F(StatsLabelsTest, TheMainWindowShowsFrameRateDrawCallsAndVerticesOverItsScene)
{
    director->setDisplayStats(true);
    Scene* scene = sceneWithQuad(mainView, 150, 60);
    director->runWithScene(scene);
    size_t batches = 0;
    size_t vertices = 0;
    director->getEventDispatcher()->addCustomEventListener(mainView, "director_after_visit", [&](engine::EventCustom*) {
        batches = director->getRendererForView(mainView)->getDrawnBatches();
        vertices = director->getRendererForView(mainView)->getDrawnVertices();
    });
    countGreenOnDraw(mainView, 200, 12);
    frames(60);

    const StatsLabels& labels = director->getStatsLabels();
    ASSERT_TRUE(labels.exist());
    // In the running scene, on top, at the visible origin; the counts ride
    // on the frame-rate label.
    EXPECT_EQ(labels.fps()->getParent(), scene);
    EXPECT_EQ(labels.fps()->getLocalZOrder(), 9999999);
    EXPECT_TRUE(labels.fps()->getPosition().equals(director->getVisibleOrigin()));
    EXPECT_EQ(labels.calls()->getParent(), labels.fps());
    EXPECT_EQ(labels.vertices()->getParent(), labels.fps());
    EXPECT_EQ(labels.fps()->getColor(), engine::Color3B(20, 200, 20));

    // The counts of the scene as drawn in the frame; the quad and the
    // labels take more than one call.
    EXPECT_GE(batches, 2u);
    EXPECT_EQ(labels.calls()->getString(), "calls:" + std::to_string(batches));
    EXPECT_EQ(labels.vertices()->getString(), "verts:" + std::to_string(vertices));
    // Frames of 20 ms: about 50 a second once the smoothing has settled.
    std::smatch match;
    const std::string fps = labels.fps()->getString();
    ASSERT_TRUE(std::regex_match(fps, match, std::regex("fps:([0-9]+\\.[0-9])/[0-9]+\\.[0-9]{3}"))) << fps;
    EXPECT_NEAR(std::stod(match[1]), 50, 2) << fps;
    // Vertices after the frame rate, calls after the vertices, 10 apart.
    EXPECT_EQ(labels.vertices()->getPositionX(), labels.fps()->getContentSize().width + 10);
    EXPECT_EQ(labels.calls()->getPositionX(),
              labels.vertices()->getPositionX() + labels.vertices()->getContentSize().width + 10);
    // The statistics show along the bottom of the window.
    EXPECT_GT(green, 40);
}

TEST_F(StatsLabelsTest, StatisticsShowOnlyWhenAskedAndFollowTheContentScale)
{
    Scene* scene = sceneWithQuad(mainView, 150, 60);
    director->runWithScene(scene);
    countGreenOnDraw(mainView, 200, 12);
    frames(3);
    EXPECT_FALSE(director->getStatsLabels().exist());
    EXPECT_EQ(green, 0);

    director->setContentScaleFactor(2);
    director->setDisplayStats(true);
    frames(3);
    const StatsLabels& labels = director->getStatsLabels();
    ASSERT_TRUE(labels.exist());
    EXPECT_EQ(labels.fps()->getParent(), scene);
    // Pixel-sized whatever the scale: 6 x 12 cells shown at half scale.
    EXPECT_EQ(labels.fps()->getScale(), 0.5f);
    EXPECT_EQ(labels.fps()->getContentSize().height, 12);
    EXPECT_GT(green, 0);
}

TEST_F(StatsLabelsTest, AFurtherWindowDrawsItsOwnStatisticsWithItsRenderer)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    // Off unless the configuration or the program turns them on.
    EXPECT_FALSE(window->isDisplayStats());
    window->setDisplayStats(true);
    Scene* scene = sceneWithQuad(window->getGLView(), 70, 40);
    window->pushScene(scene);
    countGreenOnDraw(window->getGLView(), 100, 36);
    frames(60);

    const StatsLabels& labels = window->getStatsLabels();
    ASSERT_TRUE(labels.exist());
    // Not part of the scene: drawn after it, stacked in the lower left.
    EXPECT_EQ(labels.fps()->getParent(), nullptr);
    EXPECT_TRUE(labels.fps()->getPosition().equals(engine::Vec2(0, 0)));
    EXPECT_TRUE(labels.calls()->getPosition().equals(engine::Vec2(0, 12)));
    EXPECT_TRUE(labels.vertices()->getPosition().equals(engine::Vec2(0, 24)));
    // The scene's one quad, counted before the labels drew.
    EXPECT_EQ(labels.calls()->getString(), "GL calls:     1");
    EXPECT_EQ(labels.vertices()->getString(), "GL verts:     6");
    std::smatch match;
    const std::string fps = labels.fps()->getString();
    ASSERT_TRUE(std::regex_match(fps, match, std::regex("([0-9]+\\.[0-9]) / [0-9]+\\.[0-9]{3}"))) << fps;
    EXPECT_NEAR(std::stod(match[1]), 50, 2) << fps;
    EXPECT_GT(green, 40);
    // The main window has none.
    EXPECT_FALSE(director->getStatsLabels().exist());

    // A new content scale makes the labels again.
    LabelAtlas* before = labels.calls();
    before->retain();
    window->setContentScaleFactor(2);
    frames(1);
    EXPECT_NE(labels.calls(), before);
    EXPECT_EQ(labels.calls()->getString(), "GL calls:     1");
    before->release();
}

TEST_F(StatsLabelsTest, LabelsMadeAgainKeepTheirTextsAndTakeTheDigitsImageAfresh)
{
    StatsLabels labels;
    labels.create(1);
    ASSERT_TRUE(labels.exist());
    EXPECT_EQ(labels.fps()->getString(), "00.0");
    EXPECT_EQ(labels.calls()->getString(), "000");
    EXPECT_EQ(labels.vertices()->getString(), "00000");
    engine::Texture2D* digits = director->getTextureCache()->getTextureForKey(StatsLabels::TextureKey);
    ASSERT_NE(digits, nullptr);
    // 81 cells of 6 x 12 pixels, "." to "~", kept as RGBA4444.
    EXPECT_EQ(digits->getPixelsWide(), 486);
    EXPECT_EQ(digits->getPixelsHigh(), 12);
    EXPECT_EQ(digits->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(labels.fps()->getItemsPerRow(), 81);

    labels.fps()->setString("12.5");
    labels.calls()->setString("calls:3");
    LabelAtlas* first = labels.fps();
    first->retain();
    labels.create(2);
    EXPECT_NE(labels.fps(), first);
    EXPECT_EQ(labels.fps()->getString(), "12.5");
    EXPECT_EQ(labels.calls()->getString(), "calls:3");
    EXPECT_EQ(labels.vertices()->getString(), "00000");
    EXPECT_EQ(labels.fps()->getScale(), 0.5f);
    first->release();
}

}  // namespace
