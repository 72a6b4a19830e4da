// The top bar in the running main scene, its advert from the market peer.
#include "ChartFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/FrameNeighbours.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/ChartWindow/TopPanel.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/ChangeMark.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "peers/market/AdvertService.h"
#include "peers/market/MarketPeer.h"
#include "support/FakeOpener.h"
#include "support/TempHome.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Size;

constexpr float kWidth = 1000;
constexpr float kHeight = 85;

// The configuration names only the advert list, at the peer.
bool pointAdvertAt(const std::string& address)
{
    // The packet holds a count of 1 and then one pair of key and address. The seek back to 0 lets
    // the loader read from the start what has just been written.
    CCmdPacket config;
    config.initEmpty();
    config.writeUInt16(1);
    config.writeString16(TopPanel::kAdvertKey);
    config.writeString16(address);
    config.seek(0);
    return ConfigDataBase::loadConfig(config);
}

// Runs the bar against a market peer inside the test, which serves the advert list, its picture
// and the page. A test that needs another list body or an avatar sets it before makeBar(), because
// the bar asks for these as it is built.
class TopPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The balances' digits.
        ASSERT_NO_FATAL_FAILURE(loadPackFont(Quorvan::NumberFontFile));
        // The peer is a member and so already exists when SetUp() runs; its address is needed for
        // the configuration in the next step.
        ASSERT_TRUE(m_peer.isRunning());
        ASSERT_TRUE(pointAdvertAt(m_peer.webAddress(peers::AdvertService::kListPath)));
        // The clients are shared by the whole process, so only the first test that finds none
        // creates them.
        if (NetClient::clients().empty())
            NetClient::init(2);
        UserData::getInstance()->setLoginType(0);
    }

    void TearDown() override
    {
        UserData::getInstance()->resetUser();
        SettingData::getInstance()->initItems();
        // The advert's picture may still be on its way: it goes with the
        // request pool, and the queue behind it would never move again.
        InternetImageManager::getInstance()->clear();
        ChartTest::TearDown();
    }

    // A bar in the scene whose first advert reply has been handled.
    TopPanel* makeBar()
    {
        // The configured address has to be in place by now, since creating the bar leads to the
        // request for the advert list.
        TopPanel* bar = TopPanel::create(engine::Color3B(20, 20, 20), kWidth, kHeight);
        if (bar == nullptr)
            return nullptr;
        // With the anchor at the top left the bar hangs down from y 700, and a resize keeps that
        // corner in place.
        bar->setAnchorPoint(engine::Vec2(0, 1));
        bar->setPosition(0, 700);
        scene->addChild(bar, 3);
        // Three steps bring the reply in: wait until the peer has seen the request, drain the
        // requests still open, then run one update so that what was handed to the scheduler is
        // carried out. An elapsed time of 0 does not move the bar's timers on.
        framesUntil([&] { return !m_peer.script().requests("advert").empty(); });
        drainRequests(m_peer.webAddress("/ver3000/win32ver.file"));
        scheduler()->update(0);
        return bar;
    }

    float stripWidth(TopPanel* bar) const { return bar->getStockButtonPanel()->getContentSize().width; }

    peers::MarketPeer m_peer;
    // Members are built in the order of their declaration and this one reads the peer's
    // certificate file, so it has to stay below m_peer.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
};

TEST_F(TopPanelTest, TheAdvertTakesRoomFromTheTabStripAndOpensItsPage)
{
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    auto* advert = dynamic_cast<NetImgButton*>(bar->getChildByName(TopPanel::kAdvertName));
    ASSERT_NE(advert, nullptr);
    // With an advert the strip is 355 narrower than the bar, without one 220, so the advert takes
    // 135. For a width of 1000 that leaves 645.
    EXPECT_FLOAT_EQ(stripWidth(bar), kWidth - 355);
    EXPECT_FLOAT_EQ(advert->getPositionX(), kWidth - 75);
    // At scale 1 the picture of scale 1 is asked for.
    ASSERT_TRUE(framesUntil([&] { return !m_peer.script().requests("advertPicture").empty(); }));
    EXPECT_EQ(m_peer.script().requests("advertPicture").front().body, "topAd.png");

    // A resize keeps the advert's room.
    bar->setPanelSize(1200, kHeight);
    EXPECT_FLOAT_EQ(stripWidth(bar), 1200 - 355);
    EXPECT_FLOAT_EQ(advert->getPositionX(), 1200 - 75);

    // The application and the opener have to exist before the click, because the opener records
    // the address the click hands over.
    TestApplication application;
    FakeOpener opener;
    advert->performClick();
    EXPECT_EQ(opener.seen(), "1\n" + m_peer.webAddress(peers::AdvertService::kPagePath) + "\n");
}

TEST_F(TopPanelTest, AListThatIsNotJsonLeavesNoAdvert)
{
    // Set before the bar is made, or the bar would already have received the default list.
    m_peer.adverts().setListBody("not json");
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getChildByName(TopPanel::kAdvertName), nullptr);
    EXPECT_FLOAT_EQ(stripWidth(bar), kWidth - 220);
}

TEST_F(TopPanelTest, AnAdvertLinkThatIsNoWebPageOpensNothing)
{
    // The picture address is valid and only the page link is not http, so the button still appears
    // and the refusal has to happen at the click.
    m_peer.adverts().setListBody(R"({"url": "file:///etc/passwd", "img1x": ")" +
                                 m_peer.webAddress("/quorvan/ad/topAd.png") + R"("})");
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    auto* advert = dynamic_cast<NetImgButton*>(bar->getChildByName(TopPanel::kAdvertName));
    ASSERT_NE(advert, nullptr);
    TestApplication application;
    FakeOpener opener;
    advert->performClick();
    EXPECT_EQ(opener.seen(), "");
}

TEST(TopPanelAdvertPicture, ThePictureFollowsTheProductOfBothScales)
{
    // Only 1 and 1.5 have a picture of their own. Everything else here takes the largest one: 1.25
    // is not rounded to a neighbour, and 3 has nothing bigger to use.
    const struct {
        float scale;
        const char* key;
    } cases[] = {{1, "img1x"}, {1.5f, "img1.5x"}, {2, "img2x"}, {1.25f, "img2x"}, {3, "img2x"}};
    for (const auto& c : cases)
        EXPECT_STREQ(TopPanel::advertImageKey(c.scale), c.key) << c.scale;
}

TEST_F(TopPanelTest, BalancesAreMaskedWhileTradingDataIsHidden)
{
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // The hook is static and would outlast this test, so it is cleared at the end, as is the
    // balance in the manager.
    FrameNeighbours::demoTotal = [] { return 2500.5; };
    BankBalance balance;
    balance.curAccountBalance = 123456;  // hundredths
    BusinessManager::getInstance()->setBalance(balance);
    // Changing the data does not touch the labels; each event makes the bar read its source again.
    // 2500.5 is shown without a padded second decimal, while 123456 hundredths become 1234.56.
    windowEvent("updateOrderTotalData");
    windowEvent("updateBusinessBalance");
    EXPECT_EQ(bar->getDemoBalanceLabel()->getString(), "$2500.5");
    EXPECT_EQ(bar->getBankBalanceLabel()->getString(), "¥ 1234.56");

    SettingData::getInstance()->hideTransactionData.set(true);
    windowEvent("onUpdateTransactionDataShow");
    EXPECT_EQ(bar->getDemoBalanceLabel()->getString(), TopPanel::kHiddenBalance);
    EXPECT_EQ(bar->getBankBalanceLabel()->getString(), TopPanel::kHiddenBalance);
    FrameNeighbours::demoTotal = nullptr;
    BusinessManager::getInstance()->setBalance(BankBalance());
}

// Every 15 seconds the bar's timer asks for the bank balance when the bar
// alone wants it; the timer changes nothing on the screen (the reply
// does), so the frame loop neither visits nor draws the window for it.
TEST_F(TopPanelTest, TheBalanceRequestsMarkNoChangeOfTheWindow)
{
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // Lets changes still pending from the creation happen before the marks are counted.
    scheduler()->update(0);
    const uint64_t marks = engine::ChangeMark::count();
    // 31 steps of one second pass the 15 second mark twice, so the timer really fires during the
    // count.
    for (int second = 0; second < 31; ++second)
        scheduler()->update(1);
    EXPECT_EQ(engine::ChangeMark::count(), marks);
}

TEST_F(TopPanelTest, ASignOutShowsThePlaceholderAndAZeroDemoBalance)
{
    // The avatar has to be known before the bar is built, as it decides which picture the bar
    // starts with.
    UserData::getInstance()->setAvatar(m_peer.webAddress("/quorvan/ad/topAd.png"));
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPictureState(), TopPanel::kNetPicture);
    EXPECT_NE(dynamic_cast<NetImgButton*>(bar->getAccountButton()->getChildByName("clipper")), nullptr);
    EXPECT_TRUE(bar->getDemoBalanceLabel()->isVisible());

    UserData::getInstance()->resetUser();
    UserData::getInstance()->setLoginType(1);
    // The user data is reset first, because the bar reads it when it builds its account area anew.
    bar->resetUserArea();
    bar->setBalance("0.00");
    EXPECT_EQ(bar->getPictureState(), TopPanel::kVisitorPicture);
    engine::Node* picture = bar->getAccountButton()->getChildByName("clipper");
    ASSERT_NE(picture, nullptr);
    // Both pictures carry the same child name, so the type tells them apart: the placeholder is
    // not a picture loaded from the net.
    EXPECT_EQ(dynamic_cast<NetImgButton*>(picture), nullptr);
    EXPECT_EQ(bar->getDemoBalanceLabel()->getString(), "$0.00");
    EXPECT_FALSE(bar->isRealAccount());
}

TEST_F(TopPanelTest, TheLogoFollowsTheLanguage)
{
    TopPanel* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // Compares the frame objects by address, which works because the cache hands out the same
    // frame for the same name.
    const auto logoIs = [bar](const char* frame) {
        auto* image = dynamic_cast<engine::Sprite*>(bar->getLogoButton()->getNormalImage());
        return image != nullptr &&
               image->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    };
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    // Setting the language changes only the data; the event makes the bar swap its logo.
    windowEvent("setLanguage");
    EXPECT_TRUE(logoIs("aboutlogo_1.png"));
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    windowEvent("setLanguage");
    EXPECT_TRUE(logoIs("aboutlogo_2.png"));
    EXPECT_EQ(bar->getStockButtonPanel(), StockButtonPanel::getInstance());
}

}  // namespace
