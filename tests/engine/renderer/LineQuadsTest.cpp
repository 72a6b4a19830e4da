// Lines drawn as triangles against the same lines drawn by GL, read back
// over the window: sharp lines along an axis cover the very pixels, wherever
// their ends and sides fall within a pixel and whichever way they run;
// smoothed and slanted ones stay within their soft edge.

#include "RendererFixture.h"

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/LineQuads.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

struct Difference {
    int pixels = 0;
    int largest = 0;
};

}  // namespace

class LineQuadsTest : public RendererTest {
protected:
    void TearDown() override
    {
        DrawPrimitives::setLineWidth(1);
        DrawPrimitives::setLineSmooth(false);
        DrawPrimitives::setAlphaBlending(false);
        DrawPrimitives::free();
        RendererTest::TearDown();
    }

    static std::vector<unsigned char> window()
    {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The line drawn once by GL and once as triangles, each on a cleared
    // window, in the view's model-view.
    Difference compare(const Vec2& a, const Vec2& b, float width, bool smooth)
    {
        const Color4F white(1, 1, 1, 1);
        renderer->clear();
        DrawPrimitives::setAlphaBlending(smooth);
        DrawPrimitives::setLineSmooth(smooth);
        DrawPrimitives::setLineWidth(width);
        DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
        DrawPrimitives::drawLine(a, b);
        const std::vector<unsigned char> byGL = window();
        DrawPrimitives::setLineSmooth(false);

        renderer->clear();
        std::vector<DrawPrimitives::ColoredPoint> triangles;
        LineQuads(width, smooth).append(a, b, white, triangles);
        DrawPrimitives::drawColoredTriangles(triangles.data(), unsigned(triangles.size()));
        const std::vector<unsigned char> asTriangles = window();
        DrawPrimitives::setAlphaBlending(false);

        Difference difference;
        for (size_t i = 0; i < byGL.size(); i += 4) {
            int largest = 0;
            for (size_t c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(byGL[i + c]) - int(asTriangles[i + c])));
            difference.pixels += largest > 0 ? 1 : 0;
            difference.largest = std::max(difference.largest, largest);
        }
        return difference;
    }
};

// Each case is drawn from 64 starting places an eighth of a pixel apart in
// both directions, forwards and backwards, its far end at other fractions;
// some in a view of points half a pixel wide, moved by whole pixels (an end
// that a view's rounding moves by less than the rasteriser's grid off a
// pixel's centre or edge may fall either way).
TEST_F(LineQuadsTest, LinesCoverThePixelsGLLinesCover)
{
    const struct {
        const char* name;
        // In window pixels.
        Vec2 run;
        float width;
        bool smooth;
        // Points per pixel of the view.
        float scale;
        // Most a pixel may differ in a channel, and in how many pixels.
        int largest;
        int pixels;
    } cases[] = {
        {"horizontal, 1 pixel", Vec2(30.375f, 0), 1, false, 1, 0, 0},
        {"vertical, 1 pixel", Vec2(0, 30.625f), 1, false, 1, 0, 0},
        {"horizontal, 2 pixels", Vec2(30.375f, 0), 2, false, 1, 0, 0},
        {"vertical, 3 pixels", Vec2(0, 30.625f), 3, false, 1, 0, 0},
        {"horizontal, 1 pixel, scaled view", Vec2(30.375f, 0), 1, false, 2, 0, 0},
        {"vertical, 2 pixels, scaled view", Vec2(0, 30.625f), 2, false, 2, 0, 0},
        // A slanted line's ends may take or leave one pixel more.
        {"slanted, 1 pixel", Vec2(30.375f, 11.25f), 1, false, 1, 255, 2},
        {"steep, 2 pixels", Vec2(7.5f, 30.625f), 2, false, 1, 255, 2},
        // A soft edge differs by a quarter at most, at the ends' corners.
        {"horizontal, smoothed", Vec2(30.375f, 0), 1, true, 1, 64, 40},
        {"vertical, smoothed, 3 pixels", Vec2(0, 30.625f), 3, true, 1, 64, 40},
        {"slanted, smoothed", Vec2(30.375f, 11.25f), 1, true, 1, 64, 40},
        {"slanted, smoothed, 2 pixels", Vec2(20.25f, 24.5f), 2, true, 1, 64, 40},
        {"slanted, smoothed, scaled view", Vec2(30.375f, 11.25f), 1, true, 2, 64, 40},
    };
    const Vec2 shift(3, 1);
    for (const auto& c : cases) {
        Mat4 view;
        Mat4::createTranslation(shift.x, shift.y, 0, &view);
        Mat4 scaled;
        scaled.m[0] = scaled.m[5] = 1 / c.scale;
        view.multiply(scaled);
        director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, view);
        const auto points = [&](const Vec2& pixels) { return (pixels - shift) * c.scale; };
        Difference worst;
        for (int i = 0; i < 64; ++i) {
            const Vec2 start(12 + float(i % 8) / 8, 14 + float(i / 8) / 8);
            const Vec2 end = start + c.run;
            for (bool backwards : {false, true}) {
                const Difference d = backwards ? compare(points(end), points(start), c.width, c.smooth)
                                               : compare(points(start), points(end), c.width, c.smooth);
                worst.pixels = std::max(worst.pixels, d.pixels);
                worst.largest = std::max(worst.largest, d.largest);
            }
        }
        director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        EXPECT_LE(worst.largest, c.largest) << c.name;
        EXPECT_LE(worst.pixels, c.pixels) << c.name;
    }
}
