#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "TradeFakes.h"
#include "TradeTestKit.h"
#include "engine/director/EngineFixture.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A reply that the fake manager's error judge accepts, and one it refuses.
const std::string kAccepted = "{\"return_code\":0,\"balance\":\"1024.50\"}";
const std::string kRefused = "{\"return_code\":7,\"return_msg\":\"refused\"}";

class BankRepliesTest : public ::testing::Test {
protected:
    void TearDown() override { CHandleTransactionMsg::destroyInstance(); }
    // Replies reach the bank table through the trade dispatcher, as the
    // pump hands them over.
    void deliver(const std::string& bytes)
    {
        MsgPacket message = receivedMessage(bytes);
        CHandleTransactionMsg::getInstance()->HandleMessage(message);
    }
    void reply(uint16_t id, const std::string& json) { deliver(WireBytes(id).text(json)); }

    TradeFakes fakes;
};

struct ReplyCase {
    uint16_t id;
    // The manager's operation, with its extra argument when it has one.
    std::string operation;
    std::string extra;
    // A failed reply is passed on as null, or not at all.
    bool ifNotNull;
    bool hidesLoading;
};

} // namespace

// Every reply id, accepted and refused by the error judge: the operation it
// reaches, whether a refused reply still reaches it (as null), and whether it
// ends the loading overlay.
TEST_F(BankRepliesTest, EveryReplyReachesItsOperation)
{
    const ReplyCase cases[] = {
        {4003, "onDailyStatementReply", "", false, false},
        {4006, "onContractListReply", "", false, false},
        {4007, "onFeeFlowReply", "", false, false},
        {4008, "onLoginReply", "", false, false},
        {4512, "onLoginReply", "", false, false},
        {4009, "addPositionData", "", false, false},
        {4514, "addPositionData", "", false, false},
        {4011, "onSmsCodeReply", "", false, false},
        {4014, "onTransferReply", "", true, true},
        {4015, "onBalanceReply", "", false, false},
        {4513, "onBalanceReply", "", false, false},
        {4016, "onTransferRecordsReply", "", false, false},
        {4017, "businessLoginDealWith", "", false, false},
        {4503, "businessLoginDealWith", "", false, false},
        {4018, "addStorage", "", false, false},
        {4019, "onHistoryReply", "", false, false},
        {4021, "onElectronicBalanceReply", "", true, false},
        {4508, "onElectronicBalanceReply", "", true, false},
        {4022, "onElectronicInReply", "0", true, true},
        {4506, "onElectronicInReply", "1", true, false},
        {4023, "onElectronicOutReply", "0", true, true},
        {4507, "onElectronicOutReply", "1", true, false},
        {4024, "onBindElectronicReply", "", true, false},
        {4027, "onContractListReply", "", true, false},
        {4028, "onSwitchAccountReply", "", false, false},
        {4033, "onSwitchAccountReply", "", false, false},
        {4045, "onSwitchAccountReply", "", false, false},
        {4509, "onSwitchAccountReply", "", false, false},
        {4510, "onSwitchAccountReply", "", false, false},
        {4029, "onCustomerStatusReply", "", true, false},
        {4511, "onCustomerStatusReply", "", true, false},
        {4034, "onPwdResetReply", "", true, false},
        {4035, "onPwdSmsReply", "", true, true},
        {4036, "onPwdVerifyReply", "", true, true},
        {4037, "onOpenSmsReply", "", false, false},
        {4038, "onOpenStatusReply", "", true, false},
        {4039, "onOpenAccountReply", "", false, false},
        {4040, "onSecondClassDataReply", "", false, false},
        {4041, "onSecondClassVerifyReply", "", false, false},
        {4042, "onSecondClassResendReply", "", false, false},
        {4046, "onLoginSuccessReply", "", false, false},
        {4047, "onElectronicCardReply", "", false, false},
        {4048, "onElectronicCardReply", "", false, false},
        {4501, "onCancelOrderReply", "", false, false},
        {4505, "onOrderStatusPush", "", true, false},
    };
    for (const ReplyCase& c : cases) {
        const std::string extra = c.extra.empty() ? "" : " " + c.extra;
        fakes.bank.calls.clear();
        fakes.net.loading.calls.clear();
        reply(c.id, kAccepted);
        EXPECT_EQ(fakes.bank.calls, std::vector<std::string>{c.operation + " " + kAccepted + extra}) << c.id;
        EXPECT_EQ(fakes.net.loading.calls, c.hidesLoading ? std::vector<std::string>{"switch off"} : std::vector<std::string>{}) << c.id;
        EXPECT_EQ(fakes.bank.judged.back(), std::to_string(c.id) + " " + kAccepted) << c.id;

        fakes.bank.calls.clear();
        reply(c.id, kRefused);
        const std::vector<std::string> refused =
            c.ifNotNull ? std::vector<std::string>{} : std::vector<std::string>{c.operation + " null" + extra};
        EXPECT_EQ(fakes.bank.calls, refused) << c.id;
    }
}

// An empty body and a body that is no JSON are failed replies too; only the
// second is logged, and never with the body.
TEST_F(BankRepliesTest, EmptyAndBrokenBodiesAreNull)
{
    LogWatch log;
    reply(4015, "");
    EXPECT_FALSE(log.contains("GetJsonByPacket Parse failed!!!"));
    reply(4015, "{\"password\":\"s3cret\"");
    EXPECT_TRUE(log.contains("GetJsonByPacket Parse failed!!!"));
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_EQ(fakes.bank.calls, (std::vector<std::string>{"onBalanceReply null", "onBalanceReply null"}));
    EXPECT_TRUE(fakes.bank.judged.empty());
}

// Without a bank account manager nothing judges the reply: it counts as
// failed and reaches no one.
TEST_F(BankRepliesTest, WithoutAManagerRepliesGoNowhere)
{
    TradeNeighbours::setBank(nullptr);
    reply(4015, kAccepted);
    reply(4502, "");
    EXPECT_TRUE(fakes.bank.calls.empty());
}

// Notices are judged (the manager reports their errors) and then dropped.
TEST_F(BankRepliesTest, NoticesAreJudgedAndDropped)
{
    reply(4005, kRefused);
    reply(4104, kAccepted);
    EXPECT_EQ(fakes.bank.judged, (std::vector<std::string>{"4005 " + kRefused, "4104 " + kAccepted}));
    EXPECT_TRUE(fakes.bank.calls.empty());
}

// 4200 is consumed as it is: its body is not even read.
TEST_F(BankRepliesTest, IgnoredMessageIsNotRead)
{
    LogWatch log;
    deliver(WireBytes(4200).u8(0xFF));
    EXPECT_TRUE(fakes.bank.judged.empty());
    EXPECT_TRUE(fakes.bank.calls.empty());
    EXPECT_FALSE(log.contains("Parse failed"));
    EXPECT_FALSE(log.contains("Count not find handle function"));
}

// An id without a handler is logged with its length and dropped.
TEST_F(BankRepliesTest, UnregisteredIdIsLogged)
{
    LogWatch log;
    reply(4030, kAccepted);
    reply(4999, "");
    EXPECT_TRUE(log.contains("CHandleTransactionMsg Handle message error. Count not find handle function. "
                             "(opcode:4030, msg len:" +
                             std::to_string(2 + 2 + kAccepted.size()) + ")"));
    EXPECT_TRUE(log.contains("(opcode:4999, msg len:4)"));
    EXPECT_TRUE(fakes.bank.calls.empty());
    EXPECT_TRUE(fakes.bank.judged.empty());
}

// The order lists carry their list type before the reply; the first page's
// reply goes on also when it failed, a further page's only when it did not.
TEST_F(BankRepliesTest, OrderListsCarryTheirListType)
{
    LogWatch log;
    deliver(WireBytes(4012).u8(6).text(kAccepted));
    deliver(WireBytes(4012).u8(3).text(kRefused));
    deliver(WireBytes(4032).u8(7).text(kAccepted));
    deliver(WireBytes(4032).u8(2).text(kRefused));
    EXPECT_EQ(fakes.bank.calls,
              (std::vector<std::string>{"handleCommissionReply " + kAccepted + " 6", "handleCommissionReply null 3",
                                        "handleCommissionMoreReply " + kAccepted + " 7"}));
    EXPECT_TRUE(log.contains("HandleIcbcMetalMsg::HandleIcbcMetalUpdateCommission, 7"));
    EXPECT_TRUE(log.contains("HandleIcbcMetalMsg::HandleIcbcMetalUpdateCommission, 2"));
}

// A transfer reply ends the overlay, reaches the manager when it did not
// fail, and is posted as "onBusinessMoney" in any case.
TEST_F(BankRepliesTest, TransferReplyIsPostedAsBusinessMoney)
{
    FakeSubWindow window(fakeView(3));
    engine::Director* director = engine::Director::getInstance();
    director->addSubWindow(&window);
    // Dispatching starts with the main window, which this program has not.
    director->getEventDispatcher()->setEnabled(true);
    std::vector<std::string> posted;
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        window.view, "onBusinessMoney", [&](engine::EventCustom* event) {
            posted.push_back(jsonText(*static_cast<const rapidjson::Value*>(event->getUserData())));
        });
    reply(4014, kAccepted);
    reply(4014, kRefused);
    director->getEventDispatcher()->removeEventListener(listener);
    director->removeSubWindow(&window);

    EXPECT_EQ(posted, (std::vector<std::string>{kAccepted, "null"}));
    EXPECT_EQ(fakes.bank.calls, std::vector<std::string>{"onTransferReply " + kAccepted});
    EXPECT_EQ(fakes.net.loading.calls, (std::vector<std::string>{"switch off", "switch off"}));
}

// ---- order replies (4502) ----

namespace {

std::string orderReply(const std::string& json)
{
    return WireBytes(4502).text("Au(T+D)").u8(1).u8(2).u8(3).text(json);
}

} // namespace

// A refusal shows the bank's message as a failed trade with the contract,
// and the manager gets null; an acceptance hands over the document. The
// error judge is not asked.
TEST_F(BankRepliesTest, OrderReplyRefusedAndAccepted)
{
    const std::string refused = "{\"return_code\":3,\"return_msg\":\"insufficient margin\"}";
    const std::string accepted = "{\"return_code\":0,\"order_no\":20240305000123}";
    deliver(orderReply(refused));
    deliver(orderReply(accepted));
    ASSERT_EQ(fakes.notices.tradeNotices.size(), 1u);
    EXPECT_EQ(fakes.notices.tradeNotices[0].kind, 1);
    EXPECT_EQ(fakes.notices.tradeNotices[0].texts, (std::vector<std::string>{"insufficient margin", "Au(T+D)"}));
    EXPECT_EQ(fakes.bank.calls, (std::vector<std::string>{"spotDeferredCall null Au(T+D) 1 2 3",
                                                          "spotDeferredCall " + accepted + " Au(T+D) 1 2 3"}));
    EXPECT_TRUE(fakes.bank.judged.empty());
}

// What the order reply's text holds decides the path: a JSON null shows the
// key notice "icbcErr_0", nothing and broken texts show nothing, and a
// "return_code" is read as the bank account manager reads it (a number cut
// to an integer; missing or no number reads 0). Every path ends with the
// manager's call.
TEST_F(BankRepliesTest, OrderReplyPaths)
{
    const struct {
        std::string json;
        std::vector<std::string> keyNotices;
        bool parseWarning;
        bool refused;
        bool accepted;
    } cases[] = {
        {"null", {"icbcErr_0 5.0"}, false, false, false},
        {"", {}, false, false, false},
        {"{\"return_code\":", {}, true, false, false},
        {"{\"return_code\":2.9,\"return_msg\":\"busy\"}", {}, false, true, false},
        {"{\"return_code\":-1}", {}, false, true, false},
        {"{\"return_code\":\"7\"}", {}, false, false, true},
        {"{}", {}, false, false, true},
    };
    for (const auto& c : cases) {
        LogWatch log;
        fakes.notices.keyNotices.clear();
        fakes.notices.tradeNotices.clear();
        fakes.bank.calls.clear();
        deliver(orderReply(c.json));
        EXPECT_EQ(fakes.notices.keyNotices, c.keyNotices) << c.json;
        EXPECT_EQ(log.contains("GetJsonByPacket Parse failed!!!"), c.parseWarning) << c.json;
        EXPECT_EQ(fakes.notices.tradeNotices.size(), c.refused ? 1u : 0u) << c.json;
        const std::string result = c.accepted ? c.json : "null";
        EXPECT_EQ(fakes.bank.calls, std::vector<std::string>{"spotDeferredCall " + result + " Au(T+D) 1 2 3"})
            << c.json;
    }
}

// Bank replies carry the customer's data: whatever path a reply takes, its
// text stays out of the log.
TEST_F(BankRepliesTest, ReplyTextsNeverReachTheLog)
{
    const std::string secret = "{\"return_code\":0,\"password\":\"pw-6688\",\"id_no\":\"110101199003070011\","
                               "\"card_no\":\"6222020200112233445\"}";
    LogWatch log;
    for (uint16_t id : {4003, 4005, 4011, 4014, 4030, 4046, 4505, 4512})
        reply(id, secret);
    deliver(WireBytes(4032).u8(2).text(secret));
    deliver(orderReply(secret));
    deliver(orderReply("{\"return_code\":5,\"return_msg\":\"pw-6688\"}"));
    const std::string text = log.text();
    EXPECT_NE(text.find("HandleID: 4502"), std::string::npos);
    for (const char* part : {"pw-6688", "110101199003070011", "6222020200112233445", "return_code\""})
        EXPECT_EQ(text.find(part), std::string::npos) << part;
}
