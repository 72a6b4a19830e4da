/*
 * Replaces the collaborators of the trade dispatcher with recorders, so that a test can drive the
 * dispatcher and then compare plain strings, counters and containers. TradeFakes owns the
 * recorders and registers their addresses with TradeNeighbours and NetNeighbours; calls made
 * through these end in public members that the test reads and sometimes fills beforehand. The
 * registrations and the SessionMgr queue are reached through static calls, so a TradeFakes object
 * has to exist before the messages under test are handled and outlive them. Free functions turn
 * JSON, queued events and toasts into comparable text.
 */
#pragma once

#include "Classes/NetModule/BankAccountManager.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "NetFakes.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <string>
#include <vector>

// Stand-ins for the parts of the program that the trade gateway's messages
// call; each records what it was asked, in order.

inline std::string jsonText(const rapidjson::Value& json)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    json.Accept(writer);
    // GetString points into the local buffer; the conversion to std::string copies the text before
    // the buffer goes.
    return buffer.GetString();
}

// Every reply operation is recorded as "<operation> <JSON>" with its extra
// arguments behind.
class FakeBank : public BankAccountManager {
public:
    int64_t getClientId() const override { return clientId; }
    // Logs the id and JSON first, then judges: a non-object such as null gives true, as does an
    // object without return_code. {"return_code":0} gives true and {"return_code":3} false. The
    // IsInt test comes before GetInt, so a code of another type gives false instead of being read
    // as a number.
    bool ErrJudge(const rapidjson::Value& json, uint16_t id) override
    {
        judged.push_back(std::to_string(id) + " " + jsonText(json));
        if (!json.IsObject())
            return true;
        auto code = json.FindMember("return_code");
        return code == json.MemberEnd() || (code->value.IsInt() && code->value.GetInt() == 0);
    }

// #Name turns the method's name into the recorded text, so the override and its log entry cannot
// drift apart. A method with further arguments needs a handwritten override, as below.
#define FAKE_BANK_REPLY(Name)                                                                                          \
    void Name(const rapidjson::Value& json) override                                                                   \
    {                                                                                                                  \
        record(#Name, json);                                                                                           \
    }
    FAKE_BANK_REPLY(onDailyStatementReply)
    FAKE_BANK_REPLY(onContractListReply)
    FAKE_BANK_REPLY(onFeeFlowReply)
    FAKE_BANK_REPLY(onLoginReply)
    FAKE_BANK_REPLY(addPositionData)
    FAKE_BANK_REPLY(onSmsCodeReply)
    FAKE_BANK_REPLY(onTransferReply)
    FAKE_BANK_REPLY(onBalanceReply)
    FAKE_BANK_REPLY(onTransferRecordsReply)
    FAKE_BANK_REPLY(businessLoginDealWith)
    FAKE_BANK_REPLY(addStorage)
    FAKE_BANK_REPLY(onElectronicBalanceReply)
    FAKE_BANK_REPLY(onBindElectronicReply)
    FAKE_BANK_REPLY(onSwitchAccountReply)
    FAKE_BANK_REPLY(onCustomerStatusReply)
    FAKE_BANK_REPLY(onPwdResetReply)
    FAKE_BANK_REPLY(onPwdSmsReply)
    FAKE_BANK_REPLY(onPwdVerifyReply)
    FAKE_BANK_REPLY(onOpenSmsReply)
    FAKE_BANK_REPLY(onOpenStatusReply)
    FAKE_BANK_REPLY(onOpenAccountReply)
    FAKE_BANK_REPLY(onSecondClassDataReply)
    FAKE_BANK_REPLY(onSecondClassVerifyReply)
    FAKE_BANK_REPLY(onSecondClassResendReply)
    FAKE_BANK_REPLY(onLoginSuccessReply)
    FAKE_BANK_REPLY(onElectronicCardReply)
    FAKE_BANK_REPLY(onCancelOrderReply)
    FAKE_BANK_REPLY(onOrderStatusPush)
    FAKE_BANK_REPLY(onHistoryReply)
#undef FAKE_BANK_REPLY

    void onElectronicInReply(const rapidjson::Value& json, bool pushed) override
    {
        // The flag is recorded as 1 or 0 behind the JSON.
        record("onElectronicInReply", json, std::to_string(pushed));
    }
    void onElectronicOutReply(const rapidjson::Value& json, bool pushed) override
    {
        record("onElectronicOutReply", json, std::to_string(pushed));
    }
    void spotDeferredCall(const rapidjson::Value& result, const std::string& contractId, uint8_t kind,
                          uint8_t direction, uint8_t closeFlag) override
    {
        // std::to_string prints the uint8_t values as numbers; streaming them would print
        // characters. A null result for Au(T+D) with 2, 2 and 1 is recorded as "spotDeferredCall
        // null Au(T+D) 2 2 1".
        record("spotDeferredCall", result,
               contractId + " " + std::to_string(kind) + " " + std::to_string(direction) + " " +
                   std::to_string(closeFlag));
    }
    void handleCommissionReply(const rapidjson::Value& json, uint8_t listType) override
    {
        record("handleCommissionReply", json, std::to_string(listType));
    }
    void handleCommissionMoreReply(const rapidjson::Value& json, uint8_t listType) override
    {
        record("handleCommissionMoreReply", json, std::to_string(listType));
    }

    void record(const std::string& name, const rapidjson::Value& json, const std::string& extra = "")
    {
        // Without an extra argument no trailing space is added, so tests can compare the whole
        // string.
        calls.push_back(name + " " + jsonText(json) + (extra.empty() ? "" : " " + extra));
    }

    int64_t clientId = 0;
    std::vector<std::string> judged;
    std::vector<std::string> calls;
};

class FakeOrders : public DemoOrderStore {
public:
    // Stores the report before judging it, so refused ones also appear in reports. The result is
    // true only for a non-empty order id with a status character from '0' to '7'. closedRecords
    // counts accepted closed or cancelled reports, not distinct orders: the same one delivered
    // twice adds two.
    bool deaWithHistoryOrder(uint32_t account, const DemoOrderReport& report) override
    {
        reports.push_back(report);
        accounts.push_back(account);
        const bool taken = !report.orderId.empty() && report.status >= '0' && report.status <= '7';
        if (taken && (report.status == DemoOrderReport::kClosed || report.status == DemoOrderReport::kCanceled))
            ++closedRecords;
        return taken;
    }
    void setRecord(const std::string& key, const DemoPositionRecord& record) override { positions[key] = record; }
    // The key is logged even if no such position was stored, so removed shows the requests and
    // positions the resulting state.
    void removeRecord(const std::string& key) override
    {
        positions.erase(key);
        removed.push_back(key);
    }
    void setAccountData(double balance, double margin, uint32_t value, double amountA, double amountB) override
    {
        // Each call replaces the whole vector, with the balance at index 0 and the margin at 1. It
        // is empty until the first call, so a test can clear it and wait for the next account
        // update. The cast is needed because a braced list does not allow a narrowing conversion
        // from a uint32_t variable to double.
        accountData = {balance, margin, double(value), amountA, amountB};
    }
    void removeHistoryEndRow() override { ++historyEndRowsRemoved; }
    void postUpdateOrder(bool flag, const std::string& text) override
    {
        // The flag and the text are joined without a space: true with "abc" gives "1abc".
        updates.push_back(std::to_string(flag) + text);
        // What the flags were when the update was posted.
        flagsAtUpdate.push_back(storeFlags);
    }
    // Only logs the id; reports and positions stay as they are.
    void eraseByKey(const std::string& orderId) override { erased.push_back(orderId); }
    int countClosedRecords() override { return closedRecords; }
    // Returns a reference, so what the caller changes is visible in storeFlags, and values a test
    // sets there beforehand are what the caller sees.
    DemoOrderFlags& flags() override { return storeFlags; }
    // The arguments come as exchange then code, but the key in typeTags is code first, as in
    // "XAUUSD.GOODS". A key that was not filled in gives 0.
    int getTransactionTypeTag(const std::string& exchange, const std::string& code) override
    {
        auto found = typeTags.find(code + "." + exchange);
        return found == typeTags.end() ? 0 : found->second;
    }
    void refreshRecords() override { calls.push_back("refreshRecords"); }
    void getPositionSymbols(std::vector<std::string>& codes) override
    {
        // Appends, leaving what the caller already had in codes.
        codes.insert(codes.end(), positionSymbols.begin(), positionSymbols.end());
    }
    void updateSymbolProfit(const std::string& code, const QuoteRecord&) override
    {
        calls.push_back("updateSymbolProfit " + code);
    }
    void sumFloatProfit() override { calls.push_back("sumFloatProfit"); }
    void resetFilterDates() override { calls.push_back("resetFilterDates"); }
    void clearAll() override { calls.push_back("clearAll"); }

    DemoOrderFlags storeFlags;
    std::vector<DemoOrderReport> reports;
    std::vector<uint32_t> accounts;
    std::map<std::string, DemoPositionRecord> positions;
    std::vector<std::string> removed;
    std::vector<double> accountData;
    int historyEndRowsRemoved = 0;
    std::vector<std::string> updates;
    std::vector<DemoOrderFlags> flagsAtUpdate;
    std::vector<std::string> erased;
    int closedRecords = 0;
    std::map<std::string, int> typeTags;
    std::vector<std::string> positionSymbols;
    // What the main scene asked, in order.
    std::vector<std::string> calls;
};

// The ranking store, and the popup layer that redraws its panel.
class FakeRanking : public RankingList, public GatewayPopups {
public:
    struct Entry {
        std::string key;
        RankingRecord record;
        char period;
        bool own;
    };
    void setRankingList(const std::string& key, const RankingRecord& record, char period, bool own) override
    {
        entries.push_back({key, record, period, own});
    }
    // The period arrives as an int, so a posted 'w' is stored as its character code and still
    // compares equal to 'w'.
    void postUpdateRanking(int period) override { posted.push_back(period); }
    void updateEarlyWarning(int, int, const std::string&, int64_t) override {}
    // Only counts the call; entries stay, so a test can still read rows recorded before it.
    void clear() override { ++clears; }

    std::vector<Entry> entries;
    std::vector<int> posted;
    int clears = 0;
};

class FakeCharts : public ChartPanes {
public:
    void sendOpenCodesToTradeServer() override { ++openCodeSends; }
    void setLongShortRatio(const std::string& key, uint32_t first, uint32_t second) override
    {
        ratios.push_back(key + " " + std::to_string(first) + " " + std::to_string(second));
    }
    void refreshTradeState() override { ++tradeStateRefreshes; }

    int openCodeSends = 0;
    int tradeStateRefreshes = 0;
    std::vector<std::string> ratios;
};

// The usage events 12 (an order placed or a position closed) that the
// session reports hold, as their JSON texts.
inline std::vector<std::string> orderUsageEvents()
{
    std::vector<std::string> events;
    // Reads the queue without emptying it, so repeated calls return earlier events again until
    // clearEvents runs.
    for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents())
        if (event.type == 12)
            events.push_back(event.json);
    return events;
}

// The toasts shown, as "<key or text> <seconds>".
inline std::vector<std::string> toastTexts(const FakeNotices& notices)
{
    std::vector<std::string> texts;
    // Keeps three characters of the number: a floating-point 2.5 prints as 2.500000 and becomes
    // "2.5".
    for (const Toast& toast : notices.toasts)
        texts.push_back(toast.text + " " + std::to_string(toast.seconds).substr(0, 3));
    return texts;
}

// Registers every fake, those shared with the quote gateway's messages
// included, for the life of the object.
struct TradeFakes {
    // The members are already built when this body runs, so the registered addresses refer to live
    // objects. One FakeRanking serves as both ranking store and popup layer. Clearing the events
    // keeps those of an earlier test out of orderUsageEvents.
    TradeFakes()
    {
        TradeNeighbours::setBank(&bank);
        TradeNeighbours::setOrders(&orders);
        TradeNeighbours::setRanking(&ranking);
        NetNeighbours::setPopups(&ranking);
        TradeNeighbours::setCharts(&charts);
        SessionMgr::getInstance()->setReporting(true);
        SessionMgr::getInstance()->clearEvents();
    }
    // The body runs before the members are destroyed, so the registrations are withdrawn while the
    // fakes still exist.
    ~TradeFakes()
    {
        TradeNeighbours::setBank(nullptr);
        TradeNeighbours::setOrders(nullptr);
        TradeNeighbours::setRanking(nullptr);
        NetNeighbours::setPopups(nullptr);
        TradeNeighbours::setCharts(nullptr);
        SessionMgr::getInstance()->clearEvents();
    }
    // A copy's destructor would withdraw the registrations of the original, and its reference
    // members would still refer to the original's net.
    TradeFakes(const TradeFakes&) = delete;
    TradeFakes& operator=(const TradeFakes&) = delete;

    // Has to stay above scene and notices: members are initialised in order of declaration, and
    // both references bind to parts of net.
    NetFakes net;
    FakeBank bank;
    FakeOrders orders;
    FakeRanking ranking;
    FakeScene& scene = net.scene;
    FakeCharts charts;
    // The notices are the quote gateway's.
    FakeNotices& notices = net.notices;
};
