/*
 * Feeds a bank account manager hand-written and fixture replies and checks what comes out: its
 * stored state, the window events, the notices shown, the requests sent and the log. Replies enter
 * either through a handler called with parsed JSON or through reply(), which takes a message id
 * and raw text and so also covers parsing and the check of the return code. The customer detail
 * comes first in most tests, because it sets the client id and account state that the requests
 * depend on. The fakes collect events, notices and requests until they are cleared or read, so a
 * test empties them before the step it wants to see alone.
 */
#include "BankLinkFixture.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// The card number and medium id that customer_detail.json is expected to hold. The log test also
// searches for them as data that must not be written out.
const char* const kCard = "6222020200112233445";
const char* const kMedium = "6212880012345678";

// A customer detail of the fixture with members replaced.
std::string detailWith(const std::string& replacements)
{
    // The new members go in front and the fixture's own stay behind them, so a replaced name
    // occurs twice: "status":2 gives {"status":2, followed by the old members with the old status
    // among them. This works because a lookup finds the first of two equal names. The replacements
    // must not be empty, or the object would begin with a comma.
    std::string text = fixtureText("customer_detail.json");
    return "{" + replacements + "," + text.substr(text.find('{') + 1);
}

// Adds two ways to bring the manager into a known state. Tests that want the parsing alone call
// parseCustomerDetail themselves.
class BusinessManagerTest : public BankLinkTest {
protected:
    // Takes the full login path: it parses the detail and then either runs the refresh for a
    // logged-in customer or offers the login. Expect more requests and events from it than from
    // parseCustomerDetail.
    void loadDetail(const std::string& text) { manager.businessLoginDealWith(parseJson(text)); }
    // A logged-in customer with contracts, records and lists.
    void fillAccount()
    {
        // Set before the detail is loaded, because the detail asks for the balance only while a
        // display wants it.
        manager.setBalanceWanted(BusinessManager::kTopBar, true);
        loadDetail(fixtureText("customer_detail.json"));
        // The second contract has no "price_unit" on purpose; it is then read as 0.
        manager.onContractListReply(parseJson(
            R"J({"actual_row":2,"contract_detail":[{"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
                {"contract_id":"Au99.99","unit_hand":10000000}]})J"));
        manager.addPositionData(fixture("positions.json"));
        manager.addStorage(fixture("storage.json"));
        manager.onBalanceReply(fixture("balance.json"));
        manager.onFeeFlowReply(fixture("fee_flow.json"));
        manager.onTransferRecordsReply(fixture("transfers.json"));
        manager.onDailyStatementReply(fixture("daily_statement.json"));
        // The amount comes as text in hundredths, so "12345" is stored as 123.45.
        manager.onElectronicBalanceReply(parseJson(R"J({"account_balance":"12345"})J"));
        // Reading the requests also removes them. Together with the two clears below, a test that
        // starts from here sees just what its own steps cause.
        sent();
        events.clear();
        fakes.notices.keyNotices.clear();
    }
};

// One reply body with the expected verdict and the notices it raises. Keys are notices looked up
// by name, texts are shown as the bank sent them; both are recorded with their seconds, as in "abc
// 4.0".
struct JudgeCase {
    const char* body;
    bool passes;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
};

} // namespace

// Replies without "return_code" are the bank's successes; any other code
// shows the bank's text for 4 s; a value that is no object shows
// "icbcErr_0" for 5 s.
TEST_F(BusinessManagerTest, ReplyCheck)
{
    // A return code refuses a reply only when it is a whole number other than 0: the text "9" and
    // the fraction 0.5 both pass. The code -1 comes without "return_msg", so its notice is an
    // empty text, recorded as " 4.0".
    const JudgeCase cases[] = {
        {"{}", true, {}, {}},
        {R"J({"return_code":0,"balance":5})J", true, {}, {}},
        {R"J({"return_code":"9"})J", true, {}, {}},
        {R"J({"return_code":0.5})J", true, {}, {}},
        {R"J({"return_code":5,"return_msg":"abc"})J", false, {}, {"abc 4.0"}},
        {R"J({"return_code":-1})J", false, {}, {" 4.0"}},
        {"null", false, {"icbcErr_0 5.0"}, {}},
        {"[1]", false, {"icbcErr_0 5.0"}, {}},
        {"7", false, {"icbcErr_0 5.0"}, {}},
    };
    for (const JudgeCase& c : cases) {
        // The fakes keep adding to their lists, so without the clears a case would also see the
        // notices of the cases before it.
        fakes.notices.keyNotices.clear();
        fakes.notices.textNotices.clear();
        EXPECT_EQ(manager.ErrJudge(parseJson(c.body), 4015), c.passes) << c.body;
        EXPECT_EQ(fakes.notices.keyNotices, c.keys) << c.body;
        EXPECT_EQ(fakes.notices.textNotices, c.texts) << c.body;
    }
}

// A reply that fails the check reaches its handler as null: the balance
// stays. Only the message id and the code are logged.
TEST_F(BusinessManagerTest, FailedRepliesChangeNothing)
{
    // Gives the balance a known value, 5000000, that a wrongly accepted reply would replace.
    manager.onBalanceReply(fixture("balance.json"));
    LogWatch log;
    // Carries a balance of 1 next to the refusal, so storing any part of a refused reply would
    // show.
    reply(4015, R"J({"return_code":5,"return_msg":"abc","balance":1})J");
    reply(4015, "null");
    // An empty body and the cut-off one after it raise no notice. That is why the lists below hold
    // one text, from the refusal, and one key, from "null".
    reply(4015, "");
    reply(4015, R"J({"balance":)J");
    EXPECT_EQ(manager.getBalance().balance, 5000000);
    EXPECT_EQ(fakes.notices.textNotices, std::vector<std::string>{"abc 4.0"});
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"icbcErr_0 5.0"});
    EXPECT_TRUE(log.contains("HandleID: 4015, return code 5"));
    // Neither the bank's text nor a piece of a body may be logged. The cut-off body contains
    // "balance", so a parse error that quoted its input would fail here.
    EXPECT_FALSE(log.contains("abc"));
    EXPECT_FALSE(log.contains("balance"));
}

// Logged in takes three things at once: account state 2, login state 1 and a client id other than
// 0. Each failing row breaks one of them.
TEST_F(BusinessManagerTest, LoggedInRule)
{
    struct Case {
        int32_t accountState;
        int32_t loginState;
        int64_t clientId;
        bool loggedIn;
    };
    const Case cases[] = {
        {2, 1, kClient, true},  {2, 1, 0, false},       {1, 1, kClient, false},
        {2, 2, kClient, false}, {2, 0, kClient, false}, {0, 1, kClient, false},
    };
    for (const Case& c : cases) {
        // "status" becomes the login state and "trade_no" the client id.
        loadDetail(detailWith(R"J("status":)J" + std::to_string(c.loginState) + R"J(,"trade_no":)J" +
                              std::to_string(c.clientId)));
        // Must follow loadDetail, which works out the account state from the detail and would
        // overwrite a value set earlier.
        manager.setAccountState(c.accountState);
        EXPECT_EQ(manager.isLogin(), c.loggedIn) << c.accountState << " " << c.loginState << " " << c.clientId;
    }
}

// 0 without an opened account; otherwise 1 when the customer's state is
// neither 0 nor 8 or the login state is 2; otherwise 2.
TEST_F(BusinessManagerTest, AccountStateRule)
{
    // The three inputs of the rule and the account state they must give.
    struct Case {
        int openFlag;
        int customerStatus;
        int status;
        int32_t accountState;
    };
    // The open flag is looked at first: {0, 3, 2} gives 0 although both other values alone would
    // give 1. With the flag set, customer status 3 gives 1 whatever the login state, status 8
    // counts like 0, and login state 2 turns {1, 0} from 2 into 1.
    const Case cases[] = {
        {0, 0, 1, 0}, {0, 3, 2, 0}, {1, 3, 1, 1}, {1, 0, 2, 1}, {1, 8, 1, 2}, {1, 0, 1, 2}, {1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        manager.parseCustomerDetail(
            parseJson(detailWith(R"J("open_account_flag":)J" + std::to_string(c.openFlag) + R"J(,"customer_status":)J" +
                                 std::to_string(c.customerStatus) + R"J(,"status":)J" + std::to_string(c.status))));
        EXPECT_EQ(manager.getAccountState(), c.accountState) << c.openFlag << c.customerStatus << c.status;
        EXPECT_EQ(manager.isTradingReady(), c.accountState == 2 && c.status != 2);
    }
}

TEST_F(BusinessManagerTest, CustomerDetailFillsTheAccount)
{
    // Parses without the login path, so the requests checked below come from the parsing itself
    // and not from the refresh.
    manager.parseCustomerDetail(fixture("customer_detail.json"));
    EXPECT_EQ(manager.getClientId(), kClient);
    EXPECT_EQ(manager.getClientIdText(), "880001");
    EXPECT_EQ(manager.getPhoneTail(), "3445");
    EXPECT_EQ(manager.getCardNo(), kCard);
    EXPECT_EQ(manager.getCardTag(), 3);
    EXPECT_EQ(manager.getElectronicAccountId(), kMedium);
    EXPECT_EQ(manager.getLoginState(), 1);
    EXPECT_EQ(manager.getAccountState(), 2);
    EXPECT_TRUE(manager.isTradingReady());
    EXPECT_FALSE(manager.needsBinding());
    EXPECT_EQ(manager.getBoundMediumAt(0), kCard);
    EXPECT_EQ(manager.getBoundMediumAt(1), kMedium);
    // An index past the end or below zero gives an empty text, so callers need no range check of
    // their own.
    EXPECT_EQ(manager.getBoundMediumAt(2), "");
    EXPECT_EQ(manager.getBoundMediumAt(-1), "");
    ASSERT_EQ(manager.getMarginRates().size(), 1u);
    EXPECT_EQ(manager.getMarginRates().at("Au(T+D)").icbcShortMarginRate, 1600);
    // The main window only.
    EXPECT_EQ(events.main, (std::vector<std::string>{"onUpdateBusinessCustomerStatus", "onResetTransaction",
                                                     "updateBusinessStatus"}));
    EXPECT_TRUE(events.further.empty());
    // The account turned ready: its contracts are asked, once; the balance
    // only while a display wants it.
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4027)});
    EXPECT_EQ(fakes.charts.tradeStateRefreshes, 1);
    // The same detail again with the balance now wanted. The account state stays 2, so the
    // contracts (4027) are not asked again and the balance request (4015) stands alone.
    manager.setBalanceWanted(BusinessManager::kTradeInformation, true);
    manager.parseCustomerDetail(fixture("customer_detail.json"));
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4015).i64(kClient)});
    EXPECT_EQ(fakes.charts.tradeStateRefreshes, 2);

    // An unbound customer gets the binding form.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("status":0)J")));
    // A login state of 0 is what asks for binding; 1 and 2 do not.
    EXPECT_TRUE(manager.needsBinding());
}

// Three details that end the parsing at different depths. The manager is kept between them, and
// the checks at the end on chart refreshes and requests cover all three.
TEST_F(BusinessManagerTest, CustomerDetailStopsEarly)
{
    // Another institute's account: nothing but the event.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("open_institute_flag":"0")J")));
    EXPECT_EQ(manager.getClientId(), 0);
    EXPECT_EQ(events.main, std::vector<std::string>{"onUpdateBusinessCustomerStatus"});

    // Signed out by the bank: who the customer is, no card data, no refresh.
    events.clear();
    // The client id is still stored at this point, because signing in again with 4046 needs it.
    // The card number comes later in the parsing and stays empty.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("status":2)J")));
    EXPECT_EQ(manager.getClientId(), kClient);
    EXPECT_EQ(manager.getAccountState(), 1);
    EXPECT_EQ(manager.getCardNo(), "");
    EXPECT_EQ(events.main, (std::vector<std::string>{"onUpdateBusinessCustomerStatus", "onResetTransaction"}));

    // No account opened: the status event without the refresh.
    events.clear();
    manager.parseCustomerDetail(parseJson(detailWith(R"J("open_account_flag":0)J")));
    EXPECT_EQ(events.main, (std::vector<std::string>{"onUpdateBusinessCustomerStatus", "onResetTransaction",
                                                     "updateBusinessStatus"}));
    // An account that never reaches state 2 refreshes no chart and asks for no contracts.
    EXPECT_EQ(fakes.charts.tradeStateRefreshes, 0);
    EXPECT_TRUE(sent().empty());
}

// The first login state that finds the account logged in runs the refresh;
// a second one parses the detail again but does not repeat it.
TEST_F(BusinessManagerTest, LoginStateRunsTheRefreshOnce)
{
    manager.setBalanceWanted(BusinessManager::kTopBar, true);
    LogWatch log;
    // Read before the detail is loaded, because the first pages of the order lists are built from
    // the server time.
    const int64_t now = int64_t(getServerTime());
    loadDetail(fixtureText("customer_detail.json"));
    EXPECT_TRUE(manager.isLoginHandled());
    // The current orders of lists 3 and 2 are empty: their first pages.
    const std::vector<std::string> requests = sent();
    // The order requests carry dates, so the exact list is compared only when the exchange date of
    // that moment equals the server's date text. Otherwise the expected bytes could differ without
    // a fault in the manager.
    if (BusinessManager::exchangeDate(now, 0) == BusinessManager::getServerDateText()) {
        // The first two requests come from parsing the detail: the wanted balance, then the
        // contracts of an account that just turned ready. The rest is the refresh, which ends with
        // a second balance request. The order is part of the check.
        EXPECT_EQ(requests, (std::vector<std::string>{WireBytes(4015).i64(kClient), WireBytes(4027),
                                                      WireBytes(4009).i64(kClient).text("").u8(1).u8(5),
                                                      WireBytes(4018).i64(kClient).text("").u8(1).u8(11),
                                                      firstCurrentPage(kClient, 3, now),
                                                      firstCurrentPage(kClient, 2, now),
                                                      WireBytes(4015).i64(kClient)}));
    }
    EXPECT_TRUE(log.contains("BusinessManager::businessLoginDealWith 2"));
    EXPECT_TRUE(log.contains("BusinessManager::businessLoginDealWith 4"));
    EXPECT_TRUE(log.contains("BusinessManager::updateBusinessData 1"));

    loadDetail(fixtureText("customer_detail.json"));
    // Parsing still asks for the wanted balance, but the account was ready already and the login
    // is marked as handled, so neither the contracts nor the refresh follow.
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4015).i64(kClient)});
}

// A customer not logged in is offered the bank login once per run: the
// login page while the trade gateway is connected, else why not.
TEST_F(BusinessManagerTest, LoggedOutCustomerIsOfferedTheLoginOnce)
{
    loadDetail(detailWith(R"J("status":2)J"));
    EXPECT_FALSE(manager.isLoginHandled());
    // The trade gateway is not connected here, so the offer takes the form of a notice. It still
    // uses up the one offer, and the second detail adds nothing.
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"loginMsg23 5.0"});
    loadDetail(detailWith(R"J("status":2)J"));
    EXPECT_EQ(fakes.notices.keyNotices.size(), 1u);

    HandleIcbcMetalMsg::getInstance()->setConnected(true);
    events.clear();
    // Called directly, because the automatic offer has been used up by the details above.
    // Connected, it opens the login page in the main window and the further ones alike.
    manager.openLoginOrWarn();
    EXPECT_EQ(events.main, (std::vector<std::string>{"onHideTransactionInfo", "onShowBusinessLogin"}));
    EXPECT_EQ(events.further, events.main);
}

TEST_F(BusinessManagerTest, LoginReplyResults)
{
    manager.onLoginReply(parseJson(R"J({"verification_result":-2})J"));
    manager.onLoginReply(parseJson(R"J({"verification_result":2})J"));
    manager.onLoginReply(parseJson("null"));
    // Results -2 and 2 and a failed reply leave the main window as it is. Result 1 is the one that
    // closes the login page.
    EXPECT_TRUE(events.main.empty());
    manager.onLoginReply(parseJson(R"J({"verification_result":1})J"));
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"phoneInstituteErr 10.", "icbcErr_2 5.0", "icbcErr_1 5.0"}));
    // Each window hides the login page, but the switch to the bank's view goes to the main window
    // alone.
    EXPECT_EQ(events.main, (std::vector<std::string>{"onHideBusinessLogin", "switchBusiness"}));
    EXPECT_EQ(events.further, std::vector<std::string>{"onHideBusinessLogin"});
}

TEST_F(BusinessManagerTest, SignInRequestsAndReplies)
{
    // Login state 2 leaves a known client id without a login, which is the state a repeated
    // sign-in starts from.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("status":2)J")));
    sent();
    manager.sendLogin("600100", "bank1234", 1);
    // This flag decides the message: without it sendLogin sends 4509 with the bank code, with it
    // 4046 with the stored client id in place of the bank code. The password goes into both.
    manager.setRelogin(true);
    manager.sendLogin("600100", "bank1234", 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4509).text("600100").text("bank1234").u8(1).u8(2),
                                                WireBytes(4046).i64(kClient).u8(1).text("bank1234")}));

    // Any value other than 5 will do; it shows that a successful sign-in sets the count back to 5.
    SettingData::getInstance()->loginOpenGestureCount.set(2);
    events.clear();
    manager.onLoginSuccessReply(parseJson(R"J({"return_code":0})J"));
    // The flag is dropped on success, otherwise the next sign-in would go out as 4046 again.
    EXPECT_FALSE(manager.isRelogin());
    EXPECT_EQ(SettingData::getInstance()->loginOpenGestureCount.get(), 5);
    EXPECT_EQ(events.main,
              (std::vector<std::string>{"onBusinessLoginSuccess 1", "onHideBusinessLogin", "switchBusiness"}));
    EXPECT_EQ(events.further, (std::vector<std::string>{"onBusinessLoginSuccess 1", "onHideBusinessLogin"}));
    EXPECT_TRUE(fakes.notices.keyNotices.empty());

    events.clear();
    // Takes the same way through the windows as the login success but also shows "icbcErr_4",
    // which the handler before it does not.
    manager.onSwitchAccountReply(parseJson("{}"));
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"icbcErr_4 5.0"});
    EXPECT_EQ(events.main.size(), 3u);

    // A refused sign-in tells the popups with the flag 0.
    events.clear();
    manager.onSwitchAccountReply(parseJson("null"));
    manager.onLoginSuccessReply(parseJson("null"));
    EXPECT_EQ(events.further, (std::vector<std::string>{"onBusinessLoginSuccess 0", "onBusinessLoginSuccess 0"}));
    // Still the one notice from the accepted reply: the handlers add none for null, since the
    // check of the return code has already told the user.
    EXPECT_EQ(fakes.notices.keyNotices.size(), 1u);
}

// State 2 is the one state that passes, and it does so silently. The other states return false,
// and the mini flag chooses which notice explains it.
TEST_F(BusinessManagerTest, CheckLoginWithTips)
{
    struct Case {
        int32_t state;
        bool mini;
        bool ready;
        std::vector<std::string> notices;
    };
    // In the mini case states 0 and 1 have notices of their own; otherwise both lead to the
    // "loginMsg23" that a customer gets while the trade gateway is not connected. State 3 is
    // refused without a notice.
    const Case cases[] = {
        {2, true, true, {}},
        {2, false, true, {}},
        {0, true, false, {"mini pleaceLoginICBC 5.0"}},
        {1, true, false, {"mini icbcAccountTradingText 5.0"}},
        {0, false, false, {"loginMsg23 5.0"}},
        {1, false, false, {"loginMsg23 5.0"}},
        {3, false, false, {}},
    };
    for (const Case& c : cases) {
        fakes.notices.keyNotices.clear();
        manager.setAccountState(c.state);
        EXPECT_EQ(manager.checkLoginWithTips(c.mini), c.ready) << c.state << c.mini;
        EXPECT_EQ(fakes.notices.keyNotices, c.notices) << c.state << c.mini;
    }
    EXPECT_TRUE(BusinessManager::isSilverContract("Ag(T+D)"));
    // The lower-case "mag" counts as silver too, so the test is not limited to ids written like
    // "Ag(T+D)".
    EXPECT_TRUE(BusinessManager::isSilverContract("mag"));
    EXPECT_FALSE(BusinessManager::isSilverContract("Au(T+D)"));
}

TEST_F(BusinessManagerTest, SmsCodeReply)
{
    // The digits must be a text that is not empty. An empty text, the number 3445 and a failed
    // reply are passed over without a notice.
    manager.onSmsCodeReply(parseJson(R"J({"last_4_digits":""})J"));
    manager.onSmsCodeReply(parseJson(R"J({"last_4_digits":3445})J"));
    manager.onSmsCodeReply(parseJson("null"));
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
    manager.onSmsCodeReply(parseJson(R"J({"last_4_digits":"3445"})J"));
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"verificationGetSuc 5.0"});
}

// The bank's own logout keeps only the client id, which the confirmation
// 4046 needs; the account is known but not ready, and its contracts are
// asked again once it is ready again.
TEST_F(BusinessManagerTest, BankLogoutKeepsOnlyTheClientId)
{
    fillAccount();
    // Raised so that the check below can see the logout take it back.
    manager.setRelogin(true);
    // Customer status 0 with login state 1 is a plain status update: it is stored and announced,
    // and the login stays.
    manager.onCustomerStatusReply(parseJson(R"J({"customer_status":0,"status":1})J"));
    EXPECT_EQ(events.main, std::vector<std::string>{"onUpdateBusinessCustomerStatus"});
    EXPECT_EQ(manager.getCustomerStatus(), 0);
    EXPECT_TRUE(manager.isLogin());

    events.clear();
    manager.onCustomerStatusReply(parseJson(R"J({"customer_status":0,"status":2})J"));
    EXPECT_EQ(events.main,
              (std::vector<std::string>{"onUpdateBusinessCustomerStatus", "onBusinessLogout", "updateBusinessStatus"}));
    // The bank's logout is told to the main window alone, unlike clearDataCache, which also
    // reaches the further windows.
    EXPECT_TRUE(events.further.empty());
    EXPECT_EQ(manager.getClientId(), kClient);
    EXPECT_EQ(manager.getClientIdText(), "880001");
    EXPECT_EQ(manager.getAccountState(), 1);
    EXPECT_EQ(manager.getLoginState(), 2);
    EXPECT_FALSE(manager.isLogin());
    EXPECT_FALSE(manager.isTradingReady());
    // The login state is now 2 and not 0, so the customer is asked to sign in and not to bind the
    // account again.
    EXPECT_FALSE(manager.needsBinding());
    // Has to be reset, or the next login would count as handled and the refresh would not run.
    EXPECT_FALSE(manager.isLoginHandled());
    EXPECT_FALSE(manager.isRelogin());
    EXPECT_EQ(manager.getCardNo(), "");
    EXPECT_EQ(manager.getCardTag(), 0);
    EXPECT_EQ(manager.getPhoneTail(), "");
    EXPECT_EQ(manager.getElectronicAccountId(), "");
    EXPECT_EQ(manager.getBoundMediumAt(0), "");
    EXPECT_EQ(manager.getBalance().balance, 0);
    EXPECT_EQ(manager.getEquityTotal(), 0);
    EXPECT_EQ(manager.getElectronicBalance(), 0);
    EXPECT_TRUE(manager.getContracts().empty());
    EXPECT_TRUE(manager.getMarginRates().empty());
    EXPECT_TRUE(manager.getPositions().empty());
    EXPECT_TRUE(manager.getHeldContracts().empty());
    EXPECT_TRUE(manager.getStorage().empty());
    EXPECT_TRUE(manager.getFeeFlow().empty());
    EXPECT_TRUE(manager.getTransfers().empty());
    EXPECT_EQ(manager.getDailyStatement().amount("debt"), 0);
    // These order lists and the two trade histories below are shared instances outside the
    // manager, so the logout has to empty them as well.
    for (int listType : {2, 3, 6, 7})
        EXPECT_TRUE(BusinessCommissionManager::getTypeInstance(listType)->orders().empty()) << listType;
    EXPECT_TRUE(BusinessHistoryManager::getInstance4()->trades().empty());
    EXPECT_TRUE(BusinessHistoryManager::getInstance5()->trades().empty());

    loadDetail(fixtureText("customer_detail.json"));
    EXPECT_TRUE(manager.isLogin());
    const std::vector<std::string> requests = sent();
    // The account went from state 2 to 1 and back to 2, which asks for the contracts anew. The
    // request is searched for, not compared by position, because the refresh sends others around
    // it.
    EXPECT_NE(std::find(requests.begin(), requests.end(), WireBytes(4027).str()), requests.end());
}

// Signing out of the program empties every record, the client id too, and
// hides the bank panels in every window.
TEST_F(BusinessManagerTest, SignOutEmptiesEverything)
{
    fillAccount();
    manager.clearDataCache();
    EXPECT_EQ(manager.getClientId(), 0);
    EXPECT_EQ(manager.getClientIdText(), "");
    EXPECT_EQ(manager.getAccountState(), 0);
    EXPECT_EQ(manager.getLoginState(), 0);
    // The cleared value is -1, because 0 is a customer status the bank really sends.
    EXPECT_EQ(manager.getCustomerStatus(), -1);
    // With the login state back at 0 the account reads as not bound, which is the difference from
    // a logout by the bank.
    EXPECT_TRUE(manager.needsBinding());
    EXPECT_EQ(manager.getBalance().transactionBalance, 0);
    EXPECT_TRUE(manager.getContracts().empty());
    EXPECT_TRUE(manager.getFeeFlow().empty());
    EXPECT_TRUE(manager.getTransfers().empty());
    // The positions from fillAccount raised this flag, and the clearing must leave it raised.
    EXPECT_TRUE(manager.isHeldContractsChanged());
    const std::vector<std::string> hidden{"onHideTransactionInfo", "onHideBusinessLogin", "clearDataCache"};
    EXPECT_EQ(events.main, hidden);
    EXPECT_EQ(events.further, hidden);
    // Nothing is asked for a customer who is gone.
    manager.requestBalance();
    // Returns false when nothing was sent, here because the client id is 0.
    EXPECT_FALSE(manager.requestPositionsAgain());
    manager.requestTransferRecords("2024-03-01", "2024-03-31");
    EXPECT_TRUE(sent().empty());
}

// A balance reply without "owing_amount" stores 0; the equity is the
// margin, trading and frozen balance in the currency unit plus the floating
// profit. With an electronic account and its refresh on, the electronic
// balance is asked too.
TEST_F(BusinessManagerTest, BalanceAndEquity)
{
    manager.onBalanceReply(fixture("balance.json"));
    EXPECT_EQ(manager.getBalance().owingAmount, 0);
    // Amounts are kept in hundredths: 1380360 + 4000000 + 12345 = 5392705, which gives 53927.05.
    // No positions are loaded, so the floating profit adds nothing.
    EXPECT_DOUBLE_EQ(manager.getEquityTotal(), (1380360 + 4000000 + 12345) * 0.01);
    EXPECT_EQ(events.further, (std::vector<std::string>{"updateBusinessBalance", "updateProfitAndLoss"}));
    EXPECT_TRUE(sent().empty());

    // With no account opened the detail still brings the electronic account but sends no request
    // of its own, so the list below holds just what the balance replies cause.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("open_account_flag":0)J")));
    manager.onBalanceReply(fixture("balance.json"));
    // The reply before this line finds the electronic account but the refresh off and asks
    // nothing; the one after it sends the single 4021.
    manager.setElectronicRefresh(true);
    manager.onBalanceReply(fixture("balance.json"));
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4021)});
}

TEST_F(BusinessManagerTest, ContractsAndPriceSteps)
{
    // The row count decides: with "actual_row" 0 the row that is present is ignored, and no window
    // is told.
    manager.onContractListReply(parseJson(R"J({"actual_row":0,"contract_detail":[{"contract_id":"Au(T+D)"}]})J"));
    EXPECT_TRUE(manager.getContracts().empty());
    EXPECT_TRUE(events.further.empty());

    manager.onContractListReply(parseJson(
        R"J({"actual_row":3,"contract_detail":[{"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
            {"contract_id":"Au99.99","unit_hand":10000000},{"contract_id":"","unit_hand":5}]})J"));
    // Three rows come in and two are kept, since a row with an empty contract id is skipped.
    EXPECT_EQ(manager.getContracts().size(), 2u);
    EXPECT_EQ(events.further,
              (std::vector<std::string>{"updateProfitAndLoss", "updateBOrder 0 -1 0", "updateContract"}));
    struct Case {
        const char* contract;
        int32_t unit;
        double step;
        int64_t handUnit;
    };
    // A price unit of 1 gives a step of 1.0 and a unit of 0 gives 0.001. The last two contracts
    // are not in the list: their price unit falls back on a value that depends on the contract id,
    // and their hand unit is 0, meaning unknown. The raw hand units do not shrink by one common
    // factor: 1000000000000 becomes 1000, 10000000 becomes 10.
    const Case cases[] = {
        {"Au(T+D)", 1, 1.0, 1000},
        {"Au99.99", 0, 0.001, 10},
        {"Ag(T+N1)", 1, 1.0, 0},
        {"Pt99.95", 0, 0.001, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.getPriceUnit(c.contract), c.unit) << c.contract;
        EXPECT_EQ(manager.getPriceStep(c.contract), c.step) << c.contract;
        EXPECT_EQ(manager.getHandUnit(c.contract), c.handUnit) << c.contract;
    }
}

TEST_F(BusinessManagerTest, PositionAndStorageReplies)
{
    // A failed reply and one without rows both end before any window is told to redraw.
    manager.addPositionData(parseJson("null"));
    manager.addPositionData(parseJson(R"J({"actual_row":0,"position_detail":[]})J"));
    EXPECT_TRUE(events.further.empty());

    manager.addPositionData(fixture("positions.json"));
    EXPECT_EQ(events.further, (std::vector<std::string>{"updateProfitAndLoss", "updateBOrder 0 -1 0"}));
    EXPECT_TRUE(manager.isHeldContractsChanged());
    EXPECT_EQ(manager.getPositions().size(), 3u);
    // Starts with an entry of its own to show that the call adds to the list and does not replace
    // it. Three positions give two symbols, because positions in the same contract share one.
    std::vector<std::string> symbols{"XAUUSD.GOODS"};
    manager.getContractSymbols(symbols);
    EXPECT_EQ(symbols, (std::vector<std::string>{"XAUUSD.GOODS", "Ag(T+D).ICBCM", "Au(T+D).ICBCM"}))
        << "appended, one per held contract";
    manager.setPositionAnchor("Au(T+D)_0");
    EXPECT_EQ(manager.buildPositionList(0, true).back().key, "bPositionMore");

    events.clear();
    manager.addStorage(fixture("storage.json"));
    // The first number tells the two lists apart: 0 after positions, 1 after storage.
    EXPECT_EQ(events.further, std::vector<std::string>{"updateBOrder 1 -1 0"});
    EXPECT_EQ(manager.buildStorageList(0, false).size(), 2u);
}

TEST_F(BusinessManagerTest, TransferRecordRequests)
{
    // No customer: nothing, not even the range.
    manager.requestTransferRecords("2024-03-01", "2024-03-31");
    EXPECT_TRUE(sent().empty());

    // Brings the client id that the requests need, while an account that is not opened sends
    // nothing by itself.
    manager.parseCustomerDetail(parseJson(detailWith(R"J("open_account_flag":0)J")));
    // An empty start keeps the range and sends nothing; neither is sent
    // while the overlay shows.
    manager.requestTransferRecords("", "2024-03-31");
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    // Raised by hand to stand for a request still waiting. Both calls below must then do nothing,
    // so two queries cannot overlap.
    WaitingView::getInstance()->showLoading(4, true);
    manager.requestTransferRecords("2024-03-01", "2024-03-31");
    manager.requestTransferRecordsPage("", "S1", "2024-03-02");
    EXPECT_TRUE(sent().empty());

    // Each request waits under the overlay; its reply ends it.
    WaitingView::getInstance()->hideLoading();
    manager.requestTransferRecords("2024-03-01", "2024-03-31");
    EXPECT_TRUE(BusinessManager::isLoadingShown());
    // Even a failed reply has to end the overlay; if it stayed, the page request on the next line
    // would be blocked.
    manager.onTransferRecordsReply(parseJson("null"));
    manager.requestTransferRecordsPage("f", "S1", "2024-03-02");
    EXPECT_TRUE(BusinessManager::isLoadingShown());
    // The first query sends 1 with empty row keys and the date "9999-12-31", later than any
    // record. The page query sends 3 with the row it continues from: "f", "S1" and that row's
    // date. It is given no range, so both dates of the range come from the query before it.
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4016)
                                                    .i64(kClient)
                                                    .u8(1)
                                                    .u8(5)
                                                    .u8(9)
                                                    .text("2024-03-01")
                                                    .text("2024-03-31")
                                                    .text("")
                                                    .text("")
                                                    .text("9999-12-31"),
                                                WireBytes(4016)
                                                    .i64(kClient)
                                                    .u8(3)
                                                    .u8(5)
                                                    .u8(9)
                                                    .text("2024-03-01")
                                                    .text("2024-03-31")
                                                    .text("f")
                                                    .text("S1")
                                                    .text("2024-03-02")}));
}

// Fee flow, transfers and the statement end the loading overlay, failed or
// not; "discrepancyInfoNull" shows only for a reply without rows.
TEST_F(BusinessManagerTest, StatementRepliesEndTheOverlay)
{
    // Runs the same check on three handlers through member pointers. The overlay is raised again
    // in each round, so each handler has to end it itself.
    for (auto reply : {&BusinessManager::onFeeFlowReply, &BusinessManager::onTransferRecordsReply,
                       &BusinessManager::onDailyStatementReply}) {
        WaitingView::getInstance()->showLoading(4, true);
        (manager.*reply)(parseJson("null"));
        EXPECT_FALSE(BusinessManager::isLoadingShown());
    }
    EXPECT_TRUE(events.further.empty());
    EXPECT_TRUE(fakes.notices.keyNotices.empty());

    manager.onFeeFlowReply(fixture("fee_flow.json"));
    manager.onTransferRecordsReply(fixture("transfers.json"));
    manager.onDailyStatementReply(fixture("daily_statement.json"));
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
    EXPECT_EQ(events.further,
              (std::vector<std::string>{"updateBusinessCrashFlow", "discrepancyInfoCall", "updateBusinessDaily"}));
    // The marker at the end of a page is counted as a row: four entries are three fees and a
    // marker, and three are two transfers and a marker.
    EXPECT_EQ(manager.getFeeFlow().size(), 4u);
    EXPECT_EQ(manager.getTransfers().size(), 3u);
    EXPECT_EQ(manager.getDailyStatement().amount("fine"), 42);

    // A reply without rows still takes the old marker off, so four entries become three here and
    // three become two for the transfers, and each of them shows the notice.
    manager.onFeeFlowReply(parseJson(R"J({"actual_row":0})J"));
    manager.onTransferRecordsReply(parseJson(R"J({"actual_row":0})J"));
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"discrepancyInfoNull 5.0", "discrepancyInfoNull 5.0"}));
    // Each list keeps its rows and loses its marker.
    EXPECT_EQ(manager.getFeeFlow().size(), 3u);
    EXPECT_EQ(manager.getTransfers().size(), 2u);
    manager.clearTransferRecords();
    EXPECT_TRUE(manager.getTransfers().empty());
}

TEST_F(BusinessManagerTest, ElectronicAccountReplies)
{
    // Money is never partly read: "12abc" is no 0.12.
    for (const char* body : {R"J({"account_balance":""})J", R"J({"account_balance":"abc"})J",
                             R"J({"account_balance":"12abc"})J", R"J({"account_balance":"12 "})J", R"J({})J",
                             "null"})
        manager.onElectronicBalanceReply(parseJson(body));
    EXPECT_TRUE(events.further.empty());
    // The whole text is a number of hundredths: "12345" is 123.45.
    manager.onElectronicBalanceReply(parseJson(R"J({"account_balance":"12345"})J"));
    EXPECT_DOUBLE_EQ(manager.getElectronicBalance(), 123.45);
    EXPECT_EQ(events.further, std::vector<std::string>{"updateElectronic"});

    // A failed reply neither marks funds as moved nor shows a notice; the first accepted one does
    // both.
    manager.onElectronicInReply(parseJson("null"), false);
    EXPECT_FALSE(manager.isElectronicFundsMoved());
    manager.onElectronicInReply(parseJson("{}"), false);
    EXPECT_TRUE(manager.isElectronicFundsMoved());
    manager.onElectronicInReply(parseJson("{}"), true);
    manager.onElectronicOutReply(parseJson("{}"), false);
    manager.onElectronicOutReply(parseJson("{}"), true);
    manager.onBindElectronicReply(parseJson("{}"));
    // The direction and the second argument choose the notice: in gives 1 or 3, out gives 2 or 4,
    // each time for false and true. Binding gives 0.
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"ElectronicSuccess1 5.0", "ElectronicSuccess3 5.0", "ElectronicSuccess2 5.0",
                                        "ElectronicSuccess4 5.0", "ElectronicSuccess0 5.0"}));
    EXPECT_EQ(events.further.back(), "bindElectronic");
}

// An accepted transfer asks for the balance again (4513) while signed in;
// a refused one, or one without a signed-in account, asks nothing.
TEST_F(BusinessManagerTest, TransferReplyRefreshesTheBalance)
{
    // Accepted, but no customer is signed in, so there is no client id to ask a balance for.
    reply(4014, "{}");
    EXPECT_TRUE(sent().empty());
    fillAccount();
    reply(4014, R"J({"return_code":6,"return_msg":"insufficient funds"})J");
    EXPECT_TRUE(sent().empty());
    reply(4014, "{}");
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4513).i64(kClient)});
}

// The card reply keeps the bank's electronic account number and tells the
// binding popup; a failed reply keeps the number before. Both end the
// loading overlay.
TEST_F(BusinessManagerTest, ElectronicCardReply)
{
    WaitingView::getInstance()->showLoading(4, true);
    reply(4048, R"J({"return_code":0,"medium_id":"6212880012345678"})J");
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    EXPECT_EQ(manager.getPanelText(BusinessManager::kElectronicMediumId), kMedium);
    EXPECT_EQ(events.further, std::vector<std::string>{"getElectronicCard"});
    events.clear();
    // The first reply ended the overlay, so it must be raised again to show that a refused reply
    // ends it too.
    WaitingView::getInstance()->showLoading(4, true);
    reply(4048, R"J({"return_code":2,"return_msg":"no account"})J");
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    EXPECT_EQ(manager.getPanelText(BusinessManager::kElectronicMediumId), kMedium);
    EXPECT_TRUE(events.further.empty());
}

// No bank reply, card number, medium id, client id or amount reaches the
// log, whatever the account goes through.
TEST_F(BusinessManagerTest, NoBankDataInTheLog)
{
    // Starts watching before the account is filled, so that whatever the loading logs is covered.
    LogWatch log;
    fillAccount();
    // The bank's own text holds the card number here, so logging the text of a refusal would give
    // the number away even if no field were logged. "frozen" in the list below catches the text
    // itself.
    reply(4015, R"J({"return_code":3,"return_msg":"card 6222020200112233445 frozen"})J");
    manager.onCustomerStatusReply(parseJson(R"J({"customer_status":0,"status":2})J"));
    manager.clearDataCache();
    const std::string text = log.text();
    for (const char* secret : {kCard, kMedium, "880001", "5123456", "4000000", "1380360", "frozen"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    // Shows that the log was really captured; with an empty log the search above would pass
    // without proving anything.
    EXPECT_NE(text.find("HandleID: 4015, return code 3"), std::string::npos);
}
