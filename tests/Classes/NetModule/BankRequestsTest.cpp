/*
 * Checks the exact bytes the bank requests put on the wire, calling them through the
 * HandleIcbcMetalMsg singleton and comparing what arrives with messages written out by hand. The
 * main test runs a table of calls against one continuous stream of messages, so the position in
 * that stream is carried from row to row. The client number comes from the fake bank manager and
 * the push id from the Director, both set before the request that needs them. The two tests at the
 * end cover what the table leaves open: a request that sends nothing, and typed codes that are
 * empty or only partly digits.
 */
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "TradeLinkFixture.h"

#include <functional>

namespace {

// Does not fit in 32 bits, so a client number cut short on its way to the wire changes the
// expected bytes.
constexpr int64_t kClient = 6225880012345678;
const std::string kBegin = "2024-03-01";
const std::string kEnd = "2024-03-05";
const std::string kIdNumber = "110101199003070011";
const std::string kCard = "6222020200112233445";

// Fetched anew on each call, which lets the table's lambdas reach the singleton without capturing
// anything.
HandleIcbcMetalMsg& bank()
{
    return *HandleIcbcMetalMsg::getInstance();
}

// Every field gets a different value, so two fields swapped on the wire cannot go unnoticed. The
// fields are not set in wire order: title14 to title16, for example, travel before title6.
BankOpenAccountForm openForm(const std::string& selector)
{
    BankOpenAccountForm form;
    form.idNumber = kIdNumber;
    form.selector = selector;
    form.title3 = "Wang Fang";
    form.title5 = kCard;
    form.title6 = "Beijing";
    form.mobile = "13800138000";
    form.riskAnswers = "A,B,C";
    form.title8 = "teacher";
    form.managerText = "branch-01";
    form.title14 = "2030-01-01";
    form.title15 = "F";
    form.title16 = "CN";
    return form;
}

// The 14 texts of the opening request, in wire order.
WireBytes openBytes(const std::string& first, const std::string& selector)
{
    // Two of the texts match no field set in openForm. The first depends on the selector, "1" with
    // "ID card" and "12" with an empty one, so the caller passes it in; the fifth is "0" in both
    // cases.
    return WireBytes(4039)
        .text(first)
        .text(kIdNumber)
        .text(selector)
        .text("Wang Fang")
        .text("0")
        .text(kCard)
        .text("2030-01-01")
        .text("F")
        .text("CN")
        .text("Beijing")
        .text("13800138000")
        .text("A,B,C")
        .text("teacher")
        .text("branch-01");
}

// The call is stored rather than made, so that it runs inside the loop, after the overlay count
// has been taken.
struct RequestCase {
    const char* name;
    std::function<void()> send;
    // May contain zero bytes. The balance row therefore gives its literal an explicit length of
    // 10, two for the id and eight for the client number; without it the string would end before
    // the final zero.
    std::string bytes;
    // Whether the request shows the loading overlay (4 s) first.
    bool loading;
};

} // namespace

using BankRequestsTest = TradeLinkTest;

// One row per bank request: what the caller passes and the exact bytes that
// reach the gateway.
TEST_F(BankRequestsTest, EveryRequestLayout)
{
    // Has to be set before the first row runs: callers never pass the client number, yet many of
    // the expected messages contain kClient.
    fakes.bank.clientId = kClient;
    // Some rows expect something other than the caller's arguments in their given order. Further
    // orders ask for the sum of the last two arguments, 10 + 5 = 15, while 250 + 10 = 260 stops at
    // 255, the largest value one byte holds. The order with contract kind 1 passes flag 0 and
    // expects 9, but the limit order's 3 stays 3. The second class requests put "EV-2" ahead of
    // "CORP-1", the reverse of the call.
    const RequestCase cases[] = {
        {"4003 daily statement", [] { bank().requestDailyStatement(2024, 3, 5); },
         WireBytes(4003).i64(kClient).text("2024-03-05"), false},
        {"4007 fee flow, first query", [] { bank().requestFeeFlow(kBegin, kEnd, 1, kEnd); },
         WireBytes(4007).i64(kClient).text(kBegin).text(kEnd).u8(1).u8(5).text(kEnd), false},
        {"4009 positions, previous page", [] { bank().requestPositions("P-17", 3); },
         WireBytes(4009).i64(kClient).text("P-17").u8(3).u8(5), false},
        {"4011 sign-in code", [] { bank().requestLoginSms("TX100", 0, kIdNumber); },
         WireBytes(4011).text("TX100").u8(0).text(kIdNumber), false},
        {"4012 orders, list 6, first query",
         [] { bank().requestOrders(6, kBegin, kEnd, 1, 99999999999, kEnd, "23.59.59"); },
         orderQuery(4012, kClient, 6, kBegin, kEnd, 99999999999, kEnd, "23.59.59", 1, 5),
         false},
        {"4012 orders, list 3, next page",
         [] { bank().requestOrders(3, kBegin, kEnd, 2, 20240304000017, "2024-03-04", "10.11.12"); },
         orderQuery(4012, kClient, 3, kBegin, kEnd, 20240304000017, "2024-03-04", "10.11.12", 2, 5),
         false},
        {"4014 transfer out of the account", [] { bank().requestTransfer(150000, 1); },
         WireBytes(4014).i64(kClient).i64(150000).u8(1), true},
        {"4015 balance", [] { bank().requestBalance(); }, std::string("\xAF\x0F\x4E\xD1\x8C\xA6\x67\x1E\x16\x00", 10),
         false},
        {"4016 transfer records, first query",
         [] { bank().requestTransferRecords(1, kBegin, kEnd, "", "", "9999-12-31"); },
         WireBytes(4016).i64(kClient).u8(1).u8(5).u8(9).text(kBegin).text(kEnd).text("").text("").text("9999-12-31"),
         false},
        {"4018 storage", [] { bank().requestStorage("", 1); }, WireBytes(4018).i64(kClient).text("").u8(1).u8(11),
         false},
        {"4019 matched trades", [] { bank().requestMatchedTrades(3, 5, 88, kBegin, kEnd, "T-9"); },
         WireBytes(4019).u8(3).u8(5).i64(kClient).u8(5).i64(0).i64(88).text(kBegin).text(kEnd).text("T-9"), false},
        {"4021 electronic balance", [] { bank().requestElectronicBalance(); }, WireBytes(4021), false},
        {"4022 electronic deposit", [] { bank().electronicDeposit("E-01", "1000.50"); },
         WireBytes(4022).text("E-01").text("1000.50"), true},
        {"4023 electronic withdrawal", [] { bank().electronicWithdraw("E-01", "20"); },
         WireBytes(4023).text("E-01").text("20"), true},
        {"4024 bind electronic card", [] { bank().bindElectronicCard(kCard); }, WireBytes(4024).text(kCard).u8(1),
         true},
        {"4027 contracts", [] { bank().requestContracts(); }, WireBytes(4027), false},
        {"4030 push registration",
         [] {
             // The push id lives in the Director singleton, so this row sets it just before
             // sending and clears it afterwards; otherwise it would still be there for whatever
             // runs next.
             engine::Director::getInstance()->setPushId("1a0018970a9f3b2c");
             bank().sendJpushID();
             engine::Director::getInstance()->setPushId("");
         },
         WireBytes(4030).text("win").text("1a0018970a9f3b2c"), false},
        {"4032 more orders", [] { bank().requestMoreOrders(2, kBegin, kEnd, 10, 5); },
         orderQuery(4032, kClient, 2, kBegin, kEnd, 99999999999, kEnd, "23.59.59", 1, 15),
         false},
        {"4032 count stops at 255", [] { bank().requestMoreOrders(7, kBegin, kEnd, 250, 10); },
         orderQuery(4032, kClient, 7, kBegin, kEnd, 99999999999, kEnd, "23.59.59", 1, 255),
         false},
        {"4034 reset password", [] { bank().resetPassword("n3w-Pass"); }, WireBytes(4034).text("n3w-Pass").u8(1),
         false},
        {"4035 password code", [] { bank().requestPasswordSms("A-001", kIdNumber); },
         WireBytes(4035).text("A-001").u8(0).text(kIdNumber), true},
        {"4036 verify password code", [] { bank().verifyPassword("A-001", "048213", kIdNumber); },
         WireBytes(4036).text("A-001").u8(0).i64(48213).text(kIdNumber), true},
        {"4037 opening code", [] { bank().requestOpenSms(kIdNumber, "13800138000"); },
         WireBytes(4037).text(kIdNumber).text("13800138000"), false},
        {"4038 opening status", [] { bank().requestOpenStatus(); }, WireBytes(4038), false},
        {"4039 open account", [] { bank().openAccount(openForm("ID card")); }, openBytes("1", "ID card"), false},
        {"4039 open account without a selector", [] { bank().openAccount(openForm("")); }, openBytes("12", ""), false},
        {"4041 verify second class", [] { bank().verifySecondClass("CORP-1", "EV-2", "SMS-3", "5566"); },
         WireBytes(4041).text("EV-2").text("CORP-1").text("SMS-3").text("5566"), false},
        {"4042 resend second class code", [] { bank().resendSecondClassSms("CORP-1", "EV-2"); },
         WireBytes(4042).text("EV-2").text("CORP-1"), false},
        {"4046 confirm sign-in", [] { bank().confirmLogin(1, "pw-4046"); },
         WireBytes(4046).i64(kClient).u8(1).text("pw-4046"), false},
        {"4047 card of the opening form", [] { bank().requestOpenCardInfo(kCard); }, WireBytes(4047).text(kCard),
         false},
        {"4048 electronic card", [] { bank().requestElectronicCardInfo(); }, WireBytes(4048), true},
        {"4501 cancel order", [] { bank().cancelOrder(2, 20240305000123); },
         WireBytes(4501).i64(kClient).u8(2).i64(20240305000123), false},
        {"4502 market order", [] { bank().placeOrder("Au(T+D)", 4, 0, 3, 0, 2, 0); },
         WireBytes(4502).i64(kClient).text("Au(T+D)").u8(4).i64(0).i64(3).u8(0).u8(2).u8(0).text("win"), false},
        {"4502 contract kind 1 always sends flag 9", [] { bank().placeOrder("Ag99.99", 1, 5321000, 2, 1, 1, 0); },
         WireBytes(4502).i64(kClient).text("Ag99.99").u8(1).i64(5321000).i64(2).u8(1).u8(1).u8(9).text("win"), false},
        {"4502 limit order keeps the caller's flag", [] { bank().placeOrder("Au99.99", 1, 460000, 1, 0, 2, 3); },
         WireBytes(4502).i64(kClient).text("Au99.99").u8(1).i64(460000).i64(1).u8(0).u8(2).u8(3).text("win"), false},
        {"4505 order status answer", [] { bank().answerOrderStatus(20240305000123); },
         WireBytes(4505).i64(20240305000123), false},
        {"4509 switch account", [] { bank().switchAccount("TX100", "pw-4509", 1); },
         WireBytes(4509).text("TX100").text("pw-4509").u8(1).u8(2), false},
        {"4511 sign out", [] { bank().logout(); }, WireBytes(4511).u8(1), false},
        {"4512 bind and sign in", [] { bank().login("TX100", 1, "654321", kIdNumber, "pw-4512"); },
         WireBytes(4512).text("TX100").u8(1).i64(654321).text(kIdNumber).text("win").text("pw-4512"), false},
        {"4513 balance refresh", [] { bank().requestBalanceRefresh(); }, WireBytes(4513).i64(kClient), false},
        {"4514 positions refresh", [] { bank().requestPositionsRefresh("", 1); },
         WireBytes(4514).i64(kClient).text("").u8(1).u8(5), false},
    };
    // Skips what arrived before the table starts; the tests below likewise find their first
    // request at index 1, not 0.
    size_t next = received();
    for (const RequestCase& c : cases) {
        // The list of shows is not cleared between rows, so each row compares against the count
        // taken just before its own call.
        const size_t overlays = fakes.net.loading.shows.size();
        c.send();
        // Relies on one message per row. A request that sent none or two would shift the index and
        // make the following rows fail as well.
        EXPECT_EQ(hexBytes(message(next++)), hexBytes(c.bytes)) << c.name;
        if (c.loading) {
            // Stops the test on a mismatch, because back() on an empty list would be undefined.
            ASSERT_EQ(fakes.net.loading.shows.size(), overlays + 1) << c.name;
            EXPECT_EQ(fakes.net.loading.shows.back(), 4.0f) << c.name;
        } else {
            EXPECT_EQ(fakes.net.loading.shows.size(), overlays) << c.name;
        }
    }
}

// Without a push registration there is nothing to register: no message, no
// log line. With one, the line does not show the registration.
TEST_F(BankRequestsTest, PushIdIsSentOnlyWithARegistration)
{
    LogWatch log;
    // Expected to send nothing, provided no push id is set at this point. The balance request
    // after it acts as a marker: had this call sent a message, index 1 would hold 4030 instead of
    // 4015.
    bank().sendJpushID();
    bank().requestBalance();
    // The id travels low byte first: 0xAF | 0x0F << 8 = 175 + 3840 = 4015. The casts to uint8_t
    // matter because 0xAF is negative in a signed char and would spread ones over the high byte.
    EXPECT_EQ(uint16_t(uint8_t(message(1)[0]) | uint8_t(message(1)[1]) << 8), 4015);
    // Must be checked before the second sendJpushID, which does write this line.
    EXPECT_FALSE(log.contains("sendJPushID"));
    engine::Director::getInstance()->setPushId("1a0018970a9f3b2c");
    bank().sendJpushID();
    engine::Director::getInstance()->setPushId("");
    EXPECT_EQ(uint16_t(uint8_t(message(2)[0]) | uint8_t(message(2)[1]) << 8), 4030);
    EXPECT_TRUE(log.contains("sendJPushID"));
    EXPECT_FALSE(log.contains("1a0018970a9f3b2c"));
}

// Typed codes go out as the number of their leading digits; no digits at all
// give 0.
TEST_F(BankRequestsTest, TypedCodesAreSentAsTheNumberOfTheirDigits)
{
    // An empty code does not hold the request back; it still goes out, with 0 in the code's place.
    bank().verifyPassword("A-001", "", kIdNumber);
    // Reading stops at the first character that is no digit, so "12ab" becomes 12. Leading zeros
    // are lost too, as in the table's "048213", sent as 48213.
    bank().login("TX100", 1, "12ab", kIdNumber, "pw");
    EXPECT_EQ(hexBytes(message(1)), hexBytes(WireBytes(4036).text("A-001").u8(0).i64(0).text(kIdNumber)));
    EXPECT_EQ(hexBytes(message(2)),
              hexBytes(WireBytes(4512).text("TX100").u8(1).i64(12).text(kIdNumber).text("win").text("pw")));
}
