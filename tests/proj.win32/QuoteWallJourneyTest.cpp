// The quote wall through the running program after a switch to Chinese, at
// both interface scales: the band and the type bar name the types in
// Chinese (they were named in English when the symbol list came), and the
// wall stands right of the left column, which it leaves as it was.
#include "MemberJourney.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A label the program showed in its main window, in window pixels.
struct ShownLabel {
    Box box;
    std::string text;
};

class QuoteWallJourney : public MemberJourney {
protected:
    void SetUp() override
    {
        MemberJourney::SetUp();
        setenv("QUORVAN_SCREEN_LABELS", labelFile().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QUORVAN_SCREEN_LABELS");
        MemberJourney::TearDown();
    }

    std::string labelFile() { return home.path("labels"); }

    // The labels on view now, as the program writes them when asked (it
    // looks for the ask ten times a second); none when it does not answer
    // within two seconds.
    std::vector<ShownLabel> shownLabels()
    {
        std::remove(labelFile().c_str());
        const std::string ask = labelFile() + ".ask";
        std::ofstream(ask).flush();
        for (int round = 0; round < 20 && std::ifstream(ask).good(); ++round)
            usleep(100000);
        std::vector<ShownLabel> labels;
        std::ifstream file(labelFile());
        for (std::string line; std::getline(file, line);) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            if (fields.size() < 12)
                continue;
            labels.push_back(ShownLabel{Box{std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str()),
                                            std::atoi(fields[2].c_str()), std::atoi(fields[3].c_str())},
                                        fields[11]});
        }
        return labels;
    }
    static const ShownLabel* find(const std::vector<ShownLabel>& labels, const std::string& text)
    {
        for (const ShownLabel& label : labels)
            if (label.text == text)
                return &label;
        return nullptr;
    }
    // Waits up to about ten seconds until a label of the text shows; false
    // when none does or the program stops answering.
    bool waitForLabel(const std::string& text, ShownLabel& found)
    {
        for (int round = 0; round < 50; ++round) {
            const std::vector<ShownLabel> labels = shownLabels();
            if (const ShownLabel* label = find(labels, text)) {
                found = *label;
                return true;
            }
            if (labels.empty())
                return false;
            usleep(100000);
        }
        return false;
    }
    void clickOn(Window window, const ShownLabel& label)
    {
        clickAt(window, label.box.x + label.box.width / 2, label.box.y + label.box.height / 2);
    }

    // The wall and its type bar opened from the left column and read.
    void walkTheWall()
    {
        StoredPairRun signedIn = startInLanguage();
        ASSERT_FALSE(HasFatalFailure());
        const Window window = signedIn.window;
        const int column = int(kLeftColumnWidth * interfaceScale);

        // The left column's own caption of the wall. The favourites button
        // at the column's top stays as it was: the news column beside it
        // at the start goes on showing, the wall stands right of it.
        ShownLabel button, favouritesCaption;
        ASSERT_TRUE(waitForLabel("报价墙", button)) << "not in Chinese";
        ASSERT_LT(button.box.x, column);
        ASSERT_TRUE(waitForLabel("自选", favouritesCaption));
        const int top = int(kTopBarBottom * interfaceScale);
        const Box favourites{0, top, column, favouritesCaption.box.y + favouritesCaption.box.height - top};
        ASSERT_TRUE(waitUntilStill(window, favourites));
        const Screenshot before = pictureOf(window);
        clickOn(window, button);
        ShownLabel band;
        ASSERT_TRUE(waitForLabel("全球市场", band)) << "no wall";
        ASSERT_TRUE(waitUntilStill(window, favourites));
        EXPECT_EQ(pictureOf(window).countDiffering(before, favourites), 0) << "the wall over the left column";

        // The board's first column and its big gold tile, right of the left
        // column with the board's gap between.
        ShownLabel gold;
        ASSERT_TRUE(waitForLabel("XAUUSD", gold)) << "no board";
        EXPECT_GE(gold.box.x, column + int(10 * interfaceScale));
        EXPECT_NE(find(shownLabels(), "伦敦金"), nullptr);

        // The band opens the type bar.
        clickOn(window, band);
        ShownLabel metals;
        ASSERT_TRUE(waitForLabel("贵金属", metals)) << "no type bar in Chinese";
        EXPECT_GE(metals.box.x, column);
        const std::vector<ShownLabel> labels = shownLabels();
        EXPECT_NE(find(labels, "能源"), nullptr);
        EXPECT_NE(find(labels, "全部"), nullptr);
        size_t global = 0;
        for (const ShownLabel& label : labels) {
            global += label.text == "全球市场" ? 1 : 0;
            for (const char* english : {"Global markets", "Precious metals", "Currency pairs", "Energy", "All"})
                EXPECT_NE(label.text, english) << "English in Chinese";
        }
        EXPECT_EQ(global, 2u) << "the band and the type bar's first type";
        EXPECT_EQ(missingTexts(), "");
    }
};

TEST_P(QuoteWallJourney, TheWallNamesItsTypesInTheLanguageInForceBesideTheLeftColumn)
{
    walkTheWall();
}

class QuoteWallAtLargerScale : public QuoteWallJourney {
protected:
    void SetUp() override
    {
        interfaceScale = 1.5;
        QuoteWallJourney::SetUp();
    }
};

TEST_P(QuoteWallAtLargerScale, TheWallNamesItsTypesInTheLanguageInForceBesideTheLeftColumn)
{
    walkTheWall();
}

INSTANTIATE_TEST_SUITE_P(Languages, QuoteWallJourney, testing::Values(JourneyLanguage{"chinese", true}),
                         journeyLanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, QuoteWallAtLargerScale, testing::Values(JourneyLanguage{"chinese", true}),
                         journeyLanguageName);

} // namespace
