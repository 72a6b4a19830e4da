/*
 * Checks the modes in which the tip shows a scrolling list of news releases or trading records
 * instead of a text. Fakes stand in for the news row maker and the record store; SetUp registers
 * them globally and TearDown clears them. A test shows a list, reads the rows back from the top
 * down, and compares heights, sides and labels with sums done by hand. The quote tests keep the
 * labels from the first show, so they also prove that later quotes change the existing rows.
 */
#include "TipFixture.h"

#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The news list's release rows: a row of the release's height (its star
// count x 10 points), named after its id.
class FakeNewsRows : public WidgetNewsRows {
public:
    ScrollViewItem* createNewsItem(MyScrollView* list, const DataNewsItem& release, int style) override
    {
        // Noted before the star check, so requests that yield no row are counted too.
        styles.push_back(style);
        // A star count of 0 plays the release whose row cannot be made.
        if (release.star == 0)
            return nullptr;
        ScrollViewItem* row = ScrollViewItem::create(Size(list->getViewSize().width, release.star * 10.0f));
        // Anchored at half its height, so a row's y position is its middle. The top edge check in
        // the height test relies on this.
        row->setAnchorPoint(Vec2(0, 0.5f));
        row->setName(release.id);
        return row;
    }

    std::vector<int> styles;
};

// The record store: positions of one symbol; a quote's last price becomes
// the expected profit, rising when positive.
class FakeStore : public TradingRecordValues {
public:
    // A fixed value, which shows up as "1.5" in a profit label that no quote has reached yet.
    double getValueByCode(const std::string&) const override { return 1.5; }
    // Returns all records whatever the code, so the caller has to filter them itself. The pointers
    // go into the vector and hold only until it is assigned or resized.
    std::vector<PositionProfitRecord*> getRecordsOfCode(const std::string& code) override
    {
        asked.push_back(code);
        std::vector<PositionProfitRecord*> found;
        for (PositionProfitRecord& record : records)
            found.push_back(&record);
        return found;
    }
    void formatProfit(PositionProfitRecord& record, const QuoteRecord& quote) override
    {
        record.expectedProfit = quote.last;
        record.rise = quote.last > 0;
    }

    std::vector<PositionProfitRecord> records;
    std::vector<std::string> asked;
};

class TipListModesTest : public TipTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TipTest::SetUp());
        WidgetNeighbours::setNewsRows(&newsRows);
        TradingRecordValues::set(&store);
    }

    void TearDown() override
    {
        // Both globals point at members of this fixture, and the rise colour mode is shared by all
        // tests, so each is put back before the next test.
        WidgetNeighbours::setNewsRows(nullptr);
        TradingRecordValues::set(nullptr);
        StockInfo::setRiseColorMode(0);
        WidgetTest::TearDown();
    }

    static DataNewsItem release(const std::string& id, uint8_t star)
    {
        DataNewsItem item;
        item.id = id;
        item.star = star;
        return item;
    }

    static PositionRecordRow position(const std::string& symbolKey, const std::string& identifier)
    {
        PositionRecordRow record;
        record.symbolKey = symbolKey;
        record.identifier = identifier;
        return record;
    }

    // The names of the list's rows from the top down.
    std::vector<std::string> namesFromTop() const
    {
        std::vector<std::string> names;
        const std::vector<ScrollViewItem*>& rows = tip->getList()->getItems();
        // The list keeps its items from the bottom up, so the reverse walk gives the order seen on
        // screen.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            names.push_back((*row)->getName());
        return names;
    }

    // The expected-profit labels of the list's rows from the top down.
    std::vector<Label*> profitLabels() const
    {
        std::vector<Label*> labels;
        const std::vector<ScrollViewItem*>& rows = tip->getList()->getItems();
        // Gives null for a row without such a label, which is how the tests recognise an order
        // row.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            labels.push_back(dynamic_cast<Label*>((*row)->getChildByName("pExpectIncomeLab")));
        return labels;
    }

    static Color3B skin(int slot) { return SkinDataBase::getInstance()->getCurSkinColor()[slot]; }

    FakeNewsRows newsRows;
    FakeStore store;
};

struct NewsHeightCase {
    float windowHeight;
    float visible;
};

TEST_F(TipListModesTest, ReleasesAreListedFirstOnTopWithinTheWindowHeight)
{
    // Rows of 30, 50 and 20 with 5 between and after each: 115 in all.
    const std::vector<DataNewsItem> releases = {release("a", 3), release("b", 5), release("c", 2)};
    // The visible height is the content's 115 or the window's height less 80, whichever is
    // smaller, and not below 0. A window of 180 gives 100, one of 195 just fits all 115, and one
    // of 60 gives 0.
    const NewsHeightCase cases[] = {{600, 115}, {195, 115}, {180, 100}, {100, 20}, {60, 0}};
    for (const NewsHeightCase& c : cases) {
        SCOPED_TRACE(c.windowHeight);
        tip->setPosition(400, 300);
        ASSERT_TRUE(tip->showNewsList(releases, Size(800, c.windowHeight), 2));
        MyScrollView* list = tip->getList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(tip->getLabel(), nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_FLOAT_EQ(list->getViewSize().width, 320);
        EXPECT_FLOAT_EQ(list->getViewSize().height, c.visible);
        // The frame is 10 points wider than the list's 320, but has exactly its height.
        EXPECT_FLOAT_EQ(tip->getFrame()->getContentSize().width, 330);
        EXPECT_FLOAT_EQ(tip->getFrame()->getContentSize().height, c.visible);
        EXPECT_EQ(list->getParent(), tip->getFrame());
        // The top of the list shows: the first row ends a gap below the
        // view's top.
        ScrollViewItem* top = list->getItems().back();
        // The scroll offset turns the row's position in the content into one in the view. With 100
        // visible of 115 the offset is -15; row "a" has its middle at 95 and its top at 110, so
        // the edge is at 95, which is 100 - 5.
        const float topEdge = top->getPositionY() + top->getContentSize().height / 2 + list->getContentOffset().y;
        EXPECT_FLOAT_EQ(topEdge, c.visible - 5);
    }
    // Five windows times three releases make 15 rows, each asked for with the style passed in.
    EXPECT_EQ(newsRows.styles, std::vector<int>(15, 2));
}

TEST_F(TipListModesTest, TheListOpensWithAShortZoom)
{
    ASSERT_TRUE(tip->showNewsList({release("a", 3)}, Size(800, 600), 0));
    EXPECT_FLOAT_EQ(tip->getScale(), 0.7f);
    // The zoom runs under this tag, which is how a second show can find and replace it.
    ASSERT_NE(tip->getActionByTag(3251), nullptr);
    advance(0.1f);
    EXPECT_GT(tip->getScale(), 0.7f);
    // Shown again while opening: the zoom starts over, alone.
    ASSERT_TRUE(tip->showNewsList({release("a", 3)}, Size(800, 600), 0));
    EXPECT_FLOAT_EQ(tip->getScale(), 0.7f);
    // Two zooms at once would both set the scale, so the first must be gone before the second
    // runs.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        advance(0.05f);
        largest = std::max(largest, tip->getScale());
    }
    // The zoom overshoots to at most 1.12 before it settles at 1. Steps of 0.05 may miss the peak,
    // so the lower bound is looser.
    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.12f + 1e-4f);
    EXPECT_FLOAT_EQ(tip->getScale(), 1.0f);
    EXPECT_EQ(tip->getActionByTag(3251), nullptr);
}

TEST_F(TipListModesTest, NothingToListLeavesTheTextTooltip)
{
    tip->showText("Text", 2);
    ASSERT_NE(tip->getLabel(), nullptr);
    // An empty list, no records and no row maker are all refused before the text is given up, so
    // the label survives these three calls.
    EXPECT_FALSE(tip->showNewsList({}, Size(800, 600), 0));
    EXPECT_FALSE(tip->showPositionList(Vec2(400, 300), nullptr, Size(800, 600), {}));
    WidgetNeighbours::setNewsRows(nullptr);
    EXPECT_FALSE(tip->showNewsList({release("a", 3)}, Size(800, 600), 0));
    ASSERT_NE(tip->getLabel(), nullptr);
    EXPECT_EQ(tip->getLabel()->getString(), "Text");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getList(), nullptr);

    // Rows that cannot be made: the tooltip has nothing left and hides.
    WidgetNeighbours::setNewsRows(&newsRows);
    // Here there is a release and a row maker, so the label has already been dropped when the row
    // turns out to be null.
    EXPECT_FALSE(tip->showNewsList({release("a", 0)}, Size(800, 600), 0));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->getList(), nullptr);
    EXPECT_EQ(tip->getLabel(), nullptr);
    EXPECT_TRUE(tip->getFrame()->getChildren().empty());
    // Without a label a text changes nothing.
    tip->setText("Other", true);
    EXPECT_EQ(tip->getLabel(), nullptr);
}

struct ModePointCase {
    Vec2 point;
    int records;
    int side;
    float visible;
};

// The list goes above the point (side 2) or below it (side 4), and above when both have equal
// room. Its height is 115 per row, capped at the room less 25. At y 250 there are 350 points
// above; five records and the hovered one need 690, so 325 are shown. At y 100 three rows need 345
// and fit into 475.
TEST_F(TipListModesTest, RecordsLieOnTheSideOfThePointWithMoreRoom)
{
    // Position and order rows without a transaction time are 110 high; with
    // the gap a row takes 115.
    const ModePointCase cases[] = {
        {Vec2(400, 100), 2, 2, 345},   // 500 above: three rows
        {Vec2(400, 500), 2, 4, 345},   // 500 below
        {Vec2(400, 300), 2, 2, 275},   // 300 either way: above, 300 - 25
        {Vec2(400, 250), 5, 2, 325},   // 350 above
        {Vec2(400, 550), 0, 4, 115},   // only the hovered object
    };
    OrderRecordRow order;
    order.orderNumber = 42;
    for (const ModePointCase& c : cases) {
        SCOPED_TRACE(c.point.y);
        std::vector<PositionRecordRow> positions(size_t(c.records), position("C1.EX", "p"));
        std::vector<TradingRecordPair> records;
        // The pairs hold addresses, so the vector of positions is filled first and not changed
        // afterwards.
        for (const PositionRecordRow& record : positions)
            records.push_back({&record, nullptr});
        const TradingRecordPair hovered{nullptr, &order};
        ASSERT_TRUE(tip->showPositionList(c.point, &hovered, Size(800, 600), records));
        EXPECT_EQ(tip->getArrowSide(), c.side);
        EXPECT_TRUE(tip->getPosition().equals(c.point));
        EXPECT_FLOAT_EQ(tip->getList()->getViewSize().height, c.visible);
        EXPECT_FLOAT_EQ(tip->getFrame()->getContentSize().height, c.visible);
        // The hovered object's row is the last one, at the bottom.
        std::vector<Label*> labels = profitLabels();
        ASSERT_EQ(labels.size(), size_t(c.records + 1));
        // An order row has no profit label. A null in the last place therefore shows that the
        // hovered order comes after the positions.
        EXPECT_EQ(labels.back(), nullptr);
    }
}

class ScaledTipListModesTest : public TipListModesTest {
protected:
    // Makes every size in the fixture's interface one and a half times as large.
    float uiScale() const override { return 1.5f; }
};

TEST_F(ScaledTipListModesTest, WidthsAndMarginsFollowTheScale)
{
    // Three rows of 165 with gaps of 7.5; 300 - 37.5 of room.
    std::vector<PositionRecordRow> positions(3, position("C1.EX", "p"));
    std::vector<TradingRecordPair> records;
    for (const PositionRecordRow& record : positions)
        records.push_back({&record, nullptr});
    ASSERT_TRUE(tip->showPositionList(Vec2(400, 300), nullptr, Size(800, 600), records));
    EXPECT_FLOAT_EQ(tip->getList()->getViewSize().width, 480);
    // The rows need 3 * 172.5 = 517.5, more than the room of 262.5, so the room decides. The width
    // of 480 is 320 * 1.5.
    EXPECT_FLOAT_EQ(tip->getList()->getViewSize().height, 262.5f);
    EXPECT_FLOAT_EQ(tip->getFrame()->getContentSize().width, 495);

    // 100 of window height less 120.
    ASSERT_TRUE(tip->showNewsList({release("a", 5)}, Size(800, 150), 0));
    // The margin of 80 grows to 120, and 150 - 120 = 30. The single row of 50 does not fit and has
    // to be scrolled.
    EXPECT_FLOAT_EQ(tip->getList()->getViewSize().height, 30);
}

TEST_F(TipListModesTest, AListNearTheWindowEdgeIsMovedInside)
{
    PositionRecordRow record = position("C1.EX", "p");
    ASSERT_TRUE(tip->showSingleRow(Vec2(790, 100), {&record, nullptr}, Size(800, 600)));
    // Lets the opening zoom finish. The box below is a plain sum of positions and is right only at
    // scale 1.
    advance(0.5f);
    Rect box = tip->getFrame()->getBoundingBox();
    box.origin += tip->getPosition();
    EXPECT_LE(box.getMaxX(), 800);
    EXPECT_GE(box.origin.x, 0);
    // The push is sideways only: the frame is 330 wide and would reach past 800 from a tip at x
    // 790.
    EXPECT_FLOAT_EQ(tip->getPositionY(), 100);
    EXPECT_EQ(tip->getList()->getItems().size(), 1u);
}

TEST_F(TipListModesTest, QuotesUpdateTheProfitsOfTheOpenPositionsRows)
{
    PositionRecordRow first = position("C1.EX", "7");
    PositionRecordRow second = position("C1.EX", "8");
    PositionRecordRow other = position("C2.EX", "7");
    ASSERT_TRUE(tip->showPositionList(Vec2(400, 100), nullptr, Size(800, 600),
                                      {{&first, nullptr}, {&second, nullptr}, {&other, nullptr}}));
    // These labels are kept for the whole test, so a quote must update them in place for the
    // checks below to see it.
    const std::vector<Label*> labels = profitLabels();
    ASSERT_EQ(labels.size(), 3u);
    for (Label* label : labels) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "1.5");
    }

    // Open position 7 follows; 8 is not open; the store's record of another
    // symbol is not this quote's.
    store.records = {{"C1.EX", "7", '2'}, {"C1.EX", "8", '1'}, {"C2.EX", "7", '2'}};
    QuoteRecord quote;
    // Exactly representable as a float, so the text is "3.25" without rounding digits.
    quote.last = 3.25f;
    tip->onQuoteForRows("C1.EX", quote);
    // A quote asks the store once for its own symbol, not once per row.
    EXPECT_EQ(store.asked, std::vector<std::string>{"C1.EX"});
    EXPECT_EQ(labels[0]->getString(), "3.25");
    EXPECT_EQ(labels[0]->getColor(), skin(1));
    EXPECT_EQ(labels[1]->getString(), "1.5");
    EXPECT_EQ(labels[2]->getString(), "1.5");
    // The store handed this record out as well. Its profit is still 0, so it was skipped before
    // the profit was worked out.
    EXPECT_DOUBLE_EQ(store.records[2].expectedProfit, 0);

    quote.last = -2;
    tip->onQuoteForRows("C1.EX", quote);
    EXPECT_EQ(labels[0]->getString(), "-2");
    EXPECT_EQ(labels[0]->getColor(), skin(2));

    // Inverted rise colours swap the two.
    StockInfo::setRiseColorMode(1);
    // The record still holds the fall to -2 from the last quote. Only the colour mode differs, and
    // the label goes from colour 2 to colour 1.
    tip->updateRowProfit(store.records[0]);
    EXPECT_EQ(labels[0]->getColor(), skin(1));

    // Bank symbols are not asked for.
    tip->onQuoteForRows("C1.ICBCM", quote);
    // Still the two requests of the earlier quotes.
    EXPECT_EQ(store.asked.size(), 2u);
}

TEST_F(TipListModesTest, ALaterModeOrADetachingHideForgetsTheRows)
{
    PositionRecordRow first = position("C1.EX", "7");
    store.records = {{"C1.EX", "7", '2'}};
    QuoteRecord quote;
    quote.last = 4;
    ASSERT_TRUE(tip->showSingleRow(Vec2(400, 100), {&first, nullptr}, Size(800, 600)));
    tip->hideTips(true);
    EXPECT_EQ(tip->getList(), nullptr);
    EXPECT_TRUE(tip->getFrame()->getChildren().empty());
    advance(0.1f);
    // The row is gone from the frame, so the quote must not reach for its label. The test passes
    // here by getting through the call.
    tip->onQuoteForRows("C1.EX", quote);

    ASSERT_TRUE(tip->showSingleRow(Vec2(400, 100), {&first, nullptr}, Size(800, 600)));
    ASSERT_TRUE(tip->showNewsList({release("a", 3)}, Size(800, 600), 0));
    // The news list replaces the record list in the frame; it is not added beside it.
    EXPECT_EQ(tip->getFrame()->getChildrenCount(), 1u);
    advance(0.1f);
    tip->onQuoteForRows("C1.EX", quote);
    EXPECT_EQ(namesFromTop(), std::vector<std::string>{"a"});

    // A plain hide keeps the list for the next show.
    ASSERT_TRUE(tip->showSingleRow(Vec2(400, 100), {&first, nullptr}, Size(800, 600)));
    Label* label = profitLabels()[0];
    tip->hideTips(false);
    // The tip is hidden, yet its row still follows the quote, so the next show would not start
    // with an old profit.
    tip->onQuoteForRows("C1.EX", quote);
    EXPECT_EQ(label->getString(), "4");
}

}  // namespace
