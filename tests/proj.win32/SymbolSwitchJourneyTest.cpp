// A drawing stays with its symbol whichever way a member changes what the
// chart shows, in the running program against the market peer: a vertical
// line drawn on the gold pane with the drawing tools, then each road away
// to another symbol (the pane's symbol picker, Ctrl+A and a typed code, the
// watch-list, the symbol tabs) and back. A vertical line stands at a time,
// which every symbol's one-minute chart shows: had it followed the pane to
// the other symbol it would be seen there. Points are those of the
// 1600 x 1000 window at scale 1, from its top left.
#include "MemberJourney.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The gold pane, the first of the four at the start, and the rows of its
// plot; with the watch-list open the panes stand further right, so the
// line is looked for from the gold pane's left edge to the watch-list
// layout's right edge of it (the neighbour shows no line either).
constexpr int kPlotLeft = 70, kPlotRight = 960, kPlotTop = 140, kPlotBottom = 440;
// The gold pane's pencil, the drawing tools' vertical line, and where on
// the pane the line is placed (a few bars before the newest).
constexpr int kPencilX = 84, kPencilY = 468, kVerticalToolX = 262, kVerticalToolY = 206;
constexpr int kLineX = 560, kLineY = 300;
const Box kToolsPopup{95, 150, 390, 340};
// The pane's name button and its picker's first row (once a code is
// typed); the add-symbol popup that Ctrl+A opens under the top bar's add
// button, and its first row.
constexpr int kNameButtonX = 173, kNameButtonY = 106;
const Box kPaneRows{380, 220, 450, 300};
constexpr int kPaneFirstRowX = 455, kPaneFirstRowY = 247;
const Box kAddRows{1130, 200, 460, 300};
constexpr int kAddFirstRowX = 1210, kAddFirstRowY = 227;
// The euro pane's star in its tool row (shown while the pointer is over the
// pane's top), which puts the euro in the watch-list; the left column's
// watch-list button and the list's first row.
// The watch-list's background, (28, 31, 46).
constexpr uint32_t kWatchListColour = 0x1C1F2E;
constexpr int kEuroPaneTopX = 1000, kEuroPaneTopY = 130, kEuroStarX = 925, kEuroStarY = 152;
constexpr int kWatchListX = 30, kWatchListY = 115, kWatchRowX = 150, kWatchRowY = 203;
// The left column's news button.
constexpr int kNewsX = 30, kNewsY = 173;
// The symbol tabs: the first (gold) and the fifth, 148 apart.
constexpr int kTabY = 54, kGoldTabX = 294, kFifthTabX = 886;

// A pixel of a drawing line in the default white, drawn thin and smoothed
// to a light grey: unlike the candles' colours and the dim grid.
bool lineLike(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return std::min({r, g, b}) >= 0x70 && std::max({r, g, b}) - std::min({r, g, b}) <= 0x20;
}

class SymbolSwitchJourney : public MemberJourney {
protected:
    // Whether a column of the plot is mostly line while the columns a few
    // points beside it are not: the vertical line, not the light flash over
    // a pane that a tab brings forward.
    bool lineShown(Window window)
    {
        const Screenshot picture = pictureOf(window);
        constexpr int kBeside = 5;
        std::vector<int> light(size_t(kPlotRight - kPlotLeft), 0);
        for (int x = kPlotLeft; x < kPlotRight; ++x)
            for (int y = kPlotTop; y < kPlotBottom; ++y)
                light[size_t(x - kPlotLeft)] += lineLike(picture.pixel(x, y)) ? 1 : 0;
        const int height = kPlotBottom - kPlotTop;
        for (size_t x = kBeside; x + kBeside < light.size(); ++x)
            if (light[x] * 2 > height && light[x - kBeside] * 4 < height && light[x + kBeside] * 4 < height)
                return true;
        return false;
    }
    // The pointer away from the panes: their cross-hair is no line.
    void restPointer(Window window) { moveTo(window, kScreenWidth / 2 - 150, 10); }
    // The line gone from the place (or back in it) for a whole second, once
    // the other symbol's bars had time to come: 30 s at most. A tab brings
    // its pane forward under a light flash, which hides the line for a
    // moment or shows light columns of its own, so one look tells nothing.
    bool lineHolds(Window window, bool shown)
    {
        restPointer(window);
        int held = 0;
        for (int round = 0; round < 300 && held < 10; ++round) {
            usleep(100000);
            held = lineShown(window) == shown ? held + 1 : 0;
        }
        return held >= 10;
    }
    bool lineStaysAway(Window window) { return lineHolds(window, false); }
    bool lineComesBack(Window window) { return lineHolds(window, true); }

    // In a symbol list that a click or keys opened: the code typed into its
    // search field, then its first row.
    void pickTyped(Window window, const std::string& code, const Box& rows, int rowX, int rowY)
    {
        const Screenshot before = pictureOf(window);
        typeText(window, code);
        ASSERT_TRUE(waitForChangeThenStill(window, before, rows)) << "nothing found for " << code;
        clickAt(window, rowX, rowY);
    }
    void pickInPanePicker(Window window, const std::string& code)
    {
        ASSERT_TRUE(clickThenStill(window, kNameButtonX, kNameButtonY, Box{135, 115, 700, 600})) << "no picker";
        pickTyped(window, code, kPaneRows, kPaneFirstRowX, kPaneFirstRowY);
    }
    void pickInAddPopup(Window window, const std::string& code)
    {
        const Screenshot before = pictureOf(window);
        pressWithControl(window, "a");
        ASSERT_TRUE(waitForChangeThenStill(window, before, Box{900, 90, 690, 600})) << "no add-symbol popup";
        pickTyped(window, code, kAddRows, kAddFirstRowX, kAddFirstRowY);
    }
    void openEuroFromWatchList(Window window)
    {
        const Screenshot before = pictureOf(window);
        moveTo(window, kEuroPaneTopX, kEuroPaneTopY);
        ASSERT_TRUE(waitForChangeThenStill(window, before, Box{kEuroStarX - 90, kEuroStarY - 15, 250, 30}))
            << "no tool row";
        clickAt(window, kEuroStarX, kEuroStarY);
        ASSERT_TRUE(clickThenStill(window, kWatchListX, kWatchListY, Box{kLeftColumnWidth, kTopBarBottom, 320, 200}))
            << "no watch-list";
        // The starred euro's row: its name, price and the coloured change.
        const Box row{kLeftColumnWidth + 10, kWatchRowY - 20, 360, 40};
        ASSERT_TRUE(waitFor([&] { return pictureOf(window).countOther(row, kWatchListColour) > 1000; }))
            << "the euro is not in the watch-list";
        clickAt(window, kWatchRowX, kWatchRowY);
    }
    void closeWatchList(Window window)
    {
        ASSERT_TRUE(clickThenStill(window, kWatchListX, kWatchListY, Box{kLeftColumnWidth, kTopBarBottom, 320, 200}));
    }
};

struct Road {
    const char* name;
    std::function<void()> away, back;
};

}  // namespace

// The line drawn on gold; each road in turn to another symbol, where the
// line is not, and back to gold, where it is again.
TEST_P(SymbolSwitchJourney, ADrawingStaysWithItsSymbolOnEveryRoad)
{
    StoredPairRun signedIn = startInLanguage();
    ASSERT_FALSE(HasFatalFailure());
    const Window window = signedIn.window;

    // The news column, which a first start opens, closed: the panes take
    // the width.
    ASSERT_TRUE(clickThenStill(window, kNewsX, kNewsY, Box{kLeftColumnWidth, kTopBarBottom, 340, 300}))
        << "the news column stayed";
    ASSERT_TRUE(clickThenStill(window, kPencilX, kPencilY, kToolsPopup)) << "no drawing tools";
    ASSERT_TRUE(clickThenStill(window, kVerticalToolX, kVerticalToolY, kToolsPopup)) << "the tools stayed";
    clickAt(window, kLineX, kLineY);
    ASSERT_TRUE(lineComesBack(window)) << "no line drawn";

    // The watch-list opens the euro in a pane of its own, in the
    // gold pane's place; the gold tab brings the gold pane back. The tabs
    // then swap the fifth pane with the gold one.
    const std::vector<Road> roads{
        {"symbol picker", [&] { pickInPanePicker(window, "eurusd"); }, [&] { pickInPanePicker(window, "xauusd"); }},
        {"ctrl+a and a typed code", [&] { pickInAddPopup(window, "usoil"); },
         [&] { pickInAddPopup(window, "xauusd"); }},
        {"watch-list", [&] { openEuroFromWatchList(window); },
         [&] {
             clickAt(window, kGoldTabX, kTabY);
             closeWatchList(window);
         }},
        {"symbol tabs", [&] { clickAt(window, kFifthTabX, kTabY); }, [&] { clickAt(window, kGoldTabX, kTabY); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.away();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(lineStaysAway(window)) << "gold's line shows on the other symbol";
        road.back();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(lineComesBack(window)) << "gold's line is lost";
    }
    EXPECT_EQ(missingTexts(), "");
    EXPECT_FALSE(signedIn.run->finished()) << signedIn.run->output();
}

INSTANTIATE_TEST_SUITE_P(Languages, SymbolSwitchJourney,
                         testing::Values(JourneyLanguage{"english", false}, JourneyLanguage{"chinese", true}),
                         journeyLanguageName);
