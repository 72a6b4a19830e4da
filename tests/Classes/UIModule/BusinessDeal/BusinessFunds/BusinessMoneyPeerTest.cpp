/*
 * Tests the funds page end to end against a market peer owned by the fixture: set-up connects,
 * signs the customer in and waits for the balance, so each test starts from a loaded account. A
 * test then enters an amount or number, confirms it, and runs frames until the reply shows on
 * screen. After that it compares what the page shows with the account kept at the peer's bank
 * desk. The peer keeps amounts in hundredths, the labels show units, so 50001234 there is
 * "500012.34" here.
 */
#include "FundsPanelFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronic.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronicFunds.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessTransferPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The funds page against the market peer's bank desk, whose customer
// "600100" of the member "trader" holds 500,000.00 in the trading account.
class BusinessMoneyPeerTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        peer.script().addMember("trader", "secret-1");
        // customer() is virtual and SetUp runs after construction, so a derived fixture's account
        // is the one added. It has to be there before the login below.
        peer.bank().addAccount(customer());
        // The session is opened before the connect, which presents the same tradeToken.
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        // The login waits for the client id. If this fails, gtest skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(runFramesUntil([&] { return manager()->getClientId() == 880001; }));
        // The top bar wants the balance.
        manager()->setBalanceWanted(BusinessManager::kTopBar, true);
        manager()->sendLogin("600100", "bank1234", 1);
        // Waits for both the login and the balance, 50000000 hundredths or 500,000.00, because the
        // tests compare against that amount as soon as they open the page.
        ASSERT_TRUE(runFramesUntil(
            [&] { return manager()->isLogin() && manager()->getBalance().curAccountBalance == 50000000; }));
    }
    void TearDown() override
    {
        // A test may have failed before opening a page, so there may be none to hide.
        if (BusinessMoney* page = BusinessMoney::getInstance())
            page->hidePanel();
        // A hidden page is gone only after the next frame; this lets it go before the state it
        // reads is undone.
        nextFrame();
        manager()->setBalanceWanted(BusinessManager::kTopBar, false);
        // The peer is a member and outlives TearDown, so the client goes while its other end still
        // exists. The trade pointer is dead from here on.
        CHandleTransactionMsg::destroyInstance();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        BankPanelTest::TearDown();
    }

    virtual peers::BankAccount customer() const { return peers::demoBankCustomer("trader"); }

    // gtest builds a new fixture for each test, so money moved in one test does not change the
    // peer of the next.
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

// The same customer before the electronic account is bound.
class ElectronicBindingPeerTest : public BusinessMoneyPeerTest {
protected:
    peers::BankAccount customer() const override
    {
        // Only mediumId is cleared; the cash stays at 500,000.00, so the balance wait in SetUp
        // holds for this customer too.
        peers::BankAccount unbound = peers::demoBankCustomer("trader");
        unbound.mediumId.clear();
        return unbound;
    }
};

} // namespace

// The binding as the user makes it: the number fetched from the bank, then
// submitted; the funds page that follows shows the account bound, with the
// electronic account's block.
TEST_F(ElectronicBindingPeerTest, AfterTheBindingTheFundsPageShowsTheAccountBound)
{
    // Shows that the id found at the end comes from the binding and not from the login.
    EXPECT_TRUE(manager()->getElectronicAccountId().empty());
    BusinessElectronic* popup =
        BusinessElectronic::showPanel(SkinDataBase::getCurColor(7), engine::Size(370, 355));
    ASSERT_NE(popup, nullptr);
    clickOn(popup->getChildByTag(BusinessElectronic::kFindTag));
    // The row has to be filled before the submit, since submitting it empty only brings a notice.
    ASSERT_TRUE(runFramesUntil([&] { return !popup->getInputs().at(0)->getText().empty(); }));
    clickOn(popup->getChildByTag(BusinessElectronic::kSubmitTag));
    ASSERT_TRUE(runFramesUntil([] { return BusinessMoney::getInstance() != nullptr; }));
    EXPECT_EQ(manager()->getElectronicAccountId(), "6212880012345678");
    BusinessMoney* page = BusinessMoney::getInstance();
    ASSERT_NE(page->getElectronicBlock(), nullptr);
    EXPECT_TRUE(page->getElectronicBlock()->isVisible());
}

// 12.34 deposited from the funds page reaches the bank; the amount
// available follows, the amount row empties and the notice shows.
TEST_F(BusinessMoneyPeerTest, DepositReachesTheBankAndTheAvailableAmountFollows)
{
    BusinessMoney::openPanel();
    BusinessMoney* page = BusinessMoney::getInstance();
    ASSERT_NE(page, nullptr);
    // Page 0 is the deposit, page 1 the withdrawal.
    auto* deposit = static_cast<BusinessTransferPanel*>(page->getPages().at(0));
    auto* available = static_cast<engine::Label*>(deposit->getChildByTag(BusinessTransferPanel::kAvailableTag));
    const std::string key = LanguageDataBase::getText("maxDepositable");
    EXPECT_EQ(available->getString(), key + "500000.00");

    // Row 1 takes the amount; row 0 is the read-only phone number.
    deposit->getInputs().at(1)->setText("12.34");
    clickOn(deposit->getSubmitButton());
    MessagePanel* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    clickOn(dialog->getRightButton());

    // 50000000 + 1234 = 50001234 hundredths. Waiting on the label covers the whole way: transfer,
    // reply and new balance.
    ASSERT_TRUE(runFramesUntil([&] { return available->getString() == key + "500012.34"; }));
    EXPECT_EQ(peer.bank().account("600100")->cash, 50001234);
    // The deposit is taken from the card, which drops by the same 1234 hundredths to 99998766.
    EXPECT_EQ(peer.bank().account("600100")->cardBalance, 100000000 - 1234);
    EXPECT_EQ(deposit->getInputs().at(1)->getText(), "");
    // Looks for the notice anywhere in the list, so other notices do not matter.
    EXPECT_NE(std::find(fakes.notices.keyNotices.begin(), fakes.notices.keyNotices.end(), "icbcErr_3 5.0"),
              fakes.notices.keyNotices.end());
}

// A transfer the bank refuses changes nothing and shows no success.
TEST_F(BusinessMoneyPeerTest, RefusedWithdrawalShowsNoSuccess)
{
    BusinessMoney::openPanel();
    auto* withdrawal = static_cast<BusinessTransferPanel*>(BusinessMoney::getInstance()->getPages().at(1));
    // A well-formed amount, so the page itself lets it through to the dialog. It comes to
    // 99999999900 hundredths against 50000000 on the account, and the refusal is the bank's.
    withdrawal->getInputs().at(1)->setText("999999999");
    withdrawal->onSubmit(withdrawal->getSubmitButton());
    MessagePanel* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getRightButton()->clickCallback(dialog->getRightButton());
    // A refusal changes no label, so its notice is the only thing to wait for.
    ASSERT_TRUE(runFramesUntil([&] { return !fakes.notices.textNotices.empty(); }));
    EXPECT_EQ(fakes.notices.textNotices[0], "insufficient funds 4.0");
    // The typed amount stays; only an accepted transfer empties the row.
    EXPECT_EQ(withdrawal->getInputs().at(1)->getText(), "999999999");
    EXPECT_EQ(std::find(fakes.notices.keyNotices.begin(), fakes.notices.keyNotices.end(), "icbcErr_3 5.0"),
              fakes.notices.keyNotices.end());
    EXPECT_EQ(peer.bank().account("600100")->cash, 50000000);
}

// The electronic account: money into it from the bound card reaches the bank,
// and the pushed balance shows on the page.
TEST_F(BusinessMoneyPeerTest, ElectronicDepositShowsTheNewBalance)
{
    BusinessMoney::openPanel();
    BusinessMoney* page = BusinessMoney::getInstance();
    // The first balance has to be in before the deposit, so that the change from 12345 to 12445
    // can be seen.
    ASSERT_TRUE(runFramesUntil([&] { return page->getElectronicBalanceLabel()->getString() == "12345"; }));
    page->openElectronicIn();
    BusinessElectronicFunds* funds = nullptr;
    // Finds the popup by type among the layer's children; funds stays null if none is there, which
    // the assert below catches.
    for (engine::Node* child : PopupLayer::getInstance()->getChildren()) {
        if (auto* popup = dynamic_cast<BusinessElectronicFunds*>(child))
            funds = popup;
    }
    ASSERT_NE(funds, nullptr);
    funds->getInputs().at(0)->setText("100");
    // Calls the handler directly; the tag of the button passed in selects the action.
    funds->onButton(funds->getChildByTag(BusinessElectronicFunds::kSubmitTag));
    MessagePanel* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getRightButton()->clickCallback(dialog->getRightButton());
    // 100 is 10000 hundredths: 1234500 + 10000 = 1244500, shown as "12445" without decimals.
    ASSERT_TRUE(runFramesUntil([&] { return page->getElectronicBalanceLabel()->getString() == "12445"; }));
    EXPECT_EQ(peer.bank().account("600100")->electronicBalance, 1244500);
    EXPECT_TRUE(manager()->isElectronicFundsMoved());
}
