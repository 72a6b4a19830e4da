// GoogleTest and the fixtures before Xlib, whose macros clash with them.
#include "Classes/DataBase/ConfigPairs.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/NewsService.h"
#include "peers/tray/TestTray.h"
#include "support/TempHome.h"

#include "engine/window/layer/WindowLayer.h"
#include "floater/data/CHandleMsg.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/ui/Control.h"
#include "floater/ui/DpiFactor.h"
#include "floater/ui/KitLayerWindow.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/MainProgramLink.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/SkinArchive.h"
#include "floater/ui/TrayMenu.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/TrayIcon.h"
#include "support/PrivateXServer.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using floater::kit::KitLayerWindow;
using floater::kit::KitPoint;

std::unique_ptr<floater::kit::KitWindow> makeWindow(const char* className, floater::kit::PaintManager* manager)
{
    return std::make_unique<KitLayerWindow>(className, "", manager);
}

// The floater's main window, its popups, tray icon and menu on an X server of
// the case's own (only one tray may own the selection) with the test tray,
// against the market peer on ports of the system's choosing.
class FloaterTrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        reset();
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(wndInit());
        ASSERT_TRUE(floater::kit::SkinArchive::open(FileUtilsWin32::getInstance()->getAppPath() +
                                                    "floater_skin.zip"));
    }
    void TearDown() override
    {
        frame.reset();
        icon.remove();
        floater::kit::SkinArchive::close();
        wndTerminate();
        if (display)
            XCloseDisplay(display);
        reset();
    }

    static void reset()
    {
        floater::CHandleMsg::destroyInstance();
        NewsManager::destroyInstance();
        QuotesManager::destroyInstance();
        // A favourites file of an earlier case may have set the language,
        // which the tray menu's texts follow.
        QuorvanData* data = QuorvanData::getInstance();
        data->setLanguage(1);
        data->setInverseColor(false);
        data->setSkin(0);
        data->setNewsPopupEnabled(true);
        loadConfigPairs({});
    }

    void makeFrame()
    {
        frame = std::make_unique<MainFrame>(
            floater::kit::readDpiFactor(), &mainProgram,
            [](floater::kit::PaintManager* manager) { return makeWindow(NewsDialog::kWindowClass, manager); });
        auto window = std::make_unique<KitLayerWindow>(MainFrame::kWindowClass, "Quorvan", &frame->paintManager());
        ASSERT_TRUE(window->isValid());
        frame->setWindow(std::move(window));
        frame->placeWindow();
        frame->window()->show();
    }

    // Runs the windows, the icon and the tray as the program's loop does
    // until the condition holds; false after 15 s.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + 15s;
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > limit)
                return false;
            wndPollEvents();
            icon.poll();
            tray.docks();
            frame->advance(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            last = now;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    Window menuWindow() const
    {
        auto* window = dynamic_cast<KitLayerWindow*>(frame->trayMenu()->window());
        return window ? wndGetNativeWindow(window->handle()) : 0;
    }

    // The pointer moved to the point of the menu and the left button
    // pressed there, as the server delivers them to the window holding the
    // input (outside points included).
    void pressInMenu(KitPoint point)
    {
        const Window target = menuWindow();
        XEvent motion{};
        motion.xmotion.type = MotionNotify;
        motion.xmotion.window = target;
        motion.xmotion.x = point.x;
        motion.xmotion.y = point.y;
        motion.xmotion.same_screen = True;
        XSendEvent(display, target, False, PointerMotionMask, &motion);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.window = target;
            event.xbutton.button = Button1;
            event.xbutton.x = point.x;
            event.xbutton.y = point.y;
            event.xbutton.time = ++time;
            event.xbutton.same_screen = True;
            XSendEvent(display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XFlush(display);
    }

    void pressEscape()
    {
        const Window target = menuWindow();
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.window = target;
        event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
        event.xkey.same_screen = True;
        XSendEvent(display, target, False, KeyPressMask, &event);
        XFlush(display);
    }

    KitPoint middleOf(const char* item) const
    {
        const floater::kit::KitRect& pos = frame->trayMenu()->paintManager().findControl(item)->getPos();
        return {(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
    }

    bool openMenu()
    {
        tray.press(icon.window(), Button3, time += 1000);
        return runUntil([this] {
            auto* window = dynamic_cast<KitLayerWindow*>(frame->trayMenu()->window());
            return frame->trayMenu()->isOpen() && window && window->hasInput();
        });
    }

    PrivateXServer server;
    Display* display = nullptr;
    MainProgramLink mainProgram;
    std::unique_ptr<MainFrame> frame;
    os::TrayIcon icon;
    peers::TestTray tray;
    unsigned long time = 1000;
};

TEST_F(FloaterTrayTest, WithoutATrayTheFloaterRunsTheIconDocksWhenOneStartsAndShowsItsPicture)
{
    tray.stop();
    makeFrame();
    EXPECT_FALSE(frame->createTrayIcon(&icon, [](floater::kit::PaintManager* manager) {
        return makeWindow(TrayMenu::kWindowClass, manager);
    }));
    ASSERT_TRUE(tray.start());
    ASSERT_TRUE(runUntil([this] { return !tray.docks().empty(); }));
    EXPECT_EQ(tray.docks()[0], icon.window());
    // The floater's orange picture, not the tray's grey.
    XImage* image = nullptr;
    ASSERT_TRUE(runUntil([&] {
        if (image)
            XDestroyImage(image);
        image = XGetImage(display, icon.window(), 1, 1, 1, 1, AllPlanes, ZPixmap);
        return image && (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFB7419;
    }));
    XDestroyImage(image);
}

TEST_F(FloaterTrayTest, AFloaterStartedWhileTheTrayRunsDocksAtOnceAlsoAfterAnEarlierOneEnded)
{
    makeFrame();
    const auto menuMaker = [](floater::kit::PaintManager* manager) { return makeWindow(TrayMenu::kWindowClass, manager); };
    // Twice: the second icon may get the number of the first, gone.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(frame->createTrayIcon(&icon, menuMaker));
        int x = 0;
        int y = 0;
        ASSERT_TRUE(runUntil([&] { return tray.iconPosition(icon.window(), &x, &y); }));
        // In the tray's strip at the bottom right, not at the screen's origin.
        EXPECT_GT(x, 1000);
        EXPECT_GT(y, 500);
        icon.remove();
    }
}

TEST_F(FloaterTrayTest, ARightClickOpensTheMenuWhoseItemStopsThePopupsEscapeAndAnOutsidePressDismissIt)
{
    peers::MarketPeer::Options options;
    options.linkSettings.timeScale = 20;
    peers::MarketPeer peer(options);
    ASSERT_TRUE(peer.isRunning());
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    makeFrame();
    ASSERT_TRUE(frame->createTrayIcon(&icon, [](floater::kit::PaintManager* manager) {
        return makeWindow(TrayMenu::kWindowClass, manager);
    }));
    ASSERT_TRUE(runUntil([this] { return !tray.docks().empty(); }));

    // The news reaches the floater: a popup shows.
    const auto item = [](const std::string& id) {
        return R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": ")" + id +
               R"(", "time": "2026-12-16 09:30:00", "data": {"content": "Gold breaks out", "pic": ""}})";
    };
    ASSERT_TRUE(runUntil([&] { return peer.news().pushNews(item("1")) > 0; }));
    ASSERT_TRUE(runUntil([this] { return frame->newsPopup() != nullptr; }));

    // Escape, then a press outside, dismiss the menu: nothing changes.
    ASSERT_TRUE(openMenu());
    pressEscape();
    ASSERT_TRUE(runUntil([this] { return !frame->trayMenu()->isOpen(); }));
    ASSERT_TRUE(openMenu());
    pressInMenu({-20, 40});
    ASSERT_TRUE(runUntil([this] { return !frame->trayMenu()->isOpen(); }));
    EXPECT_TRUE(QuorvanData::getInstance()->isNewsPopupEnabled());
    EXPECT_FALSE(frame->isClosed());

    // "关闭快讯弹窗" closes the shown popup at once; the item switches them on
    // again and the next item shows.
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(frame->trayMenu()->getItemText(MainFrame::IDM_TRAY_NEWS_POPUP), L"关闭快讯弹窗");
    pressInMenu(middleOf("4005"));
    ASSERT_TRUE(runUntil([this] { return !frame->trayMenu()->isOpen(); }));
    EXPECT_FALSE(QuorvanData::getInstance()->isNewsPopupEnabled());
    EXPECT_EQ(frame->newsPopup(), nullptr);
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(frame->trayMenu()->getItemText(MainFrame::IDM_TRAY_NEWS_POPUP), L"显示快讯弹窗");
    pressInMenu(middleOf("4005"));
    ASSERT_TRUE(runUntil([this] { return !frame->trayMenu()->isOpen(); }));
    EXPECT_TRUE(QuorvanData::getInstance()->isNewsPopupEnabled());
    // The news link may have been renewed meanwhile (its times run twenty
    // times faster): pushed once it is there.
    ASSERT_TRUE(runUntil([&] { return peer.news().pushNews(item("3")) > 0; }));
    ASSERT_TRUE(runUntil([this] { return frame->newsPopup() != nullptr; }));
    EXPECT_EQ(frame->newsPopup()->getNewsId(), "3");

    // "退出" ends the floater.
    ASSERT_TRUE(openMenu());
    pressInMenu(middleOf("40002"));
    ASSERT_TRUE(runUntil([this] { return frame->isClosed(); }));
    frame->destroyWindows();
}

} // namespace
