/*
 * Brings the program from its start to the first scene and passes window events on to the engine.
 * The launch runs in a fixed order: director, configuration, services, main window, resources,
 * first scene. Later steps use what earlier ones set up, such as the language table for the window
 * title, and a step that reports failure ends the launch with false. failLaunch takes down a
 * window that already exists before it shows its box. initGLViewSize stands outside the class and
 * gives a new window its resolution, place and maximised state.
 */
#include "Classes/AppDelegate.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MainScene.h"
#include "Classes/MiniWindow.h"
#include "Classes/Quorvan.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/window/GLViewImpl.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kCaption = "Quorvan";
constexpr const char* kConfigFailed = "init config failed!!!";
// Followed by the folder. Before the configuration there is no language
// table: both languages.
const std::string kDataFolderFailed = "数据文件夹无法写入 / The data folder cannot be written:\n";

// Used when the settings hold no winWidth or winHeight.
constexpr int kDefaultWidth = 680;
constexpr int kDefaultHeight = 520;
const engine::Size kMinWindowSize(940, 520);
const engine::Size kMaxWindowSize(8000, 6000);

// In seconds: 30 frames a second, about 33 ms each.
constexpr float kFrameInterval = 1.0f / 30.0f;

// Above everything the world scene and the popup layer bring.
constexpr int kConnectingZOrder = 9991;

}  // namespace

AppDelegate::AppDelegate()
{
    // Unseeded, std::rand would give the same numbers in every run; BackgroundLayer puts one into
    // each screenshot's file name.
    std::srand(unsigned(std::time(nullptr)));
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching()
{
    APPLOG(applog::LOG_LEVEL_INFO, "---------------App Version:%s-------------------", getAppVersionText().c_str());
    // Any failure here is reported as a folder that cannot be written, so the box carries the
    // writable path.
    if (!Quorvan::InitDirector())
        return failLaunch(kDataFolderFailed + engine::FileUtils::getInstance()->getWritablePath(), kCaption);
    // The configuration's failure has shown its one box, naming the file.
    if (!Quorvan::InitConfig())
        return false;
    // Has to follow InitConfig, because the text of its box comes from the language table.
    tellOfSetAsideSettings();
    Quorvan::InitServices();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view the director already has is kept and only gets a new design resolution;
    // createMainView runs when there is none.
    if (view == nullptr) {
        engine::GLViewImpl* created = createMainView();
        if (created == nullptr)
            return false;
        director->setOpenGLView(created);
        view = created;
    } else {
        // Design size and frame size are equal, so one design unit is one unit of the frame.
        const engine::Size& frame = view->getFrameSize();
        view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::FitCover);
    }
    director->setProjection(view, engine::DirectorServices::Projection::_2D);
    director->setAnimationInterval(kFrameInterval);

    // A damaged pack: the window would stay half built. The box names what
    // did not load and says to reinstall, as for a damaged database.
    ResourcesMgr* resources = ResourcesMgr::getInstance();
    if (!resources->initResources()) {
        std::string text;
        std::string caption;
        BinaryReader::LoadResErrorBox(resources->getFailedResources(), text, caption);
        return failLaunch(text, caption);
    }

    if (!runFirstScene())
        return failLaunch(kConfigFailed, kCaption);
    APPLOG(applog::LOG_LEVEL_DEBUG, "quorvan running..............");

    const engine::Size monitor = engine::GLViewImpl::getMonitorSize();
    // A monitor of 1920 by 1080 gives "1920*1080". Two ints of 11 characters, the star and the end
    // mark need 24 bytes, so 32 hold any pair.
    char screen[32];
    std::snprintf(screen, sizeof screen, "%d*%d", int(monitor.width), int(monitor.height));
    setScreenSize(screen);
    return true;
}

void AppDelegate::tellOfSetAsideSettings()
{
    // An empty path means that no settings file was set aside at this start.
    const std::string& aside = engine::UserDefault::getSetAsidePath();
    if (aside.empty())
        return;
    const std::string text = LanguageDataBase::getText("settingsSetAside") + "\n" + aside;
    engine::messageBox(text.c_str(), kCaption);
}

bool AppDelegate::failLaunch(const std::string& text, const std::string& caption)
{
    // The main window, when it was made, goes before the box: only the box
    // is left to answer.
    engine::Director* director = engine::Director::getInstance();
    // The launch has not returned yet, so the loop is turned once by hand after end(): the window
    // has to go before the box blocks this thread.
    if (director->getOpenGLView() != nullptr) {
        director->end();
        director->mainLoop();
    }
    engine::messageBox(text.c_str(), caption.c_str());
    return false;
}

engine::GLViewImpl* AppDelegate::createMainView()
{
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    const int width = defaults->getIntegerForKey("winWidth", kDefaultWidth);
    const int height = defaults->getIntegerForKey("winHeight", kDefaultHeight);
    // With no stored choice the window starts maximised.
    const bool maximise = defaults->getBoolForKey("maxSize", true);

    // The origin of 0, 0 is provisional, since initGLViewSize places the window afterwards. The
    // title is looked up in the language table, so the configuration must be loaded by now.
    engine::GLViewImpl* view =
        engine::GLViewImpl::createWithRect(LanguageDataBase::getText("quorvan"),
                                           engine::Rect(0, 0, float(width), float(height)), 1.0f, true,
                                           kMaxWindowSize, kMinWindowSize);
    if (view == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "the main window could not be made");
        return nullptr;
    }
    initGLViewSize(view, maximise);
    return view;
}

bool AppDelegate::runFirstScene()
{
    // Creating the background layer registers its listeners on the main view and starts loading
    // the symbol list, so the window must exist first. Both objects are checked before anything is
    // attached, and a failure leaves no half-filled scene running.
    MainScene* scene = MainScene::getInstance();
    BackgroundLayer* background = BackgroundLayer::getInstance();
    if (scene == nullptr || background == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "the main scene could not be made");
        return false;
    }
    // The version check and sign-in come first, over everything else.
    if (ConnectingStage* connecting = ShellNeighbours::connecting()) {
        if (engine::Node* layer = connecting->getConnectingLayer())
            scene->addChild(layer, kConnectingZOrder);
    }
    // The layer's own instance pointer holds no reference; from here on the scene keeps it alive.
    scene->addChild(background, 0);
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director* director = engine::Director::getInstance();
    // Addressed to the main view, whose listeners get the event; it carries no data.
    director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), "backgroundReturn");
    // While the mini window stands in for the main window it comes back
    // with the program.
    if (WorldScene::isMiniWindowMode() && MiniWindow::exists())
        MiniWindow::getInstance()->show();
}

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attributes);
}

void AppDelegate::applicationScreenSizeChanged(int width, int height)
{
    engine::Director* director = engine::Director::getInstance();
    director->setWinSizeForView(director->getOpenGLView(), width, height);
}

void initGLViewSize(engine::GLViewImpl* view, bool maximise)
{
    // Read back from the view instead of taken from the settings, so the resolution matches the
    // size the window really got.
    const engine::Size size = view->getWindowSize();
    view->setDesignResolutionSize(size.width, size.height, engine::ResolutionPolicy::FitCover);
    view->setWindowRect(engine::Rect(0, 0, size.width, size.height), true);
    const engine::Size monitor = engine::GLViewImpl::getMonitorSize();
    // Both sides must reach the monitor's. On 1920 by 1080, a window of 1920 by 1080 is maximised
    // even when maximise is false, while one of 1920 by 900 keeps its size.
    if ((size.width >= monitor.width && size.height >= monitor.height) || maximise) {
        view->showMaximized();
        APPLOG(applog::LOG_LEVEL_DEBUG, "start on max size windows...");
    }
}
