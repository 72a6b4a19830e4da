// Journeys through the main window's frame: the left column's captions
// across language switches, and the caption's maximise and restore buttons
// on a desktop whose tray keeps a strip of the screen for itself.
#include "ProgramRunFixture.h"

#include "peers/tray/TestTray.h"

#include <fstream>
#include <sstream>

namespace {

// The left column's caption keys, top to bottom.
const char* const kColumnKeys[] = {"favorites", "news", "rili", "quoteWall", "orderRecordTitle"};

// At an interface scale.
class ColumnLanguage : public ProgramRunTest, public testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        interfaceScale = GetParam();
        labels = home.path("labels");
        setenv("QUORVAN_SCREEN_LABELS", labels.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QUORVAN_SCREEN_LABELS");
        ProgramRunTest::TearDown();
    }

    // The texts of the labels the program shows in the left column, top to
    // bottom, asked of the running program (its label hook).
    std::vector<std::string> columnTexts()
    {
        std::ofstream(labels + ".ask").flush();
        EXPECT_TRUE(waitFor([&] { return !fs::exists(labels + ".ask"); })) << "the program never told its labels";
        std::vector<std::pair<int, std::string>> found;
        std::istringstream lines(readWholeFile(labels));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(cell);
            // left, top, width, height, colour, the popup's box, its class,
            // decimals, text.
            const int column = int(kLeftColumnWidth * interfaceScale);
            if (fields.size() >= 12 && std::stoi(fields[0]) + std::stoi(fields[2]) <= column &&
                std::stoi(fields[1]) >= kTopBarBottom)
                found.emplace_back(std::stoi(fields[1]), fields[11]);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> texts;
        for (const auto& each : found)
            texts.push_back(each.second);
        return texts;
    }

    // The captions in the language (0 Chinese, 1 English), from the table.
    static std::vector<std::string> captionsIn(int language)
    {
        std::vector<std::string> texts;
        for (const char* key : kColumnKeys)
            texts.push_back(LanguageDataBase::getTextByIndex(key, language));
        return texts;
    }

    std::string labels;
};

// The column's captions follow a switch of the language through the
// settings at once, there and back: the labels the program shows and the
// column's pixels on the screen.
TEST_P(ColumnLanguage, TheLeftColumnsCaptionsFollowTheLanguageAtOnce)
{
    ASSERT_FALSE(titleOfLanguageTable().empty());
    StoredPairRun started = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(started));
    const Window window = started.window;
    closeBulletin(window);
    const Box column{0, int(kTopBarBottom * interfaceScale), int((kLeftColumnWidth - 2) * interfaceScale),
                     int(5 * 60 * interfaceScale)};
    const Screenshot english = pictureOf(window);
    EXPECT_EQ(columnTexts(), captionsIn(LanguageDataBase::kEnglish));

    ASSERT_NO_FATAL_FAILURE(switchToChinese(*started.run, window));
    EXPECT_TRUE(waitFor([&] { return columnTexts() == captionsIn(LanguageDataBase::kChinese); }))
        << testing::PrintToString(columnTexts());
    EXPECT_TRUE(waitFor([&] { return pictureOf(window).countDiffering(english, column) > 100; }))
        << "the column's captions are not drawn again in Chinese";

    ASSERT_NO_FATAL_FAILURE(switchToEnglish(*started.run, window));
    EXPECT_TRUE(waitFor([&] { return columnTexts() == captionsIn(LanguageDataBase::kEnglish); }))
        << testing::PrintToString(columnTexts());
    EXPECT_TRUE(waitFor([&] { return pictureOf(window).countDiffering(english, column) == 0; }))
        << "the column is not drawn as it was in English";
    EXPECT_EQ(missingTexts(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, ColumnLanguage, testing::Values(1.0, 1.5),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param > 1 ? std::string("at150") : std::string("at100");
                         });

// The window's place on the desktop, under a window manager with a tray
// whose strip along the bottom edge is kept free of windows.
struct PlacementCase {
    const char* name;
    // The user defaults at the start.
    const char* defaults;
    bool startsMaximised;
    // The tray comes once the window stands: its strip may then cover the
    // window's bottom edge until the window is maximised and restored.
    bool trayLater;
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class WindowPlacement : public ProgramRunTest, public testing::WithParamInterface<PlacementCase> {
protected:
    // The desktop's work area as the window manager tells it.
    Box workArea()
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data);
        Box area{0, 0, 0, 0};
        if (data && count >= 4) {
            const long* values = reinterpret_cast<const long*>(data);
            area = Box{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
        }
        if (data)
            XFree(data);
        return area;
    }

    // The tray, once the window manager keeps its strip off the work area.
    void startTray(std::unique_ptr<peers::TestTray>& tray, Box& area)
    {
        tray = std::make_unique<peers::TestTray>();
        ASSERT_TRUE(tray->isRunning());
        // A window manager that has only just started may pass over a window
        // mapped at once: the tray comes again until its strip is kept.
        int round = 0;
        ASSERT_TRUE(waitFor([&] {
            area = workArea();
            if (area.height == kScreenHeight - peers::TestTray::kIconSize)
                return true;
            if (++round % 10 == 0) {
                tray->stop();
                tray->start();
            }
            return false;
        })) << "the tray's strip is not kept: " << area.height;
    }

    static bool inside(const Geometry& window, const Box& area)
    {
        return window.x >= area.x && window.y >= area.y && window.x + window.width <= area.x + area.width &&
               window.y + window.height <= area.y + area.height;
    }

    // The window in the state asked for, holding its place, inside the work
    // area, and its frame drawn there on the screen: the left column and the
    // status bar at the window's left and bottom edges, in their colours.
    void expectPlacedInside(Window window, bool maximisedNow, const Box& area, const char* step)
    {
        SCOPED_TRACE(step);
        Geometry last{-1, -1, 0, 0};
        int still = 0;
        const bool settled = waitFor([&] {
            const Geometry now = geometry(window);
            still = now == last && maximised(window) == maximisedNow ? still + 1 : 0;
            last = now;
            return still >= 5;
        });
        ASSERT_TRUE(settled) << "the window never settled " << (maximisedNow ? "maximised" : "restored");
        const Geometry placed = geometry(window);
        EXPECT_TRUE(inside(placed, area)) << placed.x << "," << placed.y << " " << placed.width << " x "
                                          << placed.height << " outside the work area " << area.x << "," << area.y
                                          << " " << area.width << " x " << area.height;
        if (maximisedNow) {
            EXPECT_EQ(placed.width, area.width);
            EXPECT_EQ(placed.height, area.height);
        }
        const Window root = DefaultRootWindow(display);
        const Box columnBox{placed.x, placed.y + kTopBarBottom, kLeftColumnWidth - 4,
                            placed.height - kTopBarBottom - 40};
        const Box statusBox{placed.x + placed.width / 2, placed.y + placed.height - 24, placed.width / 2, 20};
        const auto drawn = [&] {
            const Screenshot screen(display, root, kScreenWidth, kScreenHeight);
            return screen.count(columnBox, kColumnColour) * 2 > columnBox.width * columnBox.height &&
                   screen.count(statusBox, kStatusBarColour) * 3 > statusBox.width * statusBox.height;
        };
        EXPECT_TRUE(waitFor(drawn)) << "the frame is not drawn on the screen where the window stands";
    }

    void clickCaptionButton(Window window)
    {
        // The maximise and the restore button share the place left of the
        // close button at the caption's right end.
        clickAt(window, geometry(window).width - 67, 12);
    }

    // The left column's (28, 31, 46) and the status bar's (48, 55, 78).
    static constexpr uint32_t kColumnColour = 0x1C1F2E;
    static constexpr uint32_t kStatusBarColour = 0x30374E;
};

TEST_P(WindowPlacement, MaximiseAndRestoreKeepTheWindowInsideTheWorkArea)
{
    ASSERT_TRUE(server.startWindowManager());
    // The manager's start pointed the user's folders at its own.
    pointUserFoldersAt(home.path());
    const PlacementCase& c = GetParam();
    std::unique_ptr<peers::TestTray> tray;
    Box area{};
    if (!c.trayLater) {
        ASSERT_NO_FATAL_FAILURE(startTray(tray, area));
    }
    ASSERT_NO_FATAL_FAILURE(whitenRoot());
    storeDefaults(c.defaults);
    StoredPairRun started = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(started));
    const Window window = started.window;

    bool maximisedNow = c.startsMaximised;
    if (c.trayLater) {
        ASSERT_NO_FATAL_FAILURE(startTray(tray, area));
    } else {
        ASSERT_NO_FATAL_FAILURE(expectPlacedInside(window, maximisedNow, area, "at the start"));
    }
    // Restore and maximise in turn, ending restored.
    for (int click = 0; click < (maximisedNow ? 3 : 2); ++click) {
        clickCaptionButton(window);
        ASSERT_NO_FATAL_FAILURE(
            expectPlacedInside(window, !maximisedNow, area, maximisedNow ? "restored" : "maximised"));
        maximisedNow = !maximisedNow;
    }
    EXPECT_FALSE(started.run->finished()) << started.run->output();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    testing::Values(
        // Nothing stored: the window starts maximised and restores to its
        // least size.
        PlacementCase{"startsMaximised", "", true, false},
        // A stored size that fits the work area but not the screen less the
        // strip when centred on the whole screen.
        PlacementCase{"tallStoredSize", "<winWidth>1400</winWidth><winHeight>970</winHeight><maxSize>false</maxSize>",
                      false, false},
        // Placed on the whole screen, then partly under the strip of a tray
        // that came later.
        PlacementCase{"trayAfterTheStart",
                      "<winWidth>1400</winWidth><winHeight>990</winHeight><maxSize>false</maxSize>", false, true}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
