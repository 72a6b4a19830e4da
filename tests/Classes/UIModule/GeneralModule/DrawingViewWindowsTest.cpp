// Two windows on an X server of the test's own, each showing a drawing view
// in the same frame: each view clips through the window it is drawn in,
// whatever the scale of the main window.

#include "engine/window/TwoWindowFixture.h"

#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {

using Pixel = TwoWindowTest::Pixel;

// A scene of the view with a drawing view of 8 x 8 points at (4, 4) whose
// child covers the whole window in the colour.
Scene* sceneWithDrawingView(GLView* view, const Color4B& colour)
{
    Scene* scene = Scene::create(view);
    DrawingView* drawing = DrawingView::create();
    drawing->setViewSize(8, 8);
    drawing->setPosition(4, 4);
    LayerColor* content = LayerColor::create(colour, 200, 200);
    content->setPosition(-50, -50);
    drawing->addChild(content);
    scene->addChild(drawing);
    return scene;
}

using DrawingViewWindowsTest = TwoWindowTest;

}  // namespace

TEST_F(DrawingViewWindowsTest, EachWindowClipsItsViewThroughItsOwnScale)
{
    ASSERT_NO_FATAL_FAILURE(openWindows());
    expectEachClipsToItsBox(sceneWithDrawingView(mainView, Color4B(0, 255, 0, 255)), Pixel{0, 255, 0, 255},
                            sceneWithDrawingView(window->getGLView(), Color4B(0, 0, 255, 255)),
                            Pixel{0, 0, 255, 255});
}
