// The bank history popup in the main scene's trading area, on a fixed day
// (2024-03-06 in exchange time): the tabs and their pages, the first period
// of each kind asked once, the last complete range asked again on a later
// showing, custom ranges, and the chooser and filters idle while a query
// runs. No client id is signed in, so the queries stop at the page's range
// bookkeeping; the wire is checked against the market peer elsewhere.
#include "BankPageFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryLayer.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// 2024-03-06 16:00 in UTC+8.
constexpr int64_t kServerNow = 1709712000;

class BusinessHistoryTest : public BankPageTest {
protected:
    void SetUp() override
    {
        BankPageTest::SetUp();
        TimerFilterControl::setTodaySource([] {
            LocalTime today;
            today.year = 2024;
            today.month = 3;
            today.day = 6;
            return today;
        });
        setServerTime(kServerNow);
        clearHistoryLists();
    }

    void TearDown() override
    {
        OrderFilterView::closeFilter();
        advance(0);
        clearHistoryLists();
        TimerFilterControl::setTodaySource(nullptr);
        resetServerTime();
        BankPageTest::TearDown();
    }

    static void clearHistoryLists()
    {
        BusinessHistoryManager::getInstance4()->clearData(true);
        BusinessHistoryManager::getInstance5()->clearData(true);
        BusinessCommissionManager::getTypeInstance6()->clearData(true);
        BusinessCommissionManager::getTypeInstance7()->clearData(true);
    }

    // The bank page's "viewHistory" pressed.
    void openFromBankPage()
    {
        ASSERT_NO_FATAL_FAILURE(showBankPage());
        bankPage->onViewHistory(bankPage->getHistoryButton());
        history = area->bankHistory();
        ASSERT_NE(history, nullptr);
        ASSERT_TRUE(history->isVisible());
        spot = history->getPageMode1();
        deferred = history->getPageMode0();
    }

    static std::pair<std::string, std::string> texts(BusinessHistoryLayer* page, int kind)
    {
        return {page->getStartText(kind), page->getEndText(kind)};
    }

    // The index of the filter's period button that stays marked, or 0.
    static int markedPeriod(TimerFilterControl* filter)
    {
        const auto& buttons = filter->getPeriodButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isHoverLocked())
                return int(i) + 1;
        return 0;
    }

    static bool chooserTakesPresses(BusinessHistoryLayer* page)
    {
        return page->getChooser()->getTouchState() == EventBaseNode::kStateWanted;
    }

    BusinessHistoryPanel* history = nullptr;
    BusinessHistoryLayer* spot = nullptr;
    BusinessHistoryLayer* deferred = nullptr;
};

const std::pair<std::string, std::string> kFirstPeriod{"2024-02-28", "2024-03-06"};

}  // namespace

TEST_F(BusinessHistoryTest, ViewHistoryOpensTheSpotTabWhoseTradesAskForTheFirstPeriod)
{
    ASSERT_NO_FATAL_FAILURE(openFromBankPage());
    EXPECT_EQ(history->getParent(), area);
    EXPECT_EQ(history->getLocalZOrder(), BusinessHistoryPanel::kZOrder);
    EXPECT_TRUE(history->isFirstTabSelected());
    EXPECT_EQ(history->getTabs()->getSelectedTab(), 0);
    EXPECT_TRUE(spot->isShown());
    EXPECT_FALSE(deferred->isShown());
    EXPECT_FALSE(deferred->isVisible());
    EXPECT_EQ(spot->getSelectedListKey(), BusinessLayer::kTradesD);
    EXPECT_TRUE(spot->listOf(BusinessLayer::kTradesD)->isVisible());
    EXPECT_FALSE(spot->listOf(BusinessLayer::kPastOrdersD)->isVisible());
    EXPECT_TRUE(spot->filterOf(BusinessLayer::kTradesD)->isVisible());
    EXPECT_FALSE(spot->filterOf(BusinessLayer::kPastOrdersD)->isVisible());
    EXPECT_EQ(markedPeriod(spot->filterOf(BusinessLayer::kTradesD)), 1);
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), kFirstPeriod);
    EXPECT_TRUE(spot->isLoading());
    // The order filter holds the same range, its end at second 59.
    EXPECT_EQ(OrderFilterView::getListStart(BusinessLayer::kTradesD), dayOf(2024, 2, 28));
    BankFilterDate end = dayOf(2024, 3, 6);
    end[OrderFilterView::kSecond] = 59;
    EXPECT_EQ(OrderFilterView::getListEnd(BusinessLayer::kTradesD), end);
    // The history pages have no card and no "viewHistory" of their own.
    EXPECT_EQ(spot->getCard(), nullptr);
    EXPECT_EQ(spot->getHistoryButton(), nullptr);
    EXPECT_FALSE(spot->getPlaceholder()->getOrderButton()->isVisible());
    // The bank page underneath keeps its state.
    EXPECT_TRUE(bankPage->isShown());
    EXPECT_TRUE(BusinessManager::getInstance()->isBankPageShown());

    history->onTab(history->getTabs()->getTabs()[1]);
    EXPECT_FALSE(history->isFirstTabSelected());
    EXPECT_EQ(history->getTabs()->getSelectedTab(), 1);
    EXPECT_FALSE(spot->isShown());
    EXPECT_TRUE(deferred->isShown());
    EXPECT_EQ(deferred->getSelectedListKey(), BusinessLayer::kTrades);
    EXPECT_EQ(texts(deferred, BusinessLayer::kTrades), kFirstPeriod);
    EXPECT_TRUE(deferred->isLoading());

    history->onClose(history->getCloseButton());
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(spot->isShown());
    EXPECT_FALSE(deferred->isShown());

    // Every opening starts on the spot tab; the same popup comes back.
    area->showHistoryPanel(TransactionMaster::kBankPage);
    EXPECT_EQ(area->bankHistory(), history);
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(history->isFirstTabSelected());
    EXPECT_TRUE(spot->isShown());
    EXPECT_FALSE(deferred->isShown());
}

TEST_F(BusinessHistoryTest, EachKindAsksItsFirstPeriodOnceAndLaterShowingsAskItsLastRangeAgain)
{
    ASSERT_NO_FATAL_FAILURE(openFromBankPage());
    TimerFilterControl* trades = spot->filterOf(BusinessLayer::kTradesD);
    TimerFilterControl* orders = spot->filterOf(BusinessLayer::kPastOrdersD);
    spot->setLoading(false, 0);

    // A custom range picked in the order filter replaces the period.
    OrderFilterView::setListStart(BusinessLayer::kTradesD, dayOf(2024, 3, 1));
    OrderFilterView::setListEnd(BusinessLayer::kTradesD, dayOf(2024, 3, 5));
    spot->onFilterDatesPicked(BusinessLayer::kTradesD, 3, true);
    EXPECT_EQ(markedPeriod(trades), 0);
    EXPECT_EQ(trades->getRangeLabel()->getString(), "2024/3/1 ~ 2024/3/5");
    const std::pair<std::string, std::string> custom{"2024-03-01", "2024-03-05"};
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), custom);
    EXPECT_TRUE(spot->isLoading());
    EXPECT_EQ(BusinessHistoryManager::getInstance4()->filterStart(), dayOf(2024, 3, 1));
    spot->setLoading(false, 0);

    // The order list: its own filter, its own first period.
    spot->onChooserPicked(1);
    EXPECT_EQ(spot->getSelectedListKey(), BusinessLayer::kPastOrdersD);
    EXPECT_TRUE(spot->listOf(BusinessLayer::kPastOrdersD)->isVisible());
    EXPECT_FALSE(spot->listOf(BusinessLayer::kTradesD)->isVisible());
    EXPECT_TRUE(orders->isVisible());
    EXPECT_FALSE(trades->isVisible());
    EXPECT_TRUE(spot->isPeriodChosen(BusinessLayer::kPastOrdersD));
    EXPECT_EQ(markedPeriod(orders), 1);
    EXPECT_EQ(texts(spot, BusinessLayer::kPastOrdersD), kFirstPeriod);
    EXPECT_EQ(BusinessCommissionManager::getTypeInstance6()->getStartDate(), kFirstPeriod.first);
    EXPECT_EQ(BusinessCommissionManager::getTypeInstance6()->getEndDate(), kFirstPeriod.second);
    EXPECT_EQ(spot->getChooser()->getCaptionKeyLabel()->getString(), LanguageDataBase::getText("HistoricalCommission"));
    EXPECT_FALSE(spot->getPlaceholder()->getOrderButton()->isVisible());
    // The trades keep their custom range meanwhile.
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), custom);
    spot->setLoading(false, 0);

    // Back on the trades: their range again, no period chosen.
    spot->onChooserPicked(0);
    EXPECT_EQ(spot->getSelectedListKey(), BusinessLayer::kTradesD);
    EXPECT_TRUE(spot->isLoading());
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), custom);
    EXPECT_EQ(markedPeriod(trades), 0);
    EXPECT_EQ(trades->getRangeLabel()->getString(), "2024/3/1 ~ 2024/3/5");
    EXPECT_EQ(spot->getChooser()->getCaptionKeyLabel()->getString(), LanguageDataBase::getText("HistoricalTransaction2"));
    spot->setLoading(false, 0);

    // Closed and opened again: the selected list and its range come back.
    history->hidePanel();
    EXPECT_FALSE(spot->isLoading());
    area->showHistoryPanel(TransactionMaster::kBankPage);
    EXPECT_EQ(spot->getSelectedListKey(), BusinessLayer::kTradesD);
    EXPECT_TRUE(spot->isLoading());
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), custom);
    EXPECT_EQ(markedPeriod(trades), 0);
}

TEST_F(BusinessHistoryTest, WhileAQueryRunsTheChooserAndTheFiltersTakeNoPress)
{
    ASSERT_NO_FATAL_FAILURE(openFromBankPage());
    TimerFilterControl* trades = spot->filterOf(BusinessLayer::kTradesD);
    ASSERT_TRUE(spot->isLoading());
    EXPECT_TRUE(trades->isLocked());
    EXPECT_FALSE(chooserTakesPresses(spot));
    trades->onButtonClicked(trades->getPeriodButtons()[1]);
    EXPECT_EQ(markedPeriod(trades), 1);
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), kFirstPeriod);

    // A query that gets no answer frees them when it times out.
    spot->onLoadingTimeout();
    EXPECT_FALSE(spot->isLoading());
    EXPECT_FALSE(trades->isLocked());
    EXPECT_TRUE(chooserTakesPresses(spot));
    trades->onButtonClicked(trades->getPeriodButtons()[1]);
    EXPECT_EQ(markedPeriod(trades), 2);
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), std::make_pair(std::string("2024-02-21"), kFirstPeriod.second));
    EXPECT_TRUE(spot->isLoading());
    EXPECT_FALSE(chooserTakesPresses(spot));

    // An answer frees them too.
    spot->setLoading(false, 0);
    EXPECT_FALSE(trades->isLocked());
    EXPECT_TRUE(chooserTakesPresses(spot));

    // A hidden page's chooser stays idle whatever ends the query.
    trades->onButtonClicked(trades->getPeriodButtons()[2]);
    history->hidePanel();
    spot->onLoadingTimeout();
    EXPECT_FALSE(chooserTakesPresses(spot));
}

TEST_F(BusinessHistoryTest, OnlyThePeriodsOfTheSelectedKindsFilterAsk)
{
    ASSERT_NO_FATAL_FAILURE(openFromBankPage());
    spot->setLoading(false, 0);
    TimerFilterControl* orders = spot->filterOf(BusinessLayer::kPastOrdersD);
    TimerFilterControl* trades = spot->filterOf(BusinessLayer::kTradesD);
    // The order list's filter while the trades are selected.
    orders->selectPeriod(2, true);
    EXPECT_EQ(texts(spot, BusinessLayer::kPastOrdersD), std::make_pair(std::string(), std::string()));
    EXPECT_FALSE(spot->isLoading());
    // A button of no period asks nothing either.
    RoundedButton* period = trades->getPeriodButtons()[0];
    period->setTag(7);
    spot->onPeriodButton(BusinessLayer::kTradesD, period);
    period->setTag(1);
    EXPECT_FALSE(spot->isLoading());
    EXPECT_EQ(texts(spot, BusinessLayer::kTradesD), kFirstPeriod);
    // The other mode's kinds have no filter on this page.
    EXPECT_EQ(spot->filterOf(BusinessLayer::kTrades), nullptr);
    EXPECT_EQ(deferred->getKinds(), (std::vector<int>{BusinessLayer::kTrades, BusinessLayer::kPastOrdersS}));

    // The custom button opens the order filter on the selected kind.
    trades->onButtonClicked(trades->getCustomButton());
    OrderFilterView* picker = OrderFilterView::getInstance();
    ASSERT_NE(picker, nullptr);
    int kind = -1;
    int side = 0;
    bool bank = false;
    picker->getFilterState(kind, side, bank);
    EXPECT_EQ(kind, BusinessLayer::kTradesD);
    EXPECT_TRUE(bank);
    // Hiding the popup closes it: a range confirmed later would reach a page
    // no one sees.
    history->hidePanel();
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(BusinessHistoryTest, TheBanksSignOutAndAWindowMoveHideThePopup)
{
    ASSERT_NO_FATAL_FAILURE(openFromBankPage());
    area->onBusinessLogout(nullptr);
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(spot->isShown());
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);

    ASSERT_TRUE(area->showBankPage());
    area->showHistoryPanel(TransactionMaster::kBankPage);
    ASSERT_TRUE(history->isVisible());
    area->notifyPanels(false);
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(spot->isShown());
}
