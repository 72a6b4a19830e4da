// The walk's rules on small screens made here: each breaks one rule, or
// none.
#include "screens/ScreenCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPanel = 0x1C1F2E;  // skin colour 7, a popup's background
constexpr uint32_t kText = 0xC8CEDE;   // skin colour 5, ordinary text

// A 200 x 100 screen in the panel's colour with a few text pixels in each
// label's box.
ScreenPicture screenWith(const std::vector<ShownLabel>& labels, uint32_t background = kPanel)
{
    ScreenPicture picture{200, 100, std::vector<uint32_t>(200 * 100, background)};
    for (const ShownLabel& label : labels)
        for (int x = label.box.x + 1; x < label.box.right() - 1; x += 3)
            picture.pixels[size_t(label.box.y + label.box.height / 2) * 200 + size_t(x)] = label.colour;
    return picture;
}

ShownLabel label(const std::string& text, PixelBox box, uint32_t colour = kText)
{
    ShownLabel shown;
    shown.box = box;
    shown.colour = colour;
    shown.popupBox = PixelBox{10, 10, 180, 80};
    shown.popup = "SettingPanel";
    shown.text = text;
    return shown;
}

// A chart's tag or marker.
ShownLabel plated(ShownLabel shown)
{
    shown.onPlate = true;
    return shown;
}

ScreenCheck check()
{
    return ScreenCheck({{"reload", {"重新加载", "Reload"}}, {"goods", {"商品", "Commodities"}}, {"OK", {"确定", "OK"}}},
                       {colourPair("a field's watermark", 0x3A4058, kPanel),
                        flashOf("a price over a flash", {0xF04438}, {0xF04438, 0x26BA6E}, {kPanel})});
}

struct Case {
    const char* name;
    std::vector<ShownLabel> labels;
    const char* finding;  // the start of the one finding, or null for none
};

class ScreenRules : public testing::TestWithParam<Case> {};

TEST_P(ScreenRules, FindWhatBreaksThem)
{
    const Case& c = GetParam();
    const std::vector<std::string> found = check().findings(screenWith(c.labels), c.labels);
    if (c.finding == nullptr) {
        EXPECT_TRUE(found.empty()) << found.front();
        return;
    }
    ASSERT_EQ(found.size(), 1u) << (found.empty() ? std::string("nothing found") : found.back());
    EXPECT_EQ(found[0].rfind(c.finding, 0), 0u) << found[0];
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ScreenRules,
    testing::Values(
        Case{"readableTexts", {label("Reload", {20, 20, 60, 16}), label("重新加载", {20, 50, 60, 16})}, nullptr},
        // A key whose text is the key itself is a text.
        Case{"aKeyThatIsItsOwnText", {label("OK", {20, 20, 30, 16})}, nullptr},
        Case{"aKeyOfTheTable", {label("goods", {20, 20, 60, 16})}, "a key or raw id"},
        Case{"aRawId", {label("reminder", {20, 20, 60, 16})}, "a key or raw id"},
        Case{"aCamelCaseId", {label("allStock", {20, 20, 60, 16})}, "a key or raw id"},
        Case{"leavesItsPopup", {label("Reload", {150, 20, 60, 16})}, "outside its popup"},
        Case{"overlapsAnother", {label("Reload", {20, 20, 60, 16}), label("Commodities", {60, 25, 60, 16})},
             "overlaps"},
        // The last-price tag drawn over the axis's figure hides it.
        Case{"aLaterLabelOverMostOfAnother",
             {label("2384.21", {20, 20, 40, 13}, 0x30374E), label("2384.30", {18, 18, 46, 17})},
             nullptr},
        // A tag on its plate over a corner of the low marker hides that
        // corner; an ordinary label there overlaps it.
        Case{"aLaterTagOverPartOfAMarker",
             {label("2367.37", {20, 20, 40, 13}), plated(label("2368.64", {12, 29, 52, 16}, 0xFFFFFF))},
             nullptr},
        Case{"aPlateBelowHidesNothing",
             {plated(label("2368.64", {12, 29, 52, 16}, 0xFFFFFF)), label("2367.37", {20, 20, 40, 13})},
             "overlaps"},
        Case{"touchingIsNoOverlap", {label("Reload", {20, 20, 60, 16}), label("Commodities", {79, 21, 60, 16})},
             nullptr},
        Case{"darkOnDark", {label("Reload", {20, 20, 60, 16}, 0x30374E)}, "contrast"},
        Case{"theNamedException", {label("Reload", {20, 20, 60, 16}, 0x3A4058)}, nullptr}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A price over a flash fading into the panel is designed; over another red
// it is not.
TEST(ScreenCheck, APriceOverItsFadingFlashIsDesigned)
{
    const ShownLabel price = label("2384.21", {20, 20, 60, 16}, 0xF04438);
    const uint32_t halfFaded = 0x863233;  // halfway from (28, 31, 46) to (240, 68, 56)
    EXPECT_TRUE(check().findings(screenWith({price}, halfFaded), {price}).empty());
    EXPECT_FALSE(check().findings(screenWith({price}, 0xDE2910), {price}).empty()) << "a flag's red";
    // A falling tick's flash under a price up on the day.
    const uint32_t greenFaded = 0x1E3E3B;  // a fifth of the way from (28, 31, 46) to (38, 186, 110)
    EXPECT_TRUE(check().findings(screenWith({price}, greenFaded), {price}).empty());
    // A rise's flash a quarter of the way over the status bar's panel, from
    // which its green differs by only 13: the share comes from all three
    // channels, not from the green alone.
    const ColourException tickerFlash =
        flashOf("the ticker's flash", {0xF04438}, {0xF04438, 0x26BA6E}, {0x30374E});
    EXPECT_TRUE(tickerFlash.designed(0xF04438, 0x5E3B49));
    EXPECT_FALSE(tickerFlash.designed(0xF04438, 0xDE2910)) << "a flag's red";
    // No flash lays its whole colour down: grey text on a strip of the fall
    // colour itself, or most of the way to it, is unreadable, not a flash.
    const ColourException rowFlash = flashOf("a row's flash", {0x8C96B4}, {0x26BA6E}, {kPanel});
    EXPECT_FALSE(rowFlash.designed(0x8C96B4, 0x26BA6E));
    EXPECT_FALSE(rowFlash.designed(0x8C96B4, 0x249B61)) << "four fifths of the way";
    EXPECT_TRUE(rowFlash.designed(0x8C96B4, 0x205D48)) << "two fifths of the way";
}

TEST(ScreenCheck, APriceFieldHoldsANumberOfTheSymbolsDecimals)
{
    struct Price {
        const char* text;
        int decimals;
        bool good;
    };
    for (const Price& price : {Price{"2034.56", 2, true}, Price{"1.08312", 5, true}, Price{"3050", 0, true},
                               Price{"-0.75", 2, true}, Price{"0.000", 2, false}, Price{"--", 2, false},
                               Price{"2034.5", 2, false}, Price{"18.22W", 2, false}, Price{"12.", 0, false},
                               Price{"6785.13", 0, true}}) {
        ShownLabel shown = label(price.text, {20, 20, 60, 16});
        shown.decimals = price.decimals;
        const std::vector<std::string> found = check().findings(screenWith({shown}), {shown});
        EXPECT_EQ(found.empty(), price.good) << price.text << " with " << price.decimals;
    }
}

TEST(ScreenCheck, LabelsUnderALaterPopupAreOutOfView)
{
    ShownLabel under = label("goods", {30, 30, 40, 16}, 0x1C1F2E);
    under.popup = "-";
    under.popupBox = PixelBox{0, 0, 200, 100};
    ShownLabel over = label("Reload", {20, 20, 60, 16});
    over.popup = "InformationPanel";
    EXPECT_TRUE(check().findings(screenWith({over}), {under, over}).empty());
    // Listed after the popup, it is drawn over it.
    EXPECT_FALSE(check().findings(screenWith({over}), {over, under}).empty());
}

TEST(ScreenCheck, TheBackgroundIsTheCommonestColourInTheBox)
{
    const ShownLabel text = label("Reload", {20, 20, 60, 16}, 0xFFFFFF);
    const ScreenPicture picture = screenWith({text}, 0x24BA6E);
    EXPECT_EQ(ScreenCheck::backgroundOf(picture, text.box, text.colour), 0x24BA6Eu);
    // A caption that fills most of its box.
    ScreenPicture bold{40, 10, std::vector<uint32_t>(400, 0xFFFFFF)};
    bold.pixels[0] = 0x1C1F2E;
    EXPECT_EQ(ScreenCheck::backgroundOf(bold, {0, 0, 40, 10}, 0xFFFFFF), 0x1C1F2Eu);
    EXPECT_GT(contrastRatio(0xFFFFFF, 0x000000), 20.9);
    EXPECT_DOUBLE_EQ(contrastRatio(0x123456, 0x123456), 1.0);
}

TEST(ScreenCheck, TheProgramsLinesReadBackWithTheirEscapes)
{
    const std::vector<ShownLabel> read =
        readShownLabels("10\t20\t30\t40\tc8cede\t0\t0\t1600\t1000\t-\t-1\ta\\tb\\\\c\\nd\n"
                        "not a line\n"
                        "1\t2\t3\t4\tff0000\t5\t6\t7\t8\t11SettingPanel\t2\t1.25\n"
                        "1\t2\t3\t4\tffffff\t5\t6\t7\t8\t-\t2\t1.25\t1\n");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_FALSE(read[1].onPlate);
    EXPECT_TRUE(read[2].onPlate);
    EXPECT_EQ(read[0].text, "a\tb\\c\nd");
    EXPECT_EQ(read[0].box.width, 30);
    EXPECT_EQ(read[0].colour, 0xC8CEDEu);
    EXPECT_EQ(read[1].popup, "11SettingPanel");
    EXPECT_EQ(read[1].popupBox.height, 8);
    EXPECT_EQ(read[1].decimals, 2);
}

}  // namespace
