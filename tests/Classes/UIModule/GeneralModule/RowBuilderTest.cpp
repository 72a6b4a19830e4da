/*
 * Tests the builder that turns symbols, groups, time zones, trading records and news into rows of
 * a scroll list. The fixture supplies a vertical list with 390 x 30 items and one symbol, and each
 * test creates a short-lived builder on that list, since the lasting state sits in the list, the
 * rows and the symbol. Rows are then examined through child tags, child names and label texts, so
 * tags, names and the order in which labels are added all count as part of what is tested. Record
 * rows also read a global values object, which has to be registered before they are built.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "Classes/UIModule/GeneralModule/UserNewsRecord.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the global source of profit values. Only the key C1EX has a value, -12.5, so a row
// that shows this number must have looked it up with its own value key; other keys give 0.
class FakeValues : public TradingRecordValues {
public:
    double getValueByCode(const std::string& text) const override { return text == "C1EX" ? -12.5 : 0; }
    std::vector<PositionProfitRecord*> getRecordsOfCode(const std::string&) override { return {}; }
    void formatProfit(PositionProfitRecord&, const QuoteRecord&) override {}
};

class RowBuilderTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        list = MyScrollView::create(Size(400, 300), 30);
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        list->setItemSize(Size(390, 30));
        scene->addChild(list);
    }

    // The symbol is a fixture member and outlives this function, so its pointer to a row is
    // cleared here, before the base class takes its turn. The global values pointer is reset too,
    // so that the next test starts without one.
    void TearDown() override
    {
        TradingRecordValues::set(nullptr);
        list->refreshView();
        symbol.bindRow(nullptr);
        WidgetTest::TearDown();
    }

    // The texts of the row's labels, in child order.
    static std::vector<std::string> texts(Node* row, bool shownOnly)
    {
        std::vector<std::string> found;
        for (Node* child : row->getChildren()) {
            // Children that are not labels are skipped, so an index into the result counts labels
            // only. With shownOnly, hidden labels are left out as well, which shifts the indices
            // of those behind them.
            if (auto* label = dynamic_cast<Label*>(child); label && (!shownOnly || label->isVisible()))
                found.push_back(label->getString());
        }
        return found;
    }

    static std::string key(const std::string& name) { return LanguageDataBase::getText(name); }

    StockInfo symbol{"EX", "A very long symbol name", "C1", "t", 1};
    MyScrollView* list = nullptr;
};

TEST_F(RowBuilderTest, SymbolRowsJoinTheListAndTheSymbolOnlyWhenAsked)
{
    // The last argument decides whether the row is attached. With false the caller gets a complete
    // row, but the list stays empty and the symbol keeps no pointer to it.
    ScrollViewItem* copy = RowBuilder(list).addStockItem(&symbol, nullptr, nullptr, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(symbol.getBoundRow(), nullptr);
    EXPECT_EQ(copy->getItemType(), 11);

    ScrollViewItem* row = RowBuilder(list).addStockItem(&symbol, nullptr, nullptr, nullptr, true);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(symbol.getBoundRow(), row);
    EXPECT_EQ(row->getText(), "C1.EX");
    // The unit is the item width in thirteenths: 390 / 13 = 30.
    EXPECT_EQ(row->getChildByTag(1)->getPosition(), Vec2(15, 15));
    EXPECT_EQ(row->getChildByTag(2)->getPosition(), Vec2(54, 15));
    EXPECT_EQ(row->getChildByTag(12)->getPosition(), Vec2(363, 15));
    EXPECT_EQ(row->getChildByTag(RowTag::BottomLine)->getContentSize(), Size(390, 1));

    // Changing the item size does not by itself prove anything about rows already built;
    // resizeStockRow brings this one up to date. The unit becomes 260 / 13 = 20, so the column
    // tagged 3 lands at 3.1 units, 62, and the line at the bottom shrinks to the new width.
    list->setItemSize(Size(260, 40));
    RowBuilder(list).resizeStockRow(row, 20);
    EXPECT_EQ(row->getContentSize(), Size(260, 40));
    EXPECT_EQ(row->getChildByTag(3)->getPosition(), Vec2(62, 20));
    EXPECT_EQ(row->getChildByTag(RowTag::BottomLine)->getContentSize(), Size(260, 1));
}

TEST_F(RowBuilderTest, AQuoteRowWithoutAClickIsNeitherListedNorBound)
{
    // Without a click handler the row is only handed back: the list does not take it and the
    // symbol does not register it among its show nodes.
    ScrollViewItem* plain = RowBuilder(list).addQuoteItem(&symbol, nullptr, nullptr, nullptr, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(symbol.getShowNodes().empty());
    EXPECT_EQ(plain->getItemType(), 2);
    // No frame for the exchange: the default one.
    auto* flag = dynamic_cast<Sprite*>(plain->getChildByName("flag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("default_exchange.png")));

    // An empty handler is enough to have the row listed and registered, once each. The last
    // argument is false this time, and the row has no flag child.
    ScrollViewItem* row = RowBuilder(list).addQuoteItem(&symbol, [](ScrollViewItem*) {}, nullptr, nullptr, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(row->getChildByName("flag"), nullptr);
    ASSERT_EQ(symbol.getShowNodes().size(), 1u);
}

TEST_F(RowBuilderTest, GroupRowsCountTheirPlaceAndFallBackToTheDefaultIcon)
{
    StockGroup group;
    group.showName = "Metals";
    group.icon = "no_such_icon.png";
    // The user value is the row's place in the list counted from 1, so the two kinds of group row
    // share one numbering: 1 for the first, 2 for the second.
    ScrollViewItem* first = RowBuilder(list).addExchangeItem(&group, nullptr, 200);
    ScrollViewItem* second = RowBuilder(list).addExchangeCountItem(&group, nullptr, 255);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getUserValue(), 1);
    EXPECT_EQ(second->getUserValue(), 2);
    EXPECT_EQ(first->getItemType(), 37);
    EXPECT_EQ(second->getItemType(), 19);
    // This kind of row is 8 points narrower than the item width, 390 - 8 = 382.
    EXPECT_EQ(second->getContentSize(), Size(382, 30));
    ASSERT_NE(second->getChildByTag(1004), nullptr);
    EXPECT_NE(second->getChildByTag(1004)->getChildByName("num"), nullptr);
    SpriteFrame* fallback = SpriteFrameCache::getInstance()->getSpriteFrameByName("default_exchange.png");
    for (ScrollViewItem* row : {first, second}) {
        bool shown = false;
        for (Node* child : row->getChildren()) {
            // The icon is looked for among all sprite children, because a row may hold other
            // sprites too; one of them showing the default frame is enough.
            if (auto* icon = dynamic_cast<Sprite*>(child))
                shown = shown || icon->isFrameDisplayed(fallback);
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(dynamic_cast<Label*>(row->getChildByTag(RowTag::MainLabel))->getString(), "Metals");
    }
}

TEST_F(RowBuilderTest, TimeZoneRowsShowEachZonesTime)
{
    // A row without a time label must survive the refresh with its text unchanged, as the refresh
    // runs over a list that may hold other kinds of rows.
    RowBuilder(list).addTextItem("no time here", nullptr, 14, Color3B::WHITE);
    RowBuilder(list).refreshTimeLabels();
    EXPECT_EQ(texts(list->getItems()[0], false), std::vector<std::string>{"no time here"});

    list->refreshView();
    ScrollViewItem* beijing = RowBuilder(list).addTimeZoneItem(0, "Beijing.png", nullptr);
    ScrollViewItem* newYork = RowBuilder(list).addTimeZoneItem(1, "Newyork.png", nullptr);
    ASSERT_TRUE(beijing && newYork);
    EXPECT_EQ(beijing->getItemType(), 3);
    setServerTime(1700000000);  // 2023-11-14 22:13:20 UTC; the clock shows the next second
    RowBuilder(list).refreshTimeLabels();
    // The same instant is shown in two zones: eight hours ahead of UTC gives 06:13:21 on the next
    // day, and New York, five hours behind in November, gives 17:13:21.
    EXPECT_EQ(dynamic_cast<Label*>(beijing->getChildByTag(17545))->getString(), "2023-11-15 06:13:21");
    EXPECT_EQ(dynamic_cast<Label*>(newYork->getChildByTag(17545))->getString(), "2023-11-14 17:13:21");
    // The server time is shared beyond this test, so the fixed value is taken back.
    resetServerTime();
}

TEST_F(RowBuilderTest, PositionRowsShowTheirSlotsByTransactionTime)
{
    // The record row reads its income through this registered object, so it is set before the
    // first row is built. The test deletes it itself at the end, while the pointer can still be
    // fetched.
    TradingRecordValues::set(new FakeValues());
    PositionRecordRow open;
    open.firstText = "buy";
    open.secondText = "gold";
    open.valueKey = "C1EX";
    open.symbolKey = "C1.EX";
    open.openTimeMs = 1700000000000;
    open.amount = 2.5;
    ScrollViewItem* row = RowBuilder(list).addRecordItem({&open, nullptr});
    ASSERT_NE(row, nullptr);
    // 14 * 6 + 26 = 110, the height that the income label's position is worked out from further
    // down.
    EXPECT_FLOAT_EQ(row->getContentSize().height, 14 * 6 + 26);
    const std::vector<std::string> shown = texts(row, true);
    const std::vector<std::string> expected = {
        key("recordTitle_1_0") + ": buy", key("recordTitle_1_5") + ": gold",
        key("recordTitle_3_1") + ": ",    "-12.5",
        key("recordTitle_1_4") + ": ",    "2023/11/15 06:13:20",
        key("recordTitle_2_9") + ": ",    "2.5",
    };
    EXPECT_EQ(shown, expected);
    Node* income = row->getChildByName("pExpectIncomeLab");
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->getColor(), SkinDataBase::getInstance()->getCurSkinColor()[2]);
    // The first line is 15 below the top and lines are 19 apart, so the third line is at 110 - 15
    // - 38 = 57.
    EXPECT_FLOAT_EQ(income->getPositionY(), 110 - 15 - 2 * 19);

    // Setting a transaction time is what switches the row to its longer form. The height becomes
    // 14 * 8 + 36 = 148, which is 38 more than before, or two lines of 19. The ranking pair now
    // comes third among the visible labels, where the income pair was, and the income label still
    // exists but is hidden.
    PositionRecordRow closed = open;
    closed.transactionTimeMs = 1700000100000;
    closed.rankingText = "3";
    closed.signedNumber = 0;
    closed.openTimeMs = 0;
    ScrollViewItem* traded = RowBuilder(list).addRecordItem({&closed, nullptr});
    ASSERT_NE(traded, nullptr);
    EXPECT_FLOAT_EQ(traded->getContentSize().height, 14 * 8 + 36);
    const std::vector<std::string> tradedShown = texts(traded, true);
    ASSERT_EQ(tradedShown.size(), 12u);
    EXPECT_EQ(tradedShown[2], key("orderRankingTitle_0_4") + ": ");
    EXPECT_EQ(tradedShown[5], "0") << "a time of zero shows 0";
    EXPECT_EQ(tradedShown[8], key("recordTransactionTime") + ": ");
    // 100 seconds after the opening time of the first record: 06:13:20 plus 1:40. Times in record
    // rows are shown eight hours ahead of UTC, without the extra second of the zone clock.
    EXPECT_EQ(tradedShown[9], "2023/11/15 06:15:00");
    EXPECT_EQ(traded->getChildByName("pExpectIncomeLab")->isVisible(), false);
    delete TradingRecordValues::get();
}

TEST_F(RowBuilderTest, OrderRowsAndEmptyPairs)
{
    // The argument is a pair of pointers, and the one that is set selects the kind of row. With
    // neither set there is nothing to build and the result is null.
    EXPECT_EQ(RowBuilder(list).addRecordItem({}), nullptr);
    OrderRecordRow order;
    // A number of twelve digits does not fit into 32 bits, so the label also shows that the order
    // number is not cut on its way to the text.
    order.orderNumber = 123456789012;
    order.text = "EX-1";
    order.time = 0;
    order.lastText = "done";
    ScrollViewItem* row = RowBuilder(list).addRecordItem({nullptr, &order});
    ASSERT_NE(row, nullptr);
    const std::vector<std::string> shown = texts(row, true);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], key("recordTitle_1_0") + ": 123456789012");
    EXPECT_EQ(shown[5], "0");
    EXPECT_EQ(shown[7], "done");
}

TEST_F(RowBuilderTest, ANewsRowIsAsTallAsItsTexts)
{
    UserNewsRecord news;
    news.kind = 1;
    news.time = "10:00";
    news.title = "Title";
    // The line break makes the content taller than the one-line title, so the height check below
    // can tell the two texts apart.
    news.content = "First line<br/>second line";
    news.link = "https://example.invalid/n/1";
    // The link handler captures this vector by reference, so it is declared ahead of the row and
    // has to stay alive while links can be opened.
    std::vector<std::string> opened;
    ScrollViewItem* row =
        RowBuilder(list).addNewsItem(news, nullptr, [&](const std::string& url) { opened.push_back(url); });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemType(), 16);
    auto* title = dynamic_cast<RichTextCustomize*>(row->getChildByTag(98471));
    auto* content = dynamic_cast<RichTextCustomize*>(row->getChildByTag(98431));
    ASSERT_TRUE(title && content);
    EXPECT_GT(content->getTextHeight(), title->getTextHeight());
    const float height = title->getTextHeight() + content->getTextHeight() + 65;
    EXPECT_FLOAT_EQ(row->getContentSize().height, height);
    // The row keeps its fractional height, but its texts are placed from the whole-number part,
    // which keeps the calculation apart from the height check above. The title starts 40 below
    // that top, and the content follows directly under the title's measured height.
    const float top = std::trunc(height);
    EXPECT_EQ(title->getPosition(), Vec2(40, top - 40));
    EXPECT_EQ(content->getPosition(), Vec2(40, top - 40 - title->getTextHeight()));
    EXPECT_TRUE(content->openUrl("https://example.invalid/x"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/x"});

    news.content = "short";
    // Refilling works on the existing row: the title and content pointers taken earlier are read
    // again afterwards, now with the new measurements. The height is computed afresh, so a row can
    // also become shorter.
    RowBuilder(list).fillNewsItem(row, news);
    EXPECT_FLOAT_EQ(row->getContentSize().height, title->getTextHeight() + content->getTextHeight() + 65);
    EXPECT_LT(row->getContentSize().height, height);
}

}  // namespace
