// The take-profit and stop-loss popup on its own: the request document, the
// check of the prices against the bid, the steppers, the mode that follows
// the position and the notice that the info button opens. Then the bank
// popups freed by the bank's sign-out while what they opened shows.
#include "BankPanelFixture.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/BusinessDeal/BusinessDataPanel.h"
#include "Classes/UIModule/BusinessDeal/BusinessNotification.h"
#include "Classes/UIModule/BusinessDeal/BusinessOrderModify.h"
#include "Classes/UIModule/BusinessDeal/BusinessQR.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/NetModule/BankSideChannel.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Label.h"
#include "support/PeerSideChannelKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gold with a price unit, its long side of two lots; silver likewise.
class BusinessOrderModifyTest : public BankPanelTest {
protected:
    // The base fixture comes first, and the symbol list goes in before the quotes, because quote()
    // looks each contract up in StockData and fails when it finds no entry.
    void SetUp() override
    {
        BankPanelTest::SetUp();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2))));
        manager()->onContractListReply(parseJson(
            R"J({"return_code":0,"actual_row":2,"contract_detail":[
                {"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
                {"contract_id":"Ag(T+D)","unit_hand":1000000000,"price_unit":1}]})J"));
        // Averages are in hundredths, so 46000 is 460.00. One record can yield two positions,
        // keyed by contract and side: gold gives "Au(T+D)_0" for its two long lots and "Au(T+D)_1"
        // for its short one.
        manager()->addPositionData(parseJson(
            R"J({"return_code":0,"actual_row":2,"position_detail":[
                {"contract_id":"Au(T+D)","long_position":2,"short_position":1,"long_position_average":46000,
                 "short_position_average":46000},
                {"contract_id":"Ag(T+D)","long_position":3,"long_position_average":532000}]})J"));
        // Bid and ask differ on purpose: the expected texts then show which of the two a stepper
        // or a price check used.
        quote("Au(T+D)", 459.90f, 460.10f);
        quote("Ag(T+D)", 5321, 5323);
    }

    // The popups are hidden before the frame is run, so that their deferred removal is finished
    // before the base fixture is torn down. The quotes go back to zero because StockData is a
    // singleton and its prices would otherwise carry over into later tests.
    void TearDown() override
    {
        BusinessOrderModify::closePanel();
        if (BusinessNotification* notice = BusinessNotification::getInstance())
            notice->hidePanel();
        nextFrame();
        quote("Au(T+D)", 0, 0);
        quote("Ag(T+D)", 0, 0);
        BankPanelTest::TearDown();
    }

    // Writes straight into the shared store entry. A failed ASSERT_NE leaves only this helper,
    // before the null pointer is used; the calling test runs on.
    static void quote(const std::string& contract, float bid, float ask)
    {
        StockInfo* info = StockData::getInstance()->getStockInfo(contract + BusinessManager::kBankMarketSuffix);
        ASSERT_NE(info, nullptr);
        info->quote.bid = bid;
        info->quote.ask = ask;
    }

    // The key must name a loaded position, since at() throws on an unknown one. The result is the
    // single instance, which callers check for null before using it.
    BusinessOrderModify* open(const std::string& key)
    {
        BusinessOrderModify::open(manager()->getPositions().at(key));
        return BusinessOrderModify::getInstance();
    }

    static void type(BusinessOrderModify* popup, int box, const std::string& text)
    {
        popup->boxOf(box)->getTextField()->setString(text);
    }

    std::string lastNotice() const
    {
        return fakes.notices.keyNotices.empty() ? std::string("<none>") : fakes.notices.keyNotices.back();
    }
};

}  // namespace

TEST_F(BusinessOrderModifyTest, TheDocumentHasSortedKeysAndWholeNumbers)
{
    // The comparison is exact to the character, spaces included. The second argument, 10086, is
    // written twice, as tessalId and as userId, and the prices go out as whole hundredths: 45000
    // stands for 450.00.
    EXPECT_EQ(BusinessOrderModify::requestDocument(880001, 10086, "Au(T+D)", 2, 0, 45000, 47000, 2, 1),
              "{\"clientId\": 880001, \"contractId\": \"Au(T+D)\", \"entrustNumber\": 2, \"id\": 0, "
              "\"stopLossPrice\": 45000, \"stopProfitPrice\": 47000, \"tessalId\": 10086, \"tradeDirection\": 2, "
              "\"type\": 1, \"userId\": 10086}");
    // A contract id is escaped as a JSON string.
    EXPECT_EQ(BusinessOrderModify::requestDocument(1, 2, "a\"b", 0, 7, 0, 0, 1, 3),
              "{\"clientId\": 1, \"contractId\": \"a\\\"b\", \"entrustNumber\": 0, \"id\": 7, \"stopLossPrice\": 0, "
              "\"stopProfitPrice\": 0, \"tessalId\": 2, \"tradeDirection\": 1, \"type\": 3, \"userId\": 2}");
    // Ids past 2^53 keep every digit: the reply names the same client.
    const std::string large =
        BusinessOrderModify::requestDocument(9007199254740993LL, 18446744073709551615ULL, "Au(T+D)", 1, 9007199254740995LL, 0, 0, 2, 2);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would turn it
    // into 9007199254740992. In the same way the id ending in 995 would come out ending in 996.
    EXPECT_NE(large.find("\"clientId\": 9007199254740993,"), std::string::npos) << large;
    EXPECT_NE(large.find("\"id\": 9007199254740995,"), std::string::npos) << large;
    // The largest unsigned 64-bit value, which a signed conversion would print as -1. The closing
    // brace in the pattern also pins userId as the last key.
    EXPECT_NE(large.find("\"userId\": 18446744073709551615}"), std::string::npos) << large;
}

// Whatever keeps the order from being set, the user is told so.
TEST_F(BusinessOrderModifyTest, AnOrderThatIsNotSetIsToldToTheUser)
{
    const std::string notSet = LanguageDataBase::getText("takeProfitStopLossFailed");
    // Without the side-channel key nothing goes out: the press tells so.
    BusinessOrderModify* popup = open("Au(T+D)_0");
    ASSERT_NE(popup, nullptr);
    // One lot and a take-profit of 470, above the bid of 459.90, pass the input checks, so the
    // press gets as far as needing the key.
    type(popup, BusinessOrderModify::kHandsBox, "1");
    type(popup, BusinessOrderModify::kTakeProfitBox, "470");
    clickOn(popup->getConfirmButton());
    EXPECT_EQ(fakes.notices.textNotices, std::vector<std::string>{notSet + " 5.0"});

    // Has to exist before the table below, because the sealed bodies are made by
    // BankSideChannel::seal while the array is being built.
    PeerSideChannelKey key;
    // The first word of notice picks the recorded list, "key" for notices given by language key
    // and "text" for ready-made text. The rest is the one entry that list must hold.
    struct Case {
        const char* what;
        bool transferred;
        std::string body;
        std::string notice;
    };
    const Case cases[] = {
        {"an unreachable service", false, "", "text " + notSet + " (Could not connect) 5.0"},
        {"an empty reply", true, "", "text " + notSet + " 5.0"},
        {"a reply that does not open", true, "bm90IHNlYWxlZA==", "text " + notSet + " (The document is empty.) 5.0"},
        {"a refusal without a reason", true, BankSideChannel::seal(R"J({"status":500})J"),
         "key takeProfitStopLossFailed 5.0"},
        {"a refusal with its reason", true, BankSideChannel::seal(R"J({"status":500,"message":"closed"})J"),
         "text closed 5.0"},
    };
    for (const Case& c : cases) {
        // Both lists are emptied for each case, since the comparison is with a whole list of one
        // entry; the notice from the press above would already break it.
        fakes.notices.keyNotices.clear();
        fakes.notices.textNotices.clear();
        engine::network::HttpResponse response(nullptr, nullptr);
        response.setSucceed(c.transferred);
        response.setResponseCode(c.transferred ? 200 : 0);
        if (!c.transferred)
            response.setErrorBuffer("Could not connect");
        response.setResponseData(std::vector<char>(c.body.begin(), c.body.end()));
        // The handler is static and gets a response built by hand, so every outcome is reached
        // without any network traffic.
        BusinessOrderModify::HandleIcbcMetalTakeProfitStopLoss(nullptr, &response);
        const std::vector<std::string>& shown =
            c.notice.rfind("key ", 0) == 0 ? fakes.notices.keyNotices : fakes.notices.textNotices;
        // Cuts the list name off at the first space: "key takeProfitStopLossFailed 5.0" is
        // compared as "takeProfitStopLossFailed 5.0", while later spaces stay in the text.
        EXPECT_EQ(shown, std::vector<std::string>{c.notice.substr(c.notice.find(' ') + 1)}) << c.what;
    }
}

// With the bid at 459.90, a long side refuses a take-profit of 459.89 and a stop-loss of 459.91,
// each one tick on the wrong side. A short side mirrors this and is measured against the bid as
// well, not the ask. An empty price is skipped, but two empty ones are refused.
TEST_F(BusinessOrderModifyTest, PricesMustLieOnTheirSidesOfTheBid)
{
    struct Case {
        const char* key;
        const char* stopLoss;
        const char* takeProfit;
        const char* notice;
    };
    const Case cases[] = {
        {"Au(T+D)_0", "", "", "businessModify_err_0 5.0"},
        {"Au(T+D)_0", "", "459.89", "business_modify_err_2 5.0"},
        {"Au(T+D)_0", "459.91", "", "business_modify_err_3 5.0"},
        {"Au(T+D)_0", "459.91", "459.89", "business_modify_err_2 5.0"},
        {"Au(T+D)_0", "", "470", nullptr},
        {"Au(T+D)_0", "450", "470", nullptr},
        {"Au(T+D)_1", "", "459.91", "business_modify_err_2 5.0"},
        {"Au(T+D)_1", "459.89", "", "business_modify_err_3 5.0"},
        {"Au(T+D)_1", "470", "450", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stopLoss + " " + c.takeProfit);
        BusinessOrderModify* popup = open(c.key);
        ASSERT_NE(popup, nullptr);
        fakes.notices.keyNotices.clear();
        EXPECT_EQ(popup->validatePrices(c.stopLoss, c.takeProfit), c.notice == nullptr);
        EXPECT_EQ(lastNotice(), c.notice != nullptr ? c.notice : "<none>");
        // Opening while a popup still shows returns that same popup, so each one is closed and a
        // frame run before the next case opens its own position.
        popup->hidePanel();
        nextFrame();
    }
    // Without the contract's symbol there is no bid: refused silently.
    manager()->addPositionData(parseJson(R"J({"return_code":0,"actual_row":1,"position_detail":[
        {"contract_id":"Zz(T+D)","long_position":1,"long_position_average":100}]})J"));
    BusinessOrderModify* popup = open("Zz(T+D)_0");
    ASSERT_NE(popup, nullptr);
    fakes.notices.keyNotices.clear();
    EXPECT_FALSE(popup->validatePrices("1", ""));
    EXPECT_EQ(lastNotice(), "<none>");
}

TEST_F(BusinessOrderModifyTest, TheSteppersKeepHandsWithinTheFreeLotsAndPricesOnTheirTick)
{
    BusinessOrderModify* popup = open("Au(T+D)_0");
    ASSERT_NE(popup, nullptr);
    using Box = BusinessOrderModify;
    // An empty hands box counts up to 1. Two more presses would make 3 but stop at the side's 2
    // lots, and two presses down from there stop at 1, not 0.
    popup->onPlus(Box::kHandsBox);
    EXPECT_EQ(popup->textOf(Box::kHandsBox), "1");
    popup->onPlus(Box::kHandsBox);
    popup->onPlus(Box::kHandsBox);
    EXPECT_EQ(popup->textOf(Box::kHandsBox), "2");
    popup->onMinus(Box::kHandsBox);
    popup->onMinus(Box::kHandsBox);
    EXPECT_EQ(popup->textOf(Box::kHandsBox), "1");
    EXPECT_EQ(popup->getHandsHintLabel()->getString(), LanguageDataBase::getText("businessModify_title_11") + "2");

    // An empty price box starts at the long side's exit prices.
    popup->onPlus(Box::kStopLossBox);
    // The long side's stop-loss starts at the bid and its take-profit at the ask. Trailing zeros
    // are dropped, so 459.90 reads "459.9".
    EXPECT_EQ(popup->textOf(Box::kStopLossBox), "459.9");
    popup->onPlus(Box::kTakeProfitBox);
    EXPECT_EQ(popup->textOf(Box::kTakeProfitBox), "460.1");
    // One tick of 0.01 carries into the tenths here: 390.09 becomes 390.10, shown as "390.1".
    type(popup, Box::kStopLossBox, "390.09");
    popup->onPlus(Box::kStopLossBox);
    EXPECT_EQ(popup->textOf(Box::kStopLossBox), "390.1");
    // A price of one tick is the floor: stepping down leaves it as it is instead of reaching zero.
    type(popup, Box::kStopLossBox, "0.01");
    popup->onMinus(Box::kStopLossBox);
    EXPECT_EQ(popup->textOf(Box::kStopLossBox), "0.01");
    popup->hidePanel();
    nextFrame();

    // Silver steps by whole units; the short side exits at the other price.
    popup = open("Ag(T+D)_0");
    ASSERT_NE(popup, nullptr);
    // The first press on an empty box only fills in the starting price, whichever button it is:
    // minus gives the ask, 5323, not 5322. The next press moves it by 1.
    popup->onMinus(Box::kTakeProfitBox);
    EXPECT_EQ(popup->textOf(Box::kTakeProfitBox), "5323");
    popup->onPlus(Box::kTakeProfitBox);
    EXPECT_EQ(popup->textOf(Box::kTakeProfitBox), "5324");
    type(popup, Box::kStopLossBox, "1");
    popup->onMinus(Box::kStopLossBox);
    EXPECT_EQ(popup->textOf(Box::kStopLossBox), "1");
    popup->hidePanel();
    nextFrame();
    popup = open("Au(T+D)_1");
    ASSERT_NE(popup, nullptr);
    // For a short side the stop-loss starts at the ask, 460.10, where the long side took the bid.
    // The reference label must name the same price.
    popup->onPlus(Box::kStopLossBox);
    EXPECT_EQ(popup->textOf(Box::kStopLossBox), "460.1");
    EXPECT_EQ(popup->getStopLossRefLabel()->getString(),
              FillTextValue(LanguageDataBase::getText("businessModify_title_9"), "460.1"));
}

TEST_F(BusinessOrderModifyTest, OnePopupAtATimeWhoseModeFollowsThePosition)
{
    BusinessOrderModify* popup = open("Au(T+D)_0");
    ASSERT_NE(popup, nullptr);
    // The second open neither replaces the popup nor adds another: the same pointer comes back.
    EXPECT_EQ(open("Au(T+D)_1"), popup);
    EXPECT_TRUE(popup->getConfirmButton()->isVisible());
    EXPECT_FALSE(popup->getModifyButton()->isVisible());

    // The bank reports an order on the side: the popup turns to changing it.
    manager()->addPositionData(parseJson(R"J({"return_code":0,"actual_row":1,"position_detail":[
        {"contract_id":"Au(T+D)","long_position":2,"long_position_average":46000,
         "stop_loss_and_profits":[{"tradeDirection":2,"stopLossPrice":45000,"stopProfitPrice":47000,
                                   "entrustNumber":1,"id":70}]}]})J"));
    // Nothing is called on the popup itself; loading the position data is enough to switch its
    // mode. The boxes are filled from the reported order: entrustNumber 1 gives the hands, and
    // 45000 and 47000 hundredths read "450" and "470".
    EXPECT_TRUE(popup->hasStop());
    EXPECT_FALSE(popup->getConfirmButton()->isVisible());
    EXPECT_TRUE(popup->getModifyButton()->isVisible());
    EXPECT_TRUE(popup->getCancelStopButton()->isVisible());
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kHandsBox), "1");
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kStopLossBox), "450");
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kTakeProfitBox), "470");

    // The info button's notice keeps the popup open while it shows.
    popup->menuCallback(popup->getInfoButton());
    ASSERT_NE(BusinessNotification::getInstance(), nullptr);
    EXPECT_FALSE(popup->isAutoClose());
    BusinessNotification::getInstance()->hidePanel();
    // The notice is not gone as soon as it is hidden; several frames are run before the popup is
    // expected to close by itself again.
    for (int i = 0; i < 10; ++i)
        nextFrame();
    EXPECT_TRUE(popup->isAutoClose());
    EXPECT_EQ(BusinessNotification::getInstance(), nullptr);

    // The bank's sign-out closes it.
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onBusinessLogout", nullptr);
    // The popup is freed in this frame, so from here on only getInstance() may be asked, not the
    // old pointer.
    nextFrame();
    EXPECT_EQ(BusinessOrderModify::getInstance(), nullptr);
}

// Each popup opens what it opens by the user's click, the bank signs out
// (which frees the popup a frame later), and what was opened then closes as
// the user would close it: nothing reaches the freed popup.
TEST_F(BusinessOrderModifyTest, WhatABankPopupOpenedGoesWithItWhenTheBankSignsOut)
{
    // The steps are stored as functions because each owner must be opened only when its turn
    // comes, after the previous case has been cleared away.
    struct Case {
        const char* name;
        // Opens the popup and what it opens; the opened popup.
        std::function<PopuPanelBase*()> open;
        // Whether the owner is gone.
        std::function<bool()> ownerGone;
    };
    const Case cases[] = {
        {"the stop-loss popup's notice",
         [this]() -> PopuPanelBase* {
             BusinessOrderModify* popup = open("Au(T+D)_0");
             clickOn(popup->getInfoButton());
             return BusinessNotification::getInstance();
         },
         [] { return BusinessOrderModify::getInstance() == nullptr; }},
        {"the data panel's exit question",
         [this]() -> PopuPanelBase* {
             loadCustomer(true);
             BusinessDataPanel::openPanel();
             BusinessDataPanel* panel = BusinessDataPanel::getInstance();
             clickOn(panel->getChildButtons().front());
             return panel->getConfirmDialog();
         },
         [] { return BusinessDataPanel::getInstance() == nullptr; }},
        {"the bank sign-in's QR code",
         [this]() -> PopuPanelBase* {
             loadCustomer(true);
             BusinessLogin2::openPanel();
             clickOn(BusinessLogin2::getInstance()->getChildByTag(BusinessLogin2::kQrTag));
             // The sign-in closes on a sign-out only through its page.
             BusinessLogin2::closePanel();
             return BusinessQR::getInstance();
         },
         [] { return BusinessLogin2::getInstance() == nullptr; }},
    };
    for (const Case& c : cases) {
        PopuPanelBase* opened = c.open();
        ASSERT_NE(opened, nullptr) << c.name;
        ASSERT_TRUE(opened->isVisible()) << c.name;
        // Kept as a bare address because the object may be freed by the end of the case;
        // isPopupGone() is given the address alone.
        const void* openedAddress = opened;
        // This reference keeps the opened popup alive through the sign-out, so that its state can
        // still be read and its buttons pressed after it has left the scene.
        opened->retain();
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onBusinessLogout", nullptr);
        for (int frame = 0; frame < 3; ++frame)
            nextFrame();
        EXPECT_TRUE(c.ownerGone()) << c.name;
        EXPECT_FALSE(opened->isVisible()) << c.name;
        EXPECT_EQ(opened->getParent(), nullptr) << c.name;
        // Closed again by the user's own way out: its buttons, else Esc.
        if (auto* dialog = dynamic_cast<MessagePanel*>(opened)) {
            // The callbacks are called directly, as the dialog is hidden and has no parent by now.
            // Both answers are tried, since either could still lead back to the freed owner.
            for (PanelButton* button : {dialog->getLeftButton(), dialog->getRightButton()})
                button->clickCallback(button);
        } else {
            opened->hidePanel();
        }
        // Balances the retain above; without it the popup would outlive the case and the check
        // that it is gone would fail.
        opened->release();
        nextFrame();
        EXPECT_TRUE(PopuPanelBase::isPopupGone(openedAddress)) << c.name;
        // No popup may be left showing, neither the owner nor what it opened, so the next case
        // starts from an empty screen.
        EXPECT_FALSE(PopuPanelBase::hasShownPopups()) << c.name;
    }
}
