// Two windows on an X server of the test's own, each showing a scroll view
// in the same frame: each clips through its own window's scale.

#include "engine/window/NativeViewFixture.h"

#include "engine/director/SubWindow.h"
#include "engine/extension/ScrollView.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <array>

using namespace engine;
using engine::extension::ScrollView;

namespace {

using Pixel = std::array<unsigned char, 4>;

// A scene of the view with a scroll view of 8 x 8 points at (4, 4) whose
// content covers the whole window in the colour.
Scene* sceneWithScrollView(GLView* view, const Color4B& colour)
{
    Scene* scene = Scene::create(view);
    ScrollView* scrollView = ScrollView::create(Size(8, 8), nullptr);
    scrollView->setPosition(4, 4);
    LayerColor* content = LayerColor::create(colour, 200, 200);
    content->setPosition(-50, -50);
    scrollView->addChild(content);
    scene->addChild(scrollView);
    return scene;
}

class ScrollViewWindowsTest : public NativeViewTest {
protected:
    void TearDown() override
    {
        if (window)
            window->close();
        director->makeViewCurrent(mainView);
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // The pixels of the view's finished frame at the points, read before it
    // is shown.
    void readFrame(GLView* view, const std::vector<std::pair<int, int>>& points, std::vector<Pixel>* pixels)
    {
        director->getEventDispatcher()->addCustomEventListener(view, "director_after_draw",
                                                               [points, pixels](EventCustom*) {
                                                                   pixels->clear();
                                                                   for (const auto& [x, y] : points) {
                                                                       Pixel pixel{};
                                                                       glReadPixels(x, y, 1, 1, GL_RGBA,
                                                                                    GL_UNSIGNED_BYTE, pixel.data());
                                                                       pixels->push_back(pixel);
                                                                   }
                                                               });
    }

    GLViewImpl* mainView = nullptr;
    SubWindow* window = nullptr;
};

}  // namespace

TEST_F(ScrollViewWindowsTest, EachWindowClipsItsScrollViewThroughItsOwnScale)
{
    // The main window shows 32 x 32 points on 64 x 64 pixels, the further
    // window one pixel per point.
    ASSERT_NE(mainView = createView(64, 64), nullptr);
    mainView->setDesignResolutionSize(32, 32, ResolutionPolicy::FitCover);
    director->setWinSizeForView(mainView, 32, 32);
    ASSERT_FLOAT_EQ(mainView->getScaleX(), 2);
    window = new SubWindow();
    ASSERT_TRUE(window->init("sub", Size(64, 64), true, Size(8000, 6000), Size(32, 32)));
    ASSERT_FLOAT_EQ(window->getGLView()->getScaleX(), 1);

    director->runWithScene(sceneWithScrollView(mainView, Color4B(0, 255, 0, 255)));
    window->pushScene(sceneWithScrollView(window->getGLView(), Color4B(0, 0, 255, 255)));
    // Only a window on the screen draws.
    window->show();
    // Inside and outside the view in each window's pixels: (8..24) in the
    // main one, (4..12) in the further one.
    const std::vector<std::pair<int, int>> points = {{6, 6}, {10, 10}, {20, 20}, {26, 26}};
    std::vector<Pixel> mainPixels, subPixels;
    readFrame(mainView, points, &mainPixels);
    readFrame(window->getGLView(), points, &subPixels);
    director->mainLoop();

    ASSERT_EQ(mainPixels.size(), 4u);
    ASSERT_EQ(subPixels.size(), 4u);
    const Pixel green{0, 255, 0, 255};
    const Pixel blue{0, 0, 255, 255};
    EXPECT_NE(mainPixels[0], green);
    EXPECT_EQ(mainPixels[1], green);
    EXPECT_EQ(mainPixels[2], green);
    EXPECT_NE(mainPixels[3], green);
    EXPECT_EQ(subPixels[0], blue);
    EXPECT_EQ(subPixels[1], blue);
    EXPECT_NE(subPixels[2], blue);
    EXPECT_NE(subPixels[3], blue);
}
