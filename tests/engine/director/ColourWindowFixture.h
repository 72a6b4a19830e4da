#pragma once

// The main window of 64 x 64 points, one pixel each, cleared to black, with
// a scene of its own: for drawings read back pixel by pixel.

#include "engine/director/DirectorGLFixture.h"

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <array>

using ColourPixel = std::array<unsigned char, 4>;

inline const ColourPixel kBlack{0, 0, 0, 255};
inline const ColourPixel kGreen{0, 255, 0, 255};
inline const ColourPixel kBlue{0, 0, 255, 255};
inline const ColourPixel kRed{255, 0, 0, 255};

inline ColourPixel pixelAt(int x, int y)
{
    glFinish();
    ColourPixel pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A layer of one colour over the rectangle of its parent.
inline engine::LayerColor* colour(const ColourPixel& rgb, float x, float y, float width, float height)
{
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(rgb[0], rgb[1], rgb[2], 255), width, height);
    layer->setPosition(x, y);
    return layer;
}

// What a view over the box from (10, 10) to (30, 30) drawn over the whole
// window leaves: its lower left and upper right corners in their colours,
// black beside the box, and the scissor test off again.
inline void expectShownOnlyInsideTheBox(const ColourPixel& lowerLeft, const ColourPixel& upperRight)
{
    const struct {
        int x, y;
        ColourPixel colour;
    } points[] = {{10, 10, lowerLeft}, {29, 29, upperRight}, {9, 20, kBlack}, {30, 20, kBlack}, {20, 30, kBlack}};
    for (const auto& point : points)
        EXPECT_EQ(pixelAt(point.x, point.y), point.colour) << "at " << point.x << ", " << point.y;
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

class ColourWindowTest : public DirectorGLTest {
protected:
    void SetUp() override
    {
        DirectorGLTest::SetUp();
        engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
        director->setClearColor(engine::Color4F(0, 0, 0, 1));
        scene = engine::Scene::create();
        director->pushScene(scene);
    }
    void TearDown() override
    {
        engine::DrawPrimitives::free();
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        DirectorGLTest::TearDown();
    }

    engine::Scene* scene = nullptr;
};
