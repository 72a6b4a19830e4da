// The walk over the screens (scripts/screens) with the built program: a
// share of its screens at both scales in both languages, each checked by
// the walk's rules. The whole walk takes longer than a test may: the share
// holds the screens that cover the chart panes (the settings dialog, the
// quote wall's board and its type bar), over the status bar and its ticker;
// where the panes show, the live last-price tag meets the axis's figures
// at random.
#include "screens/ScreenCheck.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The share of the walk this test takes.
constexpr const char* kScreens = "settings,quote-wall,quote-wall-types";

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
    return {colourPair("the last-price tag of a fall: white on the fall colour", 0xFFFFFF, 0x26BA6E),
            flashOf("a quote's flash: its texts over the flash fading into the panel", texts, riseAndFall, panels)};
}

std::string fileText(const fs::path& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ScreenWalk, TheShareOfTheWalkKeepsItsRulesInBothLanguagesAtBothScales)
{
    TempFolder out;
    setenv("QUORVAN_BUILD", QUORVAN_BUILD_FOLDER, 1);
    setenv("QUORVAN_SCREENS", kScreens, 1);
    SpawnedProgram walk({SCREENS_SCRIPT, out.path("screens")}, true);
    ASSERT_TRUE(walk.started());
    // Up to some eight minutes.
    walk.waitServing([] { usleep(100000); });
    unsetenv("QUORVAN_BUILD");
    unsetenv("QUORVAN_SCREENS");
    ASSERT_TRUE(walk.finished()) << walk.output();
    ASSERT_EQ(walk.exitCode(), 0) << walk.output();

    const ScreenCheck check(readLanguageTable(LANGUAGE_TABLE), designedPairs());
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(out.path("screens"))) {
        if (entry.path().extension() != ".png")
            continue;
        ++screens;
        ScreenPicture picture;
        ASSERT_TRUE(readScreenPicture(entry.path().string(), picture)) << entry.path();
        fs::path labels = entry.path();
        labels.replace_extension(".labels");
        const std::vector<ShownLabel> shown = readShownLabels(fileText(labels));
        EXPECT_FALSE(shown.empty()) << "the program named no label on " << entry.path().filename();
        for (const std::string& finding : check.findings(picture, shown))
            ADD_FAILURE() << entry.path().filename().string() << ": " << finding;
    }
    EXPECT_TRUE(fs::exists(out.path("screens/index.html")));
    // Each screen of the share in English and Chinese at 100 % and 150 %.
    EXPECT_EQ(screens, 3 * 4) << walk.output();
}

}  // namespace
