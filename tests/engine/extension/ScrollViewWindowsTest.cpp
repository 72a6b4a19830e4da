// Two windows on an X server of the test's own, each showing a scroll view
// in the same frame: each clips through its own window's scale.

#include "engine/window/TwoWindowFixture.h"

#include "engine/extension/ScrollView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;
using engine::extension::ScrollView;

namespace {

using Pixel = TwoWindowTest::Pixel;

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

using ScrollViewWindowsTest = TwoWindowTest;

}  // namespace

TEST_F(ScrollViewWindowsTest, EachWindowClipsItsScrollViewThroughItsOwnScale)
{
    // The main window shows 32 x 32 points on 64 x 64 pixels, the further
    // window one pixel per point.
    ASSERT_NO_FATAL_FAILURE(openWindows());
    expectEachClipsToItsBox(sceneWithScrollView(mainView, Color4B(0, 255, 0, 255)), Pixel{0, 255, 0, 255},
                            sceneWithScrollView(window->getGLView(), Color4B(0, 0, 255, 255)), Pixel{0, 0, 255, 255});
}
