// The demo account against the market peer's trade gateway: an order is
// reported new, then filled; the account's figures reach the store and the
// summary card.
#include "DemoPeerFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"
#include "Classes/UIModule/Transaction/TransactionInfo.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

TEST_F(DemoTradingPeerTest, AMarketBuyIsNotifiedAndTheFiguresFollow)
{
    EXPECT_DOUBLE_EQ(store()->getBalance(), 100000);
    TransactionInfo* summary =
        TransactionInfo::create(SkinDataBase::getCurColor(7), engine::Size(TransactionInfo::kWidth, 300));
    ASSERT_NE(summary, nullptr);
    scene->addChild(summary);

    trade->sendOrder("GOODS", "XAUUSD", 0, 1, 'B', '0', 0, 0, 0);
    ASSERT_TRUE(framesUntil([&] { return store()->getCount() == 1; }));
    ASSERT_EQ(notices.tradeNotices.size(), 1u);
    EXPECT_EQ(notices.tradeNotices[0].kind, 0);
    EXPECT_EQ(notices.tradeNotices[0].texts[0], "orderSuccess");
    EXPECT_FALSE(store()->isOrderNoticePending());
    const OrderRecordManager::OrderRows& open = store()->getOrderList(0, false);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].record->detail.status, '2');
    EXPECT_GT(store()->getMargin(), 0);

    auto* count = dynamic_cast<engine::Label*>(
        summary->getRow(TransactionInfo::kDemoRowTag)->getChildByTag(TransactionInfo::kFirstFigureTag + 5));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "1");

    // The peer's 100000 is above the bound: nothing is asked.
    summary->onButton(summary->getApplyMoneyButton());
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"requestMontyTips 5.0"});
    // Below it the request goes out.
    store()->setAccountData(9999.99, 0, 1, 0, 0);
    summary->onButton(summary->getApplyMoneyButton());
    EXPECT_TRUE(framesUntil([&] { return !peer.script().requests("trade/30019").empty(); }));
}

// 150 tickets from the gateway in the open-ticket list: the list keeps a
// view of rows, scrolls to the earliest ticket, and a row menu opens, moves
// and closes over the scrolled rows.
TEST_F(DemoTradingPeerTest, OneHundredFiftyTicketsScrollAndCarryARowMenu)
{
    constexpr int kTickets = 150;
    // Buy limits far below the market stay pending, and the account's
    // money holds them all; one order at a time, as the order entry sends
    // them.
    for (int i = 1; i <= kTickets; ++i) {
        trade->sendOrder("GOODS", "XAUUSD", 1000, 1, 'B', '1', 0, 0, 0);
        ASSERT_TRUE(framesUntil([&] { return store()->getOrderList(0, false).size() == size_t(i); })) << i;
    }

    SimulatedOrderScroll* list = SimulatedOrderScroll::create(engine::Size(400, 400), 50);
    ASSERT_NE(list, nullptr);
    list->setItemSize(engine::Size(400, 50));
    list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    std::vector<std::string> pressed;
    list->setMenuCallback([&pressed](engine::Node* button) { pressed.push_back(button->getName()); });
    scene->addChild(list);
    list->reload(false);
    EXPECT_EQ(list->getItems().size(), 10u);
    EXPECT_EQ(list->getRecordCount(), kTickets);

    // The bottom of the content: the earliest ticket is in the last row.
    list->setContentOffset(engine::Vec2(0, 0), false);
    const OrderRecordManager::OrderRows& open = store()->getOrderList(list->getListMode(), false);
    const auto rowOf = [list](int index) -> ScrollViewItem* {
        for (ScrollViewItem* row : list->getItems())
            if (row->getUserValue() == index)
                return row;
        return nullptr;
    };
    ASSERT_NE(rowOf(kTickets - 1), nullptr);
    EXPECT_EQ(rowOf(kTickets - 1)->getText(), open.back().record->id);

    ASSERT_TRUE(list->toggleRowMenu(rowOf(kTickets - 3)));
    EXPECT_EQ(list->getRecordCount(), kTickets + 1);
    ASSERT_NE(rowOf(kTickets - 2), nullptr);
    EXPECT_EQ(rowOf(kTickets - 2)->getText(), SimulatedOrderScroll::kMenuKey);
    const std::vector<PanelButton*> buttons = list->getMenuButtons();
    ASSERT_EQ(buttons.size(), 2u);
    buttons[1]->performClick();
    EXPECT_EQ(pressed, std::vector<std::string>{"Simulated_OrderCancel"});
    EXPECT_EQ(list->getSelectedRecord(), open[size_t(kTickets - 3)].record);

    ASSERT_TRUE(list->toggleRowMenu(rowOf(kTickets - 5)));
    EXPECT_EQ(list->getSelectedRecord(), open[size_t(kTickets - 5)].record);
    EXPECT_FALSE(list->toggleRowMenu(rowOf(kTickets - 5)));
    EXPECT_EQ(list->getRecordCount(), kTickets);
}

TEST_F(DemoTradingPeerTest, TheOrderEntryBuysAtMarketAndThePeerFillsIt)
{
    SimulatedTransaction::install();
    StockInfo* symbol = StockData::getInstance()->getStockInfo("EURUSD.FXCM");
    ASSERT_NE(symbol, nullptr);
    symbol->quote.bid = 1.085f;
    symbol->quote.ask = 1.0851f;
    world->showDemoOrderEntry("EURUSD.FXCM", "0.01", true);
    SimulatedTransaction* panel = SimulatedTransaction::getInstance();
    ASSERT_NE(panel, nullptr);
    panel->onButton(panel->getBuyButton());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    confirmation->getConfirmCallback()();
    ASSERT_TRUE(framesUntil([&] { return store()->getCount() == 1; }));
    ASSERT_EQ(notices.tradeNotices.size(), 1u);
    EXPECT_EQ(notices.tradeNotices[0].texts[0], "orderSuccess");
    const OrderRecordManager::OrderRows& open = store()->getOrderList(0, false);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].record->detail.key, "EURUSD.FXCM");
    EXPECT_EQ(open[0].record->detail.isBuy, 1);
    EXPECT_EQ(SimulatedTransaction::getInstance(), nullptr);
    TransactionConfirmation::closeCurrent();
    WorldNeighbours::demoOrderEntry = nullptr;
}
