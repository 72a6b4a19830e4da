#pragma once

// Indicator panes drawn into a window of 64 x 64 pixels showing the scene's
// 800 x 600 points, and the pixels read back: a point of the scene maps to
// the pixel (x x 64 / 800, y x 64 / 600). A pane clips to its rectangle in
// the real window's pixels, so only panes at the foot of the scene show.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"

#include <GL/gl.h>

#include <array>
#include <cstdlib>

using Pixel = std::array<int, 3>;

class IndicatorDrawingTest : public IndicatorPaneTest {
protected:
    void SetUp() override
    {
        IndicatorPaneTest::SetUp();
        engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
        // Sprites drawn in their plain colours.
        engine::GLProgramState* sprites = engine::GLProgramState::getOrCreateWithGLProgramName(
            engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        sprites->setUniformFloat("u_saturation", 1);
        sprites->setUniformFloat("u_brightness", 1);
        // The candles above the panes' strip.
        view->setPosition(0, 300);
    }

    // A sub-pane over the bottom half whose only drawn line (line 2) runs
    // flat through the middle of its drawing height; lines 1 and 3 have a
    // value on the first bar in view alone, which sets the scale from 0 to
    // 10.
    ValuesIndicator* paneWithMiddleLine(const IndicatorLineSetting& middle)
    {
        ValuesIndicator* pane = addPane(INDICATOR_MACD, 800, 300);
        if (pane == nullptr)
            return nullptr;
        pane->initSetting({IndicatorLineSetting(0, 1), middle, IndicatorLineSetting(0, 1)});
        pane->setCycle(0);
        const size_t first = size_t(view->getVisibleNodes().front()->index);
        pane->values[0].assign(first + 1, 0.0f);
        pane->values[1].assign(nodes.size(), 5.0f);
        pane->values[2].assign(first + 1, 10.0f);
        pane->computeScale(6, 3);
        pane->computePoints(0, 1);
        return pane;
    }

    Pixel pixelAt(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    void drawFrame()
    {
        director->drawScene();
        glFinish();
    }
    static int pixelX(float x) { return int(x * 64 / 800); }
    static int pixelY(float y) { return int(y * 64 / 600); }
    static bool near(const Pixel& a, const Pixel& b, int tolerance)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        return true;
    }
    static Pixel bytesOf(const engine::Color4F& c)
    {
        return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    }
};
