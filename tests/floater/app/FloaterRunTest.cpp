// GoogleTest and the fixtures before Xlib, whose macros clash with them.
#include "peers/market/MarketPeer.h"
#include "peers/market/NewsService.h"
#include "peers/tray/TestTray.h"
#include "support/PackForPorts.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include "support/PrivateXServer.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr uint32_t kTitleBar = 0x171E31;
constexpr uint32_t kBody = 0x1C2538;
constexpr uint32_t kStrip = 0xFB7419;

struct Box {
    int left, top, right, bottom;
};

// A part of the screen as the X server shows it (the root window's pixels),
// as 0xRRGGBB.
class Screen {
public:
    // The part of the box off the screen reads as black: the server refuses
    // (and the client library ends the process on) a read reaching past the
    // root window, as a menu popped near the screen's edge can ask.
    Screen(Display* display, const Box& box)
    {
        XWindowAttributes root{};
        XGetWindowAttributes(display, DefaultRootWindow(display), &root);
        m_box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, root.width),
                 std::min(box.bottom, root.height)};
        if (m_box.right <= m_box.left || m_box.bottom <= m_box.top)
            return;
        XImage* image = XGetImage(display, DefaultRootWindow(display), m_box.left, m_box.top,
                                  static_cast<unsigned>(m_box.right - m_box.left),
                                  static_cast<unsigned>(m_box.bottom - m_box.top), AllPlanes, ZPixmap);
        if (!image)
            return;
        for (int y = 0; y < m_box.bottom - m_box.top; ++y)
            for (int x = 0; x < m_box.right - m_box.left; ++x)
                m_pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
    }
    // At a point of the screen.
    uint32_t at(int x, int y) const
    {
        if (x < m_box.left || x >= m_box.right || y < m_box.top || y >= m_box.bottom)
            return 0;
        const int width = m_box.right - m_box.left;
        const size_t index = static_cast<size_t>((y - m_box.top) * width + (x - m_box.left));
        return index < m_pixels.size() ? m_pixels[index] : 0;
    }
    bool operator!=(const Screen& other) const { return m_pixels != other.m_pixels; }

private:
    Box m_box;
    std::vector<uint32_t> m_pixels;
};

// The built floater started as a user starts it, from a folder of its own
// with its skin archive and the pack pointed at the market peer, on an X
// server of its own (1600 x 1000) with openbox and the test tray; what it
// shows is read from the screen.
class FloaterRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(server.startWindowManager());
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(tray.start());
    }
    void TearDown() override
    {
        program.reset();
        if (display)
            XCloseDisplay(display);
    }

    // Serves the tray while waiting; false after 30 s.
    bool waitFor(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            tray.docks();
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    void start(peers::MarketPeer& peer)
    {
        const std::string web = peer.webAddress("");
        const auto webPort = static_cast<uint16_t>(std::atoi(web.substr(web.rfind(':') + 1).c_str()));
        fs::copy_file(FLOATER_PROGRAM, folder.path("QuorvanFloater"));
        fs::copy_file(FLOATER_SKIN, folder.path("floater_skin.zip"));
        writeWholeFile(folder.path("res.ext"),
                       packForPorts(QUORVAN_PACK_FILE, QUORVAN_CONFIG_SOURCE, webPort, peer.quotePort(), peer.tradePort()));
        setenv("QUORVAN_CA_FILE", peer.caFile().c_str(), 1);
        program = std::make_unique<SpawnedProgram>(std::vector<std::string>{folder.path("QuorvanFloater")}, true);
        ASSERT_TRUE(program->started());
    }

    // The first window of the class, through the window manager's frames;
    // 0 when there is none. Windows may go while it looks (the program's
    // popups): their errors are ignored.
    Window windowOfClass(const char* className)
    {
        XSync(display, False);
        const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const Window found = findOfClass(className, DefaultRootWindow(display));
        XSync(display, False);
        XSetErrorHandler(previous);
        return found;
    }
    Window findOfClass(const char* className, Window parent)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XClassHint hint{};
            if (XGetClassHint(display, children[i], &hint)) {
                found = hint.res_class && std::string(hint.res_class) == className ? children[i] : 0;
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            if (!found)
                found = findOfClass(className, children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

    PrivateXServer server{"1600x1000x24"};
    Display* display = nullptr;
    peers::TestTray tray;
    TempFolder folder;
    std::unique_ptr<SpawnedProgram> program;
};

TEST_F(FloaterRunTest, RowsMoveNewsSlidesInAndOutTheTrayMenuTheSettingsPageAndTheStripShowOnTheScreen)
{
    peers::MarketPeer::Options options;
    options.linkSettings.timeScale = 20;
    options.priceTick = 200ms;
    peers::MarketPeer peer(options);
    ASSERT_TRUE(peer.isRunning());
    start(peer);

    // Its place: 30 pixels inside the top-right corner of the work area.
    const Box window{1250, 30, 1570, 103};
    ASSERT_TRUE(waitFor([&] {
        const Screen screen(display, window);
        return screen.at(1450, 33) == kTitleBar && screen.at(1395, 90) == kBody;
    })) << program->output();
    // The first row's price, as it moves.
    const Box price{1330, 66, 1470, 99};
    const Screen first(display, price);
    EXPECT_TRUE(waitFor([&] { return Screen(display, price) != first; }));

    // The icon docked into the tray that ran at the start.
    ASSERT_TRUE(waitFor([&] { return !tray.docks().empty(); }));
    int iconX = 0, iconY = 0;
    ASSERT_TRUE(tray.iconPosition(tray.docks()[0], &iconX, &iconY));

    // A pushed news item slides in at the bottom right, and out again.
    const std::string item = R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "9",)"
                             R"( "time": "2026-12-16 09:30:00", "data": {"content": "Gold breaks out", "pic": ""}})";
    ASSERT_TRUE(waitFor([&] { return peer.news().pushNews(item) > 0; }));
    const auto popupShown = [&] {
        const Screen screen(display, {1280, 790, 1600, 1000});
        for (int y = 790; y < 1000; y += 2)
            for (int x = 1280; x < 1600; x += 2)
                if (screen.at(x, y) == kTitleBar && screen.at(x, y + 100) == kBody)
                    return true;
        return false;
    };
    ASSERT_TRUE(waitFor(popupShown));
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));

    // The tray menu at the icon, upwards and leftwards from the bottom right.
    tray.press(tray.docks()[0], Button3, 1000);
    Window menu = 0;
    int menuX = 0, menuY = 0;
    const auto menuShown = [&] {
        const Screen screen(display, {menuX, menuY, menuX + 150, menuY + 127});
        return screen.at(menuX + 75, menuY + 2) == 0xFFFFFF && screen.at(menuX, menuY + 60) == 0xA9A9A9;
    };
    ASSERT_TRUE(waitFor([&] {
        menu = windowOfClass("TrayMenu");
        Window child = 0;
        return menu != 0 &&
               XTranslateCoordinates(display, menu, DefaultRootWindow(display), 0, 0, &menuX, &menuY, &child) &&
               menuShown();
    }));
    EXPECT_LT(menuX + 150, iconX + 1);
    EXPECT_LT(menuY + 127, iconY);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = menu;
    key.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    key.xkey.same_screen = True;
    XSendEvent(display, menu, False, KeyPressMask, &key);
    XFlush(display);
    EXPECT_TRUE(waitFor([&] { return !menuShown(); }));

    // The gear button opens the settings page at 320 x 200.
    const Window floater = windowOfClass("QuorvanFloater");
    ASSERT_NE(floater, 0u);
    const auto click = [&](Window target, int x, int y, int rootX, int rootY) {
        XEvent motion{};
        motion.xmotion.type = MotionNotify;
        motion.xmotion.window = target;
        motion.xmotion.x = x;
        motion.xmotion.y = y;
        motion.xmotion.x_root = rootX;
        motion.xmotion.y_root = rootY;
        motion.xmotion.same_screen = True;
        XSendEvent(display, target, False, PointerMotionMask, &motion);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.window = target;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.button = Button1;
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.x_root = rootX;
            event.xbutton.y_root = rootY;
            event.xbutton.same_screen = True;
            XSendEvent(display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XFlush(display);
    };
    // "settingbtn" left of the expand and close buttons.
    click(floater, 245, 17, 1495, 47);
    ASSERT_TRUE(waitFor([&] { return Screen(display, {1250, 30, 1570, 230}).at(1410, 220) == kBody; }));

    // "returnbtn" at the page's top left brings the list back; a drag of
    // the caption to the right edge then hides the window into a strip
    // whose 2 pixels show there.
    click(floater, 17, 14, 1267, 44);
    ASSERT_TRUE(waitFor([&] { return Screen(display, {1250, 30, 1570, 230}).at(1410, 220) != kBody; }));
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = floater;
    press.xbutton.root = DefaultRootWindow(display);
    press.xbutton.button = Button1;
    press.xbutton.x = 100;
    press.xbutton.y = 10;
    press.xbutton.x_root = 1350;
    press.xbutton.y_root = 40;
    press.xbutton.same_screen = True;
    XSendEvent(display, floater, False, ButtonPressMask, &press);
    XEvent drag{};
    drag.xmotion.type = MotionNotify;
    drag.xmotion.window = floater;
    drag.xmotion.x = 100;
    drag.xmotion.y = 10;
    drag.xmotion.x_root = 1595;
    drag.xmotion.y_root = 300;
    drag.xmotion.state = Button1Mask;
    drag.xmotion.same_screen = True;
    XSendEvent(display, floater, False, PointerMotionMask, &drag);
    XEvent release = press;
    release.xbutton.type = ButtonRelease;
    release.xbutton.x_root = 1595;
    release.xbutton.y_root = 300;
    XSendEvent(display, floater, False, ButtonReleaseMask, &release);
    XFlush(display);
    ASSERT_TRUE(waitFor([&] {
        const Screen edge(display, {1596, 0, 1600, 1000});
        for (int y = 0; y < 1000; ++y)
            if (edge.at(1598, y) == kStrip && edge.at(1599, y) == kStrip && edge.at(1597, y) != kStrip)
                return true;
        return false;
    }));
}

// A user who chose English and 150 % in the main program: the floater, on an
// X server whose desktop states no DPI, stands beside it at that scale and
// in that language.
TEST_F(FloaterRunTest, AtTheMainProgramsInterfaceScaleAndLanguageTheWindowIsOneAndAHalfTimesAsLargeInEnglish)
{
    TempFolder data;
    data.write("Quorvan/favorite.json",
               R"({"favorite": [{"cn": "黄金", "code": "XAUUSD", "decimal": 2, "exchange": "GOODS"}],)"
               R"( "inverseColor": false, "language": 0, "skin": 0})");
    data.write("Quorvan/UserDefault_300.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n"
                                             "    <winNewScale>1</winNewScale>\n    <winScale>1</winScale>\n"
                                             "</userDefaultRoot>\n");
    const ScopedEnv dataHome("XDG_DATA_HOME", data.path().c_str());
    peers::MarketPeer peer;
    ASSERT_TRUE(peer.isRunning());
    start(peer);

    // 480 x 109, 45 pixels inside the top-right corner.
    const Box window{1075, 45, 1555, 154};
    ASSERT_TRUE(waitFor([&] {
        const Screen screen(display, window);
        return screen.at(1375, 49) == kTitleBar && screen.at(1292, 135) == kBody && screen.at(1554, 100) != kBody;
    })) << program->output();
    // The row's first column shows the code "XAUUSD", as wide as six Latin
    // letters at 21 pixels, not the two Chinese ones of its name.
    const Box name{1120, 100, 1300, 150};
    const Screen screen(display, name);
    int left = name.right, right = name.left;
    for (int y = name.top; y < name.bottom; ++y)
        for (int x = name.left; x < name.right; ++x) {
            const uint32_t pixel = screen.at(x, y);
            if ((pixel >> 16 & 0xFF) > 0xC8 && (pixel >> 8 & 0xFF) > 0xC8 && (pixel & 0xFF) > 0xC8) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(right - left, 63);

    // The tray menu, 225 x 190, in English too: its first item's dark words
    // ("Enable autostart", some 150 pixels at 19 pixels, where the Chinese
    // item is about 100) stand inside the menu on one line.
    ASSERT_TRUE(waitFor([&] { return !tray.docks().empty(); }));
    tray.press(tray.docks()[0], Button3, 1000);
    int menuX = 0, menuY = 0;
    const auto menuShown = [&] {
        const Screen screen(display, {menuX, menuY, menuX + 225, menuY + 190});
        return screen.at(menuX + 112, menuY + 2) == 0xFFFFFF && screen.at(menuX, menuY + 90) == 0xA9A9A9;
    };
    ASSERT_TRUE(waitFor([&] {
        const Window menu = windowOfClass("TrayMenu");
        Window child = 0;
        return menu != 0 &&
               XTranslateCoordinates(display, menu, DefaultRootWindow(display), 0, 0, &menuX, &menuY, &child) &&
               menuShown();
    }));
    // Within the menu's frame: a word cut at an item's edge would show ink
    // right at it.
    const Box item{menuX + 1, menuY + 4, menuX + 224, menuY + 46};
    const Screen words(display, item);
    int wordsLeft = item.right, wordsRight = item.left;
    for (int y = item.top; y < item.bottom; ++y)
        for (int x = item.left; x < item.right; ++x) {
            const uint32_t pixel = words.at(x, y);
            if ((pixel >> 16 & 0xFF) < 0x60 && (pixel >> 8 & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60) {
                wordsLeft = std::min(wordsLeft, x);
                wordsRight = std::max(wordsRight, x);
            }
        }
    EXPECT_GT(wordsRight - wordsLeft, 130);
    EXPECT_GT(wordsLeft, menuX + 5);
    EXPECT_LT(wordsRight, menuX + 219);
}

} // namespace
