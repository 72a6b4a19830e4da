#include "Classes/Common/FillTextValue.h"

#include <gtest/gtest.h>

namespace {

// The value fills the first conversion and is never read as a format; any
// later conversion comes out empty.
TEST(FillTextValueTest, LanguageTextsFilledWithOneValueSafely)
{
    EXPECT_EQ(FillTextValue("Amount: %s", "12.34"), "Amount: 12.34");
    EXPECT_EQ(FillTextValue("ending in %d.", "8901"), "ending in 8901.");
    EXPECT_EQ(FillTextValue("%5.2lf%%", "7"), "7%");
    EXPECT_EQ(FillTextValue("%s then %s and %n", "a"), "a then  and ");
    EXPECT_EQ(FillTextValue("no conversion", "x"), "no conversion");
    EXPECT_EQ(FillTextValue("%s", "%s%n%d"), "%s%n%d");
    EXPECT_EQ(FillTextValue("ends in %", "x"), "ends in %");
}

}  // namespace
