// GoogleTest and the fixtures before Xlib, whose macros clash with them.
#include "FloaterUiFixture.h"
#include "FakeMainProgram.h"

#include "engine/window/layer/LayerFixture.h"
#include "floater/ui/BorderDialog.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/KitLayerWindow.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/TrayMenu.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

using namespace floater::kit;

namespace {

using namespace std::chrono_literals;

// A part of the screen as the X server shows it (the root window's pixels,
// where every mapped window has put what it showed), as 0xRRGGBB.
class ScreenPart {
public:
    ScreenPart(Display* display, const KitRect& part) : m_part(part)
    {
        XImage* image = XGetImage(display, DefaultRootWindow(display), part.left, part.top,
                                  static_cast<unsigned>(part.width()), static_cast<unsigned>(part.height()), AllPlanes,
                                  ZPixmap);
        if (!image)
            return;
        m_pixels.resize(static_cast<size_t>(part.width()) * static_cast<size_t>(part.height()));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                m_pixels[static_cast<size_t>(y) * static_cast<size_t>(part.width()) + static_cast<size_t>(x)] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }

    // The pixel at a point of the part; 0 outside it.
    uint32_t at(int x, int y) const
    {
        if (m_pixels.empty() || x < 0 || y < 0 || x >= m_part.width() || y >= m_part.height())
            return 0;
        return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_part.width()) + static_cast<size_t>(x)];
    }
    // Whether a pixel of the box (within the part) is of the colour, each
    // channel within 24: the edges of glyphs are blended.
    bool any(const KitRect& box, uint32_t colour) const
    {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (nearColour(at(x, y), colour))
                    return true;
        return false;
    }

private:
    KitRect m_part;
    std::vector<uint32_t> m_pixels;
};

constexpr uint32_t kTitleBar = 0x171E31;
constexpr uint32_t kBody = 0x1C2538;
constexpr uint32_t kBorder = 0x323845;
constexpr uint32_t kRisingBadge = 0xDB4831;
constexpr uint32_t kFallingBadge = 0x2BAC3F;
constexpr uint32_t kStrip = 0xFB7419;

const char kImportantNews[] =
    R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "7", "time": "2026-12-16 09:30:00",)"
    R"( "data": {"content": "Gold breaks out", "pic": ""}})";

// The floater's windows on an X server of the case's own, 1600 x 1000, with
// a window manager, read back from the screen.
class FloaterScreenTest : public FloaterUiTest {
protected:
    void SetUp() override
    {
        FloaterUiTest::SetUp();
        server = std::make_unique<PrivateXServer>("1600x1000x24");
        ASSERT_TRUE(server->running());
        ASSERT_TRUE(server->startWindowManager());
        ASSERT_TRUE(wndInit());
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        frame.reset();
        if (display)
            XCloseDisplay(display);
        wndTerminate();
        server.reset();
        FloaterUiTest::TearDown();
    }

    static std::unique_ptr<KitWindow> makeWindow(const char* className, PaintManager* manager)
    {
        return std::make_unique<KitLayerWindow>(className, "", manager);
    }

    // The main window at the place, shown and painted, its popups on windows
    // of their own.
    void makeFrame(KitPoint place, float dpiFactor = 1.0f)
    {
        frame = std::make_unique<MainFrame>(
            dpiFactor, &mainProgram, [](PaintManager* manager) { return makeWindow(NewsDialog::kWindowClass, manager); },
            [](PaintManager* sizing) { return makeWindow(BorderDialog::kWindowClass, sizing); });
        auto owned = std::make_unique<KitLayerWindow>(MainFrame::kWindowClass, "Quorvan", &frame->paintManager());
        ASSERT_TRUE(owned->isValid());
        window = owned.get();
        frame->setWindow(std::move(owned));
        frame->createTrayIcon(nullptr, [](PaintManager* manager) { return makeWindow(TrayMenu::kWindowClass, manager); });
        window->moveTo(place.x, place.y);
        window->show();
    }

    // Runs the windows as the program's loop does until the condition
    // holds; false after 20 s (a loaded machine's window manager is slow).
    bool runUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + 20s;
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > limit)
                return false;
            XSync(wndGetNativeDisplay(), False);
            wndPollEvents();
            frame->advance(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            last = now;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // The screen where the window stands (its frame as the server has it).
    ScreenPart screenOf(const KitWindow& shown, KitRect* where = nullptr) const
    {
        KitRect frameRect;
        shown.getWindowRect(&frameRect);
        if (where)
            *where = frameRect;
        return ScreenPart(display, frameRect);
    }

    // The window the window manager names active; 0 for none.
    unsigned long activeWindow() const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, AnyPropertyType, &type, &format, &count, &after, &data);
        const unsigned long active = data && count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
        if (data)
            XFree(data);
        return active;
    }

    std::unique_ptr<PrivateXServer> server;
    Display* display = nullptr;
    FakeMainProgram mainProgram;
    std::unique_ptr<MainFrame> frame;
    KitLayerWindow* window = nullptr;
};

TEST_F(FloaterScreenTest, TheMainWindowsRowsReachTheScreenInBothLanguagesAndFollowEveryChange)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        QuorvanData::getInstance()->setLanguage(language);
        makeFrame({400, 300});
        // The rows of the built-in symbols, rising until their first quote.
        ASSERT_TRUE(runUntil([&] {
            const ScreenPart screen = screenOf(*window);
            return screen.at(200, 3) == kTitleBar && screen.at(247, 50) == kRisingBadge;
        }));
        const ScreenPart screen = screenOf(*window);
        EXPECT_EQ(screen.at(145, 60), kBody);
        const Control* name = frame->quoteList()->getItemAt(0)->findControl("codeName");
        const KitRect& box = name->getPos();
        EXPECT_TRUE(screen.any({box.left, std::max(box.top, 35), box.right, std::min(box.bottom, 72)}, 0xE2E4E7));
        // The corners are cut round: the screen beneath shows there, the
        // border a little further in.
        EXPECT_NE(screen.at(0, 0), kBorder);
        EXPECT_NE(screen.at(319, 72), kBorder);
        EXPECT_EQ(screen.at(0, 36), kBorder);

        // A quote turns the row: the screen follows the next frame.
        QuoteItem falling;
        falling.rising = 0;
        falling.key = frame->quoteList()->getItemAt(0)->getUserData();
        falling.name = L"Falling";
        falling.priceText = L"1.00";
        falling.percentText = L"-1.00%";
        frame->quoteList()->updateItemByKey(falling);
        EXPECT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kFallingBadge; }));
        frame.reset();
    }
}

// The height of the text's pixels in the first row's name, as the screen
// shows them.
int nameTextHeight(const ScreenPart& screen, const MainFrame& frame, int rowBottom)
{
    const KitRect& box = frame.quoteList()->getItemAt(0)->findControl("codeName")->getPos();
    int first = -1, last = -1;
    for (int y = box.top; y < std::min(box.bottom, rowBottom); ++y)
        if (screen.any({box.left, y, box.right, y + 1}, 0xE2E4E7)) {
            first = first < 0 ? y : first;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(FloaterScreenTest, AtOneAndAHalfTimesTheWindowAndItsTextsAreOneAndAHalfTimesAsLarge)
{
    int heights[2] = {};
    const float factors[2] = {1.0f, 1.5f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(factors[i]);
        makeFrame({400, 300}, factors[i]);
        const auto scaled = [&](int length) { return static_cast<int>(static_cast<float>(length) * factors[i]); };
        KitRect where;
        ASSERT_TRUE(runUntil([&] {
            const ScreenPart screen = screenOf(*window, &where);
            return where.width() == scaled(320) && where.height() == scaled(73) &&
                   screen.at(scaled(200), 3) == kTitleBar && screen.at(scaled(247), scaled(50)) == kRisingBadge;
        }));
        heights[i] = nameTextHeight(screenOf(*window), *frame, scaled(72));
        frame.reset();
    }
    ASSERT_GT(heights[0], 8);
    EXPECT_GE(heights[1] * 10, heights[0] * 13) << heights[0] << " then " << heights[1];
}

TEST_F(FloaterScreenTest, TheSettingsPageShowsAtItsSizeAndReturnBringsTheListBack)
{
    makeFrame({400, 300});
    ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kRisingBadge; }));
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    KitRect where;
    ASSERT_TRUE(runUntil([&] {
        const ScreenPart screen = screenOf(*window, &where);
        return where.height() == 200 && screen.at(200, 3) == kTitleBar && screen.at(160, 190) == kBody;
    }));
    EXPECT_EQ(where.width(), 320);
    // The page, not the list: no row's badge.
    EXPECT_FALSE(screenOf(*window).any({200, 35, 310, 72}, kRisingBadge));

    manager.sendNotify(manager.findControl("returnbtn"), "click");
    ASSERT_TRUE(runUntil([&] {
        const ScreenPart screen = screenOf(*window, &where);
        return where.height() == 73 && screen.at(247, 50) == kRisingBadge;
    }));
    // Below the window the screen no longer shows the page.
    EXPECT_NE(ScreenPart(display, {where.left, where.bottom, where.right, where.bottom + 100}).at(160, 90), kBody);
}

// The source buttons' words stand on one line inside their buttons (where a
// second line would be cut off by the button's height, or the ends of a
// longer English word cut by the button's edges), in both languages and at
// both scales.
TEST_F(FloaterScreenTest, TheSourceButtonsTextsStandInsideTheirButtonsOnOneLine)
{
    const struct {
        int language;
        float factor;
        int widthShare;  // the least share of the left button's width its words take, in fifths
    } cases[] = {{0, 1.0f, 4}, {0, 1.5f, 4}, {1, 1.0f, 2}, {1, 1.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " at " + std::to_string(c.factor));
        QuorvanData::getInstance()->setLanguage(c.language);
        makeFrame({400, 300}, c.factor);
        const auto scaled = [&](int length) { return static_cast<int>(static_cast<float>(length) * c.factor); };
        ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(scaled(247), scaled(50)) == kRisingBadge; }));
        PaintManager& manager = frame->paintManager();
        manager.sendNotify(manager.findControl("settingbtn"), "click");
        ASSERT_TRUE(runUntil([&] {
            KitRect where;
            screenOf(*window, &where);
            return where.height() == scaled(200);
        }));
        // The chosen source's white words and the other one's grey ones.
        const struct {
            const char* name;
            uint32_t colour;
            int widthShare;
        } buttons[] = {{"showBtnL1", 0xFFFFFF, c.widthShare}, {"showBtnR00", 0x83889A, 2}};
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.name);
            KitRect button;
            int left = 0, right = 0;
            ASSERT_TRUE(runUntil([&] {
                button = manager.findControl(b.name)->getPos();
                const ScreenPart screen = screenOf(*window);
                left = button.right;
                right = button.left;
                for (int y = button.top; y < button.bottom; ++y)
                    for (int x = button.left - 20; x < button.right + 20; ++x)
                        if (nearColour(screen.at(x, y), b.colour)) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                return right - left > button.width() * b.widthShare / 5;
            }));
            EXPECT_GT(left, button.left) << left << " in " << button.left << ".." << button.right;
            EXPECT_LT(right, button.right - 1) << right << " in " << button.left << ".." << button.right;
        }
        frame.reset();
    }
}

// The opacity slider shows the value it holds: its thumb at the right end at
// 100 %, under the pointer after a press further left.
TEST_F(FloaterScreenTest, TheOpacitySlidersThumbShowsItsValue)
{
    makeFrame({400, 300});
    ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kRisingBadge; }));
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    const Control* control = manager.findControl("sliderOpacity");
    KitRect slider;
    int middle = 0;
    // The thumb's white face around a point of the slider's line.
    const auto thumbAt = [&](int x) {
        return screenOf(*window).any({x - 4, middle - 2, x + 4, middle + 2}, 0xFFFFFF);
    };
    ASSERT_TRUE(runUntil([&] {
        slider = control->getPos();
        middle = (slider.top + slider.bottom) / 2;
        return slider.width() > 0 && thumbAt(slider.right - 8);
    }));
    EXPECT_FALSE(thumbAt(slider.left + slider.width() / 4));

    const KitPoint press{slider.left + slider.width() / 4, middle};
    manager.buttonDown(press);
    manager.buttonUp(press);
    EXPECT_TRUE(runUntil([&] { return thumbAt(press.x) && !thumbAt(slider.right - 8); }));
}

TEST_F(FloaterScreenTest, APushedNewsItemSlidesInOnTheScreen)
{
    makeFrame({400, 300});
    ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kRisingBadge; }));
    NewsManager::getInstance()->recvNews(kImportantNews);
    ASSERT_TRUE(runUntil([&] { return frame->newsPopup() && frame->newsPopup()->getState() == NewsDialog::Shown; }));
    KitWindow* popup = frame->newsPopup()->window();
    ASSERT_NE(popup, nullptr);
    KitRect where;
    ASSERT_TRUE(runUntil([&] {
        const ScreenPart screen = screenOf(*popup, &where);
        return screen.at(150, 10) == kTitleBar && screen.at(150, 160) == kBody;
    }));
    // At the bottom right of the screen, its text in white; the focus
    // stays where the user types.
    EXPECT_GT(where.left, 1200);
    EXPECT_GT(where.top, 700);
    EXPECT_NE(activeWindow(), wndGetNativeWindow(dynamic_cast<KitLayerWindow*>(popup)->handle()));
    const KitRect& text = frame->newsPopup()->paintManager().findControl("newsContent")->getPos();
    EXPECT_TRUE(screenOf(*popup).any(text, 0xFFFFFF));

    // Closed by its button, it slides out and goes; the main window's
    // pictures stay whole (each window's pictures are its own).
    PaintManager& popupManager = frame->newsPopup()->paintManager();
    popupManager.sendNotify(popupManager.findControl("closebtn"), "click");
    ASSERT_TRUE(runUntil([&] { return frame->newsPopup() == nullptr; }));
    QuoteItem falling;
    falling.key = frame->quoteList()->getItemAt(0)->getUserData();
    falling.name = L"Falling";
    falling.percentText = L"-1.00%";
    frame->quoteList()->updateItemByKey(falling);
    EXPECT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kFallingBadge; }));
}

TEST_F(FloaterScreenTest, TheTrayMenuShowsAtThePointerAndHoldsTheInputOnlyWhileItShows)
{
    makeFrame({400, 300});
    ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kRisingBadge; }));
    frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS, {700, 500});
    auto* menu = dynamic_cast<KitLayerWindow*>(frame->trayMenu()->window());
    ASSERT_NE(menu, nullptr);
    const auto drawn = [&] {
        const ScreenPart screen = screenOf(*menu);
        return screen.at(0, 60) == 0xA9A9A9 && screen.at(75, 2) == 0xFFFFFF && screen.any({3, 3, 147, 31}, 0x3D3E3F);
    };
    ASSERT_TRUE(runUntil([&] { return menu->hasInput() && drawn(); }));
    KitRect where;
    screenOf(*menu, &where);
    EXPECT_EQ(where.left, 700);
    EXPECT_EQ(where.top, 500);
    // Another client cannot take the pointer while the menu shows.
    const Window root = DefaultRootWindow(display);
    EXPECT_EQ(XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              AlreadyGrabbed);

    // Escape, as the server delivers it to the window holding the keys.
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = wndGetNativeWindow(menu->handle());
    key.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    key.xkey.same_screen = True;
    XSendEvent(display, key.xkey.window, False, KeyPressMask, &key);
    XFlush(display);
    ASSERT_TRUE(runUntil([&] { return !frame->trayMenu()->isOpen(); }));
    ASSERT_TRUE(runUntil([&] { return ScreenPart(display, {700, 500, 850, 627}).at(75, 2) != 0xFFFFFF; }));
    EXPECT_EQ(XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XUngrabPointer(display, CurrentTime);
}

// Each item's words stand inside the menu on one line, in both languages and
// at both scales (the English words are the longer ones).
TEST_F(FloaterScreenTest, TheTrayMenusWordsStandInsideItsItemsInBothLanguagesAndScales)
{
    for (const int language : {0, 1}) {
        for (const float factor : {1.0f, 1.5f}) {
            SCOPED_TRACE(std::to_string(language) + " at " + std::to_string(factor));
            QuorvanData::getInstance()->setLanguage(language);
            makeFrame({400, 300}, factor);
            frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS, {700, 500});
            auto* menu = dynamic_cast<KitLayerWindow*>(frame->trayMenu()->window());
            ASSERT_NE(menu, nullptr);
            PaintManager& manager = frame->trayMenu()->paintManager();
            for (const char* name : {"4004", "4005", "40003", "40002"}) {
                SCOPED_TRACE(name);
                KitRect item;
                int left = 0, right = 0;
                ASSERT_TRUE(runUntil([&] {
                    item = manager.findControl(name)->getPos();
                    const ScreenPart screen = screenOf(*menu);
                    left = item.right;
                    right = item.left;
                    for (int y = item.top; y < item.bottom; ++y)
                        for (int x = item.left - 20; x < item.right + 20; ++x)
                            if (nearColour(screen.at(x, y), 0x3D3E3F)) {
                                left = std::min(left, x);
                                right = std::max(right, x);
                            }
                    return item.width() > 0 && right > left;
                }));
                EXPECT_GT(left, item.left) << left << " in " << item.left << ".." << item.right;
                EXPECT_LT(right, item.right - 1) << right << " in " << item.left << ".." << item.right;
            }
            frame->trayMenu()->finish(0);
            frame.reset();
        }
    }
}

TEST_F(FloaterScreenTest, TheStripShowsTwoPixelsAtTheEdgeTheWindowDocksInto)
{
    struct Case {
        const char* name;
        KitPoint cursor;
        // The strip's pixels on the screen and the first one beside them.
        KitRect strip;
        KitPoint beside;
    };
    for (const Case& c : {Case{"right", {1595, 320}, {1598, 330, 1600, 340}, {1597, 335}},
                          Case{"left", {5, 320}, {0, 330, 2, 340}, {2, 335}},
                          Case{"top", {560, 5}, {560, 0, 600, 2}, {580, 2}}}) {
        SCOPED_TRACE(c.name);
        makeFrame({400, 300});
        ASSERT_TRUE(runUntil([&] { return screenOf(*window).at(247, 50) == kRisingBadge; }));
        frame->dockToEdge(c.cursor.x, c.cursor.y);
        ASSERT_TRUE(frame->isDocked());
        ASSERT_TRUE(runUntil([&] {
            const ScreenPart screen(display, c.strip);
            for (int y = 0; y < c.strip.height(); ++y)
                for (int x = 0; x < c.strip.width(); ++x)
                    if (screen.at(x, y) != kStrip)
                        return false;
            return true;
        }));
        EXPECT_NE(ScreenPart(display, {c.beside.x, c.beside.y, c.beside.x + 1, c.beside.y + 1}).at(0, 0), kStrip);
        EXPECT_FALSE(wndWindowOnScreen(window->handle()));
        frame.reset();
    }
}

}  // namespace
