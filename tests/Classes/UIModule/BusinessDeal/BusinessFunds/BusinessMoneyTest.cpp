#include "FundsPanelFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronicFunds.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessTransferPanel.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/MoneyHelp.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "engine/core/EventCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BusinessMoneyTest : public FundsPanelTest {
protected:
    BusinessMoney* open()
    {
        BusinessMoney::openPanel();
        BusinessMoney* page = BusinessMoney::getInstance();
        EXPECT_NE(page, nullptr);
        return page;
    }
    static void press(BusinessMoney* page, int tag)
    {
        PanelButton* button =
            PanelButton::createColorFrame(engine::Color3B::WHITE, engine::Color3B::WHITE, engine::Size(10, 10));
        button->setTag(tag);
        page->onButton(button);
    }
    static std::vector<bool> pagesShown(BusinessMoney* page)
    {
        std::vector<bool> shown;
        for (BusinessPanelBase* each : page->getPages())
            shown.push_back(each->isVisible());
        return shown;
    }
    // The transfer reply's event: null for a refused transfer.
    static void transferResult(bool accepted)
    {
        rapidjson::Document json;
        if (accepted)
            json.SetObject();
        postCustomEventToAllViews("onBusinessMoney", &json);
    }
};

} // namespace

// One page at a time; once it is gone a new one is built, with a new height
// for an account bound in between.
TEST_F(BusinessMoneyTest, OnePageAtATime)
{
    signIn();
    BusinessMoney* page = open();
    EXPECT_FLOAT_EQ(page->getContentSize().height, 480 * Quorvan::UIScale);
    EXPECT_FALSE(page->getElectronicBlock()->isVisible());
    EXPECT_EQ(page->getHelpButton(), nullptr);
    signIn(kMedium, {kCard});
    BusinessMoney::openPanel();
    EXPECT_EQ(BusinessMoney::getInstance(), page);
    EXPECT_FLOAT_EQ(page->getContentSize().height, 480 * Quorvan::UIScale);
    press(page, BusinessMoney::kCloseTag);
    nextFrame();
    EXPECT_EQ(BusinessMoney::getInstance(), nullptr);
    page = open();
    EXPECT_FLOAT_EQ(page->getContentSize().height, 650 * Quorvan::UIScale);
    EXPECT_TRUE(page->getElectronicBlock()->isVisible());
    EXPECT_NE(page->getHelpButton(), nullptr);
}

// The page lies inside the window: whole where it fits, shrunk
// where it is taller (bound, at interface scale 2 or in the smallest window).
TEST_F(BusinessMoneyTest, ThePageLiesInsideTheWindow)
{
    const struct {
        float scale;
        engine::Size window;
        bool bound;
        bool whole;
    } cases[] = {
        {1, engine::Size(940, 520), false, true},   {1, engine::Size(940, 520), true, false},
        {2, engine::Size(1600, 1000), false, true}, {2, engine::Size(1600, 1000), true, false},
        {1, engine::Size(1600, 1000), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", window " << c.window.height << ", bound " << c.bound);
        Quorvan::UIScale = c.scale;
        mainView->setFrameSize(c.window.width, c.window.height);
        if (c.bound)
            signIn(kMedium, {kCard});
        else
            signIn();
        BusinessMoney* page = open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getBaseScale() == 1.0f, c.whole);
        const engine::Rect box = page->getBoundingBox();
        EXPECT_GE(box.origin.y, -0.5f);
        EXPECT_LE(box.getMaxY(), c.window.height + 0.5f);
        EXPECT_LE(box.getMaxX(), c.window.width + 0.5f);
        press(page, BusinessMoney::kCloseTag);
        nextFrame();
        ASSERT_EQ(BusinessMoney::getInstance(), nullptr);
    }
    Quorvan::UIScale = 1;
    mainView->setFrameSize(kWidth, kHeight);
}

// A tab shows its page only; the current tab again shows and hides nothing
// but lays out again. The records hide the electronic block and the links.
TEST_F(BusinessMoneyTest, Tabs)
{
    signIn(kMedium, {kCard});
    BusinessMoney* page = open();
    EXPECT_EQ(pagesShown(page), (std::vector<bool>{true, false, false}));
    press(page, BusinessMoney::kWithdrawalTab);
    EXPECT_EQ(pagesShown(page), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(page->getTabControl()->getSelectedTab(), 1);

    press(page, BusinessMoney::kRecordsTab);
    EXPECT_EQ(pagesShown(page), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(page->getContentSize().height, 480 * Quorvan::UIScale);
    EXPECT_FALSE(page->getElectronicBlock()->isVisible());
    EXPECT_FALSE(page->getHelpButton()->isVisible());
    EXPECT_FALSE(page->getLink(BusinessMoney::kFeeFlowTag)->isVisible());

    // Hidden behind the page's back, the records page stays so on the same tab.
    page->getPages()[2]->setVisible(false);
    press(page, BusinessMoney::kRecordsTab);
    EXPECT_EQ(pagesShown(page), (std::vector<bool>{false, false, false}));
    press(page, BusinessMoney::kDepositTab);
    EXPECT_EQ(pagesShown(page), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(page->getContentSize().height, 650 * Quorvan::UIScale);
    EXPECT_TRUE(page->getLink(BusinessMoney::kFeeFlowTag)->isVisible());
    EXPECT_FLOAT_EQ(page->getTabStrip()->getPositionY(), (650 - 255) * Quorvan::UIScale);
    // The binding link is only for an account without an electronic one.
    EXPECT_FALSE(page->getLink(BusinessMoney::kBindLinkTag)->isVisible());
}

// The links close the page and open their popup.
TEST_F(BusinessMoneyTest, Links)
{
    signIn();
    BusinessMoney* page = open();
    EXPECT_TRUE(page->getLink(BusinessMoney::kBindLinkTag)->isVisible());
    press(page, BusinessMoney::kDailyStatementTag);
    EXPECT_FALSE(page->isShown());
    nextFrame();
    press(open(), BusinessMoney::kFeeFlowTag);
    EXPECT_EQ(statements.calls, (std::vector<std::string>{"daily", "fees"}));
}

// Without the statement popups a link keeps the page and says the screen
// comes later.
TEST_F(BusinessMoneyTest, ALinkWithoutItsPopupKeepsThePage)
{
    signIn();
    BankNeighbours::setStatements(nullptr);
    BusinessMoney* page = open();
    press(page, BusinessMoney::kDailyStatementTag);
    press(page, BusinessMoney::kFeeFlowTag);
    EXPECT_TRUE(page->isShown());
    EXPECT_EQ(fakes.notices.keyNotices, (std::vector<std::string>{"laterScreen 5.0", "laterScreen 5.0"}));
    EXPECT_TRUE(statements.calls.empty());
}

// Without a bound medium the electronic buttons only say so; with one they
// open the electronic funds popup in their direction.
TEST_F(BusinessMoneyTest, ElectronicButtons)
{
    signIn(kMedium);
    BusinessMoney* page = open();
    press(page, BusinessMoney::kRechargeTag);
    press(page, BusinessMoney::kWithdrawTag);
    EXPECT_EQ(fakes.notices.keyNotices, (std::vector<std::string>{"electronicErr 5.0", "electronicErr 5.0"}));
    page->hidePanel();
    nextFrame();

    signIn(kMedium, {kCard});
    page = open();
    press(page, BusinessMoney::kWithdrawTag);
    BusinessElectronicFunds* funds = nullptr;
    for (engine::Node* child : PopupLayer::getInstance()->getChildren()) {
        if (auto* popup = dynamic_cast<BusinessElectronicFunds*>(child))
            funds = popup;
    }
    ASSERT_NE(funds, nullptr);
    EXPECT_EQ(funds->getDirection(), 1);
    EXPECT_FLOAT_EQ(funds->getContentSize().height, 350 * Quorvan::UIScale);
}

// Only an accepted transfer empties the amounts and says so; with an
// electronic account it also marks the electronic funds moved.
TEST_F(BusinessMoneyTest, TransferResult)
{
    signIn(kMedium, {kCard});
    BusinessMoney* page = open();
    for (BusinessPanelBase* each : {page->getPages()[0], page->getPages()[1]})
        each->getInputs().at(1)->setText("12");
    transferResult(false);
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
    EXPECT_EQ(page->getPages()[1]->getInputs().at(1)->getText(), "12");
    EXPECT_FALSE(manager()->isElectronicFundsMoved());
    transferResult(true);
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"icbcErr_3 5.0"});
    for (BusinessPanelBase* each : {page->getPages()[0], page->getPages()[1]}) {
        EXPECT_EQ(each->getInputs().at(1)->getText(), "");
        EXPECT_NE(each->getInputs().at(0)->getText(), "");
    }
    EXPECT_TRUE(manager()->isElectronicFundsMoved());
}

// The balance is asked when the page shows and every 20th tick; after a
// transfer two ticks ask and the third clears the mark. Zero shows "--".
TEST_F(BusinessMoneyTest, ElectronicBalancePoll)
{
    signIn(kMedium, {kCard});
    BusinessMoney* page = open();
    EXPECT_TRUE(manager()->isElectronicRefresh());
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4021)});
    EXPECT_EQ(page->getElectronicBalanceLabel()->getString(), "--");
    for (int tick = 1; tick < BusinessMoney::kTicksPerRequest; ++tick)
        page->onPollTick(5);
    EXPECT_TRUE(sent().empty());
    page->onPollTick(5);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4021)});

    manager()->setElectronicFundsMoved(true);
    page->onPollTick(5);
    page->onPollTick(5);
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4021), WireBytes(4021)}));
    page->onPollTick(5);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(manager()->isElectronicFundsMoved());

    const struct {
        const char* hundredths;
        const char* shown;
    } balances[] = {{"1250", "12.5"}, {"0", "--"}, {"-0", "--"}, {"123456", "1234.56"}};
    for (const auto& balance : balances) {
        manager()->onElectronicBalanceReply(
            parseJson(std::string(R"J({"account_balance":")J") + balance.hundredths + "\"}"));
        EXPECT_EQ(page->getElectronicBalanceLabel()->getString(), balance.shown) << balance.hundredths;
    }
    page->hidePanel();
    EXPECT_FALSE(manager()->isElectronicRefresh());
}

// The help popup keeps the page open on outside presses until it closes.
TEST_F(BusinessMoneyTest, HelpPopup)
{
    signIn(kMedium, {kCard});
    BusinessMoney* page = open();
    press(page, BusinessMoney::kHelpTag);
    EXPECT_FALSE(page->isAutoClose());
    MoneyHelp* help = nullptr;
    for (engine::Node* child : page->getChildren()) {
        if (auto* popup = dynamic_cast<MoneyHelp*>(child))
            help = popup;
    }
    ASSERT_NE(help, nullptr);
    help->hidePanel();
    EXPECT_TRUE(page->isAutoClose());
}

// The page closes on the bank's sign-out and on a window resize.
TEST_F(BusinessMoneyTest, ClosesOnSignOutAndResize)
{
    signIn();
    open();
    postCustomEventToAllViews("onBusinessLogout");
    nextFrame();
    EXPECT_EQ(BusinessMoney::getInstance(), nullptr);
    open()->onWindowResized(900, 700);
    nextFrame();
    EXPECT_EQ(BusinessMoney::getInstance(), nullptr);
}

// Presses are ignored while the overlay shows.
TEST_F(BusinessMoneyTest, PressesIgnoredWhileLoading)
{
    signIn();
    BusinessMoney* page = open();
    WaitingView::getInstance()->showLoading(4, true);
    press(page, BusinessMoney::kCloseTag);
    press(page, BusinessMoney::kWithdrawalTab);
    EXPECT_TRUE(page->isShown());
    EXPECT_EQ(page->getCurrentTab(), 0);
}
