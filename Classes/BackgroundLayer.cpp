/*
 * Loads the symbol list, takes screenshots and limits the wait for the settings download, all from
 * one layer in the main scene. The list comes from the cache file or a download, is parsed on a
 * worker and is installed on the main thread, which then sends a parsed or a failed event. This
 * layer hears both: a list from the cache is followed by a download, and a failure by a delayed
 * retry. A screenshot goes from captureScreen through the engine's capture to onCaptured, one at a
 * time. Callbacks that may come after the layer is gone reach it through s_instance.
 */
#include "Classes/BackgroundLayer.h"

#include "Classes/Actions/EXDelayFunc.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/DesktopPath.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/AsyncTaskPool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/CaptureNode.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "os/Browser.h"
#include "os/InputFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Holds no reference. The destructor clears it, so a late callback can test it before using the
// layer.
BackgroundLayer* s_instance = nullptr;

constexpr const char* kSymbolListTag = "stockList";
constexpr const char* kSymbolListPath = "/symbolist_new.txt";
constexpr int kLogoZOrder = 9999;
constexpr uint8_t kLogoOpacity = 80;
// The skin colour of the screenshot logo, and of the link to the folder.
constexpr int kLogoColourSlot = 5;
constexpr int kLinkColourSlot = 4;

void showScreenshotFailed()
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip("screenshotFailed", 5.0f);
}

// The whole file, or nothing when it cannot be read. Runs on the worker:
// it asks the system directly, not the engine's shared file search.
std::vector<uint8_t> readWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    os::InputFile file(path);
    // A file that did not open counts as -1 and gives the same empty result as an empty file.
    const int64_t size = file.isOpen() ? file.size() : -1;
    if (size <= 0)
        return bytes;
    bytes.resize(size_t(size));
    // Cuts the buffer to what was really read: if 1000 bytes were expected and 600 came, 600
    // remain.
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

// Parses the bytes on the worker into a list that waits for the main
// thread; there the list is installed and every window told.
void parseOnWorker(std::shared_ptr<std::vector<uint8_t>> bytes, std::shared_ptr<std::string> cacheFile,
                   bool fromCache)
{
    // Written by the worker and read on the main thread after the work is done. It is shared
    // because both functions run after this one has returned.
    auto parsed = std::make_shared<bool>(false);
    engine::AsyncTaskPool::getInstance()->enqueue(
        engine::AsyncTaskPool::TaskType::TASK_OTHER,
        [parsed, fromCache](void*) {
            StockData* store = StockData::getInstance();
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            if (*parsed && store->installParsedList()) {
                if (!fromCache)
                    store->setSpareFlag(1);
                // 1 for the cache, 0 for a download. The byte lives in this block, so a listener
                // must read it during the dispatch and not keep the pointer.
                uint8_t source = fromCache ? 1 : 0;
                events->dispatchCustomEvent(nullptr, BackgroundLayer::kParsedEvent, &source);
            } else {
                events->dispatchCustomEvent(nullptr, BackgroundLayer::kParseFailedEvent);
            }
        },
        nullptr,
        [parsed, bytes, cacheFile, fromCache] {
            // Set only for a cached list. The file is read here so that the disk does not hold up
            // the main thread; a file that cannot be read leaves the bytes empty for the parser.
            if (cacheFile)
                *bytes = readWholeFile(*cacheFile);
            // A download is written to the cache once it parsed.
            *parsed = StockData::getInstance()->parseSymbleList(bytes->data(), bytes->size(), !fromCache);
        });
}

// The scheme and host of the sign-in service: the application server.
std::string applicationServer()
{
    const std::string login = ConfigDataBase::getLoginUrl();
    const size_t scheme = login.find("://");
    if (scheme == std::string::npos)
        return std::string();
    return login.substr(0, login.find('/', scheme + 3));
}

}  // namespace

BackgroundLayer* BackgroundLayer::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* layer = new BackgroundLayer();
    // Set before init so that code called from there already finds the layer. It is cleared again
    // when init fails, and the next call then tries anew.
    s_instance = layer;
    if (!layer->init())
        s_instance = nullptr;
    return autoreleasedIf(layer, s_instance != nullptr);
}

bool BackgroundLayer::exists()
{
    return s_instance != nullptr;
}

BackgroundLayer::~BackgroundLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Cleared only while it still points here, so that another object registered since then stays.
    if (NetNeighbours::settingsDownload() == this)
        NetNeighbours::setSettingsDownload(nullptr);
    // The listeners' functions hold a bare pointer to this layer and must not outlive it.
    for (engine::EventListenerCustom* listener : {m_parsedListener, m_failedListener}) {
        if (listener != nullptr)
            m_eventDispatcher->removeEventListener(listener);
    }
    // Gives back the reference addLogo took, for a capture that never answered.
    if (m_logo != nullptr)
        m_logo->release();
}

bool BackgroundLayer::init()
{
    if (!Layer::init())
        return false;
    engine::GLView* mainView = m_director->getOpenGLView();
    m_parsedListener = m_eventDispatcher->addCustomEventListener(
        mainView, kParsedEvent, [this](engine::EventCustom* event) { parseSymbleListCallback(event); });
    m_failedListener = m_eventDispatcher->addCustomEventListener(
        mainView, kParseFailedEvent, [this](engine::EventCustom* event) { parseSymbleListFailCallback(event); });
    NetNeighbours::setSettingsDownload(this);

    setKeyboardEnabled(true);
    // Comes after the listeners are in place, since the outcome of the load reaches this layer
    // only through their events.
    loadSymbleList();
    return true;
}

// ---- symbol list

std::string BackgroundLayer::getSymbolListUrl()
{
    // The same word serves as configuration key here and as request tag in downloadSymbleList. The
    // path on the sign-in server is passed along as the fallback.
    return ConfigDataBase::getString(kSymbolListTag, applicationServer() + kSymbolListPath);
}

void BackgroundLayer::loadSymbleList()
{
    const std::string cacheFile = StockData::getCacheFilePath();
    if (!BinaryReader::IsFileExist(cacheFile)) {
        downloadSymbleList();
        return;
    }
    // The buffer starts empty and the worker fills it from the file. The fresh download waits
    // until parseSymbleListCallback has seen the cached list succeed.
    parseOnWorker(std::make_shared<std::vector<uint8_t>>(), std::make_shared<std::string>(cacheFile), true);
}

void BackgroundLayer::downloadSymbleList()
{
    const std::string url = getSymbolListUrl();
    APPLOG(applog::LOG_LEVEL_DEBUG, "SymbleList Url: %s", url.c_str());
    // The answer may come after the layer was destroyed, so it goes through s_instance and is
    // dropped when that is null.
    NetClient::sendGet(url, kSymbolListTag, [](NetClient::HttpClient*, NetClient::HttpResponse* response) {
        if (s_instance != nullptr)
            s_instance->onDownloadSymbleList(response);
    });
}

void BackgroundLayer::onDownloadSymbleList(engine::network::HttpResponse* response)
{
    const char* data = nullptr;
    size_t length = 0;
    // A failed request and an empty body raise the same event as a list that does not parse, so
    // all of them end in the one delayed retry.
    if (!NetClient::RequestToData(response, data, length) || data == nullptr || length == 0) {
        m_eventDispatcher->dispatchCustomEvent(nullptr, kParseFailedEvent);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    // Bytes saved in this branch are not parsed now; loadSymbleList does that at the next start.
    // No event is sent, so the list in use and its listeners are left alone.
    if (StockData::getInstance()->isLoaded()) {
        // The list in use stays; the fresh one is read at the next start.
        BinaryReader::SaveFile(StockData::getCacheFilePath(), bytes, length);
        APPLOG(applog::LOG_LEVEL_INFO, "save new symble list file");
        return;
    }
    // The bytes are copied because the worker may run after this callback has returned and the
    // response is gone. The null path tells it that there is no file to read.
    parseOnWorker(std::make_shared<std::vector<uint8_t>>(bytes, bytes + length), nullptr, false);
}

void BackgroundLayer::parseSymbleListCallback(engine::EventCustom* event)
{
    APPLOG(applog::LOG_LEVEL_INFO, "parse symble list success.");
    // The next failure starts again from the shortest delay.
    m_retryDelay.reset();
    const auto* source = static_cast<const uint8_t*>(event->getUserData());
    // A list from the cache is followed by a fresh one for the next start.
    if (source != nullptr && *source == 1)
        downloadSymbleList();
}

void BackgroundLayer::parseSymbleListFailCallback(engine::EventCustom* /*event*/)
{
    APPLOG(applog::LOG_LEVEL_ERROR, "parse Symble List failed!");
    // A server that keeps failing is asked less and less often.
    stopActionByTag(kRetryTag);
    // The tag keeps one retry pending at most: a new failure replaces the waiting one. The retry
    // always downloads, even when it was the cached file that failed, so a damaged cache is not
    // read over and over.
    engine::Action* retry = EXDelayFunc::create(m_retryDelay.next(), &BackgroundLayer::downloadSymbleList);
    retry->setTag(kRetryTag);
    runAction(retry);
}

// ---- screenshots

std::string BackgroundLayer::getScreenshotFolder()
{
    std::string desktop;
    if (!getDesktopPath(desktop))
        return std::string();
    // The closing slash is needed, since captureScreen appends the file name directly.
    return desktop + "/" + LanguageDataBase::getText("QuorvanScreenshot") + "/";
}

void BackgroundLayer::captureScreen(engine::Node* node, float scale)
{
    // m_logo has room for one logo, so a second request is ignored until onCaptured has run.
    if (m_capturing)
        return;
    if (node == nullptr) {
        APPLOG(applog::LOG_LEVEL_WARN, "capture target is null.");
        return;
    }
    const std::string folder = getScreenshotFolder();
    // m_capturing is still false here, so these early returns have nothing to undo.
    if (folder.empty() || !BinaryReader::MakeDirs(folder)) {
        APPLOG(applog::LOG_LEVEL_WARN, "screenshot folder missing: %s", folder.c_str());
        showScreenshotFailed();
        return;
    }
    char name[64];
    // The time has a resolution of one second; the random part, 0 to 999998, makes a clash within
    // the same second unlikely. The longest name takes 30 characters.
    std::snprintf(name, sizeof name, "quorvan_%d_%d.png", int32_t(std::time(nullptr)), std::rand() % 999999);
    const std::string path = folder + name;

    m_capturing = true;
    // Added before the capture so that it appears in the picture; onCaptured takes it off the live
    // scene again.
    addLogo(node, scale);
    // The layer stays until its capture has answered.
    retain();
    engine::utils::captureNode(
        node, 1.0f,
        [this](bool success, const std::string& written) {
            // The release comes last because it may destroy the layer, after which no member may
            // be touched.
            onCaptured(success, written);
            release();
        },
        path);
}

void BackgroundLayer::captureWorldScene()
{
    // Without a world scene the null target makes captureScreen log a warning and stop.
    captureScreen(WorldScene::exists() ? WorldScene::getInstance() : nullptr, 1.0f);
}

void BackgroundLayer::addLogo(engine::Node* node, float scale)
{
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("logo.png");
    // Without the image the screenshot is still taken, just with no logo.
    if (logo == nullptr)
        return;
    const engine::Size size = node->getContentSize();
    // The anchor is the lower right corner. On a node 1000 wide at interface scale 1, the logo's
    // right edge is at 960 and its lower edge at 60.
    logo->setAnchorPoint(engine::Vec2(1, 0));
    logo->setPosition(size.width - 40 * Quorvan::UIScale, 60 * Quorvan::UIScale);
    logo->setOpacity(kLogoOpacity);
    logo->setScale(scale);
    logo->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kLogoColourSlot]);
    node->addChild(logo, kLogoZOrder);
    // The layer's own reference keeps the pointer valid for removeLogo even if the node drops its
    // children before the capture answers.
    logo->retain();
    m_logo = logo;
}

void BackgroundLayer::removeLogo()
{
    if (m_logo == nullptr)
        return;
    m_logo->removeFromParent();
    m_logo->release();
    m_logo = nullptr;
}

void BackgroundLayer::onCaptured(bool success, const std::string& path)
{
    // Logo and flag are cleared before the result is looked at, so a failed capture does not block
    // the next one.
    removeLogo();
    m_capturing = false;
    if (!success) {
        APPLOG(applog::LOG_LEVEL_WARN, "screenshot failed: %s", path.c_str());
        showScreenshotFailed();
        return;
    }
    m_lastScreenshot = path;
    APPLOG(applog::LOG_LEVEL_INFO, "screenshot saved: %s", path.c_str());
    // The button can be pressed after the layer has gone, so its function looks the layer up again
    // instead of holding it.
    MessageBoxExW::getInstance()->showMessageWithButton(
        LanguageDataBase::getText("screenshotSavedIn"), engine::Color3B::WHITE, "openFolder",
        SkinDataBase::getInstance()->getCurSkinColor()[kLinkColourSlot],
        [] {
            if (s_instance != nullptr)
                s_instance->openScreenshotFolder();
        },
        5.0f);
}

void BackgroundLayer::openScreenshotFolder()
{
    // "desktop/shots/a.png" opens "desktop/shots". Before the first successful capture there is no
    // slash and nothing happens.
    const size_t slash = m_lastScreenshot.rfind('/');
    if (slash == std::string::npos)
        return;
    if (!os::openLocalFolder(m_lastScreenshot.substr(0, slash)))
        APPLOG(applog::LOG_LEVEL_WARN, "cannot show the screenshot folder");
}

void BackgroundLayer::onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/)
{
    using Key = engine::EventKeyboard::KeyCode;
    // Returns without touching m_ctrlHeld, so the grave key can be pressed again while Ctrl stays
    // down.
    if (keyCode == Key::KEY_GRAVE && m_ctrlHeld) {
        captureWorldScene();
        return;
    }
    // Any other key clears the flag: after Ctrl and A, the grave key takes no picture until Ctrl
    // is pressed anew.
    m_ctrlHeld = keyCode == Key::KEY_LEFT_CTRL || keyCode == Key::KEY_RIGHT_CTRL;
}

void BackgroundLayer::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/)
{
    using Key = engine::EventKeyboard::KeyCode;
    if (keyCode == Key::KEY_LEFT_CTRL || keyCode == Key::KEY_RIGHT_CTRL)
        m_ctrlHeld = false;
}

// ---- the settings download's time limit

void BackgroundLayer::setDownloadSettingTimeout(bool armed)
{
    // Stopping first means that arming twice restarts the limit instead of running two, and that
    // false simply cancels it.
    stopActionByTag(kSettingTimeoutTag);
    if (!armed)
        return;
    engine::Action* timeout = engine::Sequence::create(
        engine::DelayTime::create(kSettingTimeout),
        engine::CallFunc::create([this] { checkSkipDownSettingCallback(); }), nullptr);
    timeout->setTag(kSettingTimeoutTag);
    runAction(timeout);
}

// Runs when the time limit passes: the settings are loaded through SettingData and marked ready,
// which is the state finishSettingDownload asks for. Without a world scene only the loading
// happens.
void BackgroundLayer::checkSkipDownSettingCallback()
{
    APPLOG(applog::LOG_LEVEL_WARN, "Download Setting timeout!!!");
    SettingData::getInstance()->loadSetting();
    if (WorldScene::exists())
        WorldScene::getInstance()->setUserSettingsReady(true);
}

void BackgroundLayer::finishSettingDownload()
{
    // Until the settings are marked ready this does nothing, and the time limit keeps running.
    if (!WorldScene::exists() || !WorldScene::getInstance()->isUserSettingsReady())
        return;
    // Only the time limit goes: a pending symbol-list retry stays.
    stopActionByTag(kSettingTimeoutTag);
    WorldScene* world = WorldScene::getInstance();
    // The settings are applied before the connection step that follows; that call is made for its
    // effect, and no result is used.
    world->reloadSettings();
    world->isConnectedFinisded();
}
