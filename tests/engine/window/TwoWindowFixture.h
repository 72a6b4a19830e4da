#pragma once

// The main window, 32 x 32 points on 64 x 64 pixels, and a further window
// of one pixel per point, both on an X server of the test's own: for
// drawings that must clip through the scale of the window they are in.

#include "engine/window/NativeViewFixture.h"

#include "engine/director/SubWindow.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <array>
#include <utility>
#include <vector>

class TwoWindowTest : public NativeViewTest {
public:
    using Pixel = std::array<unsigned char, 4>;

protected:
    void TearDown() override
    {
        if (window)
            window->close();
        director->makeViewCurrent(mainView);
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // Both windows made, the further one not shown yet.
    void openWindows()
    {
        ASSERT_NE(mainView = createView(64, 64), nullptr);
        mainView->setDesignResolutionSize(32, 32, engine::ResolutionPolicy::FitCover);
        director->setWinSizeForView(mainView, 32, 32);
        ASSERT_FLOAT_EQ(mainView->getScaleX(), 2);
        window = new engine::SubWindow();
        ASSERT_TRUE(window->init("sub", engine::Size(64, 64), true, engine::Size(8000, 6000), engine::Size(32, 32)));
        ASSERT_FLOAT_EQ(window->getGLView()->getScaleX(), 1);
    }

    // The pixels of the view's finished frame at the points, read before it
    // is shown.
    void readFrame(engine::GLView* view, const std::vector<std::pair<int, int>>& points, std::vector<Pixel>* pixels)
    {
        director->getEventDispatcher()->addCustomEventListener(view, "director_after_draw",
                                                               [points, pixels](engine::EventCustom*) {
                                                                   pixels->clear();
                                                                   for (const auto& [x, y] : points) {
                                                                       Pixel pixel{};
                                                                       glReadPixels(x, y, 1, 1, GL_RGBA,
                                                                                    GL_UNSIGNED_BYTE, pixel.data());
                                                                       pixels->push_back(pixel);
                                                                   }
                                                               });
    }

    // One frame of both windows, the main one showing the first scene and
    // the further one the second: each must show its colour only inside a
    // box of 8 x 8 points at (4, 4), which is pixels 8 to 24 of the main
    // window and 4 to 12 of the further one.
    void expectEachClipsToItsBox(engine::Scene* mainScene, const Pixel& mainColour, engine::Scene* furtherScene,
                                 const Pixel& furtherColour)
    {
        director->runWithScene(mainScene);
        window->pushScene(furtherScene);
        // Only a window on the screen draws.
        window->show();
        const std::vector<std::pair<int, int>> points = {{6, 6}, {10, 10}, {20, 20}, {26, 26}};
        std::vector<Pixel> mainPixels, furtherPixels;
        readFrame(mainView, points, &mainPixels);
        readFrame(window->getGLView(), points, &furtherPixels);
        director->mainLoop();

        ASSERT_EQ(mainPixels.size(), 4u);
        ASSERT_EQ(furtherPixels.size(), 4u);
        EXPECT_NE(mainPixels[0], mainColour);
        EXPECT_EQ(mainPixels[1], mainColour);
        EXPECT_EQ(mainPixels[2], mainColour);
        EXPECT_NE(mainPixels[3], mainColour);
        EXPECT_EQ(furtherPixels[0], furtherColour);
        EXPECT_EQ(furtherPixels[1], furtherColour);
        EXPECT_NE(furtherPixels[2], furtherColour);
        EXPECT_NE(furtherPixels[3], furtherColour);
    }

    engine::GLViewImpl* mainView = nullptr;
    engine::SubWindow* window = nullptr;
};
