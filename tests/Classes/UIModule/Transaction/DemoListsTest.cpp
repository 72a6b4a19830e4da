/*
 * Fills the order store with demo positions or closed tickets, shows them in the matching list
 * inside a live scene, and checks the rows that come out. Each test follows one order: records
 * into the store, a list through addList, setListMode, then reload. A store change is checked only
 * after a reload. Rows are then found by their user value and their labels by tag. The row text
 * ties a row back to the store: it is a position's key, a ticket's id, or a fixed word for a row
 * that holds no record.
 */
#include "TransactionFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "Classes/UIModule/Transaction/SimulatedPositionScroll.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// In milliseconds like kOpenTime, so taking it off once gives the same time of day on 2024/3/4.
constexpr int64_t kDay = 86400000;
// 2024/03/05 09:31:02 UTC, in milliseconds.
constexpr int64_t kOpenTime = 1709631062000;

// The demo position and history lists over the store, in the running
// scene.
class DemoListsTest : public TransactionPanelTest {
protected:
    // Returns the list as its own type, so callers can still reach what only that list has.
    // Nothing is loaded here: the caller sets the mode and any callback first, then calls reload.
    template <class List> List* addList(List* list)
    {
        EXPECT_NE(list, nullptr);
        list->setItemSize(Size(400, float(kRowHeight)));
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        list->setRiseFallColors(false);
        scene->addChild(list);
        return list;
    }

    // Matches the user value, not the place in the item vector, so the order of the items does not
    // matter. Gives null when no row holds the index.
    static ScrollViewItem* row(OrderScrollView* list, int index)
    {
        for (ScrollViewItem* item : list->getItems())
            if (item->getUserValue() == index)
                return item;
        return nullptr;
    }

    static DemoPositionRecord position(bool isLong, bool loss)
    {
        DemoPositionRecord record;
        record.isLong = isLong;
        record.profitNegative = loss;
        record.hands = 2;
        // The profit text is "-12.5" for gain and loss alike, so the colour checks depend on
        // profitNegative and not on a minus sign. The order of the texts counts: "Gold" is
        // expected in the name label and "2001.5" in the price label.
        record.texts = {"GOODS", "Gold", "XAUUSD", isLong ? "recordCastMore" : "recordAirdrop", "2", "-12.5",
                        "2001.5", "0"};
        return record;
    }

    // A closed ticket opened at the time.
    static void addClosed(const std::string& id, int64_t openTime, double profit, uint8_t status = '6')
    {
        DemoOrderReport r = report(id, status, openTime);
        r.closeTime = openTime + 60000;
        r.profit = profit;
        // A failed ASSERT_TRUE leaves only this helper; the calling test runs on to its own
        // checks.
        ASSERT_TRUE(store()->deaWithHistoryOrder(7, r));
    }
};

TEST_F(DemoListsTest, APositionShowsItsSideAndProfitInTheColoursOfItsState)
{
    store()->setRecord("XAUUSD.GOODS.B", position(true, false));
    store()->setRecord("XAUUSD.GOODS.S", position(false, true));
    SimulatedPositionScroll* list = addList(SimulatedPositionScroll::create(Size(400, 400), kRowHeight));
    list->setListMode(0);
    list->reload(false);
    ASSERT_EQ(list->getItems().size(), 2u);
    struct Case {
        std::string key;
        Color3B side;
        Color3B profit;
    };
    // The long position with a gain expects the rise colour twice, the short one with a loss the
    // fall colour twice.
    for (const Case& c : {Case{"XAUUSD.GOODS.B", list->getRiseColor(), list->getRiseColor()},
                          Case{"XAUUSD.GOODS.S", list->getFallColor(), list->getFallColor()}}) {
        ScrollViewItem* shown = row(list, c.key == "XAUUSD.GOODS.B" ? 0 : 1);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getText(), c.key);
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedPositionScroll::kNameTag)->getString(), "Gold");
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedPositionScroll::kPriceTag)->getString(), "2001.5");
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedPositionScroll::kSideTag)->getColor(), c.side) << c.key;
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedPositionScroll::kProfitTag)->getColor(), c.profit) << c.key;
        EXPECT_EQ(list->positionOf(shown), store()->findPosition(c.key));
    }
    // Positions have no row menu.
    EXPECT_FALSE(list->toggleRowMenu(row(list, 0)));
    // An opened menu would count as one more record, as it does in the open-ticket list, so 2
    // shows that none was added.
    EXPECT_EQ(list->getRecordCount(), 2);
}

TEST_F(DemoListsTest, TheHistoryHasAShortHeaderPerDayAndALastRowThatLoadsMore)
{
    // Tickets a and b open one second apart on 2024/3/5 and share a header; c opens a day earlier
    // and gets its own. Three tickets, two headers and the closing row make six rows, newest
    // first.
    addClosed("a", kOpenTime, 5);
    addClosed("b", kOpenTime - 1000, -3);
    addClosed("c", kOpenTime - kDay, 1);
    SimulatedHistoryScroll* list = addList(SimulatedHistoryScroll::create(Size(400, 400), kRowHeight));
    std::vector<std::string> pressed;
    list->setMenuCallback([&pressed](Node* button) { pressed.push_back(button->getName()); });
    list->setListMode(0);
    list->reload(false);

    // Scaled and then cut to a whole number, because getRowHeights is compared as exact ints.
    const int header = int(float(SimulatedHistoryScroll::kHeaderHeight) * Quorvan::UIScale);
    const std::vector<std::string> texts{"orderTimeItemTag", "a", "b", "orderTimeItemTag", "c", "historyEnd"};
    const std::vector<int> heights{header, 50, 50, header, 50, 50};
    ASSERT_EQ(list->getItems().size(), texts.size());
    EXPECT_EQ(list->getRowHeights(), heights);
    // The heights the list reports and the size of each row node are separate values, so both are
    // checked.
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(row(list, int(i))->getText(), texts[i]) << i;
        EXPECT_FLOAT_EQ(row(list, int(i))->getContentSize().height, float(heights[i])) << i;
    }
    const auto* date = dynamic_cast<Label*>(row(list, 0)->getChildByName(SimulatedHistoryScroll::kHeaderLabelName));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->getString(), "2024/3/5");
    EXPECT_EQ(OrderRowCells::labelOf(row(list, 2), SimulatedHistoryScroll::kProfitTag)->getColor(), list->getFallColor());
    // This is the opening time, after a leading space; the close, a minute later, would read
    // 09:32:02.
    EXPECT_EQ(OrderRowCells::labelOf(row(list, 1), SimulatedHistoryScroll::kTimeTag)->getString(), " 09:31:02");

    auto* more = dynamic_cast<PanelButton*>(row(list, 5)->getChildByName(SimulatedHistoryScroll::kLoadMoreName));
    ASSERT_NE(more, nullptr);
    more->performClick();
    EXPECT_EQ(pressed, std::vector<std::string>{"loadMore"});

    // While a page is asked for, the same row spins instead.
    ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
    store()->setHistoryLoading(true);
    // The last row is looked up again after this reload, and must hold the spinner in place of the
    // button, not beside it.
    list->reload(false);
    EXPECT_EQ(row(list, 5)->getChildByName(SimulatedHistoryScroll::kLoadMoreName), nullptr);
    EXPECT_NE(row(list, 5)->getChildByName(SimulatedHistoryScroll::kLoadingName), nullptr);
    store()->setHistoryLoading(false);
}

// A closed ticket shows its close price and its profit in bold; a
// cancelled order, which never traded, the price it waited at and that it
// was cancelled instead of a zero close price and profit.
TEST_F(DemoListsTest, AHistoryRowShowsItsProfitBoldOrThatTheOrderWasCancelled)
{
    addClosed("closed", kOpenTime, -3);
    addClosed("cancelled", kOpenTime - 1000, 0, '4');
    SimulatedHistoryScroll* list = addList(SimulatedHistoryScroll::create(Size(400, 400), kRowHeight));
    list->setListMode(0);
    list->reload(false);
    // Indexes start at 1 because row 0 is the header of the one day both tickets share. The "2000"
    // is the price report() gave the order, which addClosed leaves alone.
    const struct {
        int index;
        const char* id;
        std::string price;
        std::string profit;
        Color3B profitColour;
    } rows[] = {{1, "closed", "0", "-3", list->getFallColor()},
                {2, "cancelled", "2000", LanguageDataBase::getText("OrderStatus_Canceled"),
                 SkinDataBase::getCurColor(10)}};
    for (const auto& r : rows) {
        ScrollViewItem* shown = row(list, r.index);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getText(), r.id);
        Label* profit = OrderRowCells::labelOf(shown, SimulatedHistoryScroll::kProfitTag);
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedHistoryScroll::kClosePriceTag)->getString(), r.price) << r.id;
        EXPECT_EQ(profit->getString(), r.profit) << r.id;
        EXPECT_EQ(profit->getColor(), r.profitColour) << r.id;
        EXPECT_TRUE(profit->isShadowEnabled()) << r.id << ": the profit is bold";
        EXPECT_EQ(OrderRowCells::labelOf(shown, SimulatedHistoryScroll::kHandsTag)->getString(), "1") << r.id;
    }
    // The skin pass keeps the colours of their states.
    list->applySkin();
    // Row 2 is the cancelled order, whose colour comes from its status and not from the sign of a
    // profit.
    EXPECT_EQ(OrderRowCells::labelOf(row(list, 2), SimulatedHistoryScroll::kProfitTag)->getColor(),
              SkinDataBase::getCurColor(10));
}

}  // namespace
