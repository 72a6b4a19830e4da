/*
 * Runs the symbol picker on a large symbol list and checks searching, browsing by exchange, the
 * search history and the delayed removal of the panel. A search replaces the codes of the chosen
 * exchange with a list of its own, filled in steps; the tests call searchStep themselves, so no
 * frames have to pass. Clicking a code both reports it to the callback and records it in the
 * history. The history is shared by the whole process, so it is emptied before and after each
 * test.
 */
#include "TransactionFixture.h"

#include "Classes/DataBase/SearchHistory.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SelectTransctionCodePanel.h"
#include "Classes/UIModule/Transaction/TransactionCodeView.h"

#include <algorithm>

using namespace engine;

namespace {

// The symbol picker over a generated symbol list (stocksPerMarket 2,300:
// 4,929 symbols), with an empty search history.
class SymbolPickerTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2300))));
        clearSearchHistory();
    }

    void TearDown() override
    {
        // The history points into this test's symbol store, which goes.
        clearSearchHistory();
        TransactionPanelTest::TearDown();
    }

    static void clearSearchHistory()
    {
        // The stored record is emptied before the object is replaced, so the old entries are gone
        // from both places and can't be read back later.
        UserDefault::getInstance()->setStringForKey(SearchHistory::kRecordKey, "[]");
        *SearchHistory::getInstance() = SearchHistory();
    }

    SelectTransctionCodePanel* open()
    {
        SelectTransctionCodePanel* panel = SelectTransctionCodePanel::create(
            Color3B::WHITE, Size(600, 400), [this](ScrollViewItem* row) { chosen.push_back(row->getText()); });
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr)
            scene->addChild(panel);
        return panel;
    }

    // Copies the texts, so that a list taken earlier can still be compared after the rows have
    // changed.
    static std::vector<std::string> shownKeys(TransactionCodeView* list)
    {
        std::vector<std::string> keys;
        for (ScrollViewItem* row : list->getItems())
            keys.push_back(row->getText());
        return keys;
    }

    std::vector<std::string> chosen;
};

TEST_F(SymbolPickerTest, ASlashedLowerCaseCodeFindsTheGoldSymbolsAndClearingReturnsToTheExchange)
{
    SelectTransctionCodePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // No exchange row is the bank's own.
    ASSERT_FALSE(panel->getExchangeList()->getItems().empty());
    for (ScrollViewItem* row : panel->getExchangeList()->getItems()) {
        const auto* group = static_cast<const StockGroup*>(row->getItemData());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->exchanges.front().find("ICBCM"), std::string::npos) << row->getText();
    }
    // Kept for the end of the test, where clearing the search has to bring back the same number of
    // codes.
    const int allCodes = panel->getCodeList()->getRecordCount();
    EXPECT_GT(allCodes, 0);

    // The slash is dropped and the letters are raised, so "xau/usd" is looked up as "XAUUSD".
    panel->getTextField()->setString("xau/usd");
    panel->onBtnSearchCallback();
    EXPECT_EQ(panel->getQuery(), "XAUUSD");
    EXPECT_TRUE(panel->getCodeList()->isAltList());
    while (panel->isSearching())
        panel->searchStep(0);
    const std::vector<StockInfo*>& found = panel->getCodeList()->getAltList();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](StockInfo* s) { return s->fullKey == "XAUUSD.GOODS"; }));
    // The query is emptied when the search finishes, while the results stay in the list.
    EXPECT_EQ(panel->getQuery(), "");

    // Searching for an empty text ends the search view and brings back the codes of the exchange.
    panel->getTextField()->setString("");
    panel->onBtnSearchCallback();
    EXPECT_FALSE(panel->getCodeList()->isAltList());
    EXPECT_EQ(panel->getCodeList()->getRecordCount(), allCodes);
}

TEST_F(SymbolPickerTest, ASearchOverTheWholeStoreTakesThreeStepsThenStops)
{
    SelectTransctionCodePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // A query that no symbol holds: the steps depend only on the store's
    // 4,929 symbols, 2,000 a step.
    panel->search("zzzz-nothing");
    // Two steps cover 4,000 of the symbols, so 929 are left and the search is still on. The third
    // step takes them and ends it, with no extra empty step to notice the end.
    for (int step = 1; step <= 2; ++step) {
        ASSERT_TRUE(panel->isSearching()) << step;
        panel->searchStep(0);
    }
    ASSERT_TRUE(panel->isSearching());
    panel->searchStep(0);
    EXPECT_FALSE(panel->isSearching());
    EXPECT_TRUE(panel->getCodeList()->getAltList().empty());
}

TEST_F(SymbolPickerTest, PickingASymbolTwiceKeepsOneHistoryEntryAndPressingTheShownExchangeKeepsTheCodes)
{
    SelectTransctionCodePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The first exchange that lists codes.
    ScrollViewItem* exchange = nullptr;
    // Exchanges without codes are passed over. The last one pressed is remembered, since it is the
    // one on show when the loop ends.
    for (ScrollViewItem* row : panel->getExchangeList()->getItems()) {
        panel->leftButtonCallback(row);
        exchange = row;
        if (panel->getCodeList()->getRecordCount() > 0)
            break;
    }
    const std::vector<std::string> shown = shownKeys(panel->getCodeList());
    ASSERT_FALSE(shown.empty());
    ScrollViewItem* first = panel->getCodeList()->getItems().front();
    panel->leftButtonCallback(exchange);
    // The same row object is still in front, so pressing the shown exchange again did not rebuild
    // the list; equal texts alone would not prove that.
    EXPECT_EQ(panel->getCodeList()->getItems().front(), first);
    EXPECT_EQ(shownKeys(panel->getCodeList()), shown);

    const size_t before = SearchHistory::getInstance()->getHistory().size();
    ASSERT_TRUE(first->performClick());
    ASSERT_TRUE(first->performClick());
    // Both clicks reach the callback, though the history keeps a single entry for the symbol.
    EXPECT_EQ(chosen, (std::vector<std::string>{shown.front(), shown.front()}));
    const auto& history = SearchHistory::getInstance()->getHistory();
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [&](StockInfo* s) { return s->fullKey == shown.front(); }),
              1);
    EXPECT_LE(history.size(), before + 1);
}

TEST_F(SymbolPickerTest, AHiddenPickerGoesAFrameLater)
{
    SelectTransctionCodePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SelectTransctionCodePanel::getInstance(), panel);
    panel->showPanel();
    panel->hidePanel();
    // Looks for the panel by its address alone, so it can still be asked after the panel has been
    // removed and perhaps freed.
    const auto inScene = [this, panel] {
        const auto& children = scene->getChildren();
        return std::find(children.begin(), children.end(), panel) != children.end();
    };
    // The picker may be hidden from within a click on one of its own rows, so it stays in the
    // scene until the next frame instead of going at once.
    EXPECT_TRUE(inScene());
    advance(0.1f);
    EXPECT_FALSE(inScene());
}

}  // namespace
