// GoogleTest and the fixtures before Xlib, whose macros clash with them.
#include "CountingDelegate.h"
#include "FloaterUiFixture.h"
#include "QuoteListFactory.h"

#include "engine/window/layer/LayerFixture.h"
#include "floater/ui/BorderDialog.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/SliderUI.h"
#include "FakeMainProgram.h"
#include "floater/ui/KitLayerWindow.h"

#include <GL/gl.h>
#include <X11/Xatom.h>

using namespace floater::kit;

namespace {

// The floater's windows on an X server of the test's own, 1920 pixels wide,
// without a window manager.
class FloaterWindowDemoTest : public FloaterUiTest {
protected:
    // A failed assertion here skips the test body, but GoogleTest still runs TearDown, which
    // therefore has to cope with a client that was never made.
    void SetUp() override
    {
        FloaterUiTest::SetUp();
        server = std::make_unique<PrivateXServer>("1920x1080x24");
        ASSERT_TRUE(server->running());
        ASSERT_TRUE(wndInit());
        client = std::make_unique<XClient>();
    }
    // Undoes SetUp backwards. The client's connection has to close while the server still runs,
    // since Xlib's default handler for a lost connection ends the whole process.
    void TearDown() override
    {
        client.reset();
        wndTerminate();
        server.reset();
        FloaterUiTest::TearDown();
    }

    // The RGB of the window's last painted frame at a point from the top left.
    static uint32_t pixel(const KitLayerWindow& window, int x, int y)
    {
        unsigned char rgba[4] = {};
        // OpenGL counts rows from the bottom, so y is flipped: in a window 110 high, y = 3 reads
        // row 106. The window argument gives only the height; the pixels come from the GL context
        // that is current, so paint the window of interest last.
        glReadPixels(x, window.clientSize().y - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return static_cast<uint32_t>(rgba[0]) << 16 | static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
    }

    // Whether a pixel of the control's visible part is of the colour, each
    // channel within 24 (the edges of glyphs are blended).
    static bool anyPixel(const KitLayerWindow& window, const Control* control, uint32_t colour)
    {
        const KitRect& r = control->getPos();
        // The search keeps to rows 35 up to the height less 5, that is 35 to 104 in a window 110
        // high, because a scrolled row's rectangle can reach under the title bar, whose pixels are
        // not its own. A rectangle outside that band gives false.
        for (int y = std::max(r.top, 35); y < std::min(r.bottom, window.clientSize().y - 5); ++y)
            for (int x = r.left; x < r.right; ++x)
                if (nearColour(pixel(window, x, y), colour))
                    return true;
        return false;
    }


    static Window native(const KitLayerWindow& window)
    {
        // X window ids hold for the whole server, so the test's own connection can address a
        // window made over another one.
        return static_cast<Window>(wndGetNativeWindow(window.handle()));
    }

    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<XClient> client;
};

// The key doubles as the name until a test updates the row; only the flag and the sign of the
// percentage follow rising.
QuoteItem row(const std::wstring& key, bool rising)
{
    QuoteItem item;
    item.rising = rising ? 1 : 0;
    item.key = key;
    item.name = key;
    item.priceText = L"100.00";
    item.percentText = rising ? L"+1.00%" : L"-1.00%";
    return item;
}

}  // namespace

// The expected points follow from the layout at scale 1: 35 pixels above the list, 5 below it and
// rows 35 high. A height of 110 leaves 110 - 40 = 70 for the list, four rows need 140, and the
// first row covers y = 35 to 69 with its separator on the last line.
TEST_F(FloaterWindowDemoTest, TheWheelGlidesTheExpandedListByNineteenPixels)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    KitLayerWindow window("QuorvanFloater", "QuorvanFloater", &manager);
    ASSERT_TRUE(window.isValid());
    EXPECT_EQ(client->windowClass(native(window)), "QuorvanFloater/QuorvanFloater");

    // Expanded to 110 pixels: the list shows 70 of its 140.
    wndSetWindowSizeLimits(window.handle(), 320, 73, 320, 324);
    wndSetWindowSize(window.handle(), 320, 110);
    auto* quotes = dynamic_cast<CQuotesUI*>(manager.findControl("quotes"));
    ASSERT_NE(quotes, nullptr);
    // The layout leaves the scroll bar disabled. It is enabled here but hidden, so that the wheel
    // alone accounts for its being shown later.
    quotes->enableScrollBar(true, false);
    quotes->showScrollBar(false, false);
    for (const auto& [key, rising] : {std::pair{L"DXY.NYF", true}, {L"UKOIL.GOODS", false},
                                      {L"USOIL.GOODS", true}, {L"Ag(T+D).ICBCM", false}})
        quotes->addItem(row(key, rising));
    QuoteItem chinese = row(L"UKOIL.GOODS", false);
    chinese.name = L"布伦特原油";
    quotes->updateItemByKey(chinese);
    window.show();
    // The server applies mapping and resizing in its own time. Painting before the new height has
    // arrived would put the pixels read below in the wrong places.
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window.handle()) && window.clientSize().y == 110; }));

    window.paint();
    EXPECT_EQ(quotes->getScrollRange().y, 70);
    EXPECT_EQ(pixel(window, 200, 3), 0x171E31u);  // title bar
    EXPECT_EQ(pixel(window, 145, 69), 0x323845u);  // the first row's separator
    EXPECT_EQ(pixel(window, 247, 50), 0xDB4831u);  // its red badge (rising)
    EXPECT_EQ(pixel(window, 145, 60), 0x1C2538u);  // body
    // Texts: the first row's name in FFE2E4E7, the fourth's Chinese name.
    EXPECT_TRUE(anyPixel(window, quotes->getItemAt(0)->findControl("codeName"), 0xE2E4E7u));
    EXPECT_GT(quotes->getItemAt(0)->findControl("codeName")->getPos().width(), 0);

    // A notch down over the list, as the server delivers it.
    client->motion(native(window), 100, 60, 100, 60);
    client->button(native(window), 5, true, 100, 60, 10);
    client->button(native(window), 5, false, 100, 60, 11);
    pump();
    EXPECT_EQ(quotes->getVelocity(), -8);
    EXPECT_TRUE(quotes->isScrollBarShown());
    manager.advanceClock(1000);
    // The notch sets the speed to -8 and the glide then takes six shrinking steps, 19 pixels in
    // all. That is well short of the range of 70, so the end of the list does not cut it.
    EXPECT_EQ(quotes->getScrollPos().y, 6 + 5 + 3 + 2 + 2 + 1);
    EXPECT_EQ(quotes->getVelocity(), 0);

    window.paint();
    // 69 - 19 = 50. The second row now covers 51 to 85, which is why y = 69 shows its body and y =
    // 70 its badge.
    EXPECT_EQ(pixel(window, 145, 50), 0x323845u);  // the separator moved up
    EXPECT_EQ(pixel(window, 145, 69), 0x1C2538u);
    EXPECT_TRUE(anyPixel(window, quotes->getItemAt(1)->findControl("codeName"), 0xE2E4E7u));
    EXPECT_EQ(pixel(window, 247, 70), 0x2BAC3Fu);  // the second row's green badge
    // The scroll bar, shown by the wheel: thumb (70 x 70 / 140 = 35 pixels
    // from 35 + 35 x 19 / 70 = 44) over the track at the right edge.
    EXPECT_EQ(pixel(window, 316, 60), 0x4A5168u);
    // The thumb covers 44 to 78, so 100 is bare track. Track and body have the same colour, so
    // only the thumb's point can show that the bar is hidden again.
    EXPECT_EQ(pixel(window, 316, 100), 0x1C2538u);
    quotes->showScrollBar(false, false);
    window.paint();
    EXPECT_EQ(pixel(window, 316, 60), 0x1C2538u);
}

TEST_F(FloaterWindowDemoTest, TheCaptionDragsTheWindowAndReportsWhereTheMoveEnded)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    KitLayerWindow window("QuorvanFloater", "QuorvanFloater", &manager);
    ASSERT_TRUE(window.isValid());
    std::vector<KitPoint> ends;
    window.setMoveEndHandler([&](int x, int y) { ends.push_back({x, y}); });
    wndSetWindowPos(window.handle(), 100, 100);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window.handle()); }));

    // Pressed at (50, 10) in the window, which is (150, 110) on the screen and inside the caption
    // band. The pointer then travels 100 pixels each way, so the window has to end at (200, 200),
    // while the point within it stays (50, 10).
    client->button(native(window), 1, true, 50, 10, 100, 150, 110);
    client->motion(native(window), 50, 10, 250, 210, Button1Mask);
    client->button(native(window), 1, false, 50, 10, 101, 250, 210);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(pumpUntil([&] {
        client->geometry(native(window), x, y, width, height);
        return x == 200 && y == 200;
    }));
    // The handler runs once for the whole drag and gets the pointer's place on the screen, not the
    // window's corner.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].x, 250);
    EXPECT_EQ(ends[0].y, 210);
}

TEST_F(FloaterWindowDemoTest, AStripShowsAtTheRightEdgeAndWakesTheMainWindow)
{
    // The strip's size, as the strip is made.
    PaintManager sizing(1.0f);
    sizing.windowInfo().size = {2, 73};
    KitLayerWindow window(BorderDialog::kWindowClass, "", &sizing);
    ASSERT_TRUE(window.isValid());
    CountingDelegate delegate;
    auto strip = std::make_unique<BorderDialog>(&window, 1.0f);
    // Window and strip each need the other: the window is first made on a manager that only
    // carries the size, then switched to the strip's own.
    window.attach(&strip->paintManager());
    strip->setDelegate(&delegate);
    // With the edge at 1920 and a width of 2 pixels, the strip has to stand at 1920 - 2 = 1918.
    strip->show(3, 1920, 400, 320, 73);
    window.paint();

    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(pumpUntil([&] {
        client->geometry(native(window), x, y, width, height);
        return x == 1918;
    }));
    EXPECT_EQ(y, 400);
    EXPECT_EQ(client->windowClass(native(window)), "border/border");
    window.paint();
    EXPECT_TRUE(client->hasAtom(native(window), "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(client->hasAtom(native(window), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(pixel(window, 0, 30), 0xFB7419u);

    client->motion(native(window), 0, 30, 1918, 430);
    pump();
    // Pointer moves in the strip's first second do not count. After 1000 ms on the manager's clock
    // a move reports one hover and closes the window with 1.
    EXPECT_EQ(delegate.hovered, 0);
    strip->paintManager().advanceClock(1000);
    client->motion(native(window), 1, 30, 1919, 430);
    pump();
    EXPECT_EQ(delegate.hovered, 1);
    EXPECT_TRUE(window.isClosed());
    EXPECT_EQ(window.returnCode(), 1);
}

TEST_F(FloaterWindowDemoTest, TheMainWindowDragsToTheLeftEdgeAndHidesIntoAStripItsOpacityOnTheWindow)
{
    FakeMainProgram mainProgram;
    std::vector<KitLayerWindow*> strips;
    MainFrame frame(1.0f, &mainProgram, nullptr, [&](PaintManager* sizing) {
        auto strip = std::make_unique<KitLayerWindow>(BorderDialog::kWindowClass, "", sizing);
        strips.push_back(strip.get());
        return strip;
    });
    auto owned = std::make_unique<KitLayerWindow>(MainFrame::kWindowClass, "Quorvan", &frame.paintManager());
    ASSERT_TRUE(owned->isValid());
    KitLayerWindow& window = *owned;
    window.setMoveEndHandler([&frame](int x, int y) { frame.dockToEdge(x, y); });
    frame.setWindow(std::move(owned));
    wndSetWindowPos(window.handle(), 400, 300);
    window.show();
    window.paint();
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window.handle()); }));

    // The opacity as the window carries it.
    const auto opacity = [&] {
        unsigned char* data = nullptr;
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        // Without the property the count is 0 and the opacity reads as 0. A full 0xFFFFFFFF
        // arrives as the long -1, and the cast brings it back to 32 bits.
        XGetWindowProperty(client->display(), native(window), XInternAtom(client->display(), "_NET_WM_WINDOW_OPACITY", False),
                           0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
        // Xlib hands 32-bit items over as longs, sign-extended.
        const uint32_t value = data && count == 1 ? static_cast<uint32_t>(*reinterpret_cast<long*>(data)) : 0;
        if (data)
            XFree(data);
        return value;
    };
    PaintManager& manager = frame.paintManager();
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    auto* slider = dynamic_cast<SliderUI*>(manager.findControl("sliderOpacity"));
    ASSERT_NE(slider, nullptr);
    // The percentage is first cut to a byte, 41 x 255 / 100 = 104 = 0x68, and that byte is
    // repeated four times: 0x68686868. Likewise 40 gives 102 = 0x66.
    for (const auto& [value, property] : {std::pair{40, 0x66666666u}, {100, 0xFFFFFFFFu}, {41, 0x68686868u}}) {
        slider->setValue(value);
        manager.sendNotify(slider, "valuechanged", value);
        const unsigned wanted = property; // a lambda cannot capture a structured binding before C++20
        EXPECT_TRUE(pumpUntil([&] { return opacity() == wanted; })) << value;
    }
    manager.sendNotify(manager.findControl("returnbtn"), "click");

    // Dragged by the caption until the pointer is 10 pixels from the left.
    client->button(native(window), 1, true, 50, 10, 100, 450, 310);
    // Held 50 pixels from its left side, the window would stand at x = -40 with the pointer at 10.
    // The pointer is within the docking distance, so the window goes to x = 0 and keeps y = 300.
    client->motion(native(window), 50, 10, 10, 310, Button1Mask);
    client->button(native(window), 1, false, 50, 10, 101, 10, 310);
    ASSERT_TRUE(pumpUntil([&] { return frame.isDocked(); }));
    EXPECT_EQ(frame.dockSide(), MainFrame::DockLeft);
    ASSERT_EQ(strips.size(), 1u);
    KitLayerWindow& strip = *strips[0];
    frame.advance(100);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(pumpUntil([&] {
        client->geometry(native(strip), x, y, width, height);
        return x == 0 && !wndWindowOnScreen(window.handle());
    }));
    EXPECT_EQ(y, 300);
    EXPECT_EQ(width, 2);

    // The pointer on the strip after its first second brings the window back.
    frame.advance(1000);
    client->motion(native(strip), 1, 30, 1, 330);
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window.handle()); }));
    // The strip belongs to the frame and is only borrowed here, so it is looked at before
    // destroyWindows.
    EXPECT_TRUE(strip.isClosed());
    client->geometry(native(window), x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 300);
    frame.destroyWindows();
}
