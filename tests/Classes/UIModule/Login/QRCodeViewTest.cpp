// Signing in by QR code in a main window against the market peer: the code,
// the questions about it, the refresh and the sign-in it starts.
#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/Common/Base64.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/QrCodeService.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

using peers::ScriptedAnswer;

// The tints of the code's picture: white leaves a valid code as it is, grey marks an expired one.
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrey(100, 100, 100);

// Runs the view against a local peer that serves the code, the status questions and the login. The
// tests move time by hand with framesUntil(), advance() or the scheduler, and judge the view by
// its state and by the requests the peer has recorded.
class QRCodeViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The addresses below are taken from the peer, so nothing else makes sense if it did not
        // start.
        ASSERT_TRUE(m_peer.isRunning());
        CCmdPacket config;
        config.initEmpty();
        // The number of key and value pairs that follow. It has to be changed together with them.
        config.writeUInt16(2);
        config.writeString16(QRCodeView::kCodeKey);
        config.writeString16(m_peer.webAddress(peers::QrCodeService::kCodePath));
        config.writeString16(QRCodeView::kStatusKey);
        config.writeString16(m_peer.webAddress(peers::QrCodeService::kStatusPath) + "?sid=");
        // Back to the start, so that loadConfig() reads the packet just written instead of finding
        // its end.
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        NetClient::init(3);
        m_peer.script().addMember("trader", "secret-pw");
    }

    void TearDown() override
    {
        // getInstance() makes a view when there is none, so exists() is asked first. A test that
        // has closed its view would otherwise get a new one here.
        if (QRCodeView::exists())
            QRCodeView::getInstance()->removeFromParent();
        // The message handler is shut down and destroyed while the network client is still there,
        // and the client goes last.
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        NetClient::release();
        ChartTest::TearDown();
    }

    // The view over the window's centre, opened as the sign-in panel opens
    // it.
    QRCodeView* open()
    {
        QRCodeView* view = QRCodeView::getInstance();
        EXPECT_NE(view, nullptr);
        scene->addChild(view, 9999);
        view->setPosition(400, 300);
        view->showPanel();
        return view;
    }

    // Looked up by name at each call, because a refresh replaces the sprite and a kept pointer
    // would go stale. Null until a code has arrived.
    static engine::Sprite* picture(QRCodeView* view)
    {
        return dynamic_cast<engine::Sprite*>(view->getChildByName(QRCodeView::kPictureName));
    }

    // Both parts are needed: after an expiry the grey picture is still there while the sid is
    // empty, so the picture alone would pass before the new code comes.
    bool codeShown(QRCodeView* view)
    {
        return framesUntil([&] { return picture(view) != nullptr && !view->getSid().empty(); });
    }

    // The refresh button and text are up, no code is valid and nothing more
    // is asked.
    void expectExpired(QRCodeView* view, const std::string& why)
    {
        EXPECT_TRUE(view->getSid().empty()) << why;
        EXPECT_TRUE(view->getRefreshButton()->isVisible()) << why;
        EXPECT_TRUE(view->getRefreshButton()->isTouchListening()) << why;
        EXPECT_TRUE(view->getRefreshLabel()->isVisible()) << why;
        // Ten seconds are several times the usual wait of 2 s between questions, so a poll still
        // running would raise the count.
        const size_t asked = statusRequests();
        advance(10);
        drainRequests(m_peer.webAddress("/nothing"));
        EXPECT_EQ(statusRequests(), asked) << why;
    }

    size_t statusRequests() { return m_peer.script().requests("qr/status").size(); }
    size_t codeRequests() { return m_peer.script().requests("qr/code").size(); }

    peers::MarketPeer m_peer;
    // Declared after the peer because members are initialised in order and this one needs the
    // peer's certificate file. It is also in place before SetUp() starts the network client.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
};

TEST_F(QRCodeViewTest, AConfirmedCodeSignsInAndTheGatewayTakesTheLogin)
{
    // Set to another value first, so that the 0 expected at the end can only come from the sign-in
    // by code.
    UserData::getInstance()->setLoginType(1);
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    const std::string sid = view->getSid();
    EXPECT_EQ(m_peer.qrCodes().issued(), std::vector<std::string>{sid});
    // The code waits: it is asked about again and stays as it is.
    ASSERT_TRUE(framesUntil([&] { return statusRequests() >= 3; }, 0.5f));
    EXPECT_EQ(view->getSid(), sid);
    EXPECT_EQ(picture(view)->getColor(), kWhite);
    // Each question has to carry the sid of the code on show.
    for (const peers::PeerRequest& request : m_peer.script().requests("qr/status"))
        EXPECT_EQ(request.body, sid);

    m_peer.qrCodes().approve(sid, "trader");
    ASSERT_TRUE(framesUntil([&] { return view->getParent() == nullptr; }, 0.5f));
    // The view has left its parent but stays alive until the autorelease pool lets go of it. After
    // this line the view pointer must not be used.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_FALSE(QRCodeView::exists());
    EXPECT_TRUE(WaitingView::getInstance()->isLoading());
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getLoginType(), 0);
    EXPECT_EQ(user->getLoginSid(), sid);
    // A login by code is known by its sid alone, so no account name is kept.
    EXPECT_EQ(user->getAccount(), "");
    ASSERT_TRUE(framesUntil([&] { return !m_peer.script().requests("account/scan-code-login").empty(); }));
    ASSERT_TRUE(framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }, 0.05f));
    ASSERT_TRUE(framesUntil([&] { return m_peer.script().accountLink("trader") != 0; }, 0.05f));
    // Counted after the gateway has linked the account, so a repeated login request would be seen.
    EXPECT_EQ(m_peer.script().requests("account/scan-code-login").size(), 1u);
}

TEST_F(QRCodeViewTest, TheCodeIsDrawnAtTwiceTheScaleWithHardEdges)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    engine::Sprite* code = picture(view);
    // The scale below says something about the size on screen only if the texture has the peer's
    // own size and was not resized on loading.
    ASSERT_EQ(code->getTexture()->getPixelsWide(), peers::QrCodeService::kPictureSide);
    EXPECT_EQ(code->getScale(), 2.0f);
    EXPECT_EQ(code->getPosition(), engine::Vec2(270, 240));
    EXPECT_EQ(code->getLocalZOrder(), 10);
    // Just under the picture.
    EXPECT_EQ(view->getCodeLabel()->getPositionY(), 240 - 100 - 30);

    // Scaled up with hard edges: the texture samples its nearest texel.
    GLint magnify = 0;
    // Both start at 0, which is not GL_NEAREST, so a query that fails cannot pass the check.
    GLint minify = 0;
    glBindTexture(GL_TEXTURE_2D, code->getTexture()->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnify);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minify);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(magnify, GL_NEAREST);
    EXPECT_EQ(minify, GL_NEAREST);
}

TEST_F(QRCodeViewTest, AnExpiredCodeIsGreyedAndARefreshAsksForANewOne)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    // A copy, since the view empties its own sid when the code expires.
    const std::string first = view->getSid();
    m_peer.qrCodes().expire(first);
    ASSERT_TRUE(framesUntil([&] { return view->getSid().empty(); }, 0.5f));
    // The expired picture is tinted and stays in place, to be replaced only by the next code.
    EXPECT_EQ(picture(view)->getColor(), kGrey);
    expectExpired(view, "status 3");

    // The refresh button asks for a new code, which replaces the grey one.
    view->getRefreshButton()->clickCallback(view->getRefreshButton());
    EXPECT_FALSE(view->getRefreshButton()->isVisible());
    EXPECT_FALSE(view->getRefreshLabel()->isVisible());
    // Cannot be satisfied by the old picture, because the sid is empty until the new reply is in.
    ASSERT_TRUE(codeShown(view));
    EXPECT_EQ(codeRequests(), 2u);
    EXPECT_NE(view->getSid(), first);
    EXPECT_EQ(picture(view)->getColor(), kWhite);
    // A lookup by name finds just the first match, so the children are counted to show that the
    // grey picture is gone and not merely covered.
    int pictures = 0;
    for (engine::Node* child : view->getChildren())
        pictures += child->getName() == QRCodeView::kPictureName ? 1 : 0;
    EXPECT_EQ(pictures, 1);
}

TEST_F(QRCodeViewTest, ARefusedStatusCountsAsExpired)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    ScriptedAnswer refused;
    // The status_code decides here: at 500 the code counts as expired although the reply also
    // carries a status.
    refused.message = "{\"status_code\": 500, \"status\": 2}";
    m_peer.script().queueAnswer("qr/status", refused);
    ASSERT_TRUE(framesUntil([&] { return view->getSid().empty(); }, 0.5f));
    expectExpired(view, "status_code 500");
    // A refusal ends the code but leaves the view open for a refresh.
    EXPECT_TRUE(QRCodeView::exists());
}

// Every code reply that yields no code shows the expired state with its
// refresh button, and nothing is asked about a code.
TEST_F(QRCodeViewTest, ACodeReplyWithoutACodeOffersTheRefresh)
{
    const std::string picture = "data:image/png;base64,iVBORw0KGgo=";
    // With fault None the peer sends the body as written. The other faults shape the reply
    // themselves, so their body is empty.
    struct Case {
        const char* name;
        ScriptedAnswer::Fault fault;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"an empty sid", ScriptedAnswer::None,
         "{\"status\": 200, \"status_code\": 200, \"sid\": \"\", \"imgCode\": \"data:image/png;base64,AAAA\"}"},
        {"no picture", ScriptedAnswer::None, "{\"status_code\": 200, \"sid\": \"s1\"}"},
        {"another status_code", ScriptedAnswer::None, "{\"status_code\": 401, \"sid\": \"s1\", \"imgCode\": \"x\"}"},
        {"a refusal", ScriptedAnswer::None, "{\"status\": 403, \"status_code\": 200, \"sid\": \"s1\"}"},
        {"a picture that does not decode", ScriptedAnswer::None,
         "{\"status_code\": 200, \"sid\": \"s1\", \"imgCode\": \"" + picture + "\"}"},
        {"no JSON", ScriptedAnswer::Garbage, ""},
        {"an empty body", ScriptedAnswer::EmptyBody, ""},
        {"HTTP 500", ScriptedAnswer::HttpError, ""},
    };
    // One view goes through all the cases. Opening it asks for the first code and refreshQrCode()
    // for the others, so each case also starts from the expired state the one before it left.
    QRCodeView* view = nullptr;
    for (const Case& c : cases) {
        ScriptedAnswer answer;
        answer.fault = c.fault;
        answer.message = c.body;
        // Queued before the view is opened or refreshed, since either one asks for a code and must
        // meet this answer.
        m_peer.script().queueAnswer("qr/code", answer);
        const size_t asked = codeRequests();
        if (view == nullptr)
            view = open();
        else
            view->refreshQrCode();
        ASSERT_TRUE(framesUntil([&] { return codeRequests() > asked; })) << c.name;
        drainRequests(m_peer.webAddress("/nothing"));
        // Exactly one request: a bad reply is not retried until the user asks for it.
        EXPECT_EQ(codeRequests(), asked + 1) << c.name;
        EXPECT_EQ(QRCodeView::getInstance()->getChildByName(QRCodeView::kPictureName), nullptr) << c.name;
        expectExpired(view, c.name);
    }
}

TEST_F(QRCodeViewTest, APictureWithoutADataUrlPrefixDecodes)
{
    const std::string png = peers::QrCodeService::codePicture("plain");
    ScriptedAnswer answer;
    // The reply has no status field, and status_code 200 is enough for it to be accepted. The
    // spaces around the base64 text have to be skipped as well.
    answer.message = "{\"status_code\": 200, \"sid\": \"plain-1\", \"imgCode\": \"  " +
                     Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size()) + " \"}";
    m_peer.script().queueAnswer("qr/code", answer);
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    // The sid comes from the reply and not from the picture, which was drawn for the text "plain".
    EXPECT_EQ(view->getSid(), "plain-1");
    EXPECT_EQ(picture(view)->getTexture()->getPixelsWide(), peers::QrCodeService::kPictureSide);
    EXPECT_FALSE(view->getRefreshButton()->isVisible());
}

// Failed or unreadable status replies double the wait up to 30 s; a good
// one brings it back to 2 s. One question is on its way at a time.
TEST_F(QRCodeViewTest, FailedStatusRepliesBackOff)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    // Five bad answers in turn: unreadable for 0, 2 and 4, an HTTP error for 1 and 3. Both kinds
    // have to lengthen the wait alike. The sixth question finds the queue empty and gets the
    // peer's normal answer.
    for (int i = 0; i < 5; ++i) {
        ScriptedAnswer answer;
        answer.fault = i % 2 == 0 ? ScriptedAnswer::Garbage : ScriptedAnswer::HttpError;
        m_peer.script().queueAnswer("qr/status", answer);
    }
    // From 2 s the wait doubles to 4, 8 and 16. The next doubling would be 32 and is held at 30,
    // where it stays for the fifth failure. The good sixth answer sets it back to 2.
    const std::vector<float> waits = {4, 8, 16, 30, 30, 2};
    for (size_t i = 0; i < waits.size(); ++i) {
        const size_t asked = statusRequests();
        // Long frames: a poll that is due goes out in one of them.
        ASSERT_TRUE(framesUntil([&] { return statusRequests() > asked; }, 1));
        // While the question is on its way, no other goes out.
        view->pollQrStatus(0);
        // Called by hand as if the timer had fired twice more. The count below still has to be one
        // higher than before.
        view->pollQrStatus(0);
        ASSERT_TRUE(framesUntil([&] { return view->getPollDelay() == waits[i]; })) << i;
        EXPECT_EQ(statusRequests(), asked + 1) << i;
        // Failed questions only slow the polling down and leave the code valid.
        EXPECT_FALSE(view->getSid().empty());
    }
}

TEST_F(QRCodeViewTest, ACodeUnconfirmedForFiveMinutesExpires)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    // The timer's first frame starts its clock.
    scheduler()->update(0);
    // One long frame to a second before the limit. The next one adds 1.5 s and so ends half a
    // second past it.
    scheduler()->update(QRCodeView::kCodeLifeSeconds - 1);
    EXPECT_FALSE(view->getSid().empty());
    scheduler()->update(1.5f);
    EXPECT_TRUE(view->getSid().empty());
    EXPECT_EQ(picture(view)->getColor(), kGrey);
    // The long frames may have sent a question too. It is dealt with first, so that
    // expectExpired() counts from a quiet start.
    drainRequests(m_peer.webAddress("/nothing"));
    expectExpired(view, "five minutes");
}

// An answer about the earlier code never counts for the next one.
TEST_F(QRCodeViewTest, AfterARefreshTheAnswerAboutTheEarlierCodeIsDropped)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    const std::string first = view->getSid();
    // Holds the answers back by 300 ms, which leaves time to refresh while one is on its way. It
    // is set before the approval, or a quick poll could sign in at once.
    m_peer.qrCodes().setDelay(std::chrono::milliseconds(300));
    m_peer.qrCodes().approve(first, "trader");
    // Waits for a question the peer receives after the approval, since only its answer can carry
    // the confirmation.
    const size_t asked = statusRequests();
    ASSERT_TRUE(framesUntil([&] { return statusRequests() > asked; }, 0.5f));
    // The confirmation of the first code is on its way: a refresh now.
    view->refreshQrCode();
    ASSERT_TRUE(codeShown(view));
    drainRequests(m_peer.webAddress("/nothing"));
    // A confirmation wrongly taken would close the view, send the login and raise the overlay, so
    // each of these is checked.
    EXPECT_TRUE(QRCodeView::exists());
    EXPECT_NE(view->getSid(), first);
    EXPECT_TRUE(m_peer.script().requests("account/scan-code-login").empty());
    EXPECT_FALSE(WaitingView::getInstance()->isLoading());
}

TEST_F(QRCodeViewTest, ClosingStopsAskingAtOnce)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    view->getCloseButton()->clickCallback(view->getCloseButton());
    EXPECT_FALSE(view->isVisible());
    // The sid is emptied in the click itself, while the view is still on its parent for one more
    // frame.
    EXPECT_TRUE(view->getSid().empty());
    const size_t asked = statusRequests();
    // Removed one frame later.
    ASSERT_TRUE(framesUntil([&] { return view->getParent() == nullptr; }, 0.05f));
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_FALSE(QRCodeView::exists());
    // Long enough for several polls, had the timer outlived the view.
    advance(10);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(statusRequests(), asked);
}

// Its buttons do nothing while the loading overlay is up.
TEST_F(QRCodeViewTest, ButtonsWaitForTheLoadingOverlay)
{
    QRCodeView* view = open();
    ASSERT_TRUE(codeShown(view));
    WaitingView::getInstance()->showLoading(5, true);
    // Calls the handler directly, so it is the view's own check that has to refuse while the
    // overlay is up.
    view->onButton(view->getCloseButton());
    EXPECT_TRUE(view->isVisible());
    WaitingView::getInstance()->hideLoading();
    // The same call closes the view now, which shows that only the overlay held it back.
    view->onButton(view->getCloseButton());
    EXPECT_FALSE(view->isVisible());
}

}  // namespace
