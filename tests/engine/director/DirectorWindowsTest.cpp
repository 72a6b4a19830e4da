/*
 * Runs one main loop pass with two native windows and checks that each is drawn in its own GL
 * context. The main window clears to green and is read back from an after-draw listener; the
 * further window clears to blue in its tick, which makes its own view current first. The pass
 * leaves the further window's context current, so a later drawScene has to switch back to the main
 * one.
 */
#include "engine/window/NativeViewFixture.h"

#include "engine/core/Color4F.h"
#include "engine/director/SubWindowBase.h"

#include <GL/gl.h>

#include <array>

namespace {

using Pixel = std::array<unsigned char, 4>;

// The centre of the frame being drawn in the current context.
Pixel drawnPixel()
{
    Pixel pixel{};
    // Both test windows are 64 x 64, so (32, 32) is the middle. The read takes whichever context
    // is current, so callers must have the right one current.
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A further window that draws itself blue in its own context.
class BlueWindow : public engine::SubWindowBase {
public:
    explicit BlueWindow(engine::GLViewImpl* view) : m_view(view) {}

    engine::GLView* getGLView() const override { return m_view; }
    engine::Scene* getRunningScene() const override { return nullptr; }
    engine::Renderer* getRenderer() const override { return nullptr; }
    engine::Size getWinSize() const override { return engine::Size(64, 64); }
    engine::Size getWinSizeInPixels() const override { return getWinSize(); }
    void setWinSize(int, int) override {}
    void setWinSizeValue(const engine::Size&) override {}
    engine::Director::Projection getProjection() const override { return engine::Director::Projection::_2D; }
    void setProjection(engine::Director::Projection) override {}
    engine::MatrixStacks& getMatrixStacks() override { return m_stacks; }
    void requestClose() override {}
    void close() override {}

    void tick() override
    {
        engine::Director::getInstance()->makeViewCurrent(m_view);
        ownContextWasCurrent = wndGetCurrentContext() == m_view->getWindow();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Read before the swap, because the back buffer's contents are undefined afterwards.
        drawn = drawnPixel();
        m_view->swapBuffers();
    }

    bool ownContextWasCurrent = false;
    Pixel drawn{};

private:
    engine::GLViewImpl* m_view;
    engine::MatrixStacks m_stacks;
};

TEST_F(NativeViewTest, EachPassDrawsTheMainWindowThenEveryFurtherWindowInItsOwnContext)
{
    engine::GLViewImpl* mainView = createView(64, 64);
    engine::GLViewImpl* further = createView(64, 64);
    ASSERT_NE(mainView, nullptr);
    ASSERT_NE(further, nullptr);
    BlueWindow window(further);
    director->addSubWindow(&window);
    director->setClearColor(engine::Color4F(0, 1, 0, 1));
    // The main window's frame, read just before it is shown.
    Pixel mainDrawn{};
    bool mainContextWasCurrent = false;
    director->getEventDispatcher()->addCustomEventListener(mainView, "director_after_draw", [&](engine::EventCustom*) {
        mainContextWasCurrent = wndGetCurrentContext() == mainView->getWindow();
        mainDrawn = drawnPixel();
    });

    director->mainLoop();
    EXPECT_TRUE(mainContextWasCurrent);
    EXPECT_EQ(mainDrawn, (Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(window.ownContextWasCurrent);
    EXPECT_EQ(window.drawn, (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(engine::getCurrentGLView(), further);

    // The next frame of the main window switches back to its context.
    director->drawScene();
    EXPECT_EQ(wndGetCurrentContext(), mainView->getWindow());
    EXPECT_EQ(engine::getCurrentGLView(), mainView);
    // drawScene switched from the further view to the main one, so the view to restore is the
    // further one.
    director->restorePreviousView();
    EXPECT_EQ(wndGetCurrentContext(), further->getWindow());
    // The Director was given a pointer to this local, so it is taken out before the scope ends.
    director->removeSubWindow(&window);
}

}  // namespace
