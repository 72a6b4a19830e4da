#pragma once

// Nodes drawn by the renderer into the 64 x 64 test window and read back a
// pixel from the middle of each quarter.

#include "engine/renderer/RendererFixture.h"

#include "engine/scene/LayerColor.h"

#include <vector>

inline const Pixel kBlack{{0, 0, 0, 255}};
inline const Pixel kRed{{255, 0, 0, 255}};
inline const Pixel kBlue{{0, 0, 255, 255}};

// A layer of the colour over the whole window.
inline engine::LayerColor* fill(const engine::Color4B& color)
{
    return engine::LayerColor::create(color, 64, 64);
}

class QuarterDrawTest : public RendererTest {
protected:
    void draw(engine::Node* node)
    {
        renderer->clear();
        node->setGLView(view);
        node->visit(renderer.get(), engine::Mat4::IDENTITY, 0);
        renderer->render();
    }

    // The four quarters: upper left, upper right, lower left, lower right.
    std::vector<Pixel> quarters() { return {pixelAt(16, 48), pixelAt(48, 48), pixelAt(16, 16), pixelAt(48, 16)}; }
};
