#include "Classes/NetModule/BankSideChannel.h"
#include "Classes/Common/AppLogCapture.h"
#include "Classes/Common/BuiltInKeys.h"
#include "MainThread.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "peers/market/SideChannelBody.h"
#include "peers/web/WebPeer.h"
#include "support/PeerSideChannelKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace SideChannelBody = peers::SideChannelBody;

// What the bank's service saw: the content type and the opened body.
void addRoutes(httplib::Server& server)
{
    server.Post("/side", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("Content-Type") + "|" + SideChannelBody::open(request.body),
                             "text/plain");
    });
}

// The program's key is the peer's, as the local configuration gives it.
class BankSideChannelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        NetClient::release();
        engine::Director::destroyInstance();
    }

    PeerSideChannelKey m_key;
};

// AES-128-ECB, PKCS#7, Base64: the figure any implementation of the three
// gives for this key and text.
TEST_F(BankSideChannelTest, SealsAsTheBankReadsAndOpensWhatItSends)
{
    const std::string document = R"({"a": 1, "b": "x"})";
    const std::string sealed = "/CuRXvw5+NOaB+MMG/xx5g7+pIoAkdqllaOngP4TvQ4=";
    BuiltInKeys::setSideChannelKey("0123456789abcdef");
    EXPECT_EQ(BankSideChannel::seal(document), sealed);
    EXPECT_EQ(BankSideChannel::open(sealed), document);
    EXPECT_EQ(SideChannelBody::seal(document, "0123456789abcdef"), sealed);
    EXPECT_EQ(SideChannelBody::open(sealed, "0123456789abcdef"), document);
}

// The configured key is the one the local bank service uses.
TEST_F(BankSideChannelTest, TheConfiguredKeyIsTheServicesKey)
{
    for (const std::string& text : {std::string(), std::string("{}"), std::string(16, 'x'),
                                    std::string("{\"name\": \"\u91d1\"}")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SideChannelBody::open(BankSideChannel::seal(text)), text);
        EXPECT_EQ(BankSideChannel::open(SideChannelBody::seal(text)), text);
    }
}

TEST_F(BankSideChannelTest, WhatDoesNotOpenUnderTheKeyGivesNothing)
{
    AppLogCapture log;
    for (const std::string& body : {std::string("not base64 at all"), std::string("QUJD")}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(BankSideChannel::open(body), "");
    }
    // Under another key the blocks decrypt to noise, never to the document.
    const std::string otherKey = SideChannelBody::seal("{\"status\": 200}", "ffffffffffffffff");
    EXPECT_NE(BankSideChannel::open(otherKey), "{\"status\": 200}");
    EXPECT_GE(log.count("AES ERROR"), 1u);
}

TEST_F(BankSideChannelTest, PostsTheSealedDocumentWithTheJsonContentType)
{
    peers::WebPeer peer{addRoutes};
    NetClient::init(2);
    std::string seen;
    bool done = false;
    ASSERT_NE(BankSideChannel::post(peer.httpAddress("/side"), R"({"clientId": 7})",
                                    [&](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                                        done = NetClient::RequestToString(response, seen);
                                    }),
              nullptr);
    ASSERT_TRUE(runFramesUntil([&] { return done; }));
    EXPECT_EQ(seen, R"(application/json; charset=utf-8|{"clientId": 7})");
}

// A time limit belongs to its request: the next request and the pool keep
// theirs.
TEST_F(BankSideChannelTest, ATimeLimitIsTheRequestsOwn)
{
    peers::WebPeer peer{addRoutes};
    NetClient::init(2);
    const int poolConnect = NetClient::HttpClient::getTimeoutForConnect();
    const int poolRead = NetClient::HttpClient::getTimeoutForRead();
    int answered = 0;
    const auto done = [&](NetClient::HttpClient*, NetClient::HttpResponse*) { ++answered; };
    NetClient::HttpRequest* limited = BankSideChannel::post(peer.httpAddress("/side"), "{}", done, 1000000);
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->getTimeoutForConnect(), 1000000);
    EXPECT_EQ(limited->getTimeoutForRead(), 1000000);
    NetClient::HttpRequest* plain = BankSideChannel::post(peer.httpAddress("/side"), "{}", done);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTimeoutForConnect(), 0);
    EXPECT_EQ(plain->getTimeoutForRead(), 0);
    EXPECT_EQ(NetClient::HttpClient::getTimeoutForConnect(), poolConnect);
    EXPECT_EQ(NetClient::HttpClient::getTimeoutForRead(), poolRead);
    ASSERT_TRUE(runFramesUntil([&] { return answered == 2; }));
}

// The program carries no key of its own: without one configured, or with
// one the bank cannot take, nothing is sealed, opened or sent, and the log
// says why without the key.
TEST_F(BankSideChannelTest, WithoutAUsableKeyNothingIsSealedOpenedOrSent)
{
    peers::WebPeer peer{addRoutes};
    NetClient::init(2);
    const std::string sealed = SideChannelBody::seal("{}");
    const struct {
        std::string key;
        const char* reason;
    } cases[] = {
        {"", "is not configured"},
        {"short0key0abcde", "is not 16 characters"},
        {"long0key0abcdefgh", "is not 16 characters"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        BuiltInKeys::setSideChannelKey(testCase.key);
        AppLogCapture log;
        EXPECT_EQ(BankSideChannel::seal("{}"), "");
        EXPECT_EQ(BankSideChannel::open(sealed), "");
        EXPECT_EQ(BankSideChannel::post(peer.httpAddress("/side"), "{}", [](auto*, auto*) {}), nullptr);
        // Sealing, opening and the post's sealing each say so.
        EXPECT_EQ(log.count("\"bankChannelKey\" " + std::string(testCase.reason)), 3u);
        if (!testCase.key.empty()) {
            EXPECT_EQ(log.count(testCase.key), 0u);
        }
    }
}

TEST_F(BankSideChannelTest, WithoutAPoolNothingIsSent)
{
    AppLogCapture log;
    EXPECT_EQ(BankSideChannel::post("http://127.0.0.1:1/side", "{}", [](auto*, auto*) {}), nullptr);
    EXPECT_EQ(log.count("request dropped"), 1u);
}

}  // namespace
