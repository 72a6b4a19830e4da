// The volume text of the volume pane: lots, the two large units and the
// bounds between them.

#include "Classes/DataBase/FormatVolumeText.h"
#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FormatVolumeTextTest, LotsAndUnitsByMagnitude)
{
    ScaleAndLanguageRestore restore;
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    const struct {
        uint64_t volume;
        bool inLots;
        const char* text;
    } cases[] = {
        {123456, true, "1235"},           // 1234.56 lots, to the nearest
        {123449, true, "1234"},
        {2000000, false, "200.00W"},
        {300000000, false, "3.00E"},
        {9999, false, "9999"},
        {10000, false, "10000"},          // the bounds are exclusive
        {10001, false, "1.00W"},
        {100000000, false, "10000.00W"},
        {100000001, false, "10000.00W"},  // a float of 10^8: not above it
        {100000008, false, "1.00E"},
        {0, false, "0"},
        {0, true, "0"},
        {1000000000, true, "1000.00W"},   // 10^7 lots
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatVolumeText(c.volume, c.inLots), c.text) << c.volume << (c.inLots ? " in lots" : "");
}

TEST(FormatVolumeTextTest, TheLargestVolumeDoesNotOverflowTheCount)
{
    ScaleAndLanguageRestore restore;
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    const std::string text = formatVolumeText(std::numeric_limits<uint64_t>::max(), false);
    EXPECT_EQ(text.back(), 'E');
    EXPECT_NE(text.find("92233720368"), std::string::npos) << text;
    EXPECT_EQ(formatVolumeCount(12345.0f, false, "yi", "wan"), "1.23wan");
}

// Counts too large for a float's precision keep every digit that shows.
TEST(FormatVolumeTextTest, LargeCountsKeepTheirDigitsAndNegativeOnesStayWhole)
{
    const struct {
        int64_t count;
        const char* text;
    } cases[] = {
        {10000, "10000"},
        {10001, "1.00wan"},
        {100000001, "1.00yi"},          // exact: above 10^8
        {123456789012, "1234.57yi"},
        {-5000000, "-5000000"},
        {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatLargeCount(c.count, "yi", "wan"), c.text) << c.count;
}

// In English the large units are thousands, millions and billions, each
// bound exclusive as the Chinese ones are.
TEST(FormatVolumeTextTest, EnglishCountsInThousandsMillionsAndBillions)
{
    ScaleAndLanguageRestore restore;
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    const struct {
        int64_t count;
        const char* text;
    } cases[] = {
        {10000, "10000"},
        {10001, "10.00K"},
        {182200, "182.20K"},
        {1000000, "1000.00K"},
        {1000001, "1.00M"},
        {1000000000, "1000.00M"},
        {1000000001, "1.00B"},
        {-5000000, "-5000000"},
        {std::numeric_limits<int64_t>::max(), "9223372036.85B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatLargeCountShown(c.count), c.text) << c.count;
    EXPECT_EQ(formatVolumeShown(123456.0f, true), "1235");
    EXPECT_EQ(formatVolumeShown(2000000.0f, false), "2.00M");
    EXPECT_EQ(formatVolumeText(2000000, false), "2.00M") << "the volume pane";
    EXPECT_EQ(formatVolumeText(123456, true), "1235");
}

}  // namespace
