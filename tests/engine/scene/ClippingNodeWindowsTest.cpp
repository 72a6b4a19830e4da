/*
 * Draws nested clipping into two real windows in the same frames and checks that each shows its
 * own pattern. nestedClipping builds the scene from two coloured layers, each behind its stencil,
 * and readQuarters samples the finished picture of a view from the event sent after drawing. The
 * test then runs the main loop and compares the samples of both windows. Closing windows and
 * dropping the cached programs is left to TearDown, where the order matters.
 */
#include "engine/window/NativeViewFixture.h"

#include "engine/director/SubWindow.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <array>
#include <vector>

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::Color4F;
using engine::Vec2;
using RgbaBytes = std::array<unsigned char, 4>;

// All four bytes are compared, so the background too must read back with full alpha.
const RgbaBytes kBlack{0, 0, 0, 255};
const RgbaBytes kRed{255, 0, 0, 255};
const RgbaBytes kBlue{0, 0, 255, 255};

engine::DrawNode* stencilRect(float x, float y, float right, float top)
{
    engine::DrawNode* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(x, y), Vec2(right, top), Color4F(1, 1, 1, 1));
    return stencil;
}

// Blue where the outer stencil drew, red where the inner one drew too.
engine::Scene* nestedClipping(engine::GLView* view, engine::DrawNode* outerStencil, engine::DrawNode* innerStencil,
                              bool invertOuter)
{
    engine::Scene* scene = engine::Scene::create(view);
    ClippingNode* outer = ClippingNode::create(outerStencil);
    // Inverted, the outer stencil cuts its own area away and both layers show only outside it. The
    // inner clipping is not inverted in either case.
    outer->setInverted(invertOuter);
    outer->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255), 64, 64));
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255), 64, 64));
    // The z order 1 draws the inner node after the blue layer, so red covers blue where both pass.
    outer->addChild(inner, 1);
    scene->addChild(outer);
    return scene;
}

RgbaBytes pixelAt(int x, int y)
{
    RgbaBytes pixel{};
    // Rows count from the bottom, so y 48 lies in the upper half of a 64 pixel high window. The
    // pixel comes from the current context, so the view to be read must be current.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

class ClippingNodeWindowsTest : public NativeViewTest {
protected:
    void TearDown() override
    {
        // Closed newest first, while the director and the main view still exist.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            (*window)->close();
        // Deleting GL programs needs a current context. The first view is made current after the
        // other windows are gone and before the caches are destroyed; the base fixture is torn
        // down last.
        if (!views.empty())
            director->makeViewCurrent(views.front());
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // The quarters of the view's finished frame, read before it is shown:
    // upper left, upper right, lower left, lower right.
    void readQuarters(engine::GLView* view, std::vector<RgbaBytes>* quarters)
    {
        // The listener keeps only the pointer, so the vector must outlive the drawing. Each frame
        // overwrites it. The coordinates 16 and 48 are the middles of the 32 pixel wide quarters.
        director->getEventDispatcher()->addCustomEventListener(
            view, "director_after_draw", [quarters](engine::EventCustom*) {
                *quarters = {pixelAt(16, 48), pixelAt(48, 48), pixelAt(16, 16), pixelAt(48, 16)};
            });
    }

    std::vector<engine::SubWindow*> windows;
};

TEST_F(ClippingNodeWindowsTest, EachWindowClipsInItsOwnStencilBuffer)
{
    engine::GLViewImpl* mainView = createView(64, 64);
    ASSERT_NE(mainView, nullptr);
    auto* further = new engine::SubWindow();
    ASSERT_TRUE(further->init("sub", engine::Size(64, 64), true, engine::Size(8000, 6000), engine::Size(32, 32)));
    // Listed so that TearDown closes it, also when a later check ends the test early.
    windows.push_back(further);

    // Main window: the left half, and of it the top half.
    director->runWithScene(nestedClipping(mainView, stencilRect(0, 0, 32, 64), stencilRect(0, 32, 64, 64), false));
    // Further window: outside the top half, and of it the right half.
    further->pushScene(
        nestedClipping(further->getGLView(), stencilRect(0, 32, 64, 64), stencilRect(32, 0, 64, 64), true));
    // Only a window on the screen draws.
    further->show();
    std::vector<RgbaBytes> mainQuarters, furtherQuarters;
    readQuarters(mainView, &mainQuarters);
    readQuarters(further->getGLView(), &furtherQuarters);

    // The second frame would differ if stencil bits of the first were left behind in either
    // window.
    for (int frame = 0; frame < 2; ++frame) {
        director->mainLoop();
        // The outer stencil keeps the left half. The inner one turns its upper quarter red and
        // leaves the lower one blue.
        EXPECT_EQ(mainQuarters, (std::vector<RgbaBytes>{kRed, kBlack, kBlue, kBlack})) << frame;
        // The inverted outer stencil covers the top half, so only the bottom shows; the inner one
        // turns its right quarter red.
        EXPECT_EQ(furtherQuarters, (std::vector<RgbaBytes>{kBlack, kBlack, kBlue, kRed})) << frame;
    }
}

}  // namespace
