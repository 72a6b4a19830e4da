#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"
#include "support/OffscreenTarget.h"

#include "engine/renderer/BoxLooks.h"

#include <GL/gl.h>

#include <array>

namespace {

using engine::BoxLooks;
using engine::PixelBox;
using RgbaBytes = std::array<unsigned char, 4>;

// The picture the renderer draws into: a frame buffer of the test's own,
// 600 x 300, bound for drawing and reading.
struct Picture : OffscreenTarget {
    Picture() : OffscreenTarget(600, 300) { fill({0, 0, 600, 300}, 0, 0, 0); }
    static void fill(const PixelBox& box, unsigned char r, unsigned char g, unsigned char b)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    static RgbaBytes pixelAt(int x, int y)
    {
        RgbaBytes pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
};

using BoxLooksTest = GLWindowsTest;

const RgbaBytes kBlack{0, 0, 0, 255};
const RgbaBytes kRed{200, 10, 10, 255};
const RgbaBytes kBlue{0, 0, 255, 255};

// Drawn once, a look is not kept; drawn twice, it is, and comes back where
// it was, the right way up, over whatever the box holds then, leaving the
// bindings and the scissor as they were.
TEST_F(BoxLooksTest, ALookDrawnTwiceIsKeptAndComesBackAsItWas)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    Picture picture;
    BoxLooks looks;
    const PixelBox box{10, 20, 40, 45};
    Picture::fill(box, kRed[0], kRed[1], kRed[2]);
    Picture::fill({10, 20, 20, 30}, 0, 0, 255);
    looks.keep(7, box);
    EXPECT_FALSE(looks.paste(7, box)) << "drawn once";
    looks.keep(7, box);

    Picture::fill({0, 0, 600, 300}, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    ASSERT_TRUE(looks.paste(7, box));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(GLuint(glInteger(GL_DRAW_FRAMEBUFFER_BINDING)), picture.frameBuffer);
    EXPECT_EQ(GLuint(glInteger(GL_READ_FRAMEBUFFER_BINDING)), picture.frameBuffer);
    EXPECT_EQ(Picture::pixelAt(12, 22), kBlue);
    EXPECT_EQ(Picture::pixelAt(38, 43), kRed);
    EXPECT_EQ(Picture::pixelAt(9, 22), kBlack) << "nothing outside the box";
    EXPECT_EQ(Picture::pixelAt(38, 45), kBlack) << "nothing outside the box";
    EXPECT_FALSE(looks.paste(8, box)) << "a look never kept";
}

TEST_F(BoxLooksTest, OnlySmallBoxesAreKept)
{
    struct Case {
        PixelBox box;
        bool kept;
    };
    const Case cases[] = {
        {{0, 0, 512, 256}, true},
        {{88, 44, 600, 300}, true},
        {{0, 0, 513, 1}, false},
        {{0, 0, 1, 257}, false},
        {{5, 5, 5, 9}, false},
    };
    ASSERT_NE(makeCurrentWindow(), nullptr);
    Picture picture;
    uint64_t look = 1;
    for (const Case& each : cases) {
        BoxLooks looks;
        EXPECT_EQ(BoxLooks::fits(each.box), each.kept) << each.box.x1 - each.box.x0 << " x " << each.box.y1 - each.box.y0;
        looks.keep(look, each.box);
        looks.keep(look, each.box);
        EXPECT_EQ(looks.paste(look, each.box), each.kept) << each.box.x1 - each.box.x0 << " x " << each.box.y1 - each.box.y0;
        ++look;
    }
}

// Eight of the largest boxes fill the store: the ninth starts it again,
// and only looks kept since come back.
TEST_F(BoxLooksTest, AFullStoreStartsAgainEmpty)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    Picture picture;
    BoxLooks looks;
    const PixelBox box{0, 0, 512, 256};
    for (uint64_t look = 1; look <= 9; ++look) {
        Picture::fill(box, static_cast<unsigned char>(look * 20), 0, 0);
        looks.keep(look, box);
        looks.keep(look, box);
    }
    for (uint64_t look = 1; look <= 8; ++look)
        EXPECT_FALSE(looks.paste(look, box)) << look;
    Picture::fill(box, 0, 0, 0);
    ASSERT_TRUE(looks.paste(9, box));
    EXPECT_EQ(Picture::pixelAt(0, 0), (RgbaBytes{180, 0, 0, 255}));
    EXPECT_EQ(Picture::pixelAt(511, 255), (RgbaBytes{180, 0, 0, 255}));
}

}  // namespace
