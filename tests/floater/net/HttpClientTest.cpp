/*
 * Sends real HTTP and HTTPS requests through the shared HttpClient to web peers on this machine
 * and checks what the response target is told. A test builds a request, sends it and then pumps
 * MainThreadQueue; the response method runs from that pump and appends a Delivery to the list the
 * test is waiting on. The client and the queue are singletons shared by the tests, while the
 * peers, the list and the QUORVAN_CA_FILE setting belong to one case. A test must therefore
 * collect its responses before it ends.
 */
#include "floater/net/HttpClient.h"
#include "floater/net/HttpRequest.h"
#include "floater/net/HttpResponse.h"
#include "floater/net/MainThreadQueue.h"
#include "peers/market/MarketPeer.h"
#include "peers/web/WebPeer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The resolver's old names, which the web peer's headers bring in, have a
// DELETE of their own.
#undef DELETE

namespace {

using network::HttpClient;
using network::HttpRequest;
using network::HttpResponse;
using Type = HttpRequest::Type;

// What a response method saw.
struct Delivery {
    std::string tag;
    bool succeeded = false;
    // The HTTP status, or -1 when none came, as for an unknown request type or a failed
    // connection.
    long code = 0;
    std::string body;
    std::string header;
    // Stays empty once a status has arrived, even a 404 or 500; it is filled when the connection
    // or the certificate check fails.
    std::string error;
};

// A response target that records its deliveries and its own end.
class Receiver : public network::HttpRef {
public:
    // Both are kept as references, so the list and the flag must outlive the receiver: its
    // destructor still writes the flag.
    Receiver(std::vector<Delivery>& deliveries, bool& destroyed) : m_deliveries(deliveries), m_destroyed(destroyed) {}

    void onResponse(HttpClient* client, HttpResponse* response)
    {
        EXPECT_EQ(client, HttpClient::getInstance());
        Delivery delivery;
        delivery.tag = response->getHttpRequest()->getTag();
        delivery.succeeded = response->isSucceed();
        delivery.code = response->getResponseCode();
        // Copied by range and not as a C string, so zero bytes inside a body survive; the POST
        // test compares one.
        delivery.body.assign(response->getResponseData().begin(), response->getResponseData().end());
        delivery.header.assign(response->getResponseHeader().begin(), response->getResponseHeader().end());
        delivery.error = response->getErrorBuffer();
        m_deliveries.push_back(delivery);
    }

protected:
    // Protected, so a test can end a receiver only through release(), and the flag shows when the
    // last reference went.
    ~Receiver() override { m_destroyed = true; }

private:
    std::vector<Delivery>& m_deliveries;
    bool& m_destroyed;
};

// A request that tells when it goes.
class TrackedRequest : public HttpRequest {
public:
    explicit TrackedRequest(bool& destroyed) : m_destroyed(destroyed) {}

protected:
    ~TrackedRequest() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

void addRoutes(httplib::Server& server, std::atomic<int>& requests)
{
    // Runs ahead of the route lookup, so a request is counted even if no route matches it.
    // Returning Unhandled lets the lookup go on; Handled would end the request here.
    server.set_pre_routing_handler([&requests](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        // The captured digits serve twice: /status/404 answers with status 404 and the text "body
        // 404".
        response.status = std::stoi(request.matches[1]);
        response.set_content("body " + std::string(request.matches[1]), "text/plain");
    });
    // The method, the announced body length, the body and the test's header.
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
        // An absent header reads as an empty string, so a plain GET gives "GET|||", while a PUT of
        // seven bytes gives "PUT|7|", the bytes and a closing "|".
        response.set_content(request.method + "|" + request.get_header_value("Content-Length") + "|" + request.body +
                                 "|" + request.get_header_value("X-Quorvan-Tag"),
                             "text/plain");
    };
    const auto moved = [](const httplib::Request&, httplib::Response& response) {
        // The redirect has a body of its own, so the tests can tell a client that stayed ("moved")
        // from one that went on (the echo).
        response.set_redirect("/echo", 302);
        response.set_content("moved", "text/plain");
    };
    const auto slow = [](const httplib::Request&, httplib::Response& response) {
        // Long enough for a later request to overtake this one if the client did not keep the
        // order.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        response.set_content("slow", "text/plain");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    server.Get("/moved", moved);
    server.Post("/moved", moved);
    server.Put("/moved", moved);
    server.Delete("/moved", moved);
    server.Get("/slow", slow);
}

// A peer trusted through QUORVAN_CA_FILE and one whose authority nobody
// trusts; a case's own, so that none listens after it.
struct Peers {
    // The counters stand before the peers because members are destroyed in reverse order: the
    // servers, whose handlers write them, go first. They are atomic since handlers and test run on
    // different threads.
    std::atomic<int> trustedRequests{0};
    std::atomic<int> strangerRequests{0};
    peers::WebPeer trusted{[this](httplib::Server& server) { addRoutes(server, trustedRequests); }};
    peers::WebPeer stranger{[this](httplib::Server& server) { addRoutes(server, strangerRequests); }};
};

class HttpClientTest : public testing::Test {
protected:
    HttpClientTest() : m_caFile("QUORVAN_CA_FILE", m_peers.trusted.caFile().c_str())
    {
        // The fixture holds the first reference itself, so the receiver survives the end of single
        // requests.
        m_receiver = new Receiver(deliveries, receiverDestroyed);
    }
    ~HttpClientTest() override
    {
        // Every test waits for its deliveries, so nothing of it is left in
        // flight for the next one.
        MainThreadQueue::getInstance()->runPending();
        // Done in the destructor's body, while the list and the flag the receiver refers to still
        // exist.
        m_receiver->release();
    }

    Peers& peers() { return m_peers; }

    // The caller owns the returned request and may still add a body or headers; send() gives that
    // reference up.
    HttpRequest* makeRequest(Type type, const std::string& url, const std::string& tag)
    {
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(m_receiver, &Receiver::onResponse);
        return request;
    }

    // Sends and lets go, as the floater's requesters do.
    void send(HttpRequest* request)
    {
        // The client keeps a reference of its own until the response is delivered, which is why
        // the caller's can go at once.
        HttpClient::getInstance()->send(request);
        request->release();
    }

    // Returns the newest delivery, which is the right one only while no other request is in
    // flight. After a timeout it is an earlier delivery or an empty one, and the test is already
    // marked as failed.
    Delivery fetch(Type type, const std::string& url, const std::string& body = std::string())
    {
        HttpRequest* request = makeRequest(type, url, url);
        request->setRequestData(body.data(), body.size());
        send(request);
        EXPECT_TRUE(waitForDeliveries(deliveries.size() + 1));
        return deliveries.empty() ? Delivery() : deliveries.back();
    }

    // Runs the main thread's tasks until `count` responses have arrived
    // (bounded: a response that never comes fails the test).
    bool waitForDeliveries(size_t count)
    {
        // The count is the total since the test began, not the number still to come. 10000 rounds
        // of at least 1 ms give a limit of ten seconds or somewhat more.
        for (int round = 0; round < 10000 && deliveries.size() < count; ++round) {
            MainThreadQueue::getInstance()->runPending();
            usleep(1000);
        }
        return deliveries.size() >= count;
    }

    std::vector<Delivery> deliveries;
    bool receiverDestroyed = false;

private:
    // Must stay above m_caFile, whose initialiser asks the trusted peer for its file.
    Peers m_peers;
    ScopedEnv m_caFile;
    Receiver* m_receiver;
};

TEST_F(HttpClientTest, OnlyStatusesFrom200To299SucceedAndTheBodyIsKept)
{
    struct Case {
        int status;
        bool succeeded;
    };
    // 299 and 300 stand on both sides of the upper bound. The 300 has no address to go on to, so
    // it remains the final answer.
    const Case cases[] = {{200, true}, {299, true}, {204, true}, {404, false}, {500, false}, {300, false}};
    for (const Case& c : cases) {
        const std::string status = std::to_string(c.status);
        const Delivery delivery = fetch(Type::GET, peers().trusted.httpsAddress("/status/" + status));
        EXPECT_EQ(delivery.succeeded, c.succeeded) << status;
        EXPECT_EQ(delivery.code, c.status);
        // HTTP allows no body with a 204, so none is compared.
        if (c.status != 204) {
            EXPECT_EQ(delivery.body, "body " + status);
        }
        // rfind from position 0 can match only at the start: the header text must begin with the
        // status line.
        EXPECT_EQ(delivery.header.rfind("HTTP/1.1 " + status, 0), 0u) << delivery.header;
        EXPECT_EQ(delivery.error, "") << status;
    }
}

TEST_F(HttpClientTest, AnInformationalStatusAsTheAnswerFails)
{
    // In HTTP a 1xx status is interim and a final one must follow. Just the failure is checked
    // here, not the code or the reason.
    const Delivery delivery = fetch(Type::GET, peers().trusted.httpsAddress("/status/199"));
    EXPECT_FALSE(delivery.succeeded);
}

TEST_F(HttpClientTest, GetAndDeleteFollowRedirectsPostAndPutDoNot)
{
    struct Case {
        Type type;
        bool followed;
        const char* body;
    };
    const Case cases[] = {
        {Type::GET, true, "GET|||"},
        {Type::DELETE, true, "DELETE|||"},
        {Type::POST, false, "moved"},
        {Type::PUT, false, "moved"},
    };
    for (const Case& c : cases) {
        const Delivery delivery = fetch(c.type, peers().trusted.httpsAddress("/moved"));
        // A followed redirect ends in the echo's 200; one left alone keeps its 302, which lies
        // outside 200 to 299 and so counts as failed. The DELETE must still be a DELETE after the
        // redirect.
        EXPECT_EQ(delivery.succeeded, c.followed) << c.body;
        EXPECT_EQ(delivery.code, c.followed ? 200 : 302) << c.body;
        EXPECT_EQ(delivery.body, c.body);
    }
}

TEST_F(HttpClientTest, PostAndPutSendTheirBodyAndAnEmptyOneAsLengthZero)
{
    EXPECT_EQ(fetch(Type::POST, peers().trusted.httpsAddress("/echo")).body, "POST|0||");
    // The lengths are explicit because a plain literal would end at the zero byte: 5 bytes are
    // sent, and 13 are expected back (7 for "POST|5|", 5 for the body, 1 for the last "|").
    EXPECT_EQ(fetch(Type::POST, peers().trusted.httpsAddress("/echo"), std::string("a=1\0b", 5)).body,
              std::string("POST|5|a=1\0b|", 13));
    EXPECT_EQ(fetch(Type::PUT, peers().trusted.httpsAddress("/echo"), "{\"x\":1}").body, "PUT|7|{\"x\":1}|");
    EXPECT_EQ(fetch(Type::PUT, peers().trusted.httpsAddress("/echo")).body, "PUT|0||");
}

TEST_F(HttpClientTest, HeaderLinesGoWithTheRequest)
{
    HttpRequest* request = makeRequest(Type::GET, peers().trusted.httpAddress("/echo"), "headers");
    request->setHeaders({"X-Quorvan-Tag: floater"});
    send(request);
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_TRUE(deliveries[0].succeeded);
    EXPECT_EQ(deliveries[0].body, "GET|||floater");
}

TEST_F(HttpClientTest, AnUnknownRequestSendsNothingAndIsDeliveredAsSucceeded)
{
    const int before = peers().trustedRequests;
    // The answer is a success without a status: succeeded is true although the code stays -1. The
    // peer's unchanged counter proves that nothing went out.
    const Delivery delivery = fetch(Type::UNKNOWN, peers().trusted.httpsAddress("/echo"));
    EXPECT_TRUE(delivery.succeeded);
    EXPECT_EQ(delivery.code, -1);
    EXPECT_EQ(delivery.body, "");
    EXPECT_EQ(peers().trustedRequests, before);
}

TEST_F(HttpClientTest, RequestsAreDeliveredInSendingOrder)
{
    // A null request is ignored; the exact count of three below would show a delivery made for it.
    HttpClient::getInstance()->send(nullptr);
    send(makeRequest(Type::GET, peers().trusted.httpsAddress("/slow"), "first"));
    // Needs no network, so it would be the first to arrive if requests were not queued behind the
    // slow one.
    send(makeRequest(Type::UNKNOWN, peers().trusted.httpsAddress("/echo"), "second"));
    send(makeRequest(Type::GET, peers().trusted.httpsAddress("/status/404"), "third"));
    ASSERT_TRUE(waitForDeliveries(3));
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].tag, "first");
    EXPECT_EQ(deliveries[1].tag, "second");
    EXPECT_EQ(deliveries[2].tag, "third");
    EXPECT_EQ(deliveries[0].body, "slow");
}

TEST_F(HttpClientTest, AReleasedRequestAndItsTargetGoOnceTheResponseIsDelivered)
{
    std::vector<Delivery> seen;
    bool targetDestroyed = false;
    bool requestDestroyed = false;
    auto* target = new Receiver(seen, targetDestroyed);
    auto* request = new TrackedRequest(requestDestroyed);
    request->setRequestType(Type::GET);
    request->setUrl(peers().trusted.httpsAddress("/slow"));
    request->setResponseCallback(target, &Receiver::onResponse);
    // Released before the request is even sent: from here on the request alone keeps its target
    // alive.
    target->release();
    HttpClient::getInstance()->send(request);
    request->release();
    // The queue has not been pumped yet, so the response cannot have been delivered and both
    // objects must still exist.
    EXPECT_FALSE(requestDestroyed);
    EXPECT_FALSE(targetDestroyed);
    for (int round = 0; round < 10000 && seen.empty(); ++round) {
        MainThreadQueue::getInstance()->runPending();
        usleep(1000);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].succeeded);
    // The loop stops pumping once the delivery is seen, so both must have gone within that same
    // runPending() call.
    EXPECT_TRUE(requestDestroyed);
    EXPECT_TRUE(targetDestroyed);
}

TEST_F(HttpClientTest, AResponseWithoutATargetIsDroppedQuietly)
{
    bool requestDestroyed = false;
    auto* request = new TrackedRequest(requestDestroyed);
    request->setRequestType(Type::GET);
    request->setUrl(peers().trusted.httpsAddress("/echo"));
    HttpClient::getInstance()->send(request);
    request->release();
    // With no target to record anything, the request's own end is the sign that its response was
    // handled.
    for (int round = 0; round < 10000 && !requestDestroyed; ++round) {
        MainThreadQueue::getInstance()->runPending();
        usleep(1000);
    }
    EXPECT_TRUE(requestDestroyed);
}

TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheNamedAuthorityAndTheHostName)
{
    const Delivery trusted = fetch(Type::GET, peers().trusted.httpsAddress("/echo"));
    EXPECT_TRUE(trusted.succeeded) << trusted.error;

    const int strangerBefore = peers().strangerRequests;
    const Delivery stranger = fetch(Type::GET, peers().stranger.httpsAddress("/echo"));
    EXPECT_FALSE(stranger.succeeded);
    // The TLS handshake fails before an HTTP request is sent, hence no status, no body and an
    // unchanged counter at the stranger.
    EXPECT_EQ(stranger.code, -1);
    EXPECT_NE(stranger.error, "");
    EXPECT_EQ(stranger.body, "");
    EXPECT_EQ(peers().strangerRequests, strangerBefore);

    // The certificate names 127.0.0.1 only.
    const std::string byName = "https://localhost:" + std::to_string(peers().trusted.httpsPort()) + "/echo";
    // Same peer, port and authority as the first fetch that succeeded; only the host name differs.
    const Delivery wrongName = fetch(Type::GET, byName);
    EXPECT_FALSE(wrongName.succeeded);
    EXPECT_NE(wrongName.error, "");
}

TEST_F(HttpClientTest, WithoutANamedAuthorityOnlyTheSystemsAreTrusted)
{
    // Overrides the fixture's setting. The client is shared between tests, so it has to go by the
    // variable's present value, not by one remembered from an earlier request.
    ScopedEnv noAuthority("QUORVAN_CA_FILE", nullptr);
    const Delivery delivery = fetch(Type::GET, peers().trusted.httpsAddress("/echo"));
    EXPECT_FALSE(delivery.succeeded);
    EXPECT_EQ(delivery.code, -1);
    EXPECT_NE(delivery.error, "");
}

TEST_F(HttpClientTest, AnUnreachableServerFailsWithItsReason)
{
    // Relies on nothing listening at port 1, so that the connection is refused at once; waiting
    // out the 30 second connect limit would outlast fetch().
    const Delivery delivery = fetch(Type::GET, "http://127.0.0.1:1/nothing");
    EXPECT_FALSE(delivery.succeeded);
    EXPECT_EQ(delivery.code, -1);
    EXPECT_NE(delivery.error, "");
}

TEST_F(HttpClientTest, TheTimeLimitsAreThirtyAndSixtySeconds)
{
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 60);
}

TEST_F(HttpClientTest, TheMarketPeersVersionFileArrivesOverVerifiedHttps)
{
    peers::MarketPeer market;
    ASSERT_TRUE(market.isRunning());
    // The market peer has an authority file of its own, so the variable must name that one before
    // the fetch.
    ScopedEnv authority("QUORVAN_CA_FILE", market.caFile().c_str());
    const Delivery delivery = fetch(Type::GET, market.webAddress("/ver3000/win32ver.file"));
    EXPECT_TRUE(delivery.succeeded) << delivery.error;
    EXPECT_EQ(delivery.code, 200);
    // Compared byte for byte, spaces included: a change to the peer's version file has to be
    // repeated here.
    EXPECT_EQ(delivery.body, "{\"debugLog\": true, \"ver\": 1117}");
}

}  // namespace
