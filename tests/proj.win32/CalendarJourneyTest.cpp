// The calendar through the running program: both windows hold a calendar
// page once the mini window opened its own, and the main window's page goes
// on showing the days picked in it.
#include "ProgramRunFixture.h"
#include "ShownLabels.h"

#include <ctime>

namespace {

// The date strip's tiles in the default skin: the selected day's, (22, 26,
// 38), and the others', (48, 55, 78), at their middle.
constexpr uint32_t kSelectedTileColour = 0x161A26;
constexpr uint32_t kTileColour = 0x30374E;
// The page's header above the strip's tiles, at interface scale 1.
constexpr int kStripMiddle = kTopBarBottom + 36;

// The day before a day key "YYYY-MM-DD", as the calendar names days.
std::string dayBefore(const std::string& key)
{
    tm fields{};
    if (std::sscanf(key.c_str(), "%d-%d-%d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday) != 3)
        return std::string();
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    fields.tm_hour = 12;
    const time_t before = timegm(&fields) - 86400;
    tm day{};
    gmtime_r(&before, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

class CalendarJourneyTest : public ProgramRunTest {
protected:
    // The screen as the root window holds it, and a box of the main window
    // on it.
    Screenshot screen() { return Screenshot(display, DefaultRootWindow(display), kScreenWidth, kScreenHeight); }
    Box onScreen(Window window, const Box& box)
    {
        const Geometry shown = geometry(window);
        return Box{shown.x + box.x, shown.y + box.y, box.width, box.height};
    }

    // The strip's tiles on the screen along its middle, as runs of a tile
    // colour in the window's coordinates: the selected one's, and the
    // tile's just left of it (the day before). False when the strip does
    // not show a selected tile with one to its left.
    struct Tiles {
        int firstLeft = 0, lastRight = 0;
        int previousLeft = 0, previousRight = 0;
    };
    bool findTiles(Window window, Tiles& tiles)
    {
        const Geometry shown = geometry(window);
        const Screenshot shot = screen();
        const int y = shown.y + kStripMiddle;
        // Runs of one colour at least half a tile wide.
        struct Run {
            int left, right;
            uint32_t colour;
        };
        std::vector<Run> runs;
        for (int x = shown.x; x < shown.x + shown.width;) {
            const uint32_t colour = shot.pixel(x, y);
            int end = x;
            while (end < shown.x + shown.width && shot.pixel(end, y) == colour)
                ++end;
            if (end - x >= 20 && (colour == kSelectedTileColour || colour == kTileColour))
                runs.push_back(Run{x - shown.x, end - shown.x, colour});
            x = end;
        }
        // The tiles stand a few pixels apart, the selected one among them.
        const auto neighbours = [&](size_t left, size_t right) {
            return runs[right].left - runs[left].right < 20 && runs[left].right - runs[left].left < 80 &&
                   runs[right].right - runs[right].left < 80;
        };
        for (size_t i = 1; i < runs.size(); ++i) {
            if (runs[i].colour != kSelectedTileColour || runs[i - 1].colour != kTileColour || !neighbours(i - 1, i))
                continue;
            size_t first = i - 1, last = i;
            while (first > 0 && runs[first - 1].colour == kTileColour && neighbours(first - 1, first))
                --first;
            while (last + 1 < runs.size() && runs[last + 1].colour == kTileColour && neighbours(last, last + 1))
                ++last;
            tiles = Tiles{runs[first].left, runs[last].right, runs[i - 1].left, runs[i - 1].right};
            return true;
        }
        return false;
    }

    // The third button of the left column opens the main window's page; the
    // page asked for today's releases as the world scene stood: its strip
    // on the screen and today's day key.
    void openPage(SpawnedProgram& run, Window window, Tiles& tiles, std::string& today)
    {
        clickAt(window, 30, kTopBarBottom + 150);
        ASSERT_TRUE(waitForLog(run, "rili data of ")) << programLog();
        ASSERT_TRUE(waitFor([&] { return findTiles(window, tiles); })) << "no date strip in the main window";
        const std::string log = programLog();
        today = log.substr(log.find("rili data of ") + 13, 10);
    }

    // The share of the pixel lines of the column that hold anything but
    // the list's background: the flags, times and titles of a day's rows
    // fill the column from top to bottom, while an empty day's picture and
    // caption stand in the list's middle, clear of it.
    static double filledLines(const Screenshot& shot, const Box& column, uint32_t background)
    {
        int filled = 0;
        for (int y = column.y; y < column.y + column.height; ++y)
            filled += shot.countOther(Box{column.x, y, column.width, 1}, background) > 0 ? 1 : 0;
        return double(filled) / double(column.height);
    }
};

// Signed in, the left column's calendar button opens the main window's page
// on today; the status bar's button opens the mini window, whose calendar
// tab shows its own page; its close button brings the main window back. The
// day before today, picked on the main window's strip, is asked of the peer
// and its releases replace today's in the main window's list: a page that
// no longer hears the replies would show the empty day's picture, or today's
// rows still.
TEST_F(CalendarJourneyTest, AfterTheMiniWindowsCalendarTheMainPageShowsTheDayPickedInIt)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    const Geometry shown = geometry(window);
    const int top = kTopBarBottom, bottom = shown.height - 30;

    Tiles tiles;
    std::string today;
    ASSERT_NO_FATAL_FAILURE(openPage(*run, window, tiles, today));
    const std::string yesterday = dayBefore(today);
    ASSERT_FALSE(yesterday.empty()) << today;
    // The docked pages: the news column and the calendar beside it.
    const Box docks{kLeftColumnWidth, top, shown.width / 2 - kLeftColumnWidth, bottom - top};
    ASSERT_TRUE(waitUntilStill(window, docks)) << "the calendar page never held still";

    // The status bar's mini-window button; the mini window takes the main
    // window's place, its first tab open. Other windows of the program share
    // its class: it is the one of at least its first size.
    clickAt(window, shown.width - 145, shown.height - 14);
    Window mini = 0;
    const auto miniShown = [&] {
        mini = shownTopLevel([&](Window candidate, const char* shownClass) {
            const Geometry at = geometry(candidate);
            return shownClass != nullptr && std::string(shownClass) == "QuorvanSubWindow" && at.width >= 510 &&
                   at.height >= 600;
        });
        return mini != 0;
    };
    ASSERT_TRUE(waitFor(miniShown)) << programLog();
    ASSERT_TRUE(waitUntilStill(mini)) << "the mini window never held still";
    // Its third tab, then its close button at the caption's right end.
    ASSERT_TRUE(clickThenStill(mini, 234, 39, wholeOf(mini))) << "the mini window's calendar never showed";
    clickAt(mini, geometry(mini).width - 22, 12);
    ASSERT_TRUE(waitFor([&] { return shownWindowOfClass("Quorvan") == window; })) << "the main window never came back";
    ASSERT_TRUE(waitUntilStill(window, docks)) << "the main window's pages never held still";

    // The list under the strip, as wide as the strip's tiles reach, and its
    // left column of flags and titles.
    ASSERT_TRUE(findTiles(window, tiles)) << "no date strip in the main window";
    const int listLeft = tiles.firstLeft - 2;
    const Box list{listLeft, kStripMiddle + 30, tiles.lastRight - listLeft, bottom - kStripMiddle - 30};
    const Box column{listLeft + 10, list.y, 50, list.height};
    const Screenshot todays = screen();
    const Box corner = onScreen(window, Box{listLeft + 2, list.y + 2, 1, 1});
    const uint32_t background = todays.pixel(corner.x, corner.y);
    ASSERT_GT(filledLines(todays, onScreen(window, column), background), 0.2) << "no rows of today";
    const size_t before = programLog().size();
    clickAt(window, (tiles.previousLeft + tiles.previousRight) / 2, kStripMiddle);
    EXPECT_TRUE(waitForLogAfter(*run, "rili data of " + yesterday + ": 12 releases", before)) << programLog();
    ASSERT_TRUE(waitFor([&] { return screen().differs(todays, onScreen(window, list)); }))
        << "the main window's list still shows today";
    ASSERT_TRUE(waitUntilStill(window, list)) << "the main window's list never held still";
    const Screenshot yesterdays = screen();
    EXPECT_GT(filledLines(yesterdays, onScreen(window, column), background), 0.2)
        << "the main window's list shows no rows of " << yesterday;
    EXPECT_TRUE(yesterdays.differs(todays, onScreen(window, list))) << "today's rows in place of " << yesterday;
    EXPECT_FALSE(run->finished()) << run->output();
}

// The calendar's rows carry the service's texts in the language they were
// asked in. Signed in in English, the page shows today's releases; switched
// to Chinese in the settings, the page asks for the day again and its rows
// name the area and the indicator in Chinese, with no English title left,
// and so do the releases in the news column beside it; the list on the
// screen still holds its rows.
TEST_F(CalendarJourneyTest, SwitchedToChineseTheReleasesReadInChinese)
{
    const ShownLabels labels(home.path("labels"));
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    const Geometry shown = geometry(window);

    Tiles tiles;
    std::string today;
    ASSERT_NO_FATAL_FAILURE(openPage(*run, window, tiles, today));
    // The calendar's list, beside the news column.
    const int listLeft = tiles.firstLeft - 2;
    const auto rowTexts = [&] { return labels.textsWithin(listLeft, tiles.lastRight); };
    std::string texts;
    ASSERT_TRUE(waitFor([&] { return (texts = rowTexts()).find("United States") != std::string::npos; })) << texts;

    const size_t before = programLog().size();
    ASSERT_NO_FATAL_FAILURE(switchToChinese(*run, window));
    EXPECT_TRUE(waitForLogAfter(*run, "rili data of " + today + ": 12 releases", before)) << programLog();
    ASSERT_TRUE(waitFor([&] {
        texts = rowTexts();
        return texts.find("美国") != std::string::npos && texts.find("非农就业人口") != std::string::npos;
    })) << texts;
    EXPECT_EQ(texts.find("Nonfarm"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("United States"), std::string::npos) << texts;
    // The news column beside it: the releases of its first page, which the
    // calendar does not hold, name their area in Chinese as well.
    std::string news;
    EXPECT_TRUE(waitFor([&] {
        news = labels.textsWithin(kLeftColumnWidth, listLeft);
        return news.find("美国") != std::string::npos || news.find("日本") != std::string::npos ||
               news.find("中国") != std::string::npos || news.find("欧元区") != std::string::npos;
    })) << news;
    for (const char* area : {"United States", "Japan", "China", "Euro Zone"})
        EXPECT_EQ(news.find(area), std::string::npos) << area << " in\n" << news;

    const int bottom = shown.height - 30;
    const Box column{listLeft + 10, kStripMiddle + 30, 50, bottom - kStripMiddle - 30};
    const Screenshot shot = screen();
    const Box corner = onScreen(window, Box{listLeft + 2, column.y + 2, 1, 1});
    EXPECT_GT(filledLines(shot, onScreen(window, column), shot.pixel(corner.x, corner.y)), 0.2)
        << "no rows on the screen";
    EXPECT_FALSE(run->finished()) << run->output();
}

}  // namespace
