/*
 * Runs BackgroundLayer against a local market peer: fetching, caching and parsing the symbol list,
 * retrying after failures, taking screenshots with Ctrl and grave, and limiting the settings
 * download in time. Cases prepare the cache file or the peer's answers first, because creating the
 * layer already starts the work. After that they step time with advance() or run frames until an
 * event probe has counted a result. The stores are singletons, so SetUp and TearDown remove them
 * together with the cache file, in an order that lets running work end first.
 */
#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/FavoriteSymbolLists.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "engine/scene/Label.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/Image.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketPeer.h"
#include "support/FakeOpener.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"
#include "support/TempHome.h"

#include <filesystem>
#include <fstream>

namespace {

using Key = engine::EventKeyboard::KeyCode;

std::string fileText(const std::string& path)
{
    // A missing file reads as an empty string, so a case can poll for the contents before the file
    // exists.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The background layer in the running main scene, against the market peer.
class BackgroundLayerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        // No configured list address: the list comes from the sign-in
        // service's server, the peer.
        CCmdPacket emptyConfig;
        emptyConfig.initEmpty();
        emptyConfig.writeUInt16(0);
        // Rewound so that loadConfig reads from the start the zero just written.
        emptyConfig.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(emptyConfig));
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        NetClient::init(3);
        // The store goes: an earlier start-up left it as the settings' rise
        // colours.
        SettingData::getInstance()->setRiseColors(nullptr);
        StockData::destroyInstance();
        // Without a cache file the layer has to download; cases about a cached list write their
        // own before start().
        std::filesystem::remove(StockData::getCacheFilePath());
    }

    void TearDown() override
    {
        // The layer's neighbours lose the scene before the scene itself goes.
        NetNeighbours::setScene(nullptr);
        if (m_layer != nullptr)
            m_layer->removeFromParent();
        // A world scene made here stands outside the running scene: the
        // actions its connect sequence started (the dock sliding in) would
        // hold its parts past the case, the dock's width with them.
        if (WorldScene::exists())
            WorldScene::getInstance()->cleanup();
        // Must come after the world scene's cleanup above, which still needs its nodes.
        MainScene::destroyInstance();
        // What is still under way ends before the stores go.
        engine::AsyncTaskPool::destroyInstance();
        NetClient::release();
        StockData::destroyInstance();
        std::filesystem::remove(StockData::getCacheFilePath());
        ShellTest::TearDown();
    }

    // The main scene with the background layer, running.
    BackgroundLayer* start()
    {
        MainScene* scene = MainScene::getInstance();
        m_layer = BackgroundLayer::getInstance();
        scene->addChild(m_layer);
        director->pushScene(scene);
        director->drawScene();
        // A frame at zero seconds starts what the scene scheduled without using up any waiting
        // time.
        scheduler()->update(0);
        return m_layer;
    }

    // Counts the requests the peer has received for the list, including those it answered with a
    // fault.
    size_t downloads() { return m_peer.script().requests("symbolist").size(); }

    // Frames that start what the last ones scheduled (an action's first
    // step only starts its clock), then `seconds` of frame time at once.
    void advance(float seconds)
    {
        scheduler()->update(0);
        scheduler()->update(0);
        scheduler()->update(seconds);
    }

    void key(Key code, bool pressed)
    {
        // Goes through the director's dispatcher as a real key press would, so the layer's own
        // listener is tested too.
        engine::EventKeyboard event(code, pressed);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    peers::MarketPeer m_peer;
    // Declared after m_peer because it uses the peer's certificate file; members are initialised
    // in the order of their declaration. It makes the client accept the peer for the length of the
    // case.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    BackgroundLayer* m_layer = nullptr;
};

TEST_F(BackgroundLayerTest, FirstStartDownloadsParsesOnTheWorkerAndCaches)
{
    // The probes are in place before start(), so that an early event is not missed.
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    EventProbe failed(BackgroundLayer::kParseFailedEvent);
    bool installedFirst = false;
    // Notes the store's state at the moment of the event; checking after the wait would not show
    // which came first.
    parsed.onEvent = [&](engine::EventCustom*) { installedFirst = StockData::getInstance()->isLoaded(); };
    start();
    ASSERT_TRUE(framesUntil([&] { return parsed.count + failed.count > 0; }));
    EXPECT_EQ(parsed.count, 1);
    EXPECT_EQ(failed.count, 0);
    // The event's byte tells where the list came from: 0 for a download, 1 for the cache file.
    EXPECT_EQ(parsed.lastByte, 0);
    // The list was in the store before anyone heard of it.
    EXPECT_TRUE(installedFirst);
    EXPECT_EQ(StockData::getInstance()->getSpareFlag(), 1);
    EXPECT_NE(StockData::getInstance()->getStockInfo("XAUUSD.GOODS"), nullptr);
    // The body is stored as it was received, still compressed.
    EXPECT_EQ(fileText(StockData::getCacheFilePath()), m_peer.board().compressedList());

    // One download, no second one.
    drainRequests(m_peer.webAddress("/nothing"));
    // Counted only after the drain, so that a second request under way would show.
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(BackgroundLayerTest, ACachedListIsUsedAndTheDownloadOnlyRefreshesTheFile)
{
    // Three symbols in the Shanghai group mark the cached list, so that it can be told from the
    // peer's own.
    const std::vector<uint8_t> cached = compressed(symbolListJson(generatedSymbols(3)));
    writeFile(StockData::getCacheFilePath(), std::string(cached.begin(), cached.end()));
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    start();
    ASSERT_TRUE(framesUntil([&] { return parsed.count > 0; }));
    EXPECT_EQ(parsed.lastByte, 1);
    StockData* store = StockData::getInstance();
    EXPECT_EQ(store->findGroup("stock", "Shanghai")->symbols.size(), 3u);
    EXPECT_EQ(store->getSpareFlag(), 0);
    // The record's address is kept to show later that the download did not replace the installed
    // records.
    StockInfo* gold = store->getStockInfo("XAUUSD.GOODS");

    // Then one download, written over the cache for the next start.
    const std::string fresh = m_peer.board().compressedList();
    ASSERT_TRUE(framesUntil([&] { return fileText(StockData::getCacheFilePath()) == fresh; }));
    drainRequests(m_peer.webAddress("/nothing"));
    // A few more frames give a late parse of the downloaded list the chance to show itself.
    for (int frame = 0; frame < 5; ++frame)
        scheduler()->update(0);
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(parsed.count, 1);
    EXPECT_EQ(store->findGroup("stock", "Shanghai")->symbols.size(), 3u);
    // The same address means that pointers to records taken before the download still hold.
    EXPECT_EQ(store->getStockInfo("XAUUSD.GOODS"), gold);
}

TEST_F(BackgroundLayerTest, ACorruptCacheFailsAndIsDownloadedAgainAfterThreeSeconds)
{
    writeFile(StockData::getCacheFilePath(), "not a symbol list");
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    EventProbe failed(BackgroundLayer::kParseFailedEvent);
    start();
    ASSERT_TRUE(framesUntil([&] { return failed.count > 0; }));
    EXPECT_FALSE(StockData::getInstance()->isLoaded());

    advance(2.9f);
    drainRequests(m_peer.webAddress("/nothing"));
    // A cache that cannot be parsed does not lead to a download at once; it goes through the same
    // wait as a failed one.
    EXPECT_EQ(downloads(), 0u);
    // 2.9 + 0.2 crosses the 3 seconds.
    advance(0.2f);
    ASSERT_TRUE(framesUntil([&] { return parsed.count > 0; }));
    EXPECT_EQ(parsed.lastByte, 0);
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(fileText(StockData::getCacheFilePath()), m_peer.board().compressedList());
}

TEST_F(BackgroundLayerTest, AFailingServerIsAskedLessAndLessOften)
{
    // The four faults are queued in this order, one per request; the fifth request gets the peer's
    // normal answer and ends the series.
    for (auto fault : {peers::ScriptedAnswer::HttpError, peers::ScriptedAnswer::EmptyBody,
                       peers::ScriptedAnswer::Garbage, peers::ScriptedAnswer::ShortBody}) {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        m_peer.script().queueAnswer("symbolist", answer);
    }
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    EventProbe failed(BackgroundLayer::kParseFailedEvent);
    start();
    // The waits after the first, second, third and fourth failure.
    const float waits[] = {3, 6, 12, 24};
    for (size_t i = 0; i < 4; ++i) {
        // Waiting for the exact count makes sure that the failure has started its wait before time
        // is moved on.
        ASSERT_TRUE(framesUntil([&] { return failed.count == int(i + 1); })) << i;
        advance(waits[i] - 0.1f);
        drainRequests(m_peer.webAddress("/nothing"));
        // In the first round one request has been made and 2.9 s have passed, so the count is
        // still 1; 0.2 s later it becomes 2.
        EXPECT_EQ(downloads(), i + 1) << "before the wait of " << waits[i] << " s";
        advance(0.2f);
        ASSERT_TRUE(framesUntil([&] { return downloads() == i + 2; })) << "after the wait of " << waits[i] << " s";
    }
    ASSERT_TRUE(framesUntil([&] { return parsed.count > 0; }));
    EXPECT_EQ(failed.count, 4);
    EXPECT_TRUE(StockData::getInstance()->isLoaded());
}

TEST_F(BackgroundLayerTest, TheWaitBetweenRetriesStopsGrowingAtFiveMinutes)
{
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    BackgroundLayer* layer = start();
    // The first download has to succeed, so that the failures below are only those reported by
    // hand.
    ASSERT_TRUE(framesUntil([&] { return parsed.count == 1; }));
    drainRequests(m_peer.webAddress("/nothing"));
    // Eight failures in a row: 3, 6, ... 192 s, then 384 s held to 300 s.
    for (int failure = 0; failure < 8; ++failure)
        layer->parseSymbleListFailCallback(nullptr);
    // Still one download just before 300 s, although the earlier failures asked for waits from 3 s
    // up: each new failure replaces the pending retry instead of adding one.
    advance(299.9f);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(downloads(), 1u);
    advance(0.2f);
    ASSERT_TRUE(framesUntil([&] { return downloads() == 2; }));
}

// Notes the thread a new symbol list replaces the old one's records on.
class InstallProbe : public FavoriteSymbolLists {
public:
    const std::vector<StockInfo*>& getHistoryList() const override { return m_none; }
    const std::vector<StockInfo*>& getFavoriteList() const override { return m_none; }
    // Called while the old records are being replaced, so the thread noted here is the one that
    // installs the list.
    void dropSymbolReferences() override { threads.push_back(std::this_thread::get_id()); }

    // One entry for each installation.
    std::vector<std::thread::id> threads;

private:
    // The getters return a reference, so the empty list has to be a member and not a temporary.
    std::vector<StockInfo*> m_none;
};

TEST_F(BackgroundLayerTest, TheListIsParsedAwayFromTheMainThreadAndInstalledOnIt)
{
    const std::vector<uint8_t> cached = compressed(symbolListJson(generatedSymbols(3)));
    writeFile(StockData::getCacheFilePath(), std::string(cached.begin(), cached.end()));
    InstallProbe probe;
    // Set before the layer exists, because creating the layer starts the parse.
    StockData::setFavoriteLists(&probe);
    EventProbe parsed(BackgroundLayer::kParsedEvent);
    // Made without start(), which would run frames and could install the list before the check
    // below.
    m_layer = BackgroundLayer::getInstance();
    MainScene::getInstance()->addChild(m_layer);
    // However long the worker takes, without a frame of the main thread the
    // store stays as it was.
    for (int wait = 0; wait < 50; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Checked over at least 100 ms in which the worker may finish; the finished list must wait
        // for a frame.
        ASSERT_FALSE(StockData::getInstance()->isLoaded());
    }
    ASSERT_TRUE(framesUntil([&] { return parsed.count == 1; }));
    // One entry, and of this thread: the list was installed exactly once, in a frame.
    EXPECT_EQ(probe.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    // The probe lives on the stack, so the store has to let go of it before the case ends.
    StockData::setFavoriteLists(nullptr);
}

// Adds a desktop folder of its own and an empty screenshot folder to the layer's fixture. The
// expected folder is built the way the layer is to build it, from the user-dirs file with $HOME
// filled in.
class ScreenshotTest : public BackgroundLayerTest {
protected:
    void SetUp() override
    {
        BackgroundLayerTest::SetUp();
        // The desktop as the user's folders name it.
        writeFile(std::string(getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                  "# desktop\nXDG_DESKTOP_DIR=\"$HOME/My Desk\"\n");
        std::string home = getenv("HOME");
        // Trailing slashes are cut so that the path compares equal as text; a home of "/" alone is
        // kept.
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
        m_folder = home + "/My Desk/Quorvan screenshots/";
        // Pictures left by an earlier case would spoil the counts.
        std::filesystem::remove_all(m_folder);
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        // The toast's link has a caption only in the main face, which an
        // earlier case may have taken away.
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
    }

    // The world scene in the running main scene, small so that its
    // picture is quick to take.
    engine::Node* world()
    {
        m_world = WorldScene::getInstance();
        // The picture takes the scene's size, so the saved files are checked for a width of 64.
        m_world->setContentSize(engine::Size(64, 64));
        MainScene::getInstance()->addChild(m_world);
        return m_world;
    }

    std::vector<std::string> screenshots() const
    {
        std::vector<std::string> files;
        // The folder does not exist before the first picture; that reads as an empty list.
        if (std::filesystem::exists(m_folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(m_folder))
                files.push_back(entry.path().filename().string());
        }
        // The directory is listed in no fixed order, so the names are sorted.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Draws frames until the capture under way has answered.
    bool drawUntilCaptured()
    {
        // Gives up after 500 frames, so a capture that never answers fails the case instead of
        // hanging it. The pause leaves time for work outside the main thread.
        for (int frame = 0; frame < 500 && m_layer->isCapturing(); ++frame) {
            director->drawScene();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !m_layer->isCapturing();
    }

    engine::Node* m_world = nullptr;
    std::string m_folder;
};

TEST_F(ScreenshotTest, AnotherKeyBetweenCtrlAndGraveTakesNone)
{
    BackgroundLayer* layer = start();
    world();
    key(Key::KEY_LEFT_CTRL, true);
    key(Key::KEY_A, true);
    // Ctrl is still held here, but the A pressed in between breaks the combination.
    key(Key::KEY_GRAVE, true);
    EXPECT_FALSE(layer->isCapturing());
    // Grave alone, and grave after Ctrl was let go, take none either.
    key(Key::KEY_GRAVE, true);
    key(Key::KEY_RIGHT_CTRL, true);
    key(Key::KEY_RIGHT_CTRL, false);
    key(Key::KEY_GRAVE, true);
    EXPECT_FALSE(layer->isCapturing());
    EXPECT_TRUE(screenshots().empty());
}

TEST_F(ScreenshotTest, CtrlAndGraveTwiceTakeTwoOneAfterTheOther)
{
    BackgroundLayer* layer = start();
    world();
    // The number of children before the capture, to see the logo come and go.
    const size_t frameParts = m_world->getChildren().size();
    key(Key::KEY_LEFT_CTRL, true);
    key(Key::KEY_GRAVE, true);
    // The capture begins with the key itself, before another frame is drawn.
    ASSERT_TRUE(layer->isCapturing());
    // The logo marks the picture while it is taken.
    ASSERT_EQ(m_world->getChildren().size(), frameParts + 1);
    engine::Node* logo = m_world->getChildren().back();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getLocalZOrder(), 9999);
    EXPECT_EQ(logo->getPosition(), engine::Vec2(24, 60));
    EXPECT_EQ(logo->getOpacity(), 80);
    // A second grave while the first is under way takes none.
    key(Key::KEY_GRAVE, true);
    ASSERT_TRUE(drawUntilCaptured());
    // The logo has been taken off again, so it does not stay in the window or mark the next
    // picture twice.
    EXPECT_EQ(m_world->getChildren().size(), frameParts);
    ASSERT_EQ(screenshots().size(), 1u);
    // Copied, because the second capture changes what the layer returns.
    const std::string first = layer->getLastScreenshot();
    EXPECT_EQ(first, m_folder + screenshots()[0]);

    // Ctrl has not been let go since the first press, so grave alone is enough for the second
    // picture.
    key(Key::KEY_GRAVE, true);
    ASSERT_TRUE(layer->isCapturing());
    ASSERT_TRUE(drawUntilCaptured());
    const std::vector<std::string> files = screenshots();
    // Two files, although the pictures are taken within moments of each other: the second must not
    // overwrite the first.
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& name : files) {
        EXPECT_EQ(name.rfind("quorvan_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
        auto* picture = new engine::Image;
        EXPECT_TRUE(picture->initWithImageFile(m_folder + name)) << name;
        EXPECT_EQ(picture->getWidth(), 64);
        // The image is counted by reference and was made with new, so the case releases it itself.
        picture->release();
    }
    EXPECT_NE(layer->getLastScreenshot(), first);
    EXPECT_EQ(layer->getLastScreenshot().rfind(m_folder, 0), 0u);

    // Each was announced by a toast with a link to its folder.
    size_t toasts = 0;
    for (engine::Node* child : MainScene::getInstance()->getChildren())
        toasts += dynamic_cast<FrameLabel*>(child) != nullptr;
    EXPECT_EQ(toasts, 2u);
    // Both toasts are still children of the main scene; this is the latest one.
    FrameLabel* toast = MessageBoxExW::getInstance()->getCurrentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLabel()->getString(), "Screenshot saved");
    LangLabelButton* link = nullptr;
    for (engine::Node* child : toast->getChildren()) {
        if (auto* button = dynamic_cast<LangLabelButton*>(child))
            link = button;
    }
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getCaption()->getString(), "Open folder");
    FakeOpener opener;
    link->performClick();
    // The folder is handed over without its closing slash, hence the text cut by one.
    EXPECT_EQ(opener.seen(), "1\n" + m_folder.substr(0, m_folder.size() - 1) + "\n");
}

TEST_F(ScreenshotTest, WithoutAWorldSceneNothingIsTaken)
{
    BackgroundLayer* layer = start();
    key(Key::KEY_LEFT_CTRL, true);
    key(Key::KEY_GRAVE, true);
    // The keys are right, but there is no scene to take a picture of, so no capture may start and
    // stay pending.
    EXPECT_FALSE(layer->isCapturing());
}

TEST_F(BackgroundLayerTest, TheSettingsDownloadGivesUpAfterTenSeconds)
{
    BackgroundLayer* layer = start();
    WorldScene* world = WorldScene::getInstance();
    EXPECT_EQ(NetNeighbours::settingsDownload(), layer);
    EventProbe loaded("onSettingLoadSuccess");

    layer->setDownloadSettingTimeout(true);
    // 9.9 s is just short of the limit, and the next 0.2 s crosses it.
    advance(9.9f);
    EXPECT_FALSE(world->isUserSettingsReady());
    advance(0.2f);
    // Giving up counts as ready, so that the start-up can go on without the downloaded settings.
    EXPECT_TRUE(world->isUserSettingsReady());
    EXPECT_EQ(loaded.count, 1);

    // Cancelled in time, it never fires.
    world->setUserSettingsReady(false);
    layer->setDownloadSettingTimeout(true);
    advance(5);
    layer->setDownloadSettingTimeout(false);
    // 25 s in all since the second start, well past the limit had it not been cancelled.
    advance(20);
    EXPECT_FALSE(world->isUserSettingsReady());
    EXPECT_EQ(loaded.count, 1);
}

TEST_F(BackgroundLayerTest, AFinishedSettingsDownloadAppliesTheSettingsAndEndsTheConnectStepOnceTheyAreReady)
{
    // The fakes are in place before the layer starts, so that the scene meets them and not the
    // real parts.
    WorldFakes later;
    BackgroundLayer* layer = start();
    WorldScene* world = WorldScene::getInstance();
    ASSERT_TRUE(framesUntil([] { return StockData::getInstance()->isLoaded(); }));
    world->setGatewayLoggedIn(true);
    layer->finishSettingDownload();
    // With the settings not yet ready, the finish neither counts a connection nor makes the
    // settings dialog.
    EXPECT_EQ(world->getConnectCount(), 0);
    EXPECT_EQ(later.settings, nullptr);

    world->setUserSettingsReady(true);
    layer->finishSettingDownload();
    // The settings dialog read them again, and the last step of the
    // sequence completed it.
    ASSERT_NE(later.settings, nullptr);
    EXPECT_EQ(std::count(later.log.begin(), later.log.end(), "settings refreshValues"), 1);
    EXPECT_EQ(world->getConnectCount(), 1);
}

TEST_F(BackgroundLayerTest, FinishingTheSettingsKeepsAPendingSymbolListRetry)
{
    peers::ScriptedAnswer answer;
    answer.fault = peers::ScriptedAnswer::HttpError;
    m_peer.script().queueAnswer("symbolist", answer);
    EventProbe failed(BackgroundLayer::kParseFailedEvent);
    EventProbe loaded("onSettingLoadSuccess");
    BackgroundLayer* layer = start();
    ASSERT_TRUE(framesUntil([&] { return failed.count == 1; }));
    WorldScene::getInstance()->setUserSettingsReady(true);
    layer->setDownloadSettingTimeout(true);
    layer->finishSettingDownload();
    // Passes both times at once: the 3 s of the list's retry, which must still fire, and the 10 s
    // of the settings limit, which must not.
    advance(11);
    ASSERT_TRUE(framesUntil([&] { return downloads() == 2; }));
    // The time limit went with the finish.
    EXPECT_EQ(loaded.count, 0);
}

TEST_F(BackgroundLayerTest, TheLayerGoesWithItsRegistration)
{
    BackgroundLayer* layer = start();
    EXPECT_TRUE(BackgroundLayer::exists());
    layer->removeFromParent();
    // Cleared so that TearDown does not reach for a layer that is gone.
    m_layer = nullptr;
    // References waiting in the autorelease pool would keep the layer alive, so the pool is
    // emptied before the check.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_FALSE(BackgroundLayer::exists());
    EXPECT_EQ(NetNeighbours::settingsDownload(), nullptr);
}

TEST_F(BackgroundLayerTest, TheListAddressDefaultsToTheApplicationServer)
{
    // SetUp loaded a configuration without a list address, so the address is built from the
    // sign-in server's.
    EXPECT_EQ(BackgroundLayer::getSymbolListUrl(), m_peer.webAddress("/symbolist_new.txt"));
}

}  // namespace
