/*
 * Checks the export of a pane's shown bars with their RSI values as CSV, first as plain functions
 * and then through the chart-window manager. The plain tests feed csvText and fileName with bars
 * at known times, so that rows, decimals and dates can be worked out by hand. The fixture puts a
 * real pane into the world scene, gives its view 400 bars and runs the export with and without a
 * source of RSI values. The result is read back from the newest notice and the writable folder,
 * and the file is compared with what the plain functions return.
 */
#include "ChartFixture.h"

#include "Classes/UIModule/ChartWindow/ChartCsvExport.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// 2026-03-14 16:00:00 UTC, midnight of the 15th at the exchange.
constexpr uint32_t kMidnight = 1773504000;

// Bars a minute apart from the exchange's midnight, each price its index
// plus a fraction that two decimals keep.
std::vector<std::unique_ptr<KLineNode>> minuteBars(int count)
{
    // This vector owns the bars. The lists that pointers() makes from it merely borrow them, so it
    // has to outlive those lists.
    std::vector<std::unique_ptr<KLineNode>> bars;
    for (int i = 0; i < count; ++i) {
        // The fractions added below are sums of powers of two, which a float holds exactly at this
        // size, so the expected text doesn't hang on rounding errors in the input.
        const float base = 2000 + float(i);
        auto bar = std::make_unique<KLineNode>(kMidnight + uint32_t(i) * 60, base + 0.25f, base + 0.75f,
                                               base + 0.125f, base + 0.5f, 10, base, false);
        // The index equals the place in the vector, which is what the export's first and last
        // positions refer to.
        bar->index = i;
        bars.push_back(std::move(bar));
    }
    return bars;
}

std::vector<KLineNode*> pointers(const std::vector<std::unique_ptr<KLineNode>>& bars)
{
    std::vector<KLineNode*> store;
    for (const auto& bar : bars)
        store.push_back(bar.get());
    return store;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    // getline drops the line ends and gives no extra empty line after a final one, so the size of
    // the result is the number of rows, header included.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

TEST(ChartCsvExportText, TheShownBarsUpToTheLastAreWrittenWithTheSymbolsDecimalsOnTheExchangeClock)
{
    const auto bars = minuteBars(300);
    const std::vector<float> rsi(300, 42.5f);
    // The end position is exclusive: 250 - 100 gives 150 bars, and the header makes 151 lines.
    const std::string text = ChartCsvExport::csvText(pointers(bars), 100, 250, rsi, 2);
    const std::vector<std::string> all = lines(text);
    ASSERT_EQ(all.size(), 151u) << "the header and bars 100 to 249";
    EXPECT_EQ(text.substr(0, 29), "time,high,open,low,close,rsi\n");
    // Bar 100 starts 100 minutes after midnight, at 01:40. Its low of 2100.125 lies exactly
    // between two cents and comes out as 2100.12.
    EXPECT_EQ(all[1], "2026/03/15 01:40:00,2100.75,2100.25,2100.12,2100.50,42.5");
    // The last row is bar 249, 249 minutes after midnight: 04:09.
    EXPECT_EQ(all[150].substr(0, 19), "2026/03/15 04:09:00");
}

TEST(ChartCsvExportText, OnlyBarsThatTheRsiValuesCoverAreWritten)
{
    const auto bars = minuteBars(20);
    const std::vector<float> rsi(12, 50);
    // With 12 values the last bar covered is 11, so bars 5 to 11 make seven rows although the
    // range runs on to 19.
    EXPECT_EQ(lines(ChartCsvExport::csvText(pointers(bars), 5, 19, rsi, 3)).size(), 1u + 7u);
    // A range beyond the store stops at its end.
    EXPECT_EQ(lines(ChartCsvExport::csvText(pointers(bars), 15, 40, std::vector<float>(40, 1), 3)).size(), 1u + 5u);
}

TEST(ChartCsvExportText, TheFileIsNamedAfterTheCodeWithoutPathCharactersAndTheDates)
{
    // One second before midnight still belongs to the 14th and a full day after it to the 16th, so
    // the dates must be taken on the exchange's clock.
    EXPECT_EQ(ChartCsvExport::fileName("XAUUSD.GOODS", kMidnight - 1, kMidnight + 86400),
              "XAUUSD.GOODS(2026-03-14--2026-03-16).csv");
    // Each separator or reserved character becomes one underscore, while dots stay. The leading
    // dots are harmless in a name without separators.
    EXPECT_EQ(ChartCsvExport::fileName("../a/b\\c:d*e?f\"g<h>i|j", kMidnight, kMidnight),
              ".._a_b_c_d_e_f_g_h_i_j(2026-03-15--2026-03-15).csv");
}

// Ctrl+S through the chart-window manager on the selected pane.
class ChartCsvExportTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        WorldNeighbours::setCharts(manager);
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scheduler()->update(0);
        pane = manager->addStock(symbol("XAUUSD.GOODS"), engine::Vec2(50, 560), true, nullptr, false);
        ASSERT_NE(pane, nullptr);
        manager->setSelectedWindow(pane);
        store = pointers(bars);
        // The view gets the address of the fixture's vector, not a list of its own, so store and
        // bars have to stay alive and in place while the pane uses them.
        pane->getKLineView()->setNodes(&store);
        // At least two bars must be laid out: the export leaves out the last shown bar, so a
        // single one would give a file with nothing but the header.
        ASSERT_GT(pane->getKLineView()->layoutVisibleBars(), 1);
    }

    void TearDown() override
    {
        // The callback set by a test captures the fixture, so it must not stay behind once the
        // fixture is gone.
        ChartNeighbours::rsiValues = nullptr;
        // Runs while bars and store still exist, since members are destroyed after TearDown.
        manager->resetAllWindows();
        ChartTest::TearDown();
    }

    // The text of the newest notice and its colour.
    static std::pair<std::string, engine::Color3B> notice()
    {
        // Gives an empty pair when there is no notice, when the newest is of another kind, or when
        // it has no body, so a comparison then fails instead of crashing.
        const std::vector<RemindPanel*>& reminds = RemindManagerPanel::getInstance()->getReminds();
        if (reminds.empty())
            return {};
        auto* message = dynamic_cast<RemindMessagePanel*>(reminds.back());
        if (message == nullptr || message->getBody() == nullptr)
            return {};
        return {message->getBody()->getString(), message->getBody()->getColor()};
    }

    ChartWindowManager* manager = ChartWindowManager::getInstance();
    std::vector<std::unique_ptr<KLineNode>> bars = minuteBars(400);
    std::vector<KLineNode*> store;
    ChartWindow* pane = nullptr;
};

TEST_F(ChartCsvExportTest, WithoutAnRsiIndicatorTheUserIsAskedToAddOneAndNothingIsWritten)
{
    // Counts the folder's entries before and after. This notices a new file, but not one written
    // over a file of the same name.
    const size_t before = std::distance(std::filesystem::directory_iterator(
                                            engine::FileUtils::getInstance()->getWritablePath()),
                                        std::filesystem::directory_iterator());
    manager->exportSelectedCsv();
    EXPECT_EQ(notice(), std::make_pair(std::string("Places add rsi first!"), engine::Color3B(255, 127, 0)));
    EXPECT_EQ(takeTips(), std::vector<std::string>{"Places add rsi first! 6"});
    EXPECT_EQ(size_t(std::distance(
                  std::filesystem::directory_iterator(engine::FileUtils::getInstance()->getWritablePath()),
                  std::filesystem::directory_iterator())),
              before);
}

TEST_F(ChartCsvExportTest, TheShownBarsGoIntoTheWritableFolderAndTheUserIsTold)
{
    ChartNeighbours::rsiValues = [this](ChartWindow& asked, std::vector<float>& values) {
        EXPECT_EQ(&asked, pane);
        // One value for each of the 400 bars, so that the RSI coverage doesn't shorten the export.
        values.assign(400, 61.25f);
        return true;
    };
    manager->exportSelectedCsv();
    const std::vector<KLineNode*>& shown = pane->getKLineView()->getVisibleNodes();
    const std::string name = ChartCsvExport::fileName("XAUUSD.GOODS", shown.front()->time, shown.back()->time);
    EXPECT_EQ(notice(), std::make_pair(name + " save success!", engine::Color3B(255, 255, 0)));
    // Opened as binary so that the line ends are compared just as they were written.
    std::ifstream file(engine::FileUtils::getInstance()->getWritablePath() + name, std::ios::binary);
    ASSERT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), ChartCsvExport::csvText(store, shown.front()->index, shown.back()->index,
                                                  std::vector<float>(400, 61.25f), 2));
    // The header plus the shown bars without the last: if bars 300 to 399 are shown, 1 + 99 lines.
    EXPECT_EQ(lines(text.str()).size(), size_t(1 + shown.back()->index - shown.front()->index));
}

}  // namespace
