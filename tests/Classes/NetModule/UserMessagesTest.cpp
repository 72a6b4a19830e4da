/*
 * Builds gateway messages by hand, passes them to the handlers that UserMessages registers, and
 * compares the effects with an expected log. The fixture collects the handlers in a table by
 * opcode, and dispatch() calls them directly, so no connection is involved. The fake views and the
 * fake scene write to one shared list of calls, which lets a test check the order of effects
 * across both. Outgoing requests are caught by the sender, and toasts are read from the gateway's
 * fake notices.
 */
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/UserMessageViews.h"
#include "Classes/NetModule/UserMessages.h"
#include "GatewayFixture.h"
#include "MessageTestSupport.h"
#include "engine/core/UserDefault.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The main scene's share of the messages goes into the log of the user-news
// manager, pop-up, loading overlay and information manager.
class NewsScene : public FakeScene {
public:
    explicit NewsScene(std::vector<std::string>& log) : m_log(log) {}
    void recvNews(const std::string& json) override { m_log.push_back("news " + json); }
    void addUserNews(const UserNewsItem& item) override
    {
        // The texts are logged in the reverse of their order on the wire, and flag A, type and
        // flag B run together as digits: 0, 2 and 0 give "020".
        m_log.push_back("add " + item.id + " " + item.text4 + "|" + item.text3 + "|" + item.text2 + " " +
                        std::to_string(item.time) + " " + std::to_string(item.flagA) + std::to_string(item.type) +
                        std::to_string(item.flagB) + " trade " + std::to_string(item.tradeFlag));
    }
    void removeUserNews(const std::string& id) override { m_log.push_back("remove " + id); }
    void onBindSuccess() override { m_log.push_back("bound"); }
    void refreshBindAccountPanel() override { m_log.push_back("bindPanel"); }

private:
    std::vector<std::string>& m_log;
};

struct News {
    std::string id, text2, text3, text4;
    uint32_t time;
    uint8_t flagA, type, flagB;
};

// Writes the result, a 16-bit count and then the entries, whose field order must match what the
// handler reads. A count of -1 means the real number of entries; any other value is sent as it is,
// so a test can announce more entries than follow.
MsgPacket newsList(uint16_t opcode, uint16_t result, const std::vector<News>& list, int count = -1)
{
    MsgPacket message;
    message.resetCmd16(opcode);
    message.writeUInt16(result);
    message.writeUInt16(uint16_t(count < 0 ? list.size() : size_t(count)));
    for (const News& news : list) {
        message.writeString(news.id);
        message.writeString(news.text2);
        message.writeString(news.text3);
        message.writeString(news.text4);
        message.writeUInt32(news.time);
        message.writeUInt8(news.flagA);
        message.writeUInt8(news.type);
        message.writeUInt8(news.flagB);
    }
    return serverMessage(message);
}

MsgPacket idReply(uint16_t opcode, uint16_t result, const std::vector<std::string>& ids, uint32_t count)
{
    MsgPacket message;
    message.resetCmd16(opcode);
    message.writeUInt16(result);
    // Only a successful reply has a count and ids; for other results the message ends after the
    // result. The count is passed separately from the ids so that the two can disagree.
    if (result == 1) {
        message.writeUInt32(count);
        for (const std::string& id : ids)
            message.writeString(id);
    }
    return serverMessage(message);
}

MsgPacket resultMessage(uint16_t opcode, uint16_t result)
{
    MsgPacket message;
    message.resetCmd16(opcode);
    message.writeUInt16(result);
    return serverMessage(message);
}

class UserMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadLoginTexts();
        NetNeighbours::setScene(&scene);
        messages.setViews(&views);
        messages.setSender([this](const MsgPacket& message) { return sent.send(message); });
        // The table takes the place of the dispatcher; a second registration of an opcode would
        // overwrite the first.
        messages.registerHandlers([this](uint16_t opcode, QuoteHandler handler) { table[opcode] = handler; });
    }

    void TearDown() override
    {
        // These instances are shared by the whole process and would carry their state into the
        // next test.
        CHandleMsg::destroyInstance();
        engine::Director::destroyInstance();
    }

    // The toasts of the gateway's notices, as "text r,g,b seconds".
    std::vector<std::string> toasts() const
    {
        // std::to_string writes six decimals, so 3.5 becomes "3.500000" and is cut to "3.5". The
        // cut suits durations below ten seconds.
        std::vector<std::string> shown;
        for (const Toast& toast : fakes.notices.toasts)
            shown.push_back(toast.text + " " + std::to_string(toast.color.r) + "," + std::to_string(toast.color.g) +
                            "," + std::to_string(toast.color.b) + " " + std::to_string(toast.seconds).substr(0, 3));
        return shown;
    }

    void dispatch(MsgPacket message)
    {
        uint16_t opcode = uint16_t(message.getCmd());
        // Without this check, the lookup below would insert an empty handler for an unknown opcode
        // and then call it.
        ASSERT_EQ(table.count(opcode), 1u) << opcode;
        table[opcode](message);
    }

    NetFakes fakes;
    UserMessages messages;
    FakeUserMessageViews views;
    NewsScene scene{views.calls};
    SentMessages sent;
    std::map<uint16_t, QuoteHandler> table;
};

TEST_F(UserMessagesTest, RegistersTheHandlersOfItsMessages)
{
    for (uint16_t opcode : {1000, 21107, 40002, 40004, 40007, 40008, 40009, 40010, 40011, 41001})
        EXPECT_EQ(table.count(opcode), 1u) << opcode;
    // Together with the loop, the size proves that these ten opcodes are registered and no others.
    EXPECT_EQ(table.size(), 10u);
}

TEST_F(UserMessagesTest, TheMessageListReplacesTheUsersNewsAndSkipsEmptyOnes)
{
    // The second entry is dropped for its empty id although it has a text, the third because all
    // three of its texts are empty. One text is enough to keep m4.
    dispatch(newsList(CMD_USER_MESSAGES, 1,
                      {{"m1", "two", "three", "four", 100, 0, 2, 0},
                       {"", "orphan", "", "", 101, 0, 1, 0},
                       {"m3", "", "", "", 102, 0, 1, 0},
                       {"m4", "", "", "only4", 103, 1, 3, 1}}));
    const std::vector<std::string> expected = {
        "clear",
        "add m1 four|three|two 100 020 trade 0",
        "add m4 only4|| 103 131 trade 0",
    };
    EXPECT_EQ(views.calls, expected) << "no pop-up: no kept message has flag A 0 and flag B 1";
}

TEST_F(UserMessagesTest, AnUnreadNoticeRefreshesThePopupOnceAfterTheList)
{
    // Both entries have flag A 0 and flag B 1, the combination that calls for the pop-up. It is
    // refreshed once, after the last entry has been added, so it sees the complete list.
    dispatch(newsList(CMD_USER_MESSAGES, 1,
                      {{"m1", "a", "", "", 1, 0, 1, 1}, {"m2", "b", "", "", 2, 0, 1, 1}}));
    const std::vector<std::string> expected = {"clear", "add m1 ||a 1 011 trade 0", "add m2 ||b 2 011 trade 0",
                                               "popup"};
    EXPECT_EQ(views.calls, expected);
}

TEST_F(UserMessagesTest, EmptyListsDifferBetweenMessagesAndTradeNews)
{
    // An empty message list still clears, since it replaces what the user had. Empty trade news
    // only has nothing to add, so it causes no sort either.
    dispatch(newsList(CMD_USER_MESSAGES, 1, {}));
    EXPECT_EQ(views.calls, std::vector<std::string>{"clear"});
    views.calls.clear();
    dispatch(newsList(CMD_USER_NEWS, 1, {}));
    EXPECT_TRUE(views.calls.empty());
    dispatch(newsList(CMD_USER_MESSAGES, 3, {{"m1", "a", "", "", 1, 0, 1, 0}}));
    EXPECT_TRUE(views.calls.empty()) << "a refused list changes nothing";
}

TEST_F(UserMessagesTest, TradeNewsAddToTheListAndSortIt)
{
    // There is no "clear" here, because trade news joins the existing list; the sort then puts the
    // new entries in place, before the pop-up is refreshed.
    dispatch(newsList(CMD_USER_NEWS, 1, {{"t1", "a", "b", "c", 5, 0, 4, 1}}));
    const std::vector<std::string> expected = {"add t1 c|b|a 5 041 trade 1", "sort", "popup"};
    EXPECT_EQ(views.calls, expected);
}

TEST_F(UserMessagesTest, AListCutShortKeepsItsWholeMessages)
{
    // Announces five messages but carries two, and the cut below then takes the last three bytes.
    // Reading has to stop where the data ends, and m2 is dropped whole instead of being added with
    // fields missing.
    MsgPacket full = newsList(CMD_USER_MESSAGES, 1, {{"m1", "a", "", "", 1, 0, 1, 0}, {"m2", "b", "", "", 2, 0, 1, 0}},
                              5);
    MsgPacket cut;
    cut.parseCmd16(full.data(), full.length() - 3);
    dispatch(cut);
    const std::vector<std::string> expected = {"clear", "add m1 ||a 1 010 trade 0"};
    EXPECT_EQ(views.calls, expected);
}

TEST_F(UserMessagesTest, ReadAndDeleteRequestsCarryTheIds)
{
    // Without ids there is nothing to ask for: no message is sent and no loading overlay appears.
    messages.readUserMessages({});
    messages.deleteUserMessages({});
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_TRUE(views.calls.empty());

    messages.readUserMessages({"a", "bc"});
    messages.deleteUserMessages({"d"});
    ASSERT_EQ(sent.messages.size(), 2u);
    EXPECT_EQ(sent.messages[0].getCmd(), 40010u);
    // A 32-bit count, then each id as a 16-bit length and its bytes, low byte first: 2 ids, "a"
    // with length 1 and "bc" with length 2.
    EXPECT_EQ(bodyOf(sent.messages[0]), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 'a', 2, 0, 'b', 'c'}));
    EXPECT_EQ(sent.messages[1].getCmd(), 40011u);
    EXPECT_EQ(bodyOf(sent.messages[1]), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 'd'}));
    // The two requests together show the overlay once, so only one of them raises it.
    EXPECT_EQ(views.calls, std::vector<std::string>{"loading 0.5"});
}

TEST_F(UserMessagesTest, ReadAndDeleteRepliesMarkAndRemoveTheIds)
{
    dispatch(idReply(CMD_USER_MESSAGE_READ, 1, {"a", "b"}, 2));
    dispatch(idReply(CMD_USER_MESSAGE_DELETE, 1, {"c"}, 1));
    // A count larger than the ids sent stops at the end of the message.
    dispatch(idReply(CMD_USER_MESSAGE_DELETE, 1, {"d"}, 4000000000u));
    // A successful reply with no ids marks nothing, and the refused delete after it removes
    // nothing.
    dispatch(idReply(CMD_USER_MESSAGE_READ, 1, {}, 0));
    dispatch(idReply(CMD_USER_MESSAGE_DELETE, 2, {}, 0));
    const std::vector<std::string> expected = {"read a", "read b", "remove c", "remove d"};
    EXPECT_EQ(views.calls, expected);
}

TEST_F(UserMessagesTest, BindingMakesTheVisitorAMember)
{
    // Both results count as success and must have the same effects.
    for (uint16_t result : {1, 200}) {
        views.calls.clear();
        // The visitor state is set again in each round, because the first success has already
        // cleared it and the second round would otherwise prove nothing.
        UserData::getInstance()->setLoginType(1);
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", true);
        dispatch(resultMessage(CMD_BIND_ACCOUNT, result));
        EXPECT_EQ(UserData::getInstance()->getLoginType(), 0) << result;
        // The default of true makes this pass only if false was really stored; a key that was
        // merely removed would read as true.
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("Visitor_Users", true)) << result;
        EXPECT_EQ(views.calls, std::vector<std::string>{"bound"}) << result;
        // Toasts pile up over both rounds, unlike the calls cleared above, so only the latest one
        // is compared.
        EXPECT_EQ(toasts().back(), "bindSuccess 255,255,255 3.5") << result;
    }
}

TEST_F(UserMessagesTest, RefusedBindingsShowTheirResult)
{
    UserData::getInstance()->setLoginType(1);
    dispatch(resultMessage(CMD_BIND_ACCOUNT, 7));
    // Result 1 is a success here and shows no toast, which is why only 7 and 9 appear below. The
    // three messages together refresh the bind panel once.
    dispatch(resultMessage(CMD_BIND_VERIFY_CODE, 1));
    dispatch(resultMessage(CMD_BIND_VERIFY_CODE, 9));
    EXPECT_EQ(views.calls, std::vector<std::string>{"bindPanel"});
    // The texts of the result codes, as the sign-in shows them.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"T7 255,255,0 3.5", "T9 255,255,0 3.5"}));
    // A refused binding leaves the user a visitor.
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 1);
}

TEST_F(UserMessagesTest, NewsAndPersonalInformationGoToTheirReaders)
{
    for (uint16_t opcode : {CMD_NEWS_PUSH, CMD_USER_INFO_SAVE, CMD_USER_INFO}) {
        MsgPacket message;
        message.resetCmd16(opcode);
        // Each text carries its own opcode as the id, so the log shows which reader received which
        // message.
        message.writeString("{\"id\": " + std::to_string(opcode) + "}");
        dispatch(serverMessage(message));
    }
    // The notice has no body; its opcode alone has to trigger the call.
    MsgPacket reset;
    reset.resetCmd16(CMD_PASSWORD_RESET_NOTICE);
    dispatch(serverMessage(reset));
    const std::vector<std::string> expected = {R"(news {"id": 1000})", R"(saveInfo {"id": 40002})",
                                               R"(info {"id": 40004})", "passwordReset"};
    EXPECT_EQ(views.calls, expected);
}

}  // namespace
