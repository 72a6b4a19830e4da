/*
 * Checks how the quote wall's search panel walks a long stock list in slices, builds its result
 * text and treats a repeated or empty text. The fixture installs the stocks before it takes the
 * panel from the wall and shows it. Each test then sets a search text and moves the search on, by
 * direct steps or by scheduler frames, and reads the panel's state, count and label.
 */
#include "QuoteWallFixture.h"

namespace {

// The panel of the wall, shown, with every stock of the generated list.
class QuoteWallSearchTest : public QuoteWallTest {
protected:
    void SetUp() override
    {
        QuoteWallTest::SetUp();
        ASSERT_TRUE(installSymbols(2100));
        panel = wall->getSearchPanel();
        panel->showPanel();
    }

    void TearDown() override
    {
        panel->search("");
        panel->hidePanel();
        QuoteWallTest::TearDown();
    }

    // One frame of the scheduler.
    void frame() { scheduler()->update(0.02f); }

    QuoteWallSearchPanel* panel = nullptr;
};

TEST_F(QuoteWallSearchTest, TheStoreIsSearchedTwoThousandSymbolsAFrameUntilItsEnd)
{
    StockData::SearchCursor start;
    ASSERT_TRUE(StockData::getInstance()->getSearchStart(start));
    std::vector<StockInfo*> all;
    bool atEnd = false;
    size_t symbols = 0;
    while (!atEnd) {
        // The cursor and the end flag carry over, so each call goes on where the last one stopped.
        // A last, partly filled slice counts as a whole one.
        StockData::getInstance()->searchStocks("\x01", start, all, atEnd);
        symbols += StockData::kSearchBatch;
    }
    ASSERT_EQ(symbols, 3u * StockData::kSearchBatch) << "a list of two to three slices";

    panel->search("1");
    panel->searchStep(0);
    EXPECT_TRUE(panel->isSearching());
    const int afterOne = panel->getResultCount();
    panel->searchStep(0);
    EXPECT_TRUE(panel->isSearching());
    panel->searchStep(0);
    EXPECT_FALSE(panel->isSearching()) << "the third slice reaches the end";
    EXPECT_GT(afterOne, 0) << "the first slice's rows show at once";
    EXPECT_GT(panel->getResultCount(), afterOne);
    EXPECT_EQ(size_t(panel->getResultCount()), panel->getResultList()->getTable()->getSymbols().size());
    const int total = panel->getResultCount();

    // The frames take the steps.
    panel->search("2");
    // The other text in between makes "1" a new search, which has to reach the same total through
    // frames.
    panel->search("1");
    for (int i = 0; i < 10 && panel->isSearching(); ++i)
        frame();
    EXPECT_FALSE(panel->isSearching());
    EXPECT_EQ(panel->getResultCount(), total);
    const std::string label = panel->getResultLabel()->getString();
    EXPECT_EQ(label, std::to_string(panel->getResultCount()) + " results for \"1\"");
}

TEST_F(QuoteWallSearchTest, TheResultTextTakesTheSearchTextAsTextNeverAsAFormat)
{
    StockInfo* gold = StockData::getInstance()->getStockInfo("XAUUSD.GOODS");
    const std::string name = gold->name;
    gold->name = "Gold %S%D %N";
    panel->search("%s%d %n");
    // Three frames, one for each slice of the list.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(panel->getResultLabel()->getString(), "1 results for \"%S%D %N\"");
    // The stock belongs to the shared store, so its name is put back for later tests.
    gold->name = name;
}

TEST_F(QuoteWallSearchTest, TheSameTextGoesOnAndAnEmptyOneStops)
{
    panel->search("usd");
    frame();
    const int count = panel->getResultCount();
    panel->search("USD");
    EXPECT_TRUE(panel->isSearching()) << "the same text searches on";
    frame();
    EXPECT_GE(panel->getResultCount(), count);
    panel->search("");
    EXPECT_FALSE(panel->isSearching());
    EXPECT_EQ(panel->getResultCount(), 0);
    panel->search("");
    EXPECT_FALSE(panel->isSearching());
}

}  // namespace
