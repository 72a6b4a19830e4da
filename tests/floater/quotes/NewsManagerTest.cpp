/*
 * Checks which pushed texts reach the news queue, how their tags are removed, and how the quote
 * gateway is found from a server list. Lists are handed over by replyServerList() or fetched from
 * a MarketPeer. A usable entry opens the CHandleMsg link, so the tests read the link's status to
 * see how the discovery ended. Retries fall due by a clock that the tests move by hand, and they
 * are sent from pumpHttpResponses().
 */
#include "FloaterQuotesFixture.h"
#include "floater/data/NewsHtml.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketPeer.h"

namespace {

using floater::CHandleMsg;

// The channel is pasted in as JSON text, such as "[2, 5]", and the content goes between quotes
// without escaping. A double quote or a backslash in the content would change or break the JSON.
std::string push(const std::string& channel, int action, int type, int important, const std::string& content)
{
    return R"({"channel": )" + channel + R"(, "action": )" + std::to_string(action) + R"(, "type": )" +
           std::to_string(type) + R"(, "important": )" + std::to_string(important) +
           R"(, "id": "n1", "time": "2026-12-16 09:30:00", "m_type": 3, "data": {"content": ")" + content +
           R"(", "pic": "p.png"}})";
}

class NewsManagerTest : public FloaterQuotesTest {
protected:
    // The discovery's retries read this clock.
    void useTestClock()
    {
        // The lambda reads the member at each call, so adding to it moves the manager's time. It
        // holds this, and TearDown destroys the manager while the fixture still exists.
        NewsManager::getInstance()->setClock([this] { return clock; });
    }

    std::chrono::steady_clock::time_point clock{};
};

TEST_F(NewsManagerTest, AnImportantFlashTextIsQueuedWithoutItsTags)
{
    NewsManager* news = NewsManager::getInstance();
    news->recvNews(push("[2, 5]", 1, 0, 1, "Gold <b>up</b><br/>now"));

    ASSERT_FALSE(news->isNewsEmpty());
    const PushedNews item = news->popNews();
    EXPECT_EQ(item.id, "n1");
    EXPECT_EQ(item.time, "2026-12-16 09:30:00");
    EXPECT_EQ(item.content, "Gold up\nnow");
    EXPECT_EQ(item.kind, 1);
    EXPECT_EQ(item.bold, 1);
    EXPECT_TRUE(news->isNewsEmpty());
    // Popping an empty queue is allowed and gives an item with empty text and kind 0.
    const PushedNews none = news->popNews();
    EXPECT_EQ(none.content, "");
    EXPECT_EQ(none.kind, 0);
}

TEST_F(NewsManagerTest, PushesThatAreNoImportantFlashTextAreDropped)
{
    // Each of the first seven breaks one condition: a channel list with 1 or 5 in it, action 1,
    // type 0, important 1, and a text that is neither empty nor holds an image. The other four
    // lack the data, lack the channel, are not JSON, or are empty.
    const std::string dropped[] = {
        push("[2, 3]", 1, 0, 1, "text"),
        push("[]", 1, 0, 1, "text"),
        push("[2, 5]", 1, 0, 0, "text"),
        push("[2, 5]", 2, 0, 1, "text"),
        push("[2, 5]", 1, 1, 1, "text"),
        push("[2, 5]", 1, 0, 1, ""),
        push("[1]", 1, 0, 1, "look <img src=x>"),
        R"({"channel": [1], "action": 1, "type": 0, "important": 1})",
        R"({"action": 1, "type": 0, "important": 1, "data": {"content": "text"}})",
        "{not json",
        "",
    };
    for (const std::string& text : dropped) {
        NewsManager::getInstance()->recvNews(text);
        EXPECT_TRUE(NewsManager::getInstance()->isNewsEmpty()) << text;
    }
    // This push would be queued otherwise, so only the switch can be what drops it.
    QuorvanData::getInstance()->setNewsPopupEnabled(false);
    NewsManager::getInstance()->recvNews(push("[1]", 1, 0, 1, "text"));
    EXPECT_TRUE(NewsManager::getInstance()->isNewsEmpty());
}

TEST_F(NewsManagerTest, ItemsLeaveTheQueueInTheOrderTheyCame)
{
    NewsManager* news = NewsManager::getInstance();
    news->recvNews(push("[1]", 1, 0, 1, "first"));
    news->recvNews(push("[5]", 1, 0, 1, "second"));
    EXPECT_EQ(news->popNews().content, "first");
    EXPECT_EQ(news->popNews().content, "second");
    news->recvNews(push("[5]", 1, 0, 1, "third"));
    news->clearNews();
    EXPECT_TRUE(news->isNewsEmpty());
}

TEST(NewsHtmlTest, TagsGoAndLineBreaksBecomeLineEnds)
{
    // A "<" without a later ">" stays, and so does a ">" that closes nothing. A line break is
    // known in any letter case, with or without a slash and blanks before its end.
    const std::pair<std::string, std::string> cases[] = {
        {"a < b", "a < b"},
        {"one<br>two<BR />three<br/>four<bR  / >five", "one\ntwo\nthree\nfour\nfive"},
        {"<p>Gold <b>up</b></p>", "Gold up"},
        {"x > y <i>z</i>", "x > y z"},
        {"<a href=\"u\">link</a> and <", "link and <"},
        {"", ""},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(cleanNewsHtml(text), clean) << text;
}

TEST(NewsHtmlTest, TheWorkStopsAtItsBudget)
{
    // Of 400 tags 300 are removed. The 100 that stay have 3 characters each, which makes the 300
    // in substr a length and not the budget.
    std::string tags;
    for (int i = 0; i < 400; ++i)
        tags += "<i>";
    // Each removal spends a step: a hundred tags stay.
    EXPECT_EQ(cleanNewsHtml(tags + "end"), tags.substr(0, 300) + "end");
}

// A push or a server-list entry of any length is read in linear stack.
TEST(NewsHtmlTest, ALongTextFromAPushIsCleaned)
{
    // Without the closing bracket the tag is never complete and the whole text stays. With it, all
    // the blanks belong to the tag and become a single line end.
    const std::string blanks(30000, ' ');
    EXPECT_EQ(cleanNewsHtml("a<br" + blanks), "a<br" + blanks);
    EXPECT_EQ(cleanNewsHtml("a<br" + blanks + ">b"), "a\nb");
}

TEST_F(NewsManagerTest, ThePickComesFromTheRandomSourceAndNeedsHostAndPort)
{
    GatewayPeer gateway;
    // The list has four entries, but the 7 is no string and is left out before the choice, so the
    // count is 3. Index 2 is then the running gateway.
    RandomSource::setChooser([](int count) {
        EXPECT_EQ(count, 3);
        return 2;
    });
    replyServerList(true, R"({"server": ["127.0.0.1:1", 7, "127.0.0.1:2", "127.0.0.1:)" +
                              std::to_string(gateway.port()) + R"("]})");

    EXPECT_EQ(NewsManager::getInstance()->getServerList().size(), 3u);
    EXPECT_EQ(NewsManager::getInstance()->getCurrentServer(), "127.0.0.1:" + std::to_string(gateway.port()));
    EXPECT_NE(gateway.waitForAccepted(), 0u);
    EXPECT_TRUE(pumpUntil([] { return CHandleMsg::getInstance()->getSocketStatus() == 2; }));
}

TEST_F(NewsManagerTest, AnEntryConnectsOnlyWhenItIsHostAndPort)
{
    const std::string longEntry(30000, 'h');
    // Too many parts, no port, empty parts, and a long text without a colon. Each is still kept as
    // the current server, but none starts a connection.
    for (const std::string& entry : {std::string("a:b:c"), std::string("a"), std::string("::"), longEntry}) {
        replyServerList(true, R"({"server": [")" + entry + R"("]})");
        EXPECT_EQ(NewsManager::getInstance()->getCurrentServer(), entry);
        // No connection was started: the link never took status 4.
        EXPECT_EQ(CHandleMsg::getInstance()->getSocketStatus(), 0) << entry;
        NewsManager::destroyInstance();
    }
}

TEST_F(NewsManagerTest, AFailedReplyAsksAgainFiveSecondsLater)
{
    peers::MarketPeer peer;
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    useTestClock();
    auto asked = [&peer] { return peer.script().requests("shortQuote").size(); };

    // Both replies count as failed: one succeeded with an empty body, the other carries a good
    // list but did not succeed. Each sets its own retry, due when the clock has moved 5000 ms:
    // 4900 is too early, 4900 + 100 is enough.
    replyServerList(true, "");
    replyServerList(false, R"({"server": ["127.0.0.1:1"]})");
    NewsManager::getInstance()->pumpHttpResponses();
    clock += std::chrono::milliseconds(4900);
    NewsManager::getInstance()->pumpHttpResponses();
    EXPECT_EQ(asked(), 0u);

    // One new request for each failed reply; the peer's list answers both.
    clock += std::chrono::milliseconds(100);
    NewsManager::getInstance()->pumpHttpResponses();
    // Both conditions are needed, because the first answer can make the link ready before the
    // second request has reached the peer.
    ASSERT_TRUE(pumpUntil([&] { return CHandleMsg::getInstance()->getSocketStatus() == 2 && asked() == 2; }));
    EXPECT_EQ(NewsManager::getInstance()->getCurrentServer(), "127.0.0.1:" + std::to_string(peer.quotePort()));
}

TEST_F(NewsManagerTest, TheListComesFromThePeerAfterItsFaults)
{
    peers::MarketPeer peer;
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    useTestClock();
    peers::ScriptedAnswer error;
    error.fault = peers::ScriptedAnswer::HttpError;
    peers::ScriptedAnswer empty;
    empty.fault = peers::ScriptedAnswer::EmptyBody;
    // The two faults answer the first two requests and the peer's usual list the third, hence the
    // 3 requests below.
    peer.script().queueAnswer("shortQuote", error);
    peer.script().queueAnswer("shortQuote", empty);

    NewsManager::getInstance()->pickQuoteServer();
    // Each tick moves the clock on by the retry's delay.
    ASSERT_TRUE(pumpUntil([this] {
        // pumpUntil checks its condition before it pumps, so a retry set in one round is due in
        // the next and no real seconds pass.
        clock += NewsManager::kRetryDelay;
        return CHandleMsg::getInstance()->getSocketStatus() == 2;
    }));
    EXPECT_EQ(peer.script().requests("shortQuote").size(), 3u);
    EXPECT_EQ(NewsManager::getInstance()->getCurrentServer(), "127.0.0.1:" + std::to_string(peer.quotePort()));
}

TEST_F(NewsManagerTest, AListWithoutServersEndsTheDiscovery)
{
    peers::MarketPeer peer;
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    useTestClock();
    peers::ScriptedAnswer noServers;
    // An empty list is a valid reply and not a failure, so no retry may follow it.
    noServers.message = R"({"server": []})";
    peer.script().queueAnswer("shortQuote", noServers);

    NewsManager::getInstance()->pickQuoteServer();
    ASSERT_TRUE(pumpUntil([&peer] { return peer.script().requests("shortQuote").size() == 1; }));
    // Every round goes a full delay further, so a retry would fall due. The short sleep gives its
    // request real time to reach the peer before the count is checked.
    for (int tick = 0; tick < 20; ++tick) {
        clock += NewsManager::kRetryDelay;
        NewsManager::getInstance()->pumpHttpResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(peer.script().requests("shortQuote").size(), 1u);
    EXPECT_EQ(CHandleMsg::getInstance()->getSocketStatus(), 0);
}

TEST_F(NewsManagerTest, TheListAddressIsTheConfiguredOneOrTheUpdateHosts)
{
    // With no address configured the host part is empty, but the result keeps its form.
    EXPECT_EQ(NewsManager::serverListUrl(), "https:///shortQuote.txt");
    // Host and port are taken from the update address, and its path is replaced.
    ASSERT_TRUE(loadConfigPairs({{"winVerUrl", "https://update.example:8443/ver3000/win32ver.file"}}));
    EXPECT_EQ(NewsManager::serverListUrl(), "https://update.example:8443/shortQuote.txt");
    // The list address is passed over here because it is not https, so the update host is used.
    // The https one below is taken as it stands.
    ASSERT_TRUE(loadConfigPairs({{"winVerUrl", "https://update.example"},
                                 {"shortQuoteUrl", "http://plain.example/shortQuote.txt"}}));
    EXPECT_EQ(NewsManager::serverListUrl(), "https://update.example/shortQuote.txt");
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", "https://list.example/q.txt"}}));
    EXPECT_EQ(NewsManager::serverListUrl(), "https://list.example/q.txt");
}

} // namespace
