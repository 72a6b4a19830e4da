/*
 * Runs an HTTP client against a web server inside the test process and checks what its callbacks
 * receive. Server threads answer through the routes from addRoutes(), a client worker does the
 * transfers, and responses reach the test only while runUntil() steps the Director's scheduler.
 * The usual path is makeClient(), then send(), whose request callback appends a Delivery, then
 * waitForDeliveries() and the checks. The gate holds replies back, so a test knows which transfer
 * is under way when it acts. TearDown() opens the gate and waits for the clients to go before it
 * restores the limits they share.
 */
#include "support/Gzip.h"
#include "support/TempFolder.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/HttpProgressQueue.h"
#include "peers/web/WebPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using engine::network::HttpClient;
using engine::network::HttpDownloadProgress;
using engine::network::HttpProgressQueue;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using Type = HttpRequest::Type;

namespace {

// The peer's "/gate" route holds its reply until the test opens the gate.
class Gate {
public:
    // Runs on a server thread. The arrival is counted before the wait, so waitForArrivals() sees a
    // request that is still being held. After 30 seconds the handler goes on even if the gate
    // stays shut, so a failed test cannot block the server for good.
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrivals;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
    }
    // Nothing shuts the gate again: later requests pass straight through, and TearDown() may open
    // it a second time without effect.
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // False when they do not come within the bound (a failed test).
    bool waitForArrivals(int count)
    {
        // The count runs from the gate's construction and includes requests already let through,
        // so a second held request is awaited with 2, not 1.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_arrivals >= count; });
    }

private:
    std::mutex m_mutex;
    // Serves both the arrivals and the opening, so the notifiers wake all waiters: a single
    // wake-up could go to one whose condition does not hold yet.
    std::condition_variable m_changed;
    bool m_open = false;
    int m_arrivals = 0;
};

// The gate is captured by reference and must outlive the server. In the pattern routes matches[1]
// is the part in brackets, so "/text/second" answers "second".
void addRoutes(httplib::Server& server, Gate& gate)
{
    server.Get("/text/(.*)", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.matches[1].str(), "application/octet-stream");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1].str());
        response.set_content("status " + request.matches[1].str(), "application/octet-stream");
    });
    // Answers "method|X-Test value|body". A missing header or body leaves its field empty, so a
    // bare POST reads "POST||".
    auto echo = [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.method + "|" + request.get_header_value("X-Test") + "|" + request.body,
                             "application/octet-stream");
    };
    server.Get("/cookie/set", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "session=abc; Path=/");
        response.set_content("set", "application/octet-stream");
    });
    server.Get("/cookie/get", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("Cookie"), "application/octet-stream");
    });
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    // The redirect goes out with status 302, the library's default, which the redirect test relies
    // on.
    auto redirect = [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/text/moved"); };
    server.Get("/redirect", redirect);
    server.Post("/redirect", redirect);
    // Bodies of n bytes in pieces of 4,096, with and without a length.
    server.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        size_t total = std::stoul(request.matches[1].str());
        // The server calls the provider again with a larger offset until the announced total is
        // written. For 10,000 bytes the pieces are 4,096, 4,096 and 1,808 long and are filled with
        // 'a', 'o' and 'c', since 4,096 % 26 is 14 and 8,192 % 26 is 2.
        response.set_content_provider(total, "application/octet-stream",
                                      [](size_t offset, size_t length, httplib::DataSink& sink) {
                                          std::string piece(std::min<size_t>(length, 4096), char('a' + offset % 26));
                                          return sink.write(piece.data(), piece.size());
                                      });
    });
    server.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        size_t total = std::stoul(request.matches[1].str());
        response.set_chunked_content_provider("application/octet-stream",
                                              [total](size_t offset, httplib::DataSink& sink) {
                                                  // No length is announced, so the end has to be
                                                  // marked. For 10,001 bytes the calls come at offsets
                                                  // 0, 4,096 and 8,192, the last one writing 1,809
                                                  // bytes, and the call at 10,001 ends the body.
                                                  if (offset >= total) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  std::string piece(std::min<size_t>(total - offset, 4096), 'c');
                                                  return sink.write(piece.data(), piece.size());
                                              });
    });
    // n zero bytes sent gzip-compressed, as content the client decodes.
    server.Get(R"(/gzip/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        // The number in the path is the decoded size. A run of one repeated byte packs into far
        // fewer bytes, so a long body becomes long only when the client decodes it.
        const std::vector<uint8_t> packed = compressed(std::string(std::stoul(request.matches[1].str()), '0'));
        response.set_header("Content-Encoding", "gzip");
        response.set_content(std::string(packed.begin(), packed.end()), "application/octet-stream");
    });
    server.Get("/gate", [&gate](const httplib::Request&, httplib::Response& response) {
        gate.pass();
        response.set_content("opened", "application/octet-stream");
    });
}

// A port on 127.0.0.1 that nothing listens on: bound by the system's choice,
// then let go.
// A loopback port that refuses connections: the socket stays bound (so no
// other test can take the port) but never listens.
class RefusingPort {
public:
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname()
    // then reads back which it was.
    RefusingPort() : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(m_socket); }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return m_port; }

private:
    int m_socket;
    // Stays -1 when binding or reading the address back fails; the test checks for that before it
    // uses the port.
    int m_port = -1;
};

// What a callback saw, copied out so that the checks do not depend on the response still existing.
// makeRequest() fills the fields by position, so their order here must match the list there.
struct Delivery {
    std::string tag;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string header;
    std::string error;
    bool onMainThread = false;
    HttpResponse::Failure failure = HttpResponse::Failure::None;
};

// A client that says when it has deleted itself.
class ProbeClient : public HttpClient {
public:
    // The flag is shared because it has to outlive the client, which deletes itself, and atomic
    // because the test may read it while another thread sets it.
    explicit ProbeClient(std::shared_ptr<std::atomic<bool>> gone) : m_gone(std::move(gone)) {}
    ~ProbeClient() override { *m_gone = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_gone;
};

// A callback target.
class Listener : public engine::Ref {
public:
    void onResponse(HttpClient*, HttpResponse* response) { codes.push_back(response->getResponseCode()); }
    std::vector<long> codes;
};

// Keeps a record of each client made through makeClient(). Destroying a client only starts its
// end: it may live on until its worker and its queued deliveries are done, so the tests wait for
// the gone flags.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(m_peer.isRunning());
        // The limits are static and shared by all clients, so a test that changes them would
        // affect the later ones.
        m_connectLimit = HttpClient::getTimeoutForConnect();
        m_readLimit = HttpClient::getTimeoutForRead();
    }

    void TearDown() override
    {
        // Must come first: a worker waiting for a held reply could not finish, and its client
        // would not go.
        m_gate.open();
        for (auto& client : m_clients) {
            // A client the test has destroyed may already be deleted, so its pointer must not be
            // used again.
            if (!client.destroyed)
                client.client->destroyInstance();
        }
        // Clients may need further main-thread steps to go. The limits are restored after this
        // wait, and the Director is destroyed last because its scheduler runs those steps.
        EXPECT_TRUE(runUntil([this] { return allClientsGone(); }));
        HttpClient::setTimeoutForConnect(m_connectLimit);
        HttpClient::setTimeoutForRead(m_readLimit);
        HttpClient::setMillisecondsPerSecond(1000);
        engine::Director::destroyInstance();
    }

    // Runs the main thread's steps until `done` holds; false when it does
    // not within the bound (a failed test, never a wait the test relies on).
    template <class Done>
    bool runUntil(Done done)
    {
        // The condition is tested before the first step, so nothing is delivered when it already
        // holds. Callbacks run inside update(), on this thread.
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            scheduler->update(0);
            // Leaves the processor to the worker and server threads between steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A client that trusts the peer's test authority.
    HttpClient* makeClient(bool trustPeer = true)
    {
        // The fixture keeps the pointer but never deletes the client. With trustPeer false no CA
        // file is set, which leaves the client without the peer's authority.
        auto gone = std::make_shared<std::atomic<bool>>(false);
        auto* client = new ProbeClient(gone);
        if (trustPeer)
            client->setCaFile(m_peer.caFile());
        m_clients.push_back({client, gone, false});
        return client;
    }

    // Marks the entry before the call, so TearDown() does not destroy the client again. A test
    // that calls destroyInstance() directly would lose that protection. Callbacks may use this as
    // well.
    void destroy(HttpClient* client)
    {
        for (auto& entry : m_clients) {
            if (entry.client == client)
                entry.destroyed = true;
        }
        client->destroyInstance();
    }

    // Reads the shared flags and never the client pointers, which may be dangling by now. True
    // when no client was made.
    bool allClientsGone()
    {
        for (auto& client : m_clients) {
            if (!*client.gone)
                return false;
        }
        return true;
    }

    // A request whose callback records its delivery; the caller releases it.
    HttpRequest* makeRequest(Type type, const std::string& url, const std::string& tag)
    {
        // Starts with one reference, which belongs to the caller.
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag(tag);
        // Captures the fixture, so the callback must not run after the test object is gone;
        // TearDown() sees to that by waiting for the clients.
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            std::vector<char>& body = *response->getResponseData();
            std::vector<char>& header = *response->getResponseHeader();
            // Body and header are copied by range rather than as C strings, so zero bytes do not
            // cut them short.
            m_deliveries.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                                    response->getResponseCode(), std::string(body.begin(), body.end()),
                                    std::string(header.begin(), header.end()), response->getErrorBuffer(),
                                    std::this_thread::get_id() == m_mainThread, response->getFailure()});
        });
        return request;
    }

    void send(HttpClient* client, Type type, const std::string& url, const std::string& tag = "")
    {
        HttpRequest* request = makeRequest(type, url, tag);
        // The client takes its own reference, so the one from makeRequest() can be released
        // straight away.
        client->send(request);
        request->release();
    }

    bool waitForDeliveries(size_t count)
    {
        // More deliveries than asked for also satisfy this; a test that needs an exact number has
        // to check the size itself.
        return runUntil([&] { return m_deliveries.size() >= count; });
    }

    struct ClientEntry {
        HttpClient* client;
        std::shared_ptr<std::atomic<bool>> gone;
        bool destroyed;
    };

    // Declared before the peer, whose routes refer to it: members are destroyed in reverse order,
    // so the server goes first.
    Gate m_gate;
    peers::WebPeer m_peer{[this](httplib::Server& server) { addRoutes(server, m_gate); }};
    std::vector<ClientEntry> m_clients;
    std::vector<Delivery> m_deliveries;
    // The fixture is constructed on the thread that runs the test, the same one that steps the
    // scheduler.
    std::thread::id m_mainThread = std::this_thread::get_id();
    int m_connectLimit = 0;
    int m_readLimit = 0;
};

TEST_F(HttpClientTest, DeliversEveryResponseOnTheMainThreadInTheOrderSent)
{
    HttpClient* client = makeClient();
    send(client, Type::Get, m_peer.httpAddress("/gate"), "first");
    send(client, Type::Get, m_peer.httpAddress("/text/second"), "second");
    send(client, Type::Get, m_peer.httpAddress("/text/third"), "third");
    // The first request is held while the other two wait behind it, so a client that let quick
    // replies overtake would deliver "second" first.
    ASSERT_TRUE(m_gate.waitForArrivals(1));
    m_gate.open();
    ASSERT_TRUE(waitForDeliveries(3));

    ASSERT_EQ(m_deliveries.size(), 3u);
    const char* tags[] = {"first", "second", "third"};
    const char* bodies[] = {"opened", "second", "third"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(tags[i]);
        EXPECT_EQ(m_deliveries[i].tag, tags[i]);
        EXPECT_TRUE(m_deliveries[i].succeeded);
        EXPECT_EQ(m_deliveries[i].code, 200);
        EXPECT_EQ(m_deliveries[i].body, bodies[i]);
        // rfind() from position 0 can match only at the very start, so the result is 0 for a
        // header block beginning with this status line and npos for any other.
        EXPECT_EQ(m_deliveries[i].header.rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_TRUE(m_deliveries[i].onMainThread);
    }
}

TEST_F(HttpClientTest, SendsEachKindWithItsMethodHeadersAndBody)
{
    struct Case {
        Type type;
        std::string expected;
    };
    // The expected echo doubles as the request's tag, so each delivery can be checked against
    // itself without looking up its case.
    const Case cases[] = {
        {Type::Get, "GET|yes|"},
        {Type::Post, "POST|yes|payload"},
        {Type::Put, "PUT|yes|payload"},
        {Type::Delete, "DELETE|yes|"},
    };
    HttpClient* client = makeClient();
    for (const Case& c : cases) {
        HttpRequest* request = makeRequest(c.type, m_peer.httpAddress("/echo"), c.expected);
        request->setHeaders({"X-Test: yes"});
        if (c.type == Type::Post || c.type == Type::Put)
            request->setRequestData("payload", 7);
        client->send(request);
        request->release();
    }
    ASSERT_TRUE(waitForDeliveries(std::size(cases)));
    for (const Delivery& delivery : m_deliveries) {
        EXPECT_TRUE(delivery.succeeded) << delivery.tag;
        EXPECT_EQ(delivery.body, delivery.tag);
    }
}

TEST_F(HttpClientTest, PostsAnEmptyBody)
{
    HttpClient* client = makeClient();
    send(client, Type::Post, m_peer.httpAddress("/echo"));
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_TRUE(m_deliveries[0].succeeded);
    // Both the absent header and the empty body show as empty fields.
    EXPECT_EQ(m_deliveries[0].body, "POST||");
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsAFailureWithItsCodeAndBody)
{
    HttpClient* client = makeClient();
    send(client, Type::Get, m_peer.httpAddress("/status/404"));
    send(client, Type::Get, m_peer.httpAddress("/status/500"));
    ASSERT_TRUE(waitForDeliveries(2));
    EXPECT_FALSE(m_deliveries[0].succeeded);
    EXPECT_EQ(m_deliveries[0].code, 404);
    EXPECT_EQ(m_deliveries[0].body, "status 404");
    EXPECT_FALSE(m_deliveries[1].succeeded);
    EXPECT_EQ(m_deliveries[1].code, 500);
    // The server answered: neither unreachable nor untrusted.
    EXPECT_EQ(m_deliveries[1].failure, HttpResponse::Failure::Other);
}

// A body longer than the request's limit fails the transfer, whether its
// length was announced, it came in chunks or it grew by decoding.
TEST_F(HttpClientTest, RepliesLongerThanTheLimitFail)
{
    // The default limit is 64 << 20, or 67,108,864 bytes.
    EXPECT_EQ(HttpRequest().getMaxResponseSize(), size_t(64) << 20);
    HttpClient* client = makeClient();
    const char* paths[] = {"/bytes/10000", "/bytes/10001", "/chunked/10001", "/gzip/1000000", "/gzip/10000"};
    for (const char* path : paths) {
        HttpRequest* request = makeRequest(Type::Get, m_peer.httpAddress(path), path);
        // The limit is inclusive: 10,000 bytes pass and 10,001 fail.
        request->setMaxResponseSize(10000);
        client->send(request);
        request->release();
    }
    ASSERT_TRUE(waitForDeliveries(5));
    for (const Delivery& delivery : m_deliveries) {
        SCOPED_TRACE(delivery.tag);
        // The decoded size counts, so the gzip reply of exactly 10,000 bytes passes like the plain
        // one, while the one of 1,000,000 fails however small it was when sent.
        const bool within = delivery.tag == "/bytes/10000" || delivery.tag == "/gzip/10000";
        EXPECT_EQ(delivery.succeeded, within);
        // A transfer over the limit delivers no partial body.
        EXPECT_EQ(delivery.body.size(), within ? 10000u : 0u);
        EXPECT_EQ(delivery.error, within ? "" : "reply larger than 10000 bytes");
    }
}

// A refused connection, and a request whose kind was never set: the first
// is a server not reached, the second a failure of another kind.
TEST_F(HttpClientTest, FailuresWithoutAReplyHaveNoCodeAndSayWhy)
{
    // Has to stay in scope until the deliveries are in, because its destructor gives the port up.
    RefusingPort refusing;
    const int closedPort = refusing.port();
    ASSERT_GT(closedPort, 0);
    HttpClient* client = makeClient();
    send(client, Type::Get, "http://127.0.0.1:" + std::to_string(closedPort) + "/", "refused");
    // The address is one the peer would answer, so the unset kind is the only reason to fail.
    send(client, Type::Unknown, m_peer.httpAddress("/text/never"), "unknown kind");
    ASSERT_TRUE(waitForDeliveries(2));
    for (const Delivery& delivery : m_deliveries) {
        SCOPED_TRACE(delivery.tag);
        EXPECT_FALSE(delivery.succeeded);
        // -1 stands for no HTTP status at all, unlike the 404 and 500 of a server that replied.
        EXPECT_EQ(delivery.code, -1);
        EXPECT_NE(delivery.error, "");
        EXPECT_EQ(delivery.body, "");
        EXPECT_EQ(delivery.failure, delivery.tag == "refused" ? HttpResponse::Failure::Unreachable
                                                              : HttpResponse::Failure::Other);
    }
}

TEST_F(HttpClientTest, GetFollowsRedirectsAndPostDoesNot)
{
    HttpClient* client = makeClient();
    send(client, Type::Get, m_peer.httpAddress("/redirect"));
    // The POST is handed the redirect itself, and 302 lies outside the two hundreds, so it counts
    // as a failure. The GET ends at "/text/moved" and receives "moved".
    send(client, Type::Post, m_peer.httpAddress("/redirect"));
    ASSERT_TRUE(waitForDeliveries(2));
    EXPECT_TRUE(m_deliveries[0].succeeded);
    EXPECT_EQ(m_deliveries[0].body, "moved");
    EXPECT_FALSE(m_deliveries[1].succeeded);
    EXPECT_EQ(m_deliveries[1].code, 302);
}

TEST_F(HttpClientTest, HttpsVerifiesThePeerAndItsName)
{
    struct Case {
        const char* name;
        bool trustPeer;
        std::string url;
        bool succeeds;
    };
    // The last case reaches the same server and trusts the same authority as the first, so only
    // the host name makes it fail.
    const Case cases[] = {
        {"trusted authority", true, m_peer.httpsAddress("/text/secure"), true},
        {"system authorities only", false, m_peer.httpsAddress("/text/secure"), false},
        {"name not in the certificate", true,
         "https://localhost:" + std::to_string(m_peer.httpsPort()) + "/text/secure", false},
    };
    for (const Case& c : cases) {
        // Trust is set per client, so each case needs its own. Separate clients may finish in any
        // order, which is why the deliveries are looked up by tag below.
        HttpClient* client = makeClient(c.trustPeer);
        send(client, Type::Get, c.url, c.name);
    }
    ASSERT_TRUE(waitForDeliveries(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto delivery = std::find_if(m_deliveries.begin(), m_deliveries.end(),
                                     [&](const Delivery& d) { return d.tag == c.name; });
        ASSERT_NE(delivery, m_deliveries.end());
        EXPECT_EQ(delivery->succeeded, c.succeeds);
        EXPECT_EQ(delivery->body, c.succeeds ? "secure" : "");
        // A certificate not trusted, or not of the name asked for, is a
        // server that cannot be trusted.
        EXPECT_EQ(delivery->failure, c.succeeds ? HttpResponse::Failure::None : HttpResponse::Failure::Untrusted);
        if (!c.succeeds) {
            EXPECT_EQ(delivery->code, -1);
            EXPECT_NE(delivery->error, "");
        }
    }
}

// The limits' seconds last 50 ms here, so that a transfer runs into its
// limit at once.
TEST_F(HttpClientTest, TimeLimitsApplyFromTheNextTransferAndARequestMayCarryItsOwn)
{
    // With 50 ms to the second, a limit of 400 lasts 20 seconds and a limit of 1 lasts 50 ms.
    HttpClient::setMillisecondsPerSecond(50);
    HttpClient::setTimeoutForRead(400);
    HttpClient* running = makeClient();
    send(running, Type::Get, m_peer.httpAddress("/gate"), "running");
    // Makes sure the first transfer has begun under the limit of 400 before the shared limit drops
    // to 1.
    ASSERT_TRUE(m_gate.waitForArrivals(1));

    HttpClient::setTimeoutForRead(1);
    // A client works through its requests one at a time, so a second request on the first client
    // would wait behind the held one.
    HttpClient* patient = makeClient();
    HttpRequest* request = makeRequest(Type::Get, m_peer.httpAddress("/gate"), "own limit");
    // Takes the place of the shared limit of 1 for this request alone.
    request->setTimeoutForRead(400);
    patient->send(request);
    request->release();
    ASSERT_TRUE(m_gate.waitForArrivals(2));
    HttpClient* plain = makeClient();
    send(plain, Type::Get, m_peer.httpAddress("/gate"), "shared limit");

    // The gate is still shut, so the only transfer that can end now is the one that runs out of
    // time.
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_EQ(m_deliveries[0].tag, "shared limit");
    EXPECT_FALSE(m_deliveries[0].succeeded);
    EXPECT_EQ(m_deliveries[0].code, -1);
    EXPECT_NE(m_deliveries[0].error, "");

    m_gate.open();
    ASSERT_TRUE(waitForDeliveries(3));
    // The two held transfers belong to different clients and may finish in either order, so both
    // are checked alike.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(m_deliveries[i].succeeded) << m_deliveries[i].tag;
        EXPECT_EQ(m_deliveries[i].body, "opened");
    }
    // The request's own limit of 400 has not changed the shared one.
    EXPECT_EQ(HttpClient::getTimeoutForRead(), 1);
}

TEST_F(HttpClientTest, CookiesAreKeptInTheCookieFileWhenOneIsGiven)
{
    HttpClient* client = makeClient();
    EXPECT_EQ(client->getCookieFile(), "");
    TempFolder folder;
    const std::string jar = folder.path("cookies.txt");
    client->setCookieFile(jar);
    EXPECT_EQ(client->getCookieFile(), jar);
    // Both requests go to one client, which handles them in order, so the cookie has been received
    // before the second one is sent.
    send(client, Type::Get, m_peer.httpAddress("/cookie/set"), "set");
    send(client, Type::Get, m_peer.httpAddress("/cookie/get"), "get");
    // Without a cookie file nothing is kept.
    HttpClient* forgetful = makeClient();
    send(forgetful, Type::Get, m_peer.httpAddress("/cookie/set"), "set elsewhere");
    ASSERT_TRUE(waitForDeliveries(3));
    send(forgetful, Type::Get, m_peer.httpAddress("/cookie/get"), "get elsewhere");
    ASSERT_TRUE(waitForDeliveries(4));
    for (const Delivery& delivery : m_deliveries) {
        EXPECT_TRUE(delivery.succeeded) << delivery.tag;
        if (delivery.tag == "get") {
            EXPECT_EQ(delivery.body, "session=abc");
        } else if (delivery.tag == "get elsewhere") {
            EXPECT_EQ(delivery.body, "");
        }
    }
}

TEST_F(HttpClientTest, DownloadProgressOnlyWhenAskedAndTheLengthIsKnown)
{
    struct Case {
        const char* path;
        double downloadTotal;
        bool recorded;
    };
    // A total of -1 asks for progress and 0 does not. The chunked reply announces no length, so it
    // yields no record even when asked.
    const Case cases[] = {
        {"/bytes/100000", -1, true},
        {"/bytes/100000", 0, false},
        {"/chunked/100000", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.downloadTotal));
        // Without this the deliveries of earlier cases would satisfy the wait below.
        m_deliveries.clear();
        HttpClient* client = makeClient();
        HttpRequest* request = makeRequest(Type::Get, m_peer.httpAddress(c.path), "download");
        request->setDownloadTotal(c.downloadTotal);
        // Keeps the request readable after the client has let go of it; released at the end of the
        // case.
        request->retain();
        client->send(request);
        request->release();
        ASSERT_TRUE(waitForDeliveries(1));
        EXPECT_EQ(m_deliveries[0].body.size(), 100000u);

        HttpDownloadProgress record;
        // Nothing is popped during the transfer, so its records collapse into one that holds the
        // final count, and the next pop finds the queue empty.
        EXPECT_EQ(client->popDownloadProgress(record), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(record.tag, "download");
            EXPECT_EQ(record.total, 100000);
            EXPECT_EQ(record.received, 100000);
            // The -1 that asked for progress has been replaced by the announced length.
            EXPECT_EQ(request->getDownloadTotal(), 100000);
        }
        EXPECT_FALSE(client->popDownloadProgress(record));
        request->release();
    }
}

TEST_F(HttpClientTest, ProgressOfSuccessiveDownloadsKeepsOneRecordEach)
{
    HttpClient* client = makeClient();
    for (const char* tag : {"first", "second"}) {
        HttpRequest* request =
            makeRequest(Type::Get, m_peer.httpAddress(tag[0] == 'f' ? "/bytes/50000" : "/bytes/60000"), tag);
        request->setDownloadTotal(-1);
        client->send(request);
        request->release();
    }
    // Both downloads finish before anything is popped. Their tags differ, so the second does not
    // overwrite the record of the first.
    ASSERT_TRUE(waitForDeliveries(2));
    HttpDownloadProgress record;
    ASSERT_TRUE(client->popDownloadProgress(record));
    EXPECT_EQ(record.tag, "first");
    EXPECT_EQ(record.received, 50000);
    ASSERT_TRUE(client->popDownloadProgress(record));
    EXPECT_EQ(record.tag, "second");
    EXPECT_EQ(record.received, 60000);
    EXPECT_FALSE(client->popDownloadProgress(record));
}

TEST(HttpProgressQueue, CollapsesConsecutiveRecordsOfOneTag)
{
    HttpProgressQueue queue;
    queue.push({"a", 10, 1});
    queue.push({"a", 10, 5});
    queue.push({"b", 20, 2});
    queue.push({"a", 10, 9});
    HttpDownloadProgress record;
    std::vector<std::string> seen;
    while (queue.pop(record))
        seen.push_back(record.tag + std::to_string(record.received));
    // The second "a" record replaces the first, giving 5. The last one follows "b" and so starts a
    // record of its own with 9, rather than updating the earlier "a".
    EXPECT_EQ(seen, (std::vector<std::string>{"a5", "b2", "a9"}));
}

TEST_F(HttpClientTest, DestroyingDropsQueuedRequestsWithoutCallbacks)
{
    HttpClient* client = makeClient();
    std::vector<HttpRequest*> requests;
    for (const char* path : {"/gate", "/text/queued", "/text/queued"}) {
        HttpRequest* request = makeRequest(Type::Get, m_peer.httpAddress(path), path);
        client->send(request);
        // The references from makeRequest() are kept here, so the counts can be read after the
        // client has dropped its own.
        requests.push_back(request);
    }
    ASSERT_TRUE(m_gate.waitForArrivals(1));

    // The gate is still shut: one request is in transfer and two are queued, and the client must
    // let go of all three at once, without waiting for the reply.
    destroy(client);
    // Only the callers' own references are left.
    for (HttpRequest* request : requests)
        EXPECT_EQ(request->getReferenceCount(), 1u);
    for (HttpRequest* request : requests)
        request->release();
    // Lets the held transfer end so that the client can go; its late reply must not reach the
    // callback either.
    m_gate.open();
    EXPECT_TRUE(runUntil([this] { return allClientsGone(); }));
    EXPECT_TRUE(m_deliveries.empty());
}

TEST_F(HttpClientTest, DeliveriesQueuedBeforeDestroyingAreDroppedAndKeepTheClientAlive)
{
    HttpClient* client = makeClient();
    send(client, Type::Get, m_peer.httpAddress("/text/finished"));
    send(client, Type::Get, m_peer.httpAddress("/gate"));
    // The worker queues a delivery before it takes the next request, so the
    // first response waits on the main thread's queue now.
    ASSERT_TRUE(m_gate.waitForArrivals(1));

    // No scheduler step has run since the requests were sent, so the first callback cannot have
    // been called yet.
    destroy(client);
    m_gate.open();
    EXPECT_TRUE(runUntil([this] { return allClientsGone(); }));
    EXPECT_TRUE(m_deliveries.empty());
}

TEST_F(HttpClientTest, CallbackMayDestroyItsOwnClient)
{
    HttpClient* client = makeClient();
    HttpRequest* request = makeRequest(Type::Get, m_peer.httpAddress("/text/one"), "one");
    // Replaces the callback from makeRequest(). The client is destroyed while it is still
    // delivering, so it has to last until this callback returns.
    request->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
        Delivery delivery;
        delivery.tag = response->getHttpRequest()->getTag();
        m_deliveries.push_back(delivery);
        destroy(from);
    });
    client->send(request);
    request->release();
    // Callbacks run only in scheduler steps, and none happens before runUntil(), so the client is
    // still there to take this second request.
    send(client, Type::Get, m_peer.httpAddress("/text/two"), "two");
    EXPECT_TRUE(runUntil([this] { return allClientsGone(); }));
    // The second response is dropped, whether or not its transfer had finished when the first
    // callback ran.
    ASSERT_EQ(m_deliveries.size(), 1u);
    EXPECT_EQ(m_deliveries[0].tag, "one");
}

TEST_F(HttpClientTest, MemberCallbackOnTheTargetWhenNoCallableIsSet)
{
    auto* listener = new Listener();
    HttpClient* client = makeClient();
    auto* request = new HttpRequest();
    request->setRequestType(Type::Get);
    request->setUrl(m_peer.httpAddress("/status/404"));
    request->setResponseCallback(listener, static_cast<engine::network::SEL_HttpResponse>(&Listener::onResponse));
    // One reference is the test's own, the other is held by the request for as long as it may call
    // the target.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    client->send(request);
    request->release();
    ASSERT_TRUE(runUntil([&] { return !listener->codes.empty(); }));
    EXPECT_EQ(listener->codes, std::vector<long>{404});
    // The request has gone after its delivery and has given back its reference to the target.
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST(HttpRequest, BodyIsReplacedOnlyByANonEmptyBlock)
{
    auto* request = new HttpRequest();
    request->setRequestData("abc", 3);
    // Neither a null block with a size nor a block of size 0 clears the body, so "abc" stays.
    request->setRequestData(nullptr, 5);
    request->setRequestData("xyz", 0);
    EXPECT_EQ(std::string(request->getRequestData(), request->getRequestDataSize()), "abc");
    EXPECT_EQ(request->getBodyText(), "abc");
    EXPECT_EQ(request->getRequestType(), Type::Unknown);
    request->release();
}

}  // namespace
