/*
 * Checks that the name builder puts the scale's suffix before ".png": none at 1, "1.5X" at 1.5,
 * "2X" at 2.
 */
#include "Classes/Common/UIScale.h"

#include <gtest/gtest.h>

namespace {

TEST(UIScale, ImageNameTakesTheSuffixOfTheScale)
{
    const float before = Quorvan::UIScale;
    struct Case {
        float scale;
        const char* name;
    };
    const Case cases[] = {{1.0f, "bg.png"}, {1.5f, "bg1.5X.png"}, {2.0f, "bg2X.png"}};
    for (const Case& c : cases) {
        Quorvan::UIScale = c.scale;
        EXPECT_EQ(GetImageNameByScale("bg"), c.name) << c.scale;
    }
    Quorvan::UIScale = 1.5f;
    EXPECT_EQ(GetImageNameByScale("res/number/quoteNumber"), "res/number/quoteNumber1.5X.png");
    // The scale is global, so later tests would otherwise see 1.5.
    Quorvan::UIScale = before;
}

}  // namespace
