/*
 * Sends requests through NetClient's pool of HTTP clients to a web peer whose routes mostly echo
 * what arrived, and checks what the callbacks received. A test sends, runs the scheduler's frames
 * until the expected number of deliveries is recorded, and only then looks at them. The pool, the
 * environment variable and the director belong to the whole process, so teardown resets them after
 * each test. Tests that need a new pool for each case also release it inside their loop.
 */
#include "Classes/NetModule/NetClient.h"
#include "Classes/Common/AppLogCapture.h"
#include "MainThread.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "peers/web/WebPeer.h"
#include "support/FreePort.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

void addRoutes(httplib::Server& server)
{
    // Method, the X-Test header, the body length and the body.
    auto echo = [](const httplib::Request& request, httplib::Response& response) {
        // The body comes last and its length before it, so a body holding a zero byte or a bar
        // still compares exactly. A POST of xy with the header on gives POST|on|2|xy; without the
        // header the second field is empty, as in GET||0|.
        response.set_content(request.method + "|" + request.get_header_value("X-Test") + "|" +
                                 std::to_string(request.body.size()) + "|" + request.body,
                             "application/octet-stream");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    // A success without content, to tell an empty answer from a failed one.
    server.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("", "application/octet-stream");
    });
    server.Get("/json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"status\": 0, \"list\": [1, 2]}", "application/json");
    });
    server.Get("/broken-json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"status\": ", "application/json");
    });
    // The error carries a body, so a reader that ignored the status would hand out its text and be
    // caught.
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });
}

// What one callback saw, copied out so that the tests can check it after the response is gone. The
// client pointer serves only to tell which member of the pool answered.
struct Delivery {
    HttpClient* client = nullptr;
    std::string body;
    bool toString = false;
    std::string text;
    bool toJson = false;
    bool toData = false;
    size_t dataLength = 0;
    int retries = 0;
};

class NetClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The pool ends first, while the fixture's members that the callbacks write to still
        // exist. Some tests have already released it, so release has to bear a second call.
        NetClient::release();
        // Cleared here so that a test that stops early at a failed ASSERT does not leave the
        // authority trusted for the next one.
        unsetenv(NetClient::kCaFileVariable);
        engine::Director::destroyInstance();
    }

    // Records every delivery; the response's readers are tried on it.
    NetClient::Callback recorder()
    {
        // The callback holds the fixture's pointer, so it must not run after the fixture is
        // destroyed.
        return [this](HttpClient* client, HttpResponse* response) {
            Delivery delivery;
            delivery.client = client;
            delivery.retries = response->getHttpRequest()->getCustomValue();
            delivery.toString = NetClient::RequestToString(response, delivery.text);
            rapidjson::Document json;
            delivery.toJson = NetClient::RequestToJson(response, json);
            const char* data = nullptr;
            delivery.toData = NetClient::RequestToData(response, data, delivery.dataLength);
            // Taken straight from the response whatever its status, unlike text, which the reader
            // fills only on success.
            std::vector<char>& body = *response->getResponseData();
            delivery.body.assign(body.begin(), body.end());
            m_deliveries.push_back(delivery);
        };
    }

    bool waitForDeliveries(size_t count)
    {
        // Counts everything recorded since the list was last cleared, so a test with several cases
        // clears it before each send.
        return runFramesUntil([&] { return m_deliveries.size() >= count; });
    }

    peers::WebPeer m_peer{addRoutes};
    std::vector<Delivery> m_deliveries;
    // Filled only by the retry test, one tag per delivery and at the same index as in
    // m_deliveries.
    std::vector<std::string> m_tags;
};

TEST_F(NetClientTest, ASecondInitKeepsTheFirstPool)
{
    ASSERT_TRUE(NetClient::init(3));
    const std::vector<HttpClient*> first = NetClient::clients();
    // The call succeeds although it asks for another size; the pool stays at three clients.
    EXPECT_TRUE(NetClient::init(5));
    EXPECT_EQ(NetClient::clients(), first);
    EXPECT_EQ(first.size(), 3u);
}

TEST_F(NetClientTest, RequestsTakeTheClientsInTurnStartingWithTheSecond)
{
    ASSERT_TRUE(m_peer.isRunning());
    NetClient::init(3);
    const std::vector<HttpClient*> pool = NetClient::clients();
    // With three clients the four requests go to 1, 2, 0 and 1. The plain GET after them is the
    // fifth and takes 2, which leaves 0 for nextClient.
    for (int i = 0; i < 4; ++i)
        NetClient::sendGet(m_peer.httpAddress("/echo"), "turn", recorder());
    ASSERT_TRUE(waitForDeliveries(4));
    std::vector<HttpClient*> used;
    for (const Delivery& delivery : m_deliveries)
        used.push_back(delivery.client);
    // Responses of different clients may come in any order: compare counts.
    std::multiset<HttpClient*> expected{pool[1], pool[2], pool[0], pool[1]};
    EXPECT_EQ(std::multiset<HttpClient*>(used.begin(), used.end()), expected);
    // The plain GET reports the client it went to, which keeps the turn.
    EXPECT_EQ(NetClient::sendGetPlain(m_peer.httpAddress("/echo"), "plain", recorder()), pool[2]);
    EXPECT_EQ(NetClient::nextClient(), pool[0]);
}

TEST_F(NetClientTest, SendsEachKindWithItsBodyAndHeaders)
{
    struct Case {
        const char* name;
        std::function<void(const NetClient::Callback&)> send;
        std::string expected;
    };
    const std::string url = m_peer.httpAddress("/echo");
    // The zero byte shows that the given length is used: a client that measured the text itself
    // would send one byte and get POST||1|a back instead of a length of 3.
    const std::string body("a\0b", 3);
    const Case cases[] = {
        {"get", [&](auto& done) { NetClient::sendGet(url, "get", done); }, "GET||0|"},
        {"get with headers",
         [&](auto& done) { NetClient::sendGetWithHeaders(url, "get+", done, {"X-Test: yes"}); }, "GET|yes|0|"},
        {"post", [&](auto& done) { NetClient::sendPost(body.data(), body.size(), url, "post", done); },
         "POST||3|" + body},
        {"post without body", [&](auto& done) { NetClient::sendPost(nullptr, 0, url, "empty", done); },
         "POST||0|"},
        {"post with headers",
         [&](auto& done) { NetClient::sendPostWithHeaders("xy", 2, url, "post+", done, {"X-Test: on"}); },
         "POST|on|2|xy"},
        {"put with headers",
         [&](auto& done) { NetClient::sendPutWithHeaders(body.data(), body.size(), url, "put", done, {"X-Test: p"}); },
         "PUT|p|3|" + body},
    };
    NetClient::init(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case's delivery would satisfy the wait below at once and be compared with the
        // wrong text.
        m_deliveries.clear();
        c.send(recorder());
        ASSERT_TRUE(waitForDeliveries(1));
        EXPECT_EQ(m_deliveries[0].body, c.expected);
    }
}

// A retry goes out as the request did, whatever its kind, and counts. The
// callback retries, as a caller does: the request lives until it returns.
TEST_F(NetClientTest, RetriesKeepBodyAndHeadersAndCount)
{
    NetClient::init(3);
    const std::string url = m_peer.httpAddress("/echo");
    NetClient::Callback record = recorder();
    NetClient::Callback retryTwice = [&](HttpClient* client, HttpResponse* response) {
        // The tag is stored before the delivery is recorded, in the same callback, which keeps
        // both lists in step.
        m_tags.push_back(response->getHttpRequest()->getTag());
        record(client, response);
        // The custom value counts the retries: the deliveries with 0 and 1 send again, the one
        // with 2 stops.
        if (response->getHttpRequest()->getCustomValue() < 2)
            NetClient::retryRequest(response->getHttpRequest());
    };
    NetClient::sendPostWithHeaders("xy", 2, url, "post", retryTwice, {"X-Test: on"});
    NetClient::sendGetWithHeaders(url, "get", retryTwice, {"X-Test: yes"});
    NetClient::sendPutWithHeaders("abc", 3, url, "put", retryTwice, {"X-Test: p"});
    // Three requests with three deliveries each, the first and two retries, make nine.
    ASSERT_TRUE(waitForDeliveries(9));
    const std::map<std::string, std::string> sent = {
        {"post", "POST|on|2|xy"}, {"get", "GET|yes|0|"}, {"put", "PUT|p|3|abc"}};
    std::map<std::string, std::vector<int>> retries;
    for (size_t i = 0; i < m_deliveries.size(); ++i) {
        SCOPED_TRACE(m_tags[i]);
        // Deliveries of different kinds may mix, so the counts are sorted by tag. Within a tag the
        // order is fixed, as each retry is sent only from the callback of the one before.
        retries[m_tags[i]].push_back(m_deliveries[i].retries);
        EXPECT_EQ(m_deliveries[i].body, sent.at(m_tags[i]));
    }
    for (const char* tag : {"post", "get", "put"})
        EXPECT_EQ(retries[tag], (std::vector<int>{0, 1, 2})) << tag;
}

TEST_F(NetClientTest, ReadersAcceptOnlySuccessfulResponses)
{
    struct Case {
        const char* path;
        bool toString;
        std::string text;
        bool toJson;
        bool toData;
    };
    // An empty answer reads as text and as data of length 0 but not as JSON, since an empty text
    // is no JSON document. Broken JSON fails only the JSON reader, and the 404 fails all three.
    const Case cases[] = {
        {"/json", true, "{\"status\": 0, \"list\": [1, 2]}", true, true},
        {"/empty", true, "", false, true},
        {"/broken-json", true, "{\"status\": ", false, true},
        {"/missing", false, "", false, false},
    };
    NetClient::init(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_deliveries.clear();
        NetClient::sendGet(m_peer.httpAddress(c.path), c.path, recorder());
        ASSERT_TRUE(waitForDeliveries(1));
        const Delivery& delivery = m_deliveries[0];
        EXPECT_EQ(delivery.toString, c.toString);
        EXPECT_EQ(delivery.text, c.text);
        EXPECT_EQ(delivery.toJson, c.toJson);
        EXPECT_EQ(delivery.toData, c.toData);
        EXPECT_EQ(delivery.dataLength, c.toData ? c.text.size() : 0u);
    }
    // A refused read has to clear the caller's string, or an old answer could be taken for the new
    // one.
    std::string text = "stale";
    EXPECT_FALSE(NetClient::RequestToString(nullptr, text));
    EXPECT_EQ(text, "");
    const char* data = nullptr;
    size_t length = 0;
    EXPECT_FALSE(NetClient::RequestToData(nullptr, data, length));
    rapidjson::Document json;
    EXPECT_FALSE(NetClient::RequestToJson(nullptr, json));
}

// HTTPS stays verified: the peer's test authority is trusted only when the
// environment names it.
TEST_F(NetClientTest, HttpsTrustsTheTestAuthorityOnlyWhenNamed)
{
    // The unnamed round has to come first: the variable set in the second is cleared only by
    // TearDown.
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "not named");
        if (named)
            setenv(NetClient::kCaFileVariable, m_peer.caFile().c_str(), 1);
        NetClient::init(3);
        m_deliveries.clear();
        NetClient::sendGet(m_peer.httpsAddress("/echo"), "tls", recorder());
        ASSERT_TRUE(waitForDeliveries(1));
        EXPECT_EQ(m_deliveries[0].toString, named);
        EXPECT_EQ(m_deliveries[0].text, named ? "GET||0|" : "");
        // Ends this round's pool, because init keeps an existing one and the next round would go
        // on with clients made before the variable was set.
        NetClient::release();
    }
}

// A failed transfer's log line carries the transfer's own words: a server
// that does not answer reads otherwise than one that is not trusted.
TEST_F(NetClientTest, AFailedTransferLogsWhy)
{
    struct Case {
        const char* name;
        std::string address;
        const char* why;
    };
    // The first address uses a port that was just found free, so nothing is expected to listen
    // there; the second reaches the running peer without its authority being named.
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(freePort()) + "/echo", "Connection refused"},
        {"untrusted", m_peer.httpsAddress("/echo"), "certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the refused connection's line is not found again in
        // the untrusted one.
        AppLogCapture log;
        NetClient::init(3);
        m_deliveries.clear();
        NetClient::sendGet(c.address, c.name, recorder());
        ASSERT_TRUE(waitForDeliveries(1));
        EXPECT_FALSE(m_deliveries[0].toString);
        // Reads the log anew on each call and cuts out the failure line, or gives an empty string
        // while there is none. If the line has no newline yet, the length runs past the end and
        // substr returns the rest of the text.
        const auto line = [&] {
            const std::string text = log.text();
            const size_t at = text.find("!!!response failed, info: ");
            return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
        };
        // The log line may come later than the callback, so this looks again every 10 ms, 500
        // times at most, about five seconds.
        for (int round = 0; round < 500 && line().empty(); ++round)
            usleep(10000);
        EXPECT_NE(line().find(c.why), std::string::npos) << line();
        NetClient::release();
    }
}

// After the shutdown has ended the pool (or before start-up made it), a
// request is dropped with a log line instead of going to a client that is
// not there.
TEST_F(NetClientTest, WithoutAPoolARequestIsDroppedAndLogged)
{
    // Making a pool and ending it brings about the state after a shutdown, whatever ran before.
    NetClient::init(2);
    NetClient::release();
    AppLogCapture log;
    EXPECT_EQ(NetClient::nextClient(), nullptr);
    EXPECT_EQ(NetClient::sendGet("http://127.0.0.1:1/echo", "late", recorder()), nullptr);
    EXPECT_EQ(NetClient::sendPost("x", 1, "http://127.0.0.1:1/post", "late", recorder()), nullptr);
    EXPECT_EQ(NetClient::sendGetPlain("http://127.0.0.1:1/plain", "late", recorder()), nullptr);
    // Waits for the line of the last request sent; the first request's line, checked below, was
    // due before it.
    for (int round = 0; round < 500 && log.text().find("request dropped:http://127.0.0.1:1/plain") == std::string::npos;
         ++round)
        usleep(10000);
    EXPECT_NE(log.text().find("no http client, request dropped:http://127.0.0.1:1/echo"), std::string::npos);
    EXPECT_NE(log.text().find("request dropped:http://127.0.0.1:1/plain"), std::string::npos);
    // A dropped request must not call its callback from within the send; the caller learns of it
    // by the null result.
    EXPECT_TRUE(m_deliveries.empty());
}

}  // namespace
