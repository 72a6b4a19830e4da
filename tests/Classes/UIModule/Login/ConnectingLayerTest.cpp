// The connecting stage in a main window against the market peer: the version
// file, the updater's offer and the finish with the sign-in.
#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/Login/ConnectingLayer.h"
#include "Classes/UIModule/Login/UpdateOffer.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/UserCenterService.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the updater. It keeps the arguments of the last call for the tests to compare, and
// it can refuse to make a panel.
class FakeUpdater : public UpdateOffer {
public:
    engine::Node* createUpdatePanel(const engine::Color3B&, const std::vector<std::string>& shownLines,
                                    const std::string& url, int size, bool isForced) override
    {
        // Counted before the refusal is decided, so a test can tell an offer that was refused from
        // one never made.
        ++made;
        lines = shownLines;
        packageUrl = url;
        packageSize = size;
        forced = isForced;
        return refuse ? nullptr : engine::Node::create();
    }
    int made = 0;
    bool refuse = false;
    std::vector<std::string> lines;
    std::string packageUrl;
    int packageSize = 0;
    bool forced = false;
};

class FakeLogin : public LoginPopup {
public:
    // The node is made by its member initialiser, which runs before this body. The extra reference
    // keeps it alive through frames and through the removal from a scene, until the destructor
    // gives it back.
    FakeLogin() { node->retain(); }
    ~FakeLogin() override { node->release(); }
    engine::Node* getNode() override { return node; }
    // Only counts the calls, so a test can tell whether the sign-in was opened and that it was
    // opened once.
    void show() override { ++shown; }
    void close() override {}
    PopuPanelBase* getLoginView() override { return nullptr; }
    bool hasLoginView() const override { return false; }
    engine::Node* node = engine::Node::create();
    int shown = 0;
};

// Fixture that gives the stage a local peer, a temporary writable folder and fakes for the updater
// and the sign-in. The stage reads these through static setters, so they have to be in place
// before startStage.
class ConnectingLayerTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        // The stage deletes an old package from the writable folder, so the tests point it at a
        // folder of their own.
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        ASSERT_TRUE(configure(true));
        NetClient::init(3);
        // Must come before the stage starts: with a stored pair it signs in by itself and never
        // opens the sign-in popup.
        forgetAccount();
        WorldNeighbours::setLogin(&m_login);
        ConnectingLayer::setUpdateOffer(&m_updater);
        // A constant in place of random numbers makes the invented bars the same in each run.
        ConnectingLayer::setRandomSource([] { return 3; });
        applog::getLogManager()->setLoggerEnabled(0, true);
    }

    void TearDown() override
    {
        // The stage goes first, while the fakes and the network it uses still exist. The static
        // pointers are cleared next, because the fakes are members of this object and die soon
        // after TearDown.
        if (ConnectingLayer::exists())
            ConnectingLayer::getInstance()->removeFromParent();
        ConnectingLayer::setUpdateOffer(nullptr);
        ConnectingLayer::setRandomSource(nullptr);
        WorldNeighbours::setLogin(nullptr);
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        NetClient::release();
        // One test leaves the logger off, and this state belongs to the process.
        applog::getLogManager()->setLoggerEnabled(0, true);
        ChartTest::TearDown();
    }

    // The configuration with "checkUpdate" set or missing and the peer's
    // version file.
    bool configure(bool check)
    {
        CCmdPacket config;
        config.initEmpty();
        // The number of key and value pairs that follow. It has to match what is written: two with
        // "checkUpdate", one when the key is left out.
        config.writeUInt16(check ? 2 : 1);
        config.writeString16(ConfigDataBase::kUpdateCheckKey);
        config.writeString16(m_peer.webAddress(peers::UserCenterService::kVersionPath));
        if (check) {
            config.writeString16("checkUpdate");
            config.writeString16("1");
        }
        // Writing left the position at the end; loading has to start from the beginning.
        config.seek(0);
        const bool loaded = ConfigDataBase::loadConfig(config);
        // Loading derives the held addresses again.
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        return loaded;
    }

    static void forgetAccount()
    {
        UserData* user = UserData::getInstance();
        // Clears both the user in memory and the stored keys. A pair left in either place could
        // turn a start without an account into a sign-in.
        user->resetUser();
        user->setAccount("");
        user->setPassword("");
        user->setLoginType(0);
        engine::UserDefault* store = engine::UserDefault::getInstance();
        for (const char* key : {"fast-account", "fast-password", "account", "password"})
            store->setStringForKey(key, "");
        store->setBoolForKey("Visitor_Users", false);
    }

    // The stage in the main scene, as the start-up adds it.
    ConnectingLayer* startStage()
    {
        ConnectingLayer* layer = ConnectingLayer::getInstance();
        EXPECT_NE(layer, nullptr);
        // The high order keeps the stage above the world scene and the popups that are added to
        // the same scene below it.
        if (layer != nullptr)
            scene->addChild(layer, 9991);
        return layer;
    }

    // Runs frames (0.05 s each) until the stage finished.
    bool finished(ConnectingLayer* layer)
    {
        return framesUntil([layer] { return layer->isFinished(); }, 0.05f);
    }

    size_t versionRequests() { return m_peer.script().requests("version").size(); }

    peers::MarketPeer m_peer;
    // Members are built in the order of declaration, so this must stay below m_peer, whose
    // certificate file it names. It makes the client accept the peer's HTTPS.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
    FakeUpdater m_updater;
    FakeLogin m_login;
};

TEST_F(ConnectingLayerTest, TheStartScreenHasItsChartOfMadeUpBarsThatGrowsEveryTickAndStaysOnTop)
{
    ConnectingLayer* layer = startStage();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBackground()->getColor(), engine::Color3B(28, 37, 56));
    ASSERT_NE(layer->getCandleView(), nullptr);
    EXPECT_EQ(layer->getCandleView()->getChartType(), DrawingKLine::kArea);
    // Two bars of now, as many as fill 80 % of the width, and the first tick.
    const size_t fill = size_t(800 * 0.8f / layer->getCandleView()->getBarSpacing());
    // The width is 800, and 80 % of it is 640. With a bar spacing of 8, for example, that gives 80
    // bars, and together with the two first bars and the first tick 83 in all.
    EXPECT_EQ(layer->getCandles().size(), fill + 3);
    // Indices must run from 0 without gaps, also across the places where the differently made bars
    // meet.
    for (size_t i = 0; i < layer->getCandles().size(); ++i)
        EXPECT_EQ(layer->getCandles()[i]->index, int(i));
    const size_t before = layer->getCandles().size();
    advance(ConnectingLayer::kCandleInterval);
    EXPECT_EQ(layer->getCandles().size(), before + 1);
    ASSERT_TRUE(finished(layer));
    // The world scene and the popup layer run under the stage.
    EXPECT_EQ(WorldScene::getInstance()->getParent(), scene);
    EXPECT_EQ(PopupLayer::getInstance()->getParent(), scene);
    EXPECT_GT(layer->getLocalZOrder(), WorldScene::getInstance()->getLocalZOrder());
}

TEST_F(ConnectingLayerTest, TheCurrentBuildDeletesTheOldPackageAndOpensTheSignInWithoutAPair)
{
    const std::string package = m_writable.path("update.zip");
    writeWholeFile(package, "old package");
    // Version 1117 counts as the current build, so no update is offered; the next test with 1118
    // gets one.
    m_peer.userCenter().setVersionFile("{\"ver\": 1117, \"debugLog\": true}");
    ConnectingLayer* layer = startStage();
    ASSERT_TRUE(finished(layer));
    EXPECT_FALSE(fs::exists(package));
    EXPECT_EQ(m_updater.made, 0);
    EXPECT_EQ(layer->getUpdatePanel(), nullptr);
    // With no stored pair the login type is set to visitor, although nothing was sent to the login
    // service yet.
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 1);
    EXPECT_EQ(m_login.shown, 1);
    EXPECT_EQ(m_login.node->getParent(), scene);
    EXPECT_TRUE(m_peer.script().requests("account/login").empty());
    // The logger stays on because the file says "debugLog"; a file without that key turns it off.
    EXPECT_TRUE(applog::getLogManager()->queryLoggerEnabled(0));
    EXPECT_EQ(versionRequests(), 1u);
}

TEST_F(ConnectingLayerTest, AStoredPairSignsInWithOneLoginAndNoSignInLayer)
{
    m_peer.script().addMember("trader", "secret-pw");
    UserData::getInstance()->saveAccount("trader", "secret-pw", false);
    ConnectingLayer* layer = startStage();
    ASSERT_TRUE(finished(layer));
    ASSERT_TRUE(framesUntil([&] { return !m_peer.script().requests("account/login").empty(); }));
    // Lets requests already on their way reach the peer before the count, so a second login would
    // be seen.
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(m_peer.script().requests("account/login").size(), 1u);
    EXPECT_EQ(m_login.shown, 0);
}

TEST_F(ConnectingLayerTest, ANewerBuildOffersTheUpdaterWithItsLines)
{
    m_peer.userCenter().setVersionFile("{\"ver\": 1118, \"force\": true, \"fileSize\": 4096, "
                                       "\"resurl\": \"https://127.0.0.1/update.zip\", \"msg\": [\"a\", 1, null]}");
    ConnectingLayer* layer = startStage();
    // Waits for the offer and not for the finish, since the stage does not finish while the panel
    // is open.
    ASSERT_TRUE(framesUntil([&] { return m_updater.made == 1; }, 0.05f));
    // Three entries in the message give two lines, the text and an empty one. Values that are not
    // strings neither appear as text nor stop the offer.
    EXPECT_EQ(m_updater.lines, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(m_updater.packageUrl, "https://127.0.0.1/update.zip");
    EXPECT_EQ(m_updater.packageSize, 4096);
    EXPECT_TRUE(m_updater.forced);
    ASSERT_NE(layer->getUpdatePanel(), nullptr);
    EXPECT_EQ(layer->getUpdatePanel()->getParent(), layer);
    EXPECT_FALSE(layer->isFinished());
    EXPECT_FALSE(layer->getLoadingIcon()->isVisible());
    EXPECT_FALSE(layer->getConnectingLabel()->isVisible());

    // Skipped: the connecting text comes back, the loading icon does not.
    layer->checkForUpdateFinished(true);
    // The finish follows within the call, without another frame, and it removes the panel and
    // opens the sign-in as a start without an update does.
    EXPECT_TRUE(layer->isFinished());
    EXPECT_EQ(layer->getUpdatePanel(), nullptr);
    EXPECT_TRUE(layer->getConnectingLabel()->isVisible());
    EXPECT_FALSE(layer->getLoadingIcon()->isVisible());
    EXPECT_EQ(m_login.shown, 1);
}

// In mini-window mode the stage makes the mini window before the world
// scene goes in, so the restored panels find it.
TEST_F(ConnectingLayerTest, InMiniWindowModeTheMiniWindowComesFirst)
{
    ASSERT_TRUE(allowFurtherWindows());
    SettingData::getInstance()->miniWindowOpen.set(true);
    director->setMainViewShown(false);
    ConnectingLayer* layer = startStage();
    // The results are kept in variables and checked at the end. A failed ASSERT returns at once,
    // and would otherwise leave the mini window, the hidden main view and the setting to the
    // following tests.
    const bool done = finished(layer);
    const bool made = MiniWindow::exists();
    MiniWindow::destroyInstance();
    director->setMainViewShown(true);
    SettingData::getInstance()->miniWindowOpen.set(false);
    ASSERT_TRUE(done);
    EXPECT_TRUE(made);
    EXPECT_EQ(m_login.shown, 1);
}

// No updater to place: the start goes on as without an update.
TEST_F(ConnectingLayerTest, ANewerBuildWithoutAnUpdaterGoesOn)
{
    m_updater.refuse = true;
    m_peer.userCenter().setVersionFile("{\"ver\": 2000}");
    ConnectingLayer* layer = startStage();
    ASSERT_TRUE(finished(layer));
    // The offer was made once, and its null result was taken as no update: no panel is kept and
    // the stage finishes by itself.
    EXPECT_EQ(m_updater.made, 1);
    EXPECT_EQ(layer->getUpdatePanel(), nullptr);
    EXPECT_TRUE(layer->getConnectingLabel()->isVisible());
    EXPECT_EQ(m_login.shown, 1);
}

TEST_F(ConnectingLayerTest, WithoutCheckUpdateNothingIsAskedAndTheStageFinishesAfterHalfASecond)
{
    // Loads the configuration again without the key, replacing the one from SetUp.
    ASSERT_TRUE(configure(false));
    ConnectingLayer* layer = startStage();
    // The pause is half a second: after 0.4 s the stage still waits, after 0.55 s it is done.
    advance(0.4f);
    EXPECT_FALSE(layer->isFinished());
    advance(0.15f);
    EXPECT_TRUE(layer->isFinished());
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(versionRequests(), 0u);
}

TEST_F(ConnectingLayerTest, AFailedCheckIsCountedOnceAndTheStageGoesOn)
{
    m_peer.userCenter().setVersionStatus(404);
    ConnectingLayer* layer = startStage();
    ASSERT_TRUE(finished(layer));
    EXPECT_EQ(layer->getFailures(), 1);
    // Six more seconds give a retry time to happen. The count after them must still be one.
    advance(6);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(versionRequests(), 1u) << "no retry";
    EXPECT_EQ(m_login.shown, 1);
}

TEST_F(ConnectingLayerTest, TheVersionFileRetargetsOnlyHttpsAddressesAndSwitchesTheLogger)
{
    // Both addresses are held for the whole process. They are kept here to compare with
    // afterwards, and the second also to be put back at the end.
    const std::string login = ConfigDataBase::getLoginUrl();
    const std::string userData = ConfigDataBase::getUserDataUrl();
    // Version 1 is below the current build, so no offer gets in the way. The two addresses differ
    // in their scheme: the plain one must be ignored and the HTTPS one taken over.
    m_peer.userCenter().setVersionFile("{\"ver\": 1, \"login\": \"http://127.0.0.1:1/account/\", "
                                       "\"userdata\": \"https://users.example/\", \"userSession\": 0}");
    ConnectingLayer* layer = startStage();
    ASSERT_TRUE(finished(layer));
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), login) << "not https";
    EXPECT_EQ(ConfigDataBase::getUserDataUrl(), "https://users.example/");
    // SetUp turned the logger on, so finding it off shows that the missing key had an effect.
    EXPECT_FALSE(applog::getLogManager()->queryLoggerEnabled(0)) << "no \"debugLog\"";
    ConfigDataBase::setUserDataUrl(userData);
}

TEST(ConnectingLayerSweepTest, DeletesOnlyRegularOldFilesInsideTheFolder)
{
    TempFolder program;
    TempFolder outside;
    fs::create_directories(program.path("sub"));
    writeWholeFile(program.path("a.so._old_"), "x");
    writeWholeFile(program.path("sub/b._old_"), "x");
    writeWholeFile(program.path("keep.so"), "x");
    writeWholeFile(outside.path("victim._old_"), "x");
    // This link has the name of an old file but is not a regular file. Both the link and the file
    // it points to must survive.
    fs::create_symlink(outside.path("victim._old_"), program.path("link._old_"));
    // A sweep that followed directory links would find the outer file by this way, as
    // elsewhere/victim._old_.
    fs::create_directory_symlink(outside.path(""), program.path("elsewhere"));
    ConnectingLayer::deleteOldFiles(program.path(""));
    EXPECT_FALSE(fs::exists(program.path("a.so._old_")));
    EXPECT_FALSE(fs::exists(program.path("sub/b._old_")));
    EXPECT_TRUE(fs::exists(program.path("keep.so")));
    EXPECT_TRUE(fs::is_symlink(program.path("link._old_")));
    // The outer file could be reached by two ways, through the file link and through the directory
    // link, and its survival rules out both.
    EXPECT_TRUE(fs::exists(outside.path("victim._old_")));
}

}  // namespace
