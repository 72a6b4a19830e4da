/*
 * Checks how a session queues usage events and hands them to a gateway link in messages of command
 * 12001. Tests add events to a SessionMgr, through the fixture's numbered helper or a typed add
 * call, then look at queuedEvents() and at the packets the fake client recorded in sent. A
 * recorded packet goes through asReceived() and, for events, readBatch() before its contents are
 * compared. The client's connected flag decides whether the link takes anything. The last tests
 * cover the session report, a separate message of command 12000.
 */
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/NetModule/SessionMgr.h"
#include "FakeClient.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ReadEvent {
    uint32_t time = 0;
    uint8_t type = 0;
    std::string json;
};

// The events of one 12001 message, read back as the gateway reads them.
std::vector<ReadEvent> readBatch(MsgPacket message)
{
    // The packet is this function's own copy, so reading it does not move the caller's read
    // position.
    EXPECT_EQ(message.getCmd(), 12001u);
    uint16_t count = 0;
    message.readUInt16(count);
    std::vector<ReadEvent> events(count);
    for (ReadEvent& event : events)
        message.readUInt32(event.time).readUInt8(event.type).readString(event.json);
    // The two checks together pin the count: one that is too large makes a read run past the end,
    // and one that is too small leaves bytes behind.
    EXPECT_FALSE(message.readFailed());
    EXPECT_EQ(uint32_t(message.getReadPos()), message.length()) << "bytes after the last event";
    return events;
}

// Parses the raw bytes into a new packet, so the checks depend on what would go over the wire and
// not on the state of the packet that was written.
MsgPacket asReceived(const MsgPacket& sent)
{
    MsgPacket copy;
    copy.parseCmd16(sent.data(), sent.length());
    return copy;
}

// GoogleTest builds a new fixture for each test, so the queue, the recorded packets and the
// numbering start afresh.
class SessionMgrTest : public ::testing::Test {
protected:
    // Numbering runs on across calls: addFuncEvents(4) adds f1 to f4 and the next call starts at
    // f5. The names therefore show which events were kept and in which order.
    void addFuncEvents(int count)
    {
        for (int i = 0; i < count; ++i)
            session.addFuncEvent("f" + std::to_string(m_next++));
    }

    SessionMgr session;
    FakeClient client;

private:
    int m_next = 1;
};

TEST_F(SessionMgrTest, TheFifthEventSendsOneBatchOfFiveAndEmptiesTheQueue)
{
    session.setClient(&client);
    // Read before the first event is made, so it is a lower bound for their times. The clock
    // counts whole seconds, which is why equal times must pass.
    const uint32_t before = uint32_t(time(nullptr));
    addFuncEvents(4);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(session.queuedEvents().size(), 4u);

    session.addFavoriteEvent("XAUUSD.GOODS", true);

    ASSERT_EQ(client.sent.size(), 1u);
    std::vector<ReadEvent> events = readBatch(asReceived(client.sent[0]));
    ASSERT_EQ(events.size(), 5u);
    // Index 4 is the favorite event that completed the batch. The count to five thus runs over
    // mixed types, and the order of adding is kept.
    EXPECT_EQ(events[0].type, 2);
    EXPECT_EQ(events[0].json, R"({"func": "f1"})");
    EXPECT_EQ(events[3].json, R"({"func": "f4"})");
    EXPECT_EQ(events[4].type, 7);
    // Members are expected in alphabetical order, "add" before "code", although the call passes
    // the code first.
    EXPECT_EQ(events[4].json, R"({"add": true, "code": "XAUUSD.GOODS"})");
    for (const ReadEvent& event : events) {
        EXPECT_GE(event.time, before);
        EXPECT_LE(event.time, uint32_t(time(nullptr)));
    }
    EXPECT_TRUE(session.queuedEvents().empty());
}

// Five events wait without a client, a sixth joins them while the link is down, and the seventh
// takes all of them along. Seven is no multiple of five, so the batch must go at five or more, not
// at exactly five.
TEST_F(SessionMgrTest, EventsMadeWithoutALinkWaitForTheNextBatch)
{
    addFuncEvents(5);
    EXPECT_EQ(session.queuedEvents().size(), 5u) << "no link took them";

    // A link that is down keeps them too.
    client.connected = false;
    session.setClient(&client);
    addFuncEvents(1);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(session.queuedEvents().size(), 6u);

    client.connected = true;
    addFuncEvents(1);
    ASSERT_EQ(client.sent.size(), 1u);
    std::vector<ReadEvent> events = readBatch(asReceived(client.sent[0]));
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events.front().json, R"({"func": "f1"})");
    EXPECT_EQ(events.back().json, R"({"func": "f7"})");
    EXPECT_TRUE(session.queuedEvents().empty());
}

// A flush works below the five-event threshold and returns how many events it sent. Unlike a full
// batch it leaves the queue as it was, so the queue has to be emptied with clearEvents() or a
// later flush finds the same events again.
TEST_F(SessionMgrTest, FlushSendsWhatIsQueuedAndKeepsIt)
{
    session.setClient(&client);
    addFuncEvents(2);
    EXPECT_EQ(session.flushEvents(), 2u);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(readBatch(asReceived(client.sent[0])).size(), 2u);
    EXPECT_EQ(session.queuedEvents().size(), 2u);

    session.clearEvents();
    EXPECT_EQ(session.flushEvents(), 0u);
    EXPECT_EQ(client.sent.size(), 1u) << "an empty queue sends nothing";
}

TEST_F(SessionMgrTest, AWaitingQueueKeepsItsNewestEventsUpToTheLimit)
{
    addFuncEvents(int(SessionMgr::kMaxQueued) + 5);
    ASSERT_EQ(session.queuedEvents().size(), SessionMgr::kMaxQueued);
    // With 205 events added, f1 to f5 are dropped and f6 is the oldest left. The name f205 rests
    // on a limit of 200; f6 holds for other limits too, as the excess is five.
    EXPECT_EQ(session.queuedEvents().front().json, R"({"func": "f6"})");
    EXPECT_EQ(session.queuedEvents().back().json, R"({"func": "f205"})");
}

// Four texts wait without a link and the fifth triggers the sending of 100000 bytes of text. How
// the events are divided is left open: the messages must be whole and not empty, and must add up
// to five events.
TEST_F(SessionMgrTest, ABacklogLongerThanOneMessageGoesInSeveral)
{
    const std::string longText(20000, 'n');
    for (int i = 0; i < 4; ++i)
        session.addNewsEvent(longText);
    session.setClient(&client);
    session.addNewsEvent(longText);

    ASSERT_GT(client.sent.size(), 1u);
    size_t delivered = 0;
    for (const MsgPacket& message : client.sent) {
        std::vector<ReadEvent> events = readBatch(asReceived(message));
        EXPECT_FALSE(events.empty());
        // The 12 extra characters are the JSON around the text: two braces, a four-letter name in
        // quotes (6), a colon and a space, and the two quotes of the value.
        for (const ReadEvent& event : events)
            EXPECT_EQ(event.json.size(), longText.size() + 12);
        delivered += events.size();
    }
    EXPECT_EQ(delivered, 5u);
    EXPECT_TRUE(session.queuedEvents().empty());
}

// The oversized event still counts toward the five, so the fourth short event sets off the batch.
// It is then left out and removed from the queue, while the four others go through in order.
TEST_F(SessionMgrTest, AnEventTooLongForAnyMessageDoesNotHoldUpTheRest)
{
    session.setClient(&client);
    session.addNewsEvent(std::string(70000, 'n'));
    addFuncEvents(4);
    ASSERT_EQ(client.sent.size(), 1u);
    std::vector<ReadEvent> events = readBatch(asReceived(client.sent[0]));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].json, R"({"func": "f1"})");
    EXPECT_TRUE(session.queuedEvents().empty());
}

// Each event's type and members, in the form the service reads.
TEST_F(SessionMgrTest, EveryEventCarriesItsTypeAndMembers)
{
    // The add step is a function object so that calls with different parameters fit in one table.
    // The JSON is compared as exact text, so spacing and member order count.
    struct Case {
        std::function<void(SessionMgr&)> add;
        int type;
        const char* json;
    };
    // The min_price value is 2^64 - 9999999999999999 = 18436744073709551617, printed as a double:
    // the negative argument appears as an unsigned 64-bit number. In the raw strings a backslash
    // is a real character, so the live event expects its quotes and line break escaped.
    const Case cases[] = {
        {[](SessionMgr& s) { s.addRegisterEvent("138****0000"); }, 1, R"({"account": "138****0000"})"},
        {[](SessionMgr& s) { s.addNewsEvent4("n1", "z"); }, 4, R"({"news": "n1", "zhu": "z"})"},
        {[](SessionMgr& s) { s.addNewsEvent5("n1", "i.png"); }, 5, R"({"img": "i.png", "news": "n1"})"},
        {[](SessionMgr& s) { s.addPeriodEvent("XAUUSD.GOODS", 7); }, 6, R"({"code": "XAUUSD.GOODS", "timeType": 7})"},
        {[](SessionMgr& s) { s.addFavoriteEvent("EURUSD.NY$", false); }, 7,
         R"({"add": false, "code": "EURUSD.NY$"})"},
        {[](SessionMgr& s) { s.addWarnEvent("XAUUSD.GOODS", 1800500000, -9999999999999999LL); }, 8,
         R"({"code": "XAUUSD.GOODS", "max_price": 1800500000, "min_price": 1.8436744073709552e+19})"},
        {[](SessionMgr& s) { s.addIndicatorEvent("A.B", "MACD"); }, 9, R"({"code": "A.B", "name": "MACD"})"},
        {[](SessionMgr& s) { s.addDrawingEvent("A.B", 3); }, 10, R"({"code": "A.B", "type": 3})"},
        {[](SessionMgr& s) { s.addDrawingEvent2("A.B", 4); }, 11, R"({"code": "A.B", "type": 4})"},
        {[](SessionMgr& s) { s.addClosePositionEvent("A.B", "buy", 0.5); }, 12,
         R"({"code": "A.B", "hand_num": 0.5, "order": "buy"})"},
        {[](SessionMgr& s) { s.addOrderEvent("A.B", "sell", 1); }, 13,
         R"({"code": "A.B", "order": "sell", "tradeDirection": 1})"},
        {[](SessionMgr& s) { s.addCancelOrderEvent("A.B", "o1"); }, 14, R"({"code": "A.B", "order": "o1"})"},
        {[](SessionMgr& s) { s.addCalendarEvent("data"); }, 15, R"({"calendar": "data"})"},
        {[](SessionMgr& s) { s.addCalendarStateEvent(0, "all"); }, 16, R"({"countryOrRegion": "all", "state": 0})"},
        {[](SessionMgr& s) { s.addRemindEvent("Data=12", 1700000000); }, 17,
         R"({"addTime": 1700000000, "remind": "Data=12"})"},
        {[](SessionMgr& s) { s.addCalendarFilterEvent(true, 2, -1); }, 18,
         R"({"A_type": true, "type1": 2, "type2": -1})"},
        {[](SessionMgr& s) { s.addLiveEvent("live \"1\"\n"); }, 19, R"({"live": "live \"1\"\n"})"},
        {[](SessionMgr& s) { s.addKeyEvent("F5"); }, 20, R"({"key": "F5"})"},
        {[](SessionMgr& s) { s.addAdEvent("https://a.example/x"); }, 22, R"({"adUrl": "https://a.example/x"})"},
    };
    for (const Case& c : cases) {
        // A new session for each case keeps the queue at one event, well below the size that
        // starts a batch.
        SessionMgr events;
        c.add(events);
        ASSERT_EQ(events.queuedEvents().size(), 1u);
        EXPECT_EQ(events.queuedEvents()[0].type, c.type);
        EXPECT_EQ(events.queuedEvents()[0].json, c.json);
    }
}

TEST_F(SessionMgrTest, TheSessionReportCarriesTheListedMembersOnly)
{
    setDeviceName("desk-7");
    setScreenSize("1920*1080");
    session.setClient(&client);
    // The id is 2^32, whose low 32 bits are zero, and the report shows uid 0 and a guest. The
    // device name and resolution come from the two setters above, not from the arguments.
    session.sendUserSessionInfo(0x100000000ULL, "homepage", "PC", "Linux 6.1", "138****0000");
    ASSERT_EQ(client.sent.size(), 1u);
    MsgPacket message = asReceived(client.sent[0]);
    EXPECT_EQ(message.getCmd(), 12000u);
    std::string text;
    message.readString(text);
    // Comparing the whole text makes an added member fail the test as well as a lost one.
    EXPECT_EQ(text, R"({"accountType": "guest", "appVer": "Quorvan_win(1117)20200427", "channel": "homepage", )"
                    R"("deviceID": "desk-7", "model": "PC", "numVer": 1117, "osVer": "Linux 6.1", )"
                    R"("phoneNumber": "138****0000", "platform": "Quorvan_win", "resolution": "1920*1080", "uid": 0})");
    EXPECT_NE(SessionMgr::sessionInfoText(42, "", "", "", "").find(R"("accountType": "register")"),
              std::string::npos);
}

// Covers both ways of having no link: no client set at all, then a client that is not connected.
TEST_F(SessionMgrTest, NoSessionReportWithoutAConnectedLink)
{
    session.sendUserSessionInfo(42, "homepage", "PC", "Linux", "");
    client.connected = false;
    session.setClient(&client);
    session.sendUserSessionInfo(42, "homepage", "PC", "Linux", "");
    EXPECT_TRUE(client.sent.empty());
}

}  // namespace
