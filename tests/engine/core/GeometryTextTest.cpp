/*
 * Checks the functions that read points, sizes and rectangles from brace-delimited text. Text
 * around the braces is ignored, and malformed input gives the zero value as a whole, with no
 * partly filled result.
 */
#include "engine/core/GeometryText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(GeometryText, Points)
{
    // The first closed pair of braces counts, so {1,2}{3,4} reads as (1, 2). A missing or extra
    // number, nested braces, or braces in the wrong order give zero.
    const std::pair<const char*, Vec2> cases[] = {
        {"{12.5,-3}", Vec2(12.5f, -3)},
        {"x{1,2}y", Vec2(1, 2)},
        {"{ 4 , 5 }", Vec2(4, 5)},
        {"{1,2}{3,4}", Vec2(1, 2)},
        {"{0.123456789,1}", Vec2(0.1234567f, 1)},
        {"{12.5}", Vec2::ZERO},
        {"{,3}", Vec2::ZERO},
        {"{3,}", Vec2::ZERO},
        {"{1,2,3}", Vec2::ZERO},
        {"{}", Vec2::ZERO},
        {"", Vec2::ZERO},
        {"1,2", Vec2::ZERO},
        {"}1,2{", Vec2::ZERO},
        {"{{1,2}}", Vec2::ZERO},
        {"{1,2", Vec2::ZERO},
        {"{a,b}", Vec2::ZERO},
    };
    for (const auto& [text, point] : cases)
        EXPECT_EQ(PointFromString(text), point) << text;
}

TEST(GeometryText, Sizes)
{
    EXPECT_EQ(SizeFromString("{64,32}"), Size(64, 32));
    EXPECT_EQ(SizeFromString("{64}"), Size::ZERO);
    EXPECT_EQ(SizeFromString(""), Size::ZERO);
}

TEST(GeometryText, Rectangles)
{
    // Both inner pairs and the comma between them are required. One missing number, as in
    // {{0,0},{64}}, also discards the origin that could be read.
    const std::pair<const char*, Rect> cases[] = {
        {"{{0,0},{64,32}}", Rect(0, 0, 64, 32)},
        {"{{1.5,-2},{3,4}}", Rect(1.5f, -2, 3, 4)},
        {"frame {{1,2},{3,4}} rest", Rect(1, 2, 3, 4)},
        {"{{0,0},{64}}", Rect::ZERO},
        {"{{0,0}{64,32}}", Rect::ZERO},
        {"{{0,0},{64,32}", Rect::ZERO},
        {"{0,0,64,32}", Rect::ZERO},
        {"{{,0},{64,32}}", Rect::ZERO},
        {"", Rect::ZERO},
    };
    for (const auto& [text, rect] : cases) {
        Rect read = RectFromString(text);
        EXPECT_TRUE(read.equals(rect)) << text << " read as " << read.origin.x << "," << read.origin.y << ","
                                       << read.size.width << "," << read.size.height;
    }
}

}  // namespace
