/*
 * Draws opaque marker pixels into small transparent pictures and checks the cap insets that
 * NinePatchImageParser reads from them. A test marks runs in the top row and in a side column of a
 * frame, has Picture turn the bytes into an Image, and compares parseCapInset() with the expected
 * rectangle. The Picture holds the reference to its image, so it has to outlive the parser's use
 * of it.
 */
#include "engine/core/GeometryText.h"
#include "engine/core/Image.h"
#include "engine/core/NinePatchImageParser.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Image;
using engine::NinePatchImageParser;
using engine::Rect;

// A transparent RGBA picture with opaque marker pixels.
class Picture {
public:
    // The height is not stored; image() works it out from the byte count, for example 20 x 12
    // gives 960 bytes, and 960 / 4 / 20 = 12.
    Picture(int width, int height) : m_width(width), m_pixels(size_t(width * height * 4), 0) {}
    ~Picture()
    {
        if (m_image)
            m_image->release();
    }

    // Sets just the alpha byte, so the marker is opaque black: at width 10, pixel (3, 0) is byte
    // 15. The point must lie inside the picture.
    void mark(int x, int y) { m_pixels[size_t((y * m_width + x) * 4 + 3)] = 255; }
    void markRow(int y, int from, int to)
    {
        for (int x = from; x <= to; ++x)
            mark(x, y);
    }
    void markColumn(int x, int from, int to)
    {
        for (int y = from; y <= to; ++y)
            mark(x, y);
    }

    Image* image()
    {
        // Call this once per picture: the destructor releases the one image kept here.
        m_image = new Image;
        m_image->initWithRawData(m_pixels.data(), ptrdiff_t(m_pixels.size()), m_width,
                                 int(m_pixels.size() / 4) / m_width, 8, false);
        return m_image;
    }

private:
    int m_width;
    std::vector<unsigned char> m_pixels;
    Image* m_image = nullptr;
};

void expectRect(const Rect& actual, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(actual.origin.x, x);
    EXPECT_FLOAT_EQ(actual.origin.y, y);
    EXPECT_FLOAT_EQ(actual.size.width, width);
    EXPECT_FLOAT_EQ(actual.size.height, height);
}

class NinePatch : public ::testing::Test {
protected:
    // Drops the Director so that a content scale factor set by one test does not reach the next.
    void TearDown() override { engine::Director::destroyInstance(); }
};

TEST_F(NinePatch, NamesEndInDotNinePng)
{
    // The suffix needs a name before it, and its case matters.
    EXPECT_FALSE(NinePatchImageParser::isNinePatchImage(".9.png"));
    EXPECT_TRUE(NinePatchImageParser::isNinePatchImage("a.9.png"));
    EXPECT_TRUE(NinePatchImageParser::isNinePatchImage("ui/button.9.png"));
    EXPECT_FALSE(NinePatchImageParser::isNinePatchImage("a.9.PNG"));
    EXPECT_FALSE(NinePatchImageParser::isNinePatchImage("a.png"));
}

TEST_F(NinePatch, MarkersGiveTheInsetsInPoints)
{
    Picture picture(10, 10);
    // Pixels 3 to 6 give x 3 and width 4; in the column, 2 to 7 give y 2 and height 6.
    picture.markRow(0, 3, 6);
    picture.markColumn(0, 2, 7);
    Image* image = picture.image();
    const NinePatchImageParser parser(image, Rect(0, 0, 10, 10), false);
    expectRect(parser.parseCapInset(), 3, 2, 4, 6);

    // The same parser is asked again: the scale is applied while parsing, not when the parser is
    // made, so 3 pixels become 1.5 points.
    engine::Director::getInstance()->setContentScaleFactor(2);
    expectRect(parser.parseCapInset(), 1.5f, 1, 2, 3);
}

TEST_F(NinePatch, RotatedFrameReadsTheRightColumn)
{
    Picture picture(10, 10);
    picture.markRow(0, 3, 6);
    // For a rotated frame the axes swap: the six pixels of this column become the width, and the
    // four of the row the height.
    picture.markColumn(9, 2, 7);
    NinePatchImageParser parser;
    parser.setSpriteFrameInfo(picture.image(), Rect(0, 0, 10, 10), true);
    expectRect(parser.parseCapInset(), 8, 3, 6, 4);
}

TEST_F(NinePatch, FrameInsideASheet)
{
    Picture picture(20, 12);
    picture.markRow(2, 8, 9);    // frame starts at (5, 2)
    // Insets count from the frame's corner: x is 8 - 5 = 3 and y is 4 - 2 = 2. A single marked
    // pixel is a run of length 1.
    picture.markColumn(5, 4, 4);
    const NinePatchImageParser parser(picture.image(), Rect(5, 2, 10, 8), false);
    expectRect(parser.parseCapInset(), 3, 2, 2, 1);
}

TEST_F(NinePatch, NoMarkersGiveZero)
{
    Picture picture(10, 10);
    const NinePatchImageParser parser(picture.image(), Rect(0, 0, 10, 10), false);
    expectRect(parser.parseCapInset(), 0, 0, 0, 0);
}

TEST_F(NinePatch, RunReachingTheEdgeEndsThereAndFramesOutsideAreNotRead)
{
    Picture picture(10, 10);
    // No transparent pixel follows the run, so it ends with the frame: 5 to 9 gives a length of 5.
    picture.markRow(0, 5, 9);
    picture.markColumn(0, 5, 9);
    Image* image = picture.image();
    expectRect(NinePatchImageParser(image, Rect(0, 0, 10, 10), false).parseCapInset(), 5, 5, 5, 5);
    expectRect(NinePatchImageParser(image, Rect(30, 30, 5, 5), false).parseCapInset(), 0, 0, 0, 0);
    expectRect(NinePatchImageParser(nullptr, Rect(0, 0, 5, 5), false).parseCapInset(), 0, 0, 0, 0);
}

TEST_F(NinePatch, FramesThatAreNotWhollyInsideThePictureGiveZero)
{
    Picture picture(10, 10);
    picture.markRow(0, 2, 9);
    picture.markColumn(0, 2, 9);
    // Marks the column that rotated frames read, so a zero result for them comes from the frame
    // being refused, not from missing markers.
    picture.markColumn(9, 2, 9);
    Image* image = picture.image();
    // Each of these once read outside the pixels (before them, for the
    // rotated frames without height) or converted NaN to an integer.
    const struct {
        const char* text;
        bool rotated;
    } cases[] = {
        {"{{0,0},{50,50}}", false},       {"{{0,0},{10,0}}", true},       {"{{0,0},{10,-4}}", true},
        {"{{0,0},{0,10}}", false},        {"{{nan,0},{10,10}}", false},   {"{{0,nan},{10,10}}", true},
        {"{{0,0},{inf,10}}", false},      {"{{0,0},{10,1e30}}", false},   {"{{-1,0},{10,10}}", false},
        {"{{0,0},{-2147483648,10}}", true}, {"{{5,0},{10,6}}", true},
    };
    for (const auto& c : cases)
        expectRect(NinePatchImageParser(image, engine::RectFromString(c.text), c.rotated).parseCapInset(), 0, 0, 0,
                   0);
    // The same picture with a frame that fits.
    expectRect(NinePatchImageParser(image, engine::RectFromString("{{0,0},{10,10}}"), false).parseCapInset(), 2, 2, 8,
               8);
}

}  // namespace
