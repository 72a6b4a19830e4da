/*
 * Loads generated BMP, PNG and GIF bytes into a picture, draws it on a small canvas and compares
 * single pixels, premultiplied and blue first. Drawing shows the loaded picture until rotate makes
 * a processed one, and grey and alpha act on that processed picture. The ending of the file name
 * decides how a GIF is loaded: .gif keeps its frames, .GIF gives a still picture. The BMP reader
 * is also tested alone, on bytes in memory.
 */
#include "SkinFixture.h"

#include "Classes/Gif/GifBytes.h"
#include "installer/skin/BmpReader.h"
#include "installer/skin/CImageEx.h"

using namespace skintest;

namespace {

const Pixel RED{0, 0, 255, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLUE{255, 0, 0, 255};
const Pixel WHITE{255, 255, 255, 255};
const Pixel NONE{0, 0, 0, 0};

class CImageExTest : public SkinTest {
protected:
    // A 2 x 2 picture: red, green on top; blue, white below.
    std::vector<Pixel> quad() const { return {RED, GREEN, BLUE, WHITE}; }

    void expectQuad(CImageEx& image)
    {
        Canvas canvas(2, 2);
        image.drawAt(canvas.cr, 0, 0);
        EXPECT_EQ(canvas.at(0, 0), RED);
        EXPECT_EQ(canvas.at(1, 0), GREEN);
        EXPECT_EQ(canvas.at(0, 1), BLUE);
        EXPECT_EQ(canvas.at(1, 1), WHITE);
    }
};

struct BmpCase {
    const char* name;
    int bits;
    bool topDown;
};

class BmpRowsTest : public CImageExTest, public ::testing::WithParamInterface<BmpCase> {};

TEST_P(BmpRowsTest, ReadsRowsInEitherOrder)
{
    CImageEx image;
    // The same pixel list is given for both row orders, so a reader that ignored the sign of the
    // height would swap the red and green row with the blue and white one.
    ASSERT_TRUE(image.load(write("q.bmp", bmpBytes(2, 2, GetParam().bits, quad(), GetParam().topDown))));
    EXPECT_TRUE(image.isStill());
    EXPECT_EQ(image.bitsPerPixel(), GetParam().bits);
    expectQuad(image);
}

INSTANTIATE_TEST_SUITE_P(Orders, BmpRowsTest,
                         ::testing::Values(BmpCase{"bottomUp24", 24, false}, BmpCase{"topDown24", 24, true},
                                           BmpCase{"bottomUp32", 32, false}, BmpCase{"topDown32", 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CImageExTest, ThirtyTwoBitBmpAlphaIsPremultipliedOnceAndZeroAlphaMeansOpaque)
{
    CImageEx translucent;
    ASSERT_TRUE(translucent.load(write("a.bmp", bmpBytes(1, 1, 32, {Pixel{200, 100, 50, 128}}))));
    EXPECT_TRUE(translucent.premultiplyAlpha());
    Canvas canvas(1, 1);
    translucent.drawAt(canvas.cr, 0, 0);
    // The divisions give 100, 50 and 25; multiplying a second time would give 50, 25 and 12.
    EXPECT_EQ(canvas.at(0, 0), (Pixel{200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 128}));

    // Fourth bytes all 0: the file carries no alpha.
    CImageEx plain;
    ASSERT_TRUE(plain.load(write("b.bmp", bmpBytes(1, 1, 32, {Pixel{10, 20, 30, 0}}))));
    Canvas other(1, 1);
    plain.drawAt(other.cr, 0, 0);
    // Taken as real alpha, the 0 would make the picture invisible; instead it is drawn with alpha
    // 255 and unchanged colours.
    EXPECT_EQ(other.at(0, 0), (Pixel{10, 20, 30, 255}));
}

TEST_F(CImageExTest, PngColoursArePremultipliedOnce)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("p.png", rgbaPngBytes(1, 1, {Pixel{0, 0, 200, 128}}))));
    EXPECT_EQ(image.bitsPerPixel(), 32);
    ASSERT_TRUE(image.premultiplyAlpha());
    Canvas canvas(1, 1);
    image.drawAt(canvas.cr, 0, 0);
    const Pixel p = canvas.at(0, 0);
    EXPECT_EQ(p.a, 128);
    // 200 * 128 / 255 is about 100, and a second multiplication would give about 50. The margin of
    // 1 allows for different rounding.
    EXPECT_NEAR(p.r, 100, 1);
}

TEST_F(CImageExTest, MissingOrForeignFilesFailAndLeaveNoPicture)
{
    for (const std::string& path :
         {folder.path("absent.png"), write("text.png", "not a picture"), write("empty.bmp", ""),
          folder.path("absent.gif")}) {
        CImageEx image;
        EXPECT_FALSE(image.load(path)) << path;
        EXPECT_TRUE(image.isNull()) << path;
        EXPECT_FALSE(image.premultiplyAlpha()) << path;
    }
}

TEST(BmpReaderTest, RefusesDamagedHeadersWithoutTouchingTheOutput)
{
    // Two rows of 8 bytes after 54 bytes of headers make 70. The last byte is only row padding,
    // yet a file of 69 bytes must be refused.
    const std::string good = bmpBytes(2, 2, 24, std::vector<Pixel>(4, RED));
    // Overwrites bytes in a copy, so each patched case differs from a valid file in one field. As
    // bmpBytes lays them out, the pixel offset is at 10, the header size at 14, the width at 18,
    // the height at 22, the bits at 28 and the compression at 30, low byte first.
    const auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string damaged = good;
        for (uint8_t b : bytes)
            damaged[at++] = char(b);
        return damaged;
    };
    // The most negative height has no positive 32-bit counterpart, and a pixel offset of
    // 0x7FFFFFFF would overflow a signed 32-bit sum once the row bytes are added, so both must be
    // refused before such arithmetic.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated rows", good.substr(0, good.size() - 1)},
        {"no info header", good.substr(0, 30)},
        {"other magic", patched(0, {'B', 'A'})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"zero height", patched(22, {0, 0, 0, 0})},
        {"huge width", patched(18, {0xFF, 0xFF, 0, 0})},
        {"most negative height", patched(22, {0, 0, 0, 0x80})},
        {"sixteen bits", patched(28, {16, 0})},
        {"compressed", patched(30, {1, 0, 0, 0})},
        {"pixels past the end", patched(10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"small header size", patched(14, {12, 0, 0, 0})},
    };
    for (const auto& [name, bytes] : cases) {
        BmpPixels out;
        // A marker value: a reader that filled in the size before refusing would overwrite it.
        out.width = 7;
        EXPECT_FALSE(readBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out)) << name;
        EXPECT_EQ(out.width, 7) << name;
        EXPECT_TRUE(out.bgra.empty()) << name;
    }
    BmpPixels read;
    ASSERT_TRUE(readBmp(reinterpret_cast<const uint8_t*>(good.data()), good.size(), read));
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.bgra.size(), 16u);
}

GifSpec twoFrameGif()
{
    GifSpec spec;
    spec.width = 2;
    spec.height = 2;
    // GifColor takes red first, unlike Pixel. The last argument of solidFrame picks from this map,
    // so the first frame is red and the second blue.
    spec.globalMap = {GifColor{255, 0, 0}, GifColor{0, 0, 255}};
    spec.frames = {solidFrame(0, 0, 2, 2, 0), solidFrame(0, 0, 2, 2, 1)};
    return spec;
}

TEST_F(CImageExTest, AnimatedPictureAdvancesOneFramePerPaint)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("anim.gif", gifBytes(twoFrameGif()))));
    EXPECT_FALSE(image.isStill());
    EXPECT_EQ(image.frameCount(), 2);
    // Painting itself moves the animation on, and the third paint wraps from the second frame back
    // to the first.
    const Pixel expected[] = {RED, BLUE, RED};
    for (const Pixel& colour : expected) {
        Canvas canvas(4, 4);
        image.drawGifFrame(canvas.cr, 1, 1);
        EXPECT_EQ(canvas.at(0, 0), NONE);
        EXPECT_EQ(canvas.at(2, 2), colour);
    }
}

TEST_F(CImageExTest, CapitalGifNameIsAStillPictureOfTheFirstFrame)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("anim.GIF", gifBytes(twoFrameGif()))));
    EXPECT_TRUE(image.isStill());
    EXPECT_EQ(image.frameCount(), 0);
    Canvas canvas(2, 2);
    image.drawStretched(canvas.cr, SkinRect{0, 0, 2, 2});
    EXPECT_EQ(canvas.at(1, 1), RED);
}

TEST_F(CImageExTest, NinePartWithoutInsetsStretchesTheWholePicture)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("solid.bmp", bmpBytes(4, 4, 24, solid(4, 4, GREEN)))));
    Canvas nine(20, 20);
    // This call takes width and height where SkinRect takes right and bottom edges: 2 + 16 = 18,
    // so both drawings fill 2 to 17.
    image.drawNinePart(nine.cr, 2, 2, 16, 16, 0, 0, 0, 0);
    Canvas stretched(20, 20);
    image.drawStretched(stretched.cr, SkinRect{2, 2, 18, 18});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(nine.at(x, y), stretched.at(x, y)) << x << "," << y;
    EXPECT_EQ(nine.at(2, 2), GREEN);
    EXPECT_EQ(nine.at(17, 17), GREEN);
    EXPECT_EQ(nine.at(1, 1), NONE);
    EXPECT_EQ(nine.at(18, 18), NONE);
}

// A 3 x 3 picture of a red frame around a blue centre, insets 1.
std::string framedBmp()
{
    std::vector<Pixel> pixels = solid(3, 3, RED);
    // Index 4 is row 1, column 1: 1 * 3 + 1.
    pixels[4] = BLUE;
    return bmpBytes(3, 3, 24, pixels);
}

TEST_F(CImageExTest, NinePartKeepsTheCornersAndStretchesTheCentre)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("frame.bmp", framedBmp())));
    // These stored insets serve the drawing call below that passes none. Its area covers 1 to 10;
    // one pixel on each side keeps its thickness, which leaves 2 to 9 for the blue centre.
    image.setNinePart(1, 1, 1, 1);
    Canvas canvas(12, 12);
    image.drawNinePart(canvas.cr, 1, 1, 10, 10);
    EXPECT_EQ(canvas.at(1, 1), RED);
    EXPECT_EQ(canvas.at(10, 10), RED);
    EXPECT_EQ(canvas.at(5, 1), RED);
    EXPECT_EQ(canvas.at(1, 5), RED);
    for (int at : {3, 5, 8})
        EXPECT_EQ(canvas.at(at, at), BLUE) << at;
    EXPECT_EQ(canvas.at(0, 0), NONE);
}

TEST_F(CImageExTest, InsetsAndOffsetsPastThePictureReadNothingBeyondIt)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("small.bmp", bmpBytes(2, 2, 32, solid(2, 2, Pixel{0, 0, 255, 255})))));
    Canvas canvas(16, 16);
    // The picture is 2 by 2, so insets of 3 from opposite sides overlap and reach past it.
    image.drawNinePart(canvas.cr, 0, 0, 16, 16, 3, 3, 3, 3);
    image.drawNinePartRing(canvas.cr, 0, 0, 16, 16, 5, 5, 5, 5);
    image.drawFromPoint(canvas.cr, SkinRect{0, 0, 8, 8}, -4, -4);
    // Of this source rectangle the picture has just pixel 1, 1, which is stretched over the
    // target.
    image.drawFromRect(canvas.cr, SkinRect{8, 8, 16, 16}, SkinRect{1, 1, 9, 9});
    EXPECT_EQ(canvas.at(12, 12), (Pixel{0, 0, 255, 255})) << "the part the picture has, stretched";
}

TEST_F(CImageExTest, RingLeavesTheCentreUndrawn)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("frame.bmp", framedBmp())));
    Canvas canvas(12, 12);
    image.drawNinePartRing(canvas.cr, 1, 1, 10, 10, 1, 1, 1, 1);
    EXPECT_EQ(canvas.at(1, 5), RED);
    EXPECT_EQ(canvas.at(10, 5), RED);
    EXPECT_EQ(canvas.at(5, 1), RED);
    EXPECT_EQ(canvas.at(5, 10), RED);
    for (int at : {3, 5, 8})
        EXPECT_EQ(canvas.at(at, at), NONE) << at;
}

TEST_F(CImageExTest, EmptyRectanglesDrawNothing)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("solid.bmp", bmpBytes(2, 2, 24, solid(2, 2, RED)))));
    Canvas canvas(4, 4);
    image.drawStretched(canvas.cr, SkinRect{0, 0, 4, 0});
    image.drawStretched(canvas.cr, SkinRect{0, 0, 0, 4});
    image.drawFromRect(canvas.cr, SkinRect{0, 0, 4, 4}, SkinRect{1, 1, 1, 2});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(canvas.at(x, y), NONE);
}

TEST_F(CImageExTest, SourceRectangleAndOffsetPickTheirPart)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("q.bmp", bmpBytes(2, 2, 24, quad()))));
    Canvas canvas(4, 4);
    image.drawFromRect(canvas.cr, SkinRect{0, 0, 2, 2}, SkinRect{1, 1, 2, 2});
    image.drawFromPoint(canvas.cr, SkinRect{2, 2, 3, 3}, 1, 0);
    EXPECT_EQ(canvas.at(0, 0), WHITE);
    EXPECT_EQ(canvas.at(1, 1), WHITE);
    EXPECT_EQ(canvas.at(2, 2), GREEN);
    EXPECT_EQ(canvas.at(3, 3), NONE);
}

TEST_F(CImageExTest, GreyTurnsTheProcessedPictureGreyByItsBytes)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("c.bmp", bmpBytes(4, 4, 24, solid(4, 4, Pixel{10, 20, 30, 255})))));
    image.makeGrey();
    Canvas untouched(4, 4);
    image.drawAt(untouched.cr, 0, 0);
    EXPECT_EQ(untouched.at(1, 1), (Pixel{10, 20, 30, 255})) << "no processed picture: nothing changes";

    // Rotating creates the processed picture that makeGrey works on. The size is read back
    // afterwards because turning can enlarge the picture.
    image.rotate(90);
    ASSERT_TRUE(image.hasProcessed());
    image.makeGrey();
    Canvas canvas(image.width(), image.height());
    image.drawAt(canvas.cr, 0, 0);
    // The value fits the common weights 0.299, 0.587 and 0.114 taken in stored order, blue first:
    // 2.99 + 11.74 + 3.42 = 18.15. Taken red first they would give about 22.
    EXPECT_EQ(canvas.at(image.width() / 2, image.height() / 2), (Pixel{18, 18, 18, 255}));
}

TEST_F(CImageExTest, RotationTurnsAboutTheCentreAndUncoversTransparentCorners)
{
    CImageEx image;
    // Quadrants of a 4 x 4 picture: red, green above; blue, white below.
    std::vector<Pixel> pixels(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[size_t(y) * 4 + x] = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
    ASSERT_TRUE(image.load(write("quad.bmp", bmpBytes(4, 4, 24, pixels))));
    image.rotate(180);
    // Turning enlarges the 4 by 4 picture by one each way. Rows and columns 1 and 3 lie on either
    // side of the middle one, so each point checked there shows the opposite quadrant.
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(image.height(), 5);
    Canvas canvas(5, 5);
    image.drawAt(canvas.cr, 0, 0);
    EXPECT_EQ(canvas.at(1, 1), WHITE);
    EXPECT_EQ(canvas.at(3, 1), BLUE);
    EXPECT_EQ(canvas.at(1, 3), GREEN);
    EXPECT_EQ(canvas.at(3, 3), RED);
    EXPECT_EQ(canvas.at(0, 0), NONE);

    image.rotate(90);
    EXPECT_EQ(image.width(), 5) << "each rotation starts from the picture itself";
}

TEST_F(CImageExTest, AlphaAppliesToTheProcessedPictureOnly)
{
    CImageEx image;
    ASSERT_TRUE(image.load(write("w.bmp", bmpBytes(4, 4, 24, solid(4, 4, WHITE)))));
    image.setAlpha(128);
    Canvas opaque(4, 4);
    image.drawStretched(opaque.cr, SkinRect{0, 0, 4, 4});
    EXPECT_EQ(opaque.at(2, 2), WHITE);

    // A full turn makes the processed picture while leaving the content upright, and the alpha set
    // earlier now takes effect: 255 * 128 / 255 = 128.
    image.rotate(360);
    Canvas blended(8, 8);
    image.drawStretched(blended.cr, SkinRect{0, 0, 8, 8});
    EXPECT_NEAR(blended.at(4, 4).a, 128, 1);
}

} // namespace
