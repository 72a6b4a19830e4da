/*
 * Drives the demo ticket list against the ticket store: reports go in, the list brings its rows up
 * to date, and the checks read the rows' text, colours and visibility. Rows are pooled, so the
 * helpers find a row by the record index it carries and not by its place in the pool. An open menu
 * counts as a record of its own and shifts each index below it by one, which is the arithmetic
 * behind the menu tests. Between a change to the store and a look at the rows, a test calls
 * reload, closeMenuIfStale or refreshPositionProfit.
 */
#include "TransactionFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "engine/scene/Label.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kViewHeight = 400;
// 2024/03/05 09:31:02 UTC, in milliseconds.
constexpr int64_t kOpenTime = 1709631062000;

class SimulatedOrderScrollTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the list is added to its scene below. A fatal
        // failure here keeps the test body from running, so the tests use the list without a null
        // check.
        TransactionPanelTest::SetUp();
        list = SimulatedOrderScroll::create(Size(400, kViewHeight), kRowHeight);
        ASSERT_NE(list, nullptr);
        list->setItemSize(Size(400, float(kRowHeight)));
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        list->setRiseFallColors(false);
        // A pressed menu button leaves its name in the fixture, where the menu test reads it back.
        list->setMenuCallback([this](Node* button) { pressed.push_back(button->getName()); });
        scene->addChild(list);
    }

    // Tickets "t0" (latest) to "t<n-1>" (earliest) of the status.
    static void addTickets(int count, uint8_t status, int firstIndex = 0)
    {
        // Each ticket opens one second before the one ahead of it, so with the latest on top the
        // ticket "t3" lands at index 3. A failed ASSERT leaves this helper only; the calling test
        // goes on.
        for (int i = firstIndex; i < firstIndex + count; ++i)
            ASSERT_TRUE(store()->deaWithHistoryOrder(7, report("t" + std::to_string(i), status, kOpenTime - i * 1000)));
    }

    // Returns the pooled row that now shows the record at this index, or null when no row does.
    // Look it up again after a change to the list, since a row may by then show another record.
    ScrollViewItem* row(int index) const
    {
        for (ScrollViewItem* item : list->getItems())
            if (item->getUserValue() == index)
                return item;
        return nullptr;
    }

    std::string cell(int index, int tag) const
    {
        const Label* label = OrderRowCells::labelOf(row(index), tag);
        // The placeholder makes a missing label show up as a readable mismatch in the failure
        // text.
        return label != nullptr ? label->getString() : "<none>";
    }

    SimulatedOrderScroll* list = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(SimulatedOrderScrollTest, ThePoolHoldsTheViewPlusTwoRowsAtMost)
{
    struct Case {
        int tickets;
        size_t rows;
    };
    int made = 0;
    // The second round adds only the 97 tickets that are lacking, "t3" to "t99". The pool then
    // stops at 10 rows, eight for the view and two spare, while the record count still follows the
    // store to 100.
    for (const Case& c : {Case{3, 3}, Case{100, 10}}) {
        addTickets(c.tickets - made, '2', made);
        made = c.tickets;
        list->reload(false);
        EXPECT_EQ(list->getItems().size(), c.rows) << c.tickets;
        EXPECT_EQ(list->getRecordCount(), c.tickets);
    }
    EXPECT_FALSE(list->isReloadNeeded());
}

TEST_F(SimulatedOrderScrollTest, AFilledTicketShowsItsOpenDateAndTimeInTwoCells)
{
    addTickets(1, '2');
    list->reload(false);
    EXPECT_EQ(row(0)->getText(), "t0");
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kDateTag), "24/03/05");
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kTimeTag), "09:31:02");
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kCodeTag), "XAUUSD");
    // A buy shows its side in the rise colour; no quote yet: no profit.
    EXPECT_EQ(OrderRowCells::labelOf(row(0), SimulatedOrderScroll::kSideTag)->getColor(), list->getRiseColor());
    // The row keeps the ticket's key, not a pointer into the store.
    EXPECT_EQ(row(0)->getItemData(), nullptr);
    // The record is found again through the row's text "t0", so the row holds no address that
    // could go stale when the store changes.
    EXPECT_EQ(list->recordOf(row(0)), store()->findRecord("t0"));
}

// A pending order has no profit yet; it shows the price it waits at, and
// the profit of a held ticket is in bold.
TEST_F(SimulatedOrderScrollTest, APendingOrderShowsItsPriceAndAProfitIsBold)
{
    DemoOrderReport pending = report("pending", '0', kOpenTime);
    // The price comes out as "1985.5", with no zeros added behind it.
    pending.price = 1985.5;
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, pending));
    list->reload(false);
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kPriceTag), "1985.5");
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kProfitTag), "0");
    EXPECT_TRUE(OrderRowCells::labelOf(row(0), SimulatedOrderScroll::kProfitTag)->isShadowEnabled());
}

TEST_F(SimulatedOrderScrollTest, AMenuUnderRowTwoTakesRowThreeAndShiftsTheRowsBelow)
{
    addTickets(6, '2');
    list->reload(false);
    // The records are now t0, t1, t2, menu, t3, t4, t5: the menu sits at index 3, the count goes
    // from 6 to 7 and t3 moves to index 4.
    EXPECT_TRUE(list->toggleRowMenu(row(2)));
    EXPECT_EQ(list->getMenuIndex(), 3);
    EXPECT_EQ(list->getRecordCount(), 7);
    EXPECT_EQ(row(3)->getText(), SimulatedOrderScroll::kMenuKey);
    EXPECT_EQ(row(4)->getText(), "t3");
    EXPECT_EQ(list->getSelectedRecord(), store()->findRecord("t2"));
    // The menu borrows an ordinary row, whose cells are hidden meanwhile. They must come back once
    // the row shows a ticket again, which is checked after the menu has moved.
    EXPECT_FALSE(row(3)->getChildByTag(OrderScrollView::kCellContainerTag)->isVisible());

    // A row below the open menu moves it under the ticket that row shows.
    EXPECT_TRUE(list->toggleRowMenu(row(5)));
    EXPECT_EQ(list->getSelectedRecord(), store()->findRecord("t4"));
    EXPECT_EQ(list->getMenuIndex(), 5);
    EXPECT_EQ(row(4)->getText(), "t4");
    EXPECT_EQ(row(5)->getText(), SimulatedOrderScroll::kMenuKey);
    EXPECT_TRUE(row(3)->getChildByTag(OrderScrollView::kCellContainerTag)->isVisible());
    EXPECT_FALSE(list->closeMenuIfStale());

    // The same row again closes it.
    EXPECT_FALSE(list->toggleRowMenu(row(4)));
    // An index of -1 and a null menu node mean that no menu is open. isMenuActive is still true
    // here, so it can't be used to ask whether one is.
    EXPECT_EQ(list->getMenuIndex(), -1);
    EXPECT_EQ(list->getRecordCount(), 6);
    EXPECT_EQ(row(5)->getText(), "t5");
    EXPECT_EQ(list->getMenuNode(), nullptr);
    EXPECT_TRUE(list->isMenuActive());
}

TEST_F(SimulatedOrderScrollTest, TheMenuClosesWhenTheEntryAboveItNoLongerHoldsTheSelection)
{
    addTickets(4, '2');
    list->reload(false);
    ASSERT_TRUE(list->toggleRowMenu(row(1)));
    // A newer ticket moves every entry one place down.
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, report("new", '2', kOpenTime + 5000)));
    // The call also brings the rows up to date, as no reload comes before the checks below. A
    // second call finds nothing to close and returns false.
    EXPECT_TRUE(list->closeMenuIfStale());
    EXPECT_EQ(list->getMenuIndex(), -1);
    EXPECT_EQ(list->getRecordCount(), 5);
    EXPECT_EQ(row(0)->getText(), "new");
    EXPECT_EQ(row(2)->getText(), "t1");
    EXPECT_FALSE(list->closeMenuIfStale());
}

TEST_F(SimulatedOrderScrollTest, AMenuWhoseTicketLeftTheStoreIsClosedNotFollowed)
{
    addTickets(3, '2');
    list->reload(false);
    ASSERT_TRUE(list->toggleRowMenu(row(0)));
    store()->resetForTests();
    // The selection is looked up in the store, so it turns null with the reset instead of pointing
    // at a ticket that is gone.
    EXPECT_EQ(list->getSelectedRecord(), nullptr);
    EXPECT_TRUE(list->closeMenuIfStale());
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(SimulatedOrderScrollTest, TheMenuOffersTheActionsOfTheTicketsState)
{
    struct Case {
        uint8_t status;
        bool pending;
        std::vector<std::string> names;
        int kind;
    };
    // Status, the pending mark, the expected buttons in order, and the number used in their text
    // keys. Statuses '0' and '1' share number 4 although they offer different buttons.
    const Case cases[] = {
        {'0', true, {"Simulated_OrderSend", "Simulated_OrderCancel"}, 4},
        {'2', false, {"Simulated_OrderSend", "Simulated_OrderClose", "Simulated_OrderModify"}, 2},
        {'1', false, {"Simulated_OrderSend"}, 4},
    };
    for (const Case& c : cases) {
        store()->resetForTests();
        // The store was emptied under a list that, from the second case on, still has the menu of
        // the case before, so the list is refreshed before new tickets go in.
        list->refreshOwner();
        addTickets(2, c.status);
        DemoOrderRecord* first = store()->findRecord("t0");
        ASSERT_NE(first, nullptr);
        first->detail.isNew = c.pending ? 1 : 0;
        // The record was edited in place, so the flag is raised by hand ahead of the reload.
        list->setReloadNeeded(true);
        list->reload(false);
        ASSERT_TRUE(list->toggleRowMenu(row(0)));
        const std::vector<PanelButton*> buttons = list->getMenuButtons();
        ASSERT_EQ(buttons.size(), c.names.size()) << c.status;
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->getName(), c.names[i]);
            const auto* label = dynamic_cast<Label*>(buttons[i]->getChildByTag(OrderItemMenuControl::kLabelTag));
            ASSERT_NE(label, nullptr);
            // The second button of a filled ticket, for example, takes its text from
            // "Phone_Transaction_Menu_2_1".
            const std::string key = "Phone_Transaction_Menu_" + std::to_string(c.kind) + "_" + std::to_string(i);
            EXPECT_EQ(label->getString(), LanguageDataBase::getText(key));
            EXPECT_NE(buttons[i]->getChildByTag(OrderItemMenuControl::kIconTag), nullptr) << key;
        }
        buttons.back()->performClick();
        EXPECT_EQ(pressed.back(), c.names.back());
    }
}

TEST_F(SimulatedOrderScrollTest, AQuoteRefreshesOnlyTheFilledTicketsOfItsSymbol)
{
    addTickets(1, '2');
    addTickets(1, '0', 1);
    DemoOrderReport other = report("silver", '2', kOpenTime - 9000);
    other.code = "XAGUSD";
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, other));
    list->reload(false);
    // Makes sure the pending ticket is at index 1 and silver, nine seconds older than t0, at index
    // 2, so that the cells kept below are the ones meant.
    ASSERT_EQ(row(1)->getText(), "t1");
    const std::string pendingProfit = cell(1, SimulatedOrderScroll::kProfitTag);
    const std::string silverProfit = cell(2, SimulatedOrderScroll::kProfitTag);

    QuoteRecord quote;
    quote.bid = 1990;
    quote.ask = 1991;
    // The quote comes under the full key, while the tickets hold the bare code "XAUUSD". The
    // result tells whether a shown ticket took the quote: true here, false for EURUSD below.
    EXPECT_TRUE(list->refreshPositionProfit("XAUUSD.GOODS", quote));
    EXPECT_EQ(cell(0, SimulatedOrderScroll::kProfitTag), "-1000");
    EXPECT_EQ(OrderRowCells::labelOf(row(0), SimulatedOrderScroll::kProfitTag)->getColor(), list->getFallColor());
    // The refresh also writes the loss into the stored record, not just into the cell.
    EXPECT_EQ(store()->findRecord("t0")->detail.isGain, 0);
    EXPECT_EQ(cell(1, SimulatedOrderScroll::kProfitTag), pendingProfit);
    EXPECT_EQ(cell(2, SimulatedOrderScroll::kProfitTag), silverProfit);

    // Only the bid changes and the ask stays at 1991, yet the loss turns into a gain: a buy is
    // valued at the bid.
    quote.bid = 2010;
    EXPECT_TRUE(list->refreshPositionProfit("XAUUSD.GOODS", quote));
    EXPECT_EQ(OrderRowCells::labelOf(row(0), SimulatedOrderScroll::kProfitTag)->getColor(), list->getRiseColor());
    EXPECT_FALSE(list->refreshPositionProfit("EURUSD.GOODS", quote));
}

TEST_F(SimulatedOrderScrollTest, InvertingTheColoursSwapsThemInTheShownRows)
{
    addTickets(1, '2');
    list->reload(false);
    const Color3B rise = list->getRiseColor();
    const Color3B fall = list->getFallColor();
    ASSERT_NE(rise, fall);
    // No reload follows, so the setter itself has to recolour the rows already on show. The same
    // holds for the separator colour below.
    list->setColorInverted(true);
    EXPECT_EQ(list->getFallColor(), rise);
    // The buy now shows in the colour that was the fall colour.
    EXPECT_EQ(OrderRowCells::labelOf(row(0), SimulatedOrderScroll::kSideTag)->getColor(), fall);
    list->setSeparatorColor(Color3B(1, 2, 3));
    EXPECT_EQ(row(0)->getChildByTag(OrderScrollView::kCellContainerTag)->getChildByTag(OrderScrollView::kSeparatorTag)
                  ->getColor(),
              Color3B(1, 2, 3));
}

}  // namespace
