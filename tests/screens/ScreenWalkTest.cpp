// The walk over the screens (scripts/screens) with the built program: every
// screen at both scales in both languages, each checked by the walk's
// rules. With QUORVAN_SCREENS_FOLDER naming a walk's folder, that folder is
// checked as it stands instead (a walk run by hand, or one screen's copies
// while it is being mended).
#include "screens/ScreenCheck.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pairs of colours the screens show by design though they stand close.
std::vector<ColourException> designedPairs()
{
    // The rise and fall colours a flash takes, the texts over it (those two,
    // the ordinary text and the secondary one: a quote wall tile flashes
    // whole), and the panels' backgrounds (skin colours 4, 6 to 9) it fades
    // into.
    const std::vector<uint32_t> riseAndFall{0xF04438, 0x26BA6E};
    const std::vector<uint32_t> texts{0xF04438, 0x26BA6E, 0xC8CEDE, 0x8C96B4};
    const std::vector<uint32_t> panels{0x161A26, 0x24293A, 0x1C1F2E, 0x30374E, 0x1E2232};
    // The news flash shows a release's effect of three stars or more in the
    // ordinary text on a badge filled with the rise, fall or neutral colour.
    const char* const badge = "a news flash release's effect on its filled badge: ordinary text on the fill";
    return {colourPair("the last-price tag of a fall: white on the fall colour", 0xFFFFFF, 0x26BA6E),
            flashOf("a quote's flash: its texts over the flash fading into the panel", texts, riseAndFall, panels),
            colourPair(badge, 0xC8CEDE, 0xF04438),
            colourPair(badge, 0xC8CEDE, 0x26BA6E),
            colourPair(badge, 0xC8CEDE, 0xFF8712)};
}

std::string fileText(const fs::path& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each screen's picture against the labels the program named on it.
void checkFolder(const fs::path& folder)
{
    const ScreenCheck check(readLanguageTable(LANGUAGE_TABLE), designedPairs());
    std::set<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".png")
            continue;
        copies.insert(entry.path().stem().string());
        ScreenPicture picture;
        ASSERT_TRUE(readScreenPicture(entry.path().string(), picture)) << entry.path();
        fs::path labels = entry.path();
        labels.replace_extension(".labels");
        const std::vector<ShownLabel> shown = readShownLabels(fileText(labels));
        EXPECT_FALSE(shown.empty()) << "the program named no label on " << entry.path().filename();
        for (const std::string& finding : check.findings(picture, shown))
            ADD_FAILURE() << entry.path().filename().string() << ": " << finding;
    }
    EXPECT_TRUE(fs::exists(folder / "index.html"));
    // Every screen in English and Chinese at 100 % and 150 %, but the two
    // a walk meets once: the sign-in layer of its fresh home and the
    // member's first bulletin.
    const std::set<std::string> once{"sign-in", "bulletin"};
    std::set<std::string> screens;
    for (const std::string& copy : copies)
        if (once.count(copy.substr(0, copy.find('.'))) == 0)
            screens.insert(copy.substr(0, copy.find('.')));
    for (const std::string& screen : screens)
        for (const char* copy : {".en.100", ".zh.100", ".en.150", ".zh.150"})
            EXPECT_EQ(copies.count(screen + copy), 1u) << "no " << screen << copy;
}

// The screens walked: every screen of the walk.
const char* const kWalkedScreens =
    "sign-in,bulletin,account-card,world,settings,time-zone,layout-picker,add-symbol,watch-list,watch-list-groups,"
    "news-flash,calendar,calendar-areas,quote-wall,quote-wall-types,quote-wall-type-tiles,quote-table,"
    "quote-table-menu,chart-menu,order-entry,price-alert,period-menu,user-menu,demo-trading,demo-row-menu,"
    "bank-sign-in,bank-trading,bank-order-entry,user-centre,user-centre-nickname,user-centre-password,floater,"
    "floater-settings,floater-tray-menu";

TEST(ScreenWalk, TheWalkKeepsItsRulesInBothLanguagesAtBothScales)
{
    if (const char* folder = std::getenv("QUORVAN_SCREENS_FOLDER")) {
        checkFolder(folder);
        return;
    }
    TempFolder out;
    setenv("QUORVAN_BUILD", QUORVAN_BUILD_FOLDER, 1);
    setenv("QUORVAN_SCREENS", kWalkedScreens, 1);
    SpawnedProgram walk({SCREENS_SCRIPT, out.path("screens")}, true);
    unsetenv("QUORVAN_BUILD");
    unsetenv("QUORVAN_SCREENS");
    ASSERT_TRUE(walk.started());
    // Some minutes here, more on a loaded machine of two cores: each wait
    // lasts up to eight and a half, three of them stay below the limit the
    // test runner sets a program. A walk that has not ended by then is
    // stuck: it is told to end, which ends its X server, peer and program
    // with it (a walk killed outright would leave them running).
    for (int wait = 0; wait < 3 && !walk.finished(); ++wait)
        walk.waitServing([] { usleep(100000); });
    if (!walk.finished()) {
        kill(walk.pid(), SIGTERM);
        walk.waitServing([] { usleep(10000); });
    }
    ASSERT_TRUE(walk.finished()) << walk.output();
    ASSERT_EQ(walk.exitCode(), 0) << walk.output();
    checkFolder(out.path("screens"));
}

}  // namespace
