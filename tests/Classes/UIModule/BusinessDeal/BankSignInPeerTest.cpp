#include "BankPanelFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify2.h"
#include "Classes/UIModule/BusinessDeal/BusinessQR.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/QrCodeService.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace engine;

namespace {

using peers::ScriptedAnswer;

constexpr const char* kDocument = "11010119900101123X";
const Color3B kGrey(100, 100, 100);
const Color3B kWhite(255, 255, 255);

// The bank's popups against the market peer: the bound customer "600100"
// (password "bank1234", client id 880001) of the member "trader", whose
// trade link is up and who has not signed in to the bank; the QR-code
// addresses point at the peer.
class BankSignInPeerTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        ASSERT_TRUE(peer.isRunning());
        CCmdPacket config;
        config.initEmpty();
        config.writeUInt16(2);
        config.writeString16("refreshQrCode");
        config.writeString16(peer.webAddress(peers::QrCodeService::kCodePath));
        config.writeString16("requestQRCode");
        config.writeString16(peer.webAddress(peers::QrCodeService::kStatusPath) + "?sid=");
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
        NetClient::init(3);

        peer.script().addMember("trader", "secret-1");
        peers::BankAccount customer = peers::demoBankCustomer("trader");
        customer.idNumber = kDocument;
        peer.bank().addAccount(customer);
        peer.script().openSession("trader", tradeToken);
        trade = tradeLink();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(runFramesUntil([&] { return manager()->getClientId() == 880001; }));
        ASSERT_FALSE(manager()->isLogin());
        BusinessLogin2::openPanel();
        ASSERT_NE(BusinessLogin2::getInstance(), nullptr);
    }
    void TearDown() override
    {
        if (BusinessQR::exists())
            BusinessQR::getInstance()->hidePanel();
        for (BusinessPanelBase* popup : {static_cast<BusinessPanelBase*>(BusinessPWDModify::getInstance()),
                                         static_cast<BusinessPanelBase*>(BusinessPWDModify2::getInstance())}) {
            if (popup != nullptr)
                popup->hide();
        }
        nextFrame();
        trade->closeGateway();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        NetClient::release();
        BankPanelTest::TearDown();
    }

    // Frames of `step` seconds, each ending with its autoreleased objects,
    // until the condition holds (20 s of real time at most).
    bool framesUntil(const std::function<bool()>& done, float step = 0.05f)
    {
        return runFramesUntil([&] {
            if (done())
                return true;
            director->getScheduler()->update(step);
            clearFrame();
            return false;
        });
    }
    bool keyNoticeShown(const std::string& key)
    {
        return framesUntil([&] {
            for (const std::string& notice : fakes.notices.keyNotices) {
                if (notice == key + " 5.0")
                    return true;
            }
            return false;
        });
    }
    // The body of the last request of that id that the trade gateway took.
    std::string lastTradeBody(int id)
    {
        const std::vector<peers::PeerRequest> requests = peer.script().requests("trade/" + std::to_string(id));
        return requests.empty() ? "(none)" : requests.back().body;
    }
    size_t statusPolls() { return peer.script().requests("qr/status").size(); }
    // The QR popup opened from the login popup, once its code shows.
    BusinessQR* openQr()
    {
        clickOn(BusinessLogin2::getInstance()->getChildByTag(BusinessLogin2::kQrTag));
        EXPECT_TRUE(BusinessQR::exists());
        if (!BusinessQR::exists())
            return nullptr;
        BusinessQR* qr = BusinessQR::getInstance();
        EXPECT_TRUE(framesUntil([&] { return !qr->getSid().empty(); }));
        return qr;
    }
    static Node* picture(BusinessQR* qr) { return qr->getChildByName(BusinessQR::kPictureName); }
    void expectExpired(BusinessQR* qr)
    {
        EXPECT_TRUE(qr->getSid().empty());
        EXPECT_TRUE(qr->getRefreshButton()->isVisible());
        EXPECT_TRUE(qr->getExpiryLabel()->isVisible());
        const size_t polls = statusPolls();
        for (int i = 0; i < 100; ++i)
            Director::getInstance()->getScheduler()->update(0.1f);
        EXPECT_EQ(statusPolls(), polls);
    }

    peers::MarketPeer peer;
    ScopedEnv trustPeer{NetClient::kCaFileVariable, peer.caFile().c_str()};
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

} // namespace

// "forget" in the login popup: the document and the text message's code
// prove the customer, the new password goes twice, and it then signs in. A
// wrong code keeps the first popup; nothing secret reaches the log.
TEST_F(BankSignInPeerTest, ForgetChangesThePasswordThatThenSignsIn)
{
    LogWatch log;
    BusinessLogin2::getInstance()->onForget(nullptr);
    BusinessPWDModify* first = BusinessPWDModify::getInstance();
    ASSERT_NE(first, nullptr);
    first->getInputs()[0]->setText(kDocument);
    clickOn(first->getSmsButton());
    ASSERT_TRUE(keyNoticeShown("verificationGetSuc"));
    EXPECT_EQ(lastTradeBody(4035), std::string(WireBytes(0).text("880001").u8(0).text(kDocument)).substr(2));

    first->getInputs()[2]->setText("135790");
    clickOn(first->getChildByTag(BusinessLogin2::kSubmitTag));
    ASSERT_TRUE(keyNoticeShown("smsError"));
    EXPECT_EQ(hexBytes(lastTradeBody(4036)),
              "06 00 38 38 30 30 30 31 00 6E 12 02 00 00 00 00 00 12 00 " + hexBytes(kDocument));
    EXPECT_EQ(BusinessPWDModify::getInstance(), first);

    first->getInputs()[2]->setText(std::to_string(peers::BankDesk::kVerificationCode));
    clickOn(first->getChildByTag(BusinessLogin2::kSubmitTag));
    ASSERT_TRUE(framesUntil([] { return BusinessPWDModify2::getInstance() != nullptr; }));
    nextFrame();
    EXPECT_EQ(BusinessPWDModify::getInstance(), nullptr);
    BusinessPWDModify2* second = BusinessPWDModify2::getInstance();
    second->getInputs()[0]->setText("abc123");
    second->getInputs()[1]->setText("abc123");
    clickOn(second->getChildByTag(BusinessPWDModify2::kSubmitTag));
    ASSERT_TRUE(keyNoticeShown("resetPasswordComplete"));
    EXPECT_EQ(hexBytes(lastTradeBody(4034)), "06 00 61 62 63 31 32 33 01 ");
    EXPECT_EQ(peer.bank().account("600100")->password, "abc123");
    nextFrame();
    EXPECT_EQ(BusinessPWDModify2::getInstance(), nullptr);

    BusinessLogin2* login = BusinessLogin2::getInstance();
    ASSERT_NE(login, nullptr);
    typeInto(0, "600100");
    typeInto(1, "abc123");
    clickOn(login->getSubmitButton());
    ASSERT_TRUE(framesUntil([&] { return manager()->isLogin(); }));
    for (const char* secret : {"abc123", "135790", "246810", kDocument, "600100"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

// The QR button: the code waits (statuses 0) until the customer scans it;
// then the bank signs the account in over the trade link and the popup
// closes. A quick-order buy then goes through.
TEST_F(BankSignInPeerTest, QrCodeSignsInOnceApprovedAndAQuickOrderTrades)
{
    LogWatch log;
    BusinessQR* qr = openQr();
    ASSERT_NE(qr, nullptr);
    const std::string sid = qr->getSid();
    EXPECT_EQ(picture(qr)->getColor(), kWhite);
    ASSERT_TRUE(framesUntil([&] { return statusPolls() >= 2; }));
    EXPECT_EQ(qr->getSid(), sid);
    for (const peers::PeerRequest& request : peer.script().requests("qr/status"))
        EXPECT_EQ(request.body, sid);

    peer.approveBankQrCode(sid, "600100");
    ASSERT_TRUE(framesUntil([&] { return manager()->isLogin(); }));
    ASSERT_TRUE(framesUntil([&] { return !BusinessQR::exists(); }));
    ASSERT_TRUE(framesUntil([] { return BusinessLogin2::getInstance() == nullptr; }));
    // Neither the code's session nor the bank account reaches the log.
    EXPECT_FALSE(log.contains(sid)) << sid;
    EXPECT_FALSE(log.contains("600100"));

    // The chart's quick order: a market buy of one lot.
    manager()->sendMarketOrder("Au(T+D)", 1, 1);
    ASSERT_TRUE(framesUntil([&] { return !fakes.notices.tradeNotices.empty(); }));
    EXPECT_EQ(fakes.notices.tradeNotices[0].kind, 0);
    EXPECT_EQ(fakes.notices.tradeNotices[0].texts.at(0), "bOrderSucess");
    EXPECT_EQ(fakes.notices.tradeNotices[0].texts.at(1), "Au(T+D)");
}

// An expired code greys and stops asking; the refresh button brings a new,
// untinted one.
TEST_F(BankSignInPeerTest, ExpiredCodeAndRefresh)
{
    BusinessQR* qr = openQr();
    ASSERT_NE(qr, nullptr);
    peer.qrCodes().expire(qr->getSid());
    ASSERT_TRUE(framesUntil([&] { return qr->getSid().empty(); }));
    EXPECT_EQ(picture(qr)->getColor(), kGrey);
    expectExpired(qr);

    clickOn(qr->getRefreshButton());
    ASSERT_TRUE(framesUntil([&] { return !qr->getSid().empty(); }));
    EXPECT_EQ(picture(qr)->getColor(), kWhite);
    EXPECT_FALSE(qr->getRefreshButton()->isVisible());
    EXPECT_TRUE(BusinessLogin2::getInstance() != nullptr);
}

// A code reply without a sid asks nothing; a picture that does not decode
// shows the expired state.
TEST_F(BankSignInPeerTest, CodeRepliesWithoutAUsableCode)
{
    ScriptedAnswer noSid;
    noSid.message = "{\"status_code\": 200, \"sid\": \"\", \"imgCode\": \"data:image/png;base64,AAAA\"}";
    peer.script().queueAnswer("qr/code", noSid);
    clickOn(BusinessLogin2::getInstance()->getChildByTag(BusinessLogin2::kQrTag));
    ASSERT_TRUE(BusinessQR::exists());
    BusinessQR* qr = BusinessQR::getInstance();
    ASSERT_TRUE(framesUntil([&] { return peer.script().requests("qr/code").size() == 1; }));
    for (int i = 0; i < 100; ++i)
        Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_EQ(statusPolls(), 0u);
    EXPECT_TRUE(qr->getSid().empty());
    EXPECT_FALSE(qr->getRefreshButton()->isVisible());

    ScriptedAnswer badPicture;
    badPicture.message = "{\"status_code\": 200, \"sid\": \"s1\", \"imgCode\": \"data:image/png;base64,bm90IGEgcG5n\"}";
    peer.script().queueAnswer("qr/code", badPicture);
    qr->refreshQrCode();
    ASSERT_TRUE(framesUntil([&] { return qr->getRefreshButton()->isVisible(); }));
    EXPECT_EQ(picture(qr), nullptr);
    expectExpired(qr);
}

// Replies that reach a closed popup change nothing, and the next opening
// asks for a new code.
TEST_F(BankSignInPeerTest, RepliesToAClosedPopupChangeNothing)
{
    peer.qrCodes().setDelay(std::chrono::milliseconds(300));
    clickOn(BusinessLogin2::getInstance()->getChildByTag(BusinessLogin2::kQrTag));
    ASSERT_TRUE(BusinessQR::exists());
    clickOn(BusinessQR::getInstance()->getCloseButton());
    nextFrame();
    EXPECT_FALSE(BusinessQR::exists());
    EXPECT_TRUE(BusinessLogin2::getInstance()->isAutoClose());
    ASSERT_TRUE(framesUntil([&] { return peer.qrCodes().issued().size() == 1; }));
    for (int i = 0; i < 20; ++i) {
        Director::getInstance()->getScheduler()->update(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(BusinessQR::exists());
    EXPECT_EQ(statusPolls(), 0u);

    peer.qrCodes().setDelay(std::chrono::milliseconds(0));
    BusinessQR* qr = openQr();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(peer.qrCodes().issued().size(), 2u);
}
