// The 8-bit form of candle colours: x 255, truncated, low 8 bits kept.

#include "Classes/DataBase/CandleColour.h"
#include "engine/core/Color4F.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Color3B;
using engine::Color4F;

TEST(CandleColourTest, ChannelsAreTruncatedAndKeepTheirLowByte)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        Color4F colour;
        Color3B bytes;
    };
    const Case cases[] = {
        {{0.913f, 0.329f, 0.291f, 1.0f}, {232, 83, 74}},
        {{0.913f, 0.329f, 182.0f, 1.0f}, {232, 83, 74}}, // 46410 wraps to 74
        {{0.4f, 0.4f, 0.4f, 0.62f}, {102, 102, 102}},    // alpha dropped
        {{190, 30, 30, 255}, {66, 226, 226}},
        {{0.9999f, 1.0f, 0.0f, 1.0f}, {254, 255, 0}},
        {{-1.0f / 255, -0.001f, 2.0f, 1.0f}, {255, 0, 254}}, // -1 keeps its low byte; -0.255 truncates to 0
        {{nan, infinity, -infinity, 1.0f}, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        const Color3B bytes = candleColourBytes(test.colour);
        EXPECT_EQ(bytes, test.bytes) << test.colour.r << "," << test.colour.g << "," << test.colour.b;
    }
    // Every byte comes back from its float form.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        EXPECT_EQ(candleColourBytes(Color4F::fromColor3B(Color3B(byte, byte, byte), 1.0f)), Color3B(byte, byte, byte));
    }
}

}  // namespace
