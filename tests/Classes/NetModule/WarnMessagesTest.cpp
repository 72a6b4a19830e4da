/*
 * Checks how WarnMessages turns price alert requests into server messages, and server replies into
 * changes of the alert store and the views. Outgoing messages are caught by a sender that keeps
 * them in a list; incoming ones are built by hand and handed to the handlers WarnMessages
 * registered, looked up by opcode. Panes, popups and notices write to one shared log, so a test
 * can compare what was told and in which order. The alert store, the user data and the session are
 * singletons that outlive a test, so the fixture puts them into a known state before each one.
 */
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/NetModule/AlertViews.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/WarnMessages.h"
#include "MessageTestSupport.h"
#include "NetFakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The alert lines of the panes and the popup layer's alert panels, in one
// log.
class FakeAlertViews : public AlertViews, public GatewayPopups {
public:
    // Ranking updates are dropped, so they cannot turn up in the alert log.
    void postUpdateRanking(int) override {}
    void updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId) override
    {
        // The line reads kind, result, code, id. An empty code leaves two spaces in a row, as in
        // "panels 1 0  -1", and the expected strings must keep them.
        calls.push_back("panels " + std::to_string(kind) + " " + std::to_string(result) + " " + code + " " +
                        std::to_string(warnId));
    }
    void initWarnLines() override { calls.push_back("initLines"); }
    void updateWarnLines(const WarnInfo& alert) override { calls.push_back("updateLines " + alert.code); }
    void removeWarnLines(const std::vector<uint32_t>& ids) override
    {
        // All ids of one call go on one line, so "removeLines 7 9" also proves that there was a
        // single call and not one per alert.
        std::string line = "removeLines";
        for (uint32_t id : ids)
            line += " " + std::to_string(id);
        calls.push_back(line);
    }
    void onWarnTriggered(const WarnInfo& alert) override
    {
        calls.push_back("triggered " + alert.code + " " + std::to_string(alert.warnId));
    }
    std::vector<std::string> calls;
};

// The notices write into the views' record, so that their order shows.
class AlertNotices : public FakeNotices {
public:
    // Only a reference is kept, so the vector has to outlive this object.
    explicit AlertNotices(std::vector<std::string>& calls) : m_calls(calls) {}
    void showKeyNotice(const std::string& key, float seconds, bool) override
    {
        m_calls.push_back("notice " + key + " " + std::to_string(int(seconds)));
    }

private:
    std::vector<std::string>& m_calls;
};

// Builds an alert of user 42, the user the fixture logs in. By default both price limits are
// unset, the lower one being the negated constant, and a test passes only what it cares about.
// updatePrices runs last because the limits have to be in place before it.
WarnInfo alertOf(const std::string& code, uint32_t warnId, int64_t more = WarnInfo::kPriceUnset,
                 int64_t less = -WarnInfo::kPriceUnset, uint32_t time = 0)
{
    WarnInfo alert;
    alert.code = code;
    alert.warnId = warnId;
    alert.userId = 42;
    alert.more = more;
    alert.less = less;
    alert.time = time;
    alert.updatePrices();
    return alert;
}

// A 10017 message from the server; `write` adds the fields after the sub-type.
template <typename Write>
MsgPacket warnMessage(uint16_t subType, Write write)
{
    MsgPacket message;
    // The command is 10017, or 0x2721, which goes out low byte first as 0x21 0x27.
    message.resetCmd16(CMD_WARN);
    message.writeUInt16(subType);
    write(message);
    return serverMessage(message);
}

// Gives each stored alert as code#id@position, in store order, so one comparison covers content,
// order and numbering. For example "XAGUSD.GOODS#9@1" is alert 9 in the second place.
std::vector<std::string> warnKeys()
{
    std::vector<std::string> keys;
    for (const WarnInfo& alert : FavoritesData::getInstance()->getWarnings())
        keys.push_back(alert.code + "#" + std::to_string(alert.warnId) + "@" + std::to_string(alert.listPosition));
    return keys;
}

class WarnMessagesTest : public ::testing::Test {
protected:
    // Logs in user 42 with login type 0, which may set alerts, and empties the store and the event
    // queue of what an earlier test left. The views, notices and sender are connected before any
    // test sends or dispatches.
    void SetUp() override
    {
        UserData::getInstance()->setLoginType(0);
        UserData::getInstance()->setUserId(42);
        store->clearWarnings();
        store->setWarningsLoaded(0);
        store->setDeleteTriggeredWarn(1);
        store->setAlertRequests(&warns);
        warns.setViews(&views);
        NetNeighbours::setPopups(&views);
        NetNeighbours::setNotices(&notices);
        warns.setSender([this](const MsgPacket& message) { return sent.send(message); });
        warns.registerHandlers([this](uint16_t opcode, QuoteHandler handler) { table[opcode] = handler; });
        SessionMgr::getInstance()->clearEvents();
    }
    // The singletons would otherwise keep pointers to warns, views and notices, which die with the
    // fixture.
    void TearDown() override
    {
        store->setAlertRequests(nullptr);
        NetNeighbours::setPopups(nullptr);
        NetNeighbours::setNotices(nullptr);
    }

    // Plays the server's part. An opcode without a registered handler makes at() throw, which
    // fails the test instead of passing unnoticed.
    void dispatch(MsgPacket message) { table.at(uint16_t(message.getCmd()))(message); }

    FavoritesData* store = FavoritesData::getInstance();
    WarnMessages warns;
    FakeAlertViews views;
    // Must stay below views: members are built in the order they are declared, and this one binds
    // to the log inside views.
    AlertNotices notices{views.calls};
    SentMessages sent;
    std::map<uint16_t, QuoteHandler> table;
};

TEST_F(WarnMessagesTest, DeletingAlertsSendsTheirIds)
{
    // An empty id list sends no message at all, not one with a count of zero.
    warns.deleteWarns(0x01020304, {});
    EXPECT_TRUE(sent.messages.empty());
    warns.deleteWarns(0x01020304, {7, 9});
    ASSERT_EQ(sent.messages.size(), 1u);
    const MsgPacket& message = sent.messages[0];
    // Low byte first throughout: command 0x2721, sub-type 3, user 0x01020304, a 2-byte count of 2,
    // then the ids 7 and 9 in 4 bytes each, 18 bytes in all.
    const std::vector<uint8_t> expected = {0x21, 0x27, 0x03, 0x00, 0x04, 0x03, 0x02, 0x01, 0x02,
                                           0x00, 0x07, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(message.data(), message.data() + message.length()), expected);
}

TEST_F(WarnMessagesTest, SettingAnAlertSendsTheRecordAndCountsTheEvent)
{
    // The price 2400000000 is above 2147483647, so a limit squeezed into a signed 32-bit number on
    // its way would come back wrong.
    warns.warnOpeartion(alertOf("XAUUSD.GOODS", 3, 2400000000), WarnMessages::kSetAlert);
    ASSERT_EQ(sent.messages.size(), 1u);
    MsgPacket message = serverMessage(sent.messages[0]);
    uint16_t operation = 0;
    message.readUInt16(operation);
    EXPECT_EQ(operation, 2);
    WarnInfo read(message);
    EXPECT_EQ(read.code, "XAUUSD.GOODS");
    EXPECT_EQ(read.more, 2400000000);
    EXPECT_EQ(read.less, -WarnInfo::kPriceUnset);
    // The record is the end of the message; a field added after it would leave bytes unread here.
    EXPECT_EQ(uint32_t(message.getReadPos()), message.length());
    ASSERT_EQ(SessionMgr::getInstance()->queuedEvents().size(), 1u);
    EXPECT_EQ(SessionMgr::getInstance()->queuedEvents()[0].type, 8);
}

// Login type 1 marks a visitor. Both requests end in a notice, and neither a message nor a session
// event is left behind.
TEST_F(WarnMessagesTest, AVisitorSetsAndDeletesNothing)
{
    UserData::getInstance()->setLoginType(1);
    warns.warnOpeartion(alertOf("XAUUSD.GOODS", 3), WarnMessages::kSetAlert);
    warns.warnOpeartion(alertOf("XAUUSD.GOODS", 3), WarnMessages::kClearAlerts);
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_EQ(views.calls, (std::vector<std::string>{"notice noInformation 5", "notice noInformation 5"}));
    EXPECT_TRUE(SessionMgr::getInstance()->queuedEvents().empty());
}

TEST_F(WarnMessagesTest, DeletingTheLastAlertDeletesOnlyKnownAlerts)
{
    std::vector<uint32_t> ids;
    // Collects the ids of every message sent since the last call, then empties the list so that
    // the next call sees only newer ones. It also checks that a clear request goes out as a
    // deletion by id.
    auto deletedIds = [&]() {
        std::vector<uint32_t> found;
        for (const MsgPacket& written : sent.messages) {
            MsgPacket message = serverMessage(written);
            uint16_t operation = 0;
            uint32_t user = 0;
            uint16_t count = 0;
            message.readUInt16(operation).readUInt32(user).readUInt16(count);
            EXPECT_EQ(operation, WarnMessages::kDeleteAlerts) << "never a blanket clear";
            for (uint16_t i = 0; i < count; ++i) {
                uint32_t id = 0;
                message.readUInt32(id);
                found.push_back(id);
            }
        }
        sent.messages.clear();
        return found;
    };

    warns.warnOpeartion(WarnInfo(), WarnMessages::kClearAlerts);
    EXPECT_TRUE(sent.messages.empty()) << "no alerts known: nothing to delete";

    store->addWarning(alertOf("XAUUSD.GOODS", 5));
    warns.warnOpeartion(alertOf("XAUUSD.GOODS", 5), WarnMessages::kClearAlerts);
    EXPECT_EQ(deletedIds(), std::vector<uint32_t>{5});

    // Id 5 has now been added under two symbols, yet the request below names it once.
    store->addWarning(alertOf("XAGUSD.GOODS", 5));
    store->addWarning(alertOf("XAGUSD.GOODS", 9));
    warns.warnOpeartion(WarnInfo(), WarnMessages::kClearAlerts);
    EXPECT_EQ(deletedIds(), (std::vector<uint32_t>{5, 9}));
}

TEST_F(WarnMessagesTest, TheAlertListReplacesTheStoresAlerts)
{
    store->addWarning(alertOf("OLD.GOODS", 1));
    dispatch(warnMessage(WarnMessages::kAlertList, [](MsgPacket& m) {
        // The third record repeats the symbol and id of the first with another upper limit. It
        // replaces the first in its place, so three records end up as two alerts at positions 0
        // and 1.
        m.writeUInt16(3);
        alertOf("XAUUSD.GOODS", 4).writeTo(m);
        alertOf("XAGUSD.GOODS", 9).writeTo(m);
        alertOf("XAUUSD.GOODS", 4, 5).writeTo(m);
    }));
    EXPECT_EQ(warnKeys(), (std::vector<std::string>{"XAUUSD.GOODS#4@0", "XAGUSD.GOODS#9@1"}));
    EXPECT_EQ(store->findWarning(4)->more, 5) << "the same symbol and id replace";
    EXPECT_EQ(store->getWarningsLoaded(), 1);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"panels 1 0  -1", "initLines"}));
    // One more than 9, the highest id in the list.
    EXPECT_EQ(store->nextWarnId(), 10u);
}

TEST_F(WarnMessagesTest, AListCutShortKeepsItsWholeRecords)
{
    MsgPacket full = warnMessage(WarnMessages::kAlertList, [](MsgPacket& m) {
        m.writeUInt16(2);
        alertOf("XAUUSD.GOODS", 4).writeTo(m);
        alertOf("XAGUSD.GOODS", 9).writeTo(m);
    });
    MsgPacket cut;
    // Five bytes are missing from the second record while the count still says 2. The first record
    // is kept, the broken one is dropped, and the list counts as loaded all the same.
    cut.parseCmd16(full.data(), full.length() - 5);
    dispatch(cut);
    EXPECT_EQ(warnKeys(), std::vector<std::string>{"XAUUSD.GOODS#4@0"});
    EXPECT_EQ(store->getWarningsLoaded(), 1);
}

// The reply carries the result before the record. Result 1 stores the alert; the panels are told
// first and the chart line is updated after them.
TEST_F(WarnMessagesTest, ASetResultAddsTheAlertAndItsLine)
{
    dispatch(warnMessage(WarnMessages::kSetResult, [](MsgPacket& m) {
        m.writeUInt16(1);
        alertOf("XAUUSD.GOODS", 12, 2400000000).writeTo(m);
    }));
    EXPECT_EQ(warnKeys(), std::vector<std::string>{"XAUUSD.GOODS#12@0"});
    EXPECT_EQ(views.calls, (std::vector<std::string>{"panels 2 1 XAUUSD.GOODS 12", "updateLines XAUUSD.GOODS"}));
}

// Result 3 is a refusal. The first reply names a stored alert with a new limit, and the old
// 2400000000 must survive; the second names an unknown alert, which must not be added.
TEST_F(WarnMessagesTest, ARefusedSetKeepsTheStoredAlertAndItsLine)
{
    store->addWarning(alertOf("XAUUSD.GOODS", 12, 2400000000));
    dispatch(warnMessage(WarnMessages::kSetResult, [](MsgPacket& m) {
        m.writeUInt16(3);
        alertOf("XAUUSD.GOODS", 12, 2500000000).writeTo(m);
    }));
    dispatch(warnMessage(WarnMessages::kSetResult, [](MsgPacket& m) {
        m.writeUInt16(3);
        alertOf("XAGUSD.GOODS", 13, 2500000000).writeTo(m);
    }));
    EXPECT_EQ(warnKeys(), std::vector<std::string>{"XAUUSD.GOODS#12@0"});
    EXPECT_EQ(store->findWarning(12)->more, 2400000000);
    // The panels hear of the refusals; the lines do not change.
    EXPECT_EQ(views.calls,
              (std::vector<std::string>{"panels 2 3 XAUUSD.GOODS 12", "panels 2 3 XAGUSD.GOODS 13"}));
}

// A count of zero leaves no trace. Otherwise the chart lines go first, then the panels hear of it,
// and the notice comes last.
TEST_F(WarnMessagesTest, DeletedAlertsLeaveTheChartsAndAreAnnounced)
{
    dispatch(warnMessage(WarnMessages::kDeleted, [](MsgPacket& m) { m.writeUInt16(0); }));
    EXPECT_TRUE(views.calls.empty());
    dispatch(warnMessage(WarnMessages::kDeleted, [](MsgPacket& m) {
        m.writeUInt16(2);
        m.writeUInt32(7);
        m.writeUInt32(9);
    }));
    EXPECT_EQ(views.calls,
              (std::vector<std::string>{"removeLines 7 9", "panels 3 1  -1", "notice WarningDeleted 5"}));
}

// With the store's setting for deleting triggered alerts on, as the fixture leaves it, the alert
// is marked with state 1, shown as triggered, and a request to delete it goes to the server.
TEST_F(WarnMessagesTest, ATriggeredPriceAlertIsMarkedAndDeleted)
{
    store->addWarning(alertOf("XAUUSD.GOODS", 12, 2400000000));
    dispatch(warnMessage(WarnMessages::kTriggered, [](MsgPacket& m) {
        alertOf("XAUUSD.GOODS", 12, 2400000000).writeTo(m);
        // Eight 8-byte values and two 4-byte ones follow the record, 72 bytes together.
        for (int i = 0; i < 8; ++i)
            m.writeInt64(2400100000);
        m.writeUInt32(1);
        m.writeUInt32(0);
    }));
    EXPECT_EQ(store->findWarning(12)->state, 1);
    EXPECT_EQ(views.calls, std::vector<std::string>{"triggered XAUUSD.GOODS 12"});
    ASSERT_EQ(sent.messages.size(), 1u);
    // The body without the command: sub-type 3, user 42, a count of 1 and alert id 12.
    EXPECT_EQ(bodyOf(sent.messages[0]),
              (std::vector<uint8_t>{3, 0, 42, 0, 0, 0, 1, 0, 12, 0, 0, 0}));
}

// A time of 5 with both prices unset makes it a time alert. The stored alert keeps state 0, no
// view is told, and no deletion is requested.
TEST_F(WarnMessagesTest, ATriggeredTimeAlertIsOnlyLogged)
{
    store->addWarning(alertOf("XAUUSD.GOODS", 12));
    dispatch(warnMessage(WarnMessages::kTriggered, [](MsgPacket& m) {
        alertOf("XAUUSD.GOODS", 12, WarnInfo::kPriceUnset, -WarnInfo::kPriceUnset, 5).writeTo(m);
        // Nine 8-byte values fill the same 72 bytes that follow the record of a price alert.
        for (int i = 0; i < 9; ++i)
            m.writeInt64(0);
    }));
    EXPECT_EQ(store->findWarning(12)->state, 0);
    EXPECT_TRUE(views.calls.empty());
    EXPECT_TRUE(sent.messages.empty());
}

// Four messages leave just two lines in the log, one notice and one panel call. The unknown
// sub-type 77 must pass without effect.
TEST_F(WarnMessagesTest, ServerNoticesAndClearResults)
{
    dispatch(warnMessage(WarnMessages::kUnknownUser, [](MsgPacket&) {}));
    dispatch(warnMessage(WarnMessages::kAlertsOff, [](MsgPacket&) {}));
    dispatch(warnMessage(WarnMessages::kClearResult, [](MsgPacket& m) { m.writeUInt16(1); }));
    dispatch(warnMessage(77, [](MsgPacket& m) { m.writeUInt16(1); }));
    EXPECT_EQ(views.calls, (std::vector<std::string>{"notice warningClose 5", "panels 4 1  -1"}));
}

}  // namespace
