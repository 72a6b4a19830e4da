// The bank trading page on its own: its lists and card, the figures and the
// risk level from the bank's balance and positions, the close question's
// refusals, the buttons that are hidden in the mini window, the date-range
// bookkeeping of the history kinds and the lists' height by language.
#include "BankPageFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A page of the history kinds alone, as the bank history page makes it.
class BankHistoryPage : public BusinessLayer {
public:
    static BankHistoryPage* create(const engine::Size& size) { return createPage(new BankHistoryPage(), {0, 0}, size); }

protected:
    std::vector<int> listKinds() const override { return {kTradesD, kTrades, kPastOrdersD, kPastOrdersS}; }
};

// Builds the reply for one contract, Au(T+D). Without price_unit the contract is still listed, but
// its floating profit cannot be worked out, which the figures test expects to show as "--".
std::string contractList(bool withPriceUnit)
{
    // One gram a lot: a lot's profit is its price difference.
    return std::string(R"J({"return_code":0,"actual_row":1,"contract_detail":[{"contract_id":"Au(T+D)",)J") +
           (withPriceUnit ? R"J("unit_hand":1000000000,"price_unit":1}]})J" : R"J("unit_hand":1000000}]})J");
}

// Builds the reply for one long lot of Au(T+D). The average is a whole number of hundredths: 66001
// stands for a price of 660.01.
std::string longPosition(int average)
{
    // With a five-digit average the text is about 150 characters, so it fits with room to spare. A
    // text longer than the buffer would be cut by snprintf and would no longer be valid JSON.
    char json[200];
    std::snprintf(json, sizeof json,
                  R"J({"return_code":0,"actual_row":1,"position_detail":[{"contract_id":"Au(T+D)",
                      "long_position":1,"long_position_average":%d}]})J",
                  average);
    return json;
}

// Adds the loaded symbols and the gold contract's record to the bank page fixture. A test sets
// gold->quote.last to choose the price that the page's profit and close question work from.
class BusinessLayerTest : public BankPageTest {
protected:
    void SetUp() override
    {
        BankPageTest::SetUp();
        // A fatal assertion inside a helper returns from that helper alone. The wrapper stops the
        // set-up as well, so no test goes on without symbols.
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        gold = StockData::getInstance()->getStockInfo("Au(T+D).ICBCM");
        ASSERT_NE(gold, nullptr);
    }

    // Points into StockData's own record and is not owned here. It is looked up again for each
    // test, after the symbols are loaded.
    StockInfo* gold = nullptr;
};

}  // namespace

TEST_F(BusinessLayerTest, TheBankKindIsCurrentOnceItsPageShowsWithItsFourListsAndCard)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kBankPage);
    EXPECT_EQ(area->getCurrentPage(), bankPage);
    EXPECT_FALSE(page->isVisible());
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_NE(bankPage->listOf(kind), nullptr) << kind;
        // The tags run from 300 to 303, one for each kind from 0 to 3.
        EXPECT_EQ(bankPage->listOf(kind)->getTag(), 300 + kind);
    }
    // A kind outside the page's own gives null, not a list made on demand.
    EXPECT_EQ(bankPage->listOf(4), nullptr);
    EXPECT_EQ(bankPage->getSelectedListKey(), BusinessLayer::kPositions);
    EXPECT_TRUE(bankPage->listOf(0)->isVisible());
    EXPECT_FALSE(bankPage->listOf(1)->isVisible());
    // No balance has been set yet, so the figure is a dash and the risk stands at level 0.
    EXPECT_EQ(bankLabel(124), "--");
    EXPECT_EQ(bankPage->getRiskLabel()->getString(), LanguageDataBase::getText("levelRisk_0"));
    EXPECT_TRUE(BusinessManager::getInstance()->isBankPageShown());
    // The shell's tool button refreshes on the bank's current lists.
    EXPECT_FALSE(area->isResetMode());

    // The chooser passes a row index. Row 2 selects kOrdersD, and the list shown before is hidden
    // in the same step.
    bankPage->onChooserPicked(2);
    EXPECT_EQ(bankPage->getSelectedListKey(), BusinessLayer::kOrdersD);
    EXPECT_TRUE(bankPage->listOf(2)->isVisible());
    EXPECT_FALSE(bankPage->listOf(0)->isVisible());

    area->showDemoPage();
    EXPECT_FALSE(bankPage->isVisible());
    EXPECT_FALSE(BusinessManager::getInstance()->isBankPageShown());
}

TEST_F(BusinessLayerTest, FiguresAndRiskFollowTheBalanceAndTheFloatingProfit)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    BusinessManager* bank = BusinessManager::getInstance();
    // Every floating figure in the table is this price less the average, for one lot: 460 - 660 =
    // -200, and 460 - 447.50 = +12.5.
    gold->quote.last = 460.0f;
    BankBalance balance;
    // Amounts are in hundredths, like the averages: 20000 is shown as 200, and 1234 as 12.34.
    balance.transactionBalance = 20000;
    balance.positionMargin = 50000;
    balance.freezeBalance = 1234;
    bank->setBalance(balance);
    struct Case {
        bool priceUnit;
        int average;
        const char* floating;
        const char* risk;
    };
    // A loss counts against the margin, a profit does not.
    const Case cases[] = {
        {true, 66000, "-200", "levelRisk_1"},  {true, 66001, "-200.01", "levelRisk_2"},
        {true, 44750, "+12.5", "levelRisk_1"}, {true, 46300, "-3", "levelRisk_1"},
        {false, 45600, "--", "levelRisk_1"},
    };
    // Each turn replaces the contract and the position, so the figures do not add up from case to
    // case. The first two cases stand on either side of a risk limit: with 200 of balance and 500
    // of margin, a loss of 200 is still level 1, and one hundredth more is level 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.average);
        ASSERT_NO_FATAL_FAILURE(reply(&BusinessManager::onContractListReply, contractList(c.priceUnit)));
        ASSERT_NO_FATAL_FAILURE(reply(&BusinessManager::addPositionData, longPosition(c.average)));
        // The replies bring the data, and this call works out the profit and the risk that the
        // labels are then checked for.
        bank->updateProfitAndLoss();
        EXPECT_EQ(bankLabel(130), c.floating);
        EXPECT_EQ(bankPage->getRiskLabel()->getString(), LanguageDataBase::getText(c.risk));
    }
    // The last case had no price unit, yet these three figures stay, as they come from the balance
    // and not from the floating profit. Trailing zeros are dropped.
    EXPECT_EQ(bankLabel(124), "200");
    EXPECT_EQ(bankLabel(126), "500");
    EXPECT_EQ(bankLabel(128), "12.34");

    // No position rows: no risk.
    bank->clearPositionData();
    BusinessManager::postOrderUpdate(0);
    bank->updateProfitAndLoss();
    EXPECT_EQ(bankPage->getRiskLabel()->getString(), LanguageDataBase::getText("levelRisk_0"));

    // One click on the eye replaces all five figures with the same mask, including those that
    // showed a number a moment ago.
    bankPage->onDataToggle(bankPage->getDataToggle());
    for (int tag : {124, 126, 128, 130, 132})
        EXPECT_EQ(bankLabel(tag), TransactionLayer::kHiddenFigures) << tag;
}

TEST_F(BusinessLayerTest, ASideWithoutAFreeLotIsNotAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    // Both lots are frozen, 2 - 2 = 0, so there is nothing free to close and a notice takes the
    // place of the question.
    BankPosition frozen;
    frozen.contractId = "Au(T+D)";
    frozen.position = 2;
    frozen.offsetFrozen = 2;
    bankPage->closePosition(frozen);
    EXPECT_EQ(bankPage->getCloseDialog(), nullptr);
    // In the mini window's stack, wherever the page is.
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"mini unableClose 5.0"});

    // A contract that the symbols do not know asks nothing either.
    frozen.contractId = "Unknown(T+D)";
    // With no lot frozen both lots are free again, so the unknown contract id is what makes the
    // page refuse.
    frozen.offsetFrozen = 0;
    bankPage->closePosition(frozen);
    EXPECT_EQ(bankPage->getCloseDialog(), nullptr);
    EXPECT_EQ(bankPage->getPendingDirection(), -1);

    // A short side is bought back with all its free lots.
    frozen.contractId = "Au(T+D)";
    frozen.isLong = false;
    frozen.position = 3;
    frozen.offsetFrozen = 1;
    // 460.25 has an exact float value, so the text of the limit price can be compared as it
    // stands.
    gold->quote.last = 460.25f;
    bankPage->closePosition(frozen);
    ASSERT_NE(bankPage->getCloseDialog(), nullptr);
    // Direction 1 is the buy that closes a short side, and -1 means that no question is open. The
    // lots asked for are the free ones, 3 - 1 = 2.
    EXPECT_EQ(bankPage->getPendingDirection(), 1);
    EXPECT_EQ(bankPage->getPendingHands(), 2);
    EXPECT_EQ(bankPage->getCloseDialog()->getDetailLabel()->getString(),
              LanguageDataBase::getText("transactionLimitPrice") + " 460.25");
    // The left answer must clear the pending direction along with the dialog, or a later answer
    // could still find an order waiting.
    bankPage->onCloseConfirmed(bankPage->getCloseDialog(), MessagePanel::kLeftTag);
    EXPECT_EQ(bankPage->getPendingDirection(), -1);
    EXPECT_EQ(bankPage->getCloseDialog(), nullptr);
}

TEST_F(BusinessLayerTest, TheMiniWindowHidesTheFundsAndExportButtons)
{
    // Set before the page is shown, because showing the page is the step that brings the buttons
    // in line with the setting.
    SettingData::getInstance()->miniWindowOpen.set(true);
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    EXPECT_FALSE(bankPage->getFundsButton()->isVisible());
    EXPECT_FALSE(bankPage->getExportButton()->isVisible());
    // The setting changes while the demo page is up. Showing the same bank page again must then
    // bring back both buttons, so their hidden state does not stick.
    area->showDemoPage();
    SettingData::getInstance()->miniWindowOpen.set(false);
    ASSERT_TRUE(area->showBankPage());
    EXPECT_TRUE(bankPage->getFundsButton()->isVisible());
    EXPECT_TRUE(bankPage->getExportButton()->isVisible());
}

TEST_F(BusinessLayerTest, TheExportButtonOpensTheHistoryExport)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    // With no instance before the click, the one found after it must have come from the button.
    ASSERT_EQ(BusinessExportHistory::getInstance(), nullptr);
    bankPage->getExportButton()->clickCallback(bankPage->getExportButton());
    ASSERT_NE(BusinessExportHistory::getInstance(), nullptr);
    EXPECT_TRUE(BusinessExportHistory::getInstance()->isVisible());
}

TEST_F(BusinessLayerTest, TheListsStandTwentyPointsTallerInEnglish)
{
    const int language = LanguageDataBase::getCurLanguage();
    // The same size is applied twice, so the language is the one thing that differs between the
    // two heights.
    const engine::Size size = bankPage->getPageSize();
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    bankPage->setPageSize(size.width, size.height);
    const float chinese = bankPage->listOf(0)->getViewSize().height;
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    bankPage->setPageSize(size.width, size.height);
    const float english = bankPage->listOf(0)->getViewSize().height;
    // The language is global, so it is put back before the check.
    LanguageDataBase::setCurLanguage(language);
    EXPECT_FLOAT_EQ(english - chinese, 20 * Quorvan::UIScale);
}

TEST_F(BusinessLayerTest, AHistoryKindsRangeAppliesOnceBothDatesArePicked)
{
    BankHistoryPage* history = BankHistoryPage::create(bankPage->getPageSize());
    ASSERT_NE(history, nullptr);
    world->addChild(history);
    // A picked date carries just a start or end id and no kind. It goes to the selected list, so
    // the kind has to be chosen first.
    history->switchList(BusinessLayer::kPastOrdersD, 0);
    EXPECT_EQ(history->getFilterCaption(), "");
    OrderFilterView::setListStart(BusinessLayer::kPastOrdersD, dayOf(2024, 1, 5));
    OrderFilterView::setListEnd(BusinessLayer::kPastOrdersD, dayOf(2024, 2, 5));
    EXPECT_EQ(history->getFilterCaption(), "2024/1/5 ~ 2024/2/5");

    BusinessCommissionManager* pastOrders = BusinessCommissionManager::getTypeInstance6();
    history->onDatePicked(dayOf(2024, 3, 1), BusinessLayer::kStartDateId);
    EXPECT_EQ(history->getDateFlags(), 1);
    EXPECT_FALSE(history->isLoading());
    EXPECT_EQ(history->getStartText(BusinessLayer::kPastOrdersD), "2024-03-01");
    // Id 7 is neither the start nor the end, so this date is dropped and the flags keep their
    // value.
    history->onDatePicked(dayOf(2024, 3, 9), 7);
    EXPECT_EQ(history->getDateFlags(), 1);
    history->onDatePicked(dayOf(2024, 3, 9), BusinessLayer::kEndDateId);
    // The start sets bit 1 and the end bit 2, so 3 means that both are picked. The request goes
    // out at that point and not after the first date.
    EXPECT_EQ(history->getDateFlags(), 3);
    EXPECT_TRUE(history->isLoading());
    // The end date is stretched to the close of its day, so records from the last day fall within
    // the range.
    EXPECT_EQ(history->getEndDate()[OrderFilterView::kSecond], 59);
    EXPECT_EQ(history->getEndText(BusinessLayer::kPastOrdersD), "2024-03-09");
    EXPECT_EQ(pastOrders->getStartDate(), "2024-03-01");
    EXPECT_EQ(pastOrders->getEndDate(), "2024-03-09");
    // Another kind keeps its own texts.
    EXPECT_EQ(history->getStartText(BusinessLayer::kPastOrdersS), "");

    history->resetDateFilter();
    EXPECT_EQ(history->getDateFlags(), 0);
    EXPECT_EQ(history->getStartText(BusinessLayer::kPastOrdersD), "");
    EXPECT_EQ(history->getEndDate()[OrderFilterView::kSecond], 0);
    history->removeFromParent();
    // The past-orders manager is a shared instance that outlives the page, so its dates and data
    // are cleared for the tests that follow.
    pastOrders->clearData(true);
}
