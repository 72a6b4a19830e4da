#pragma once

// What the skinned control tests share: a dialog on an X server of each
// test's own that records what its controls tell it, solid pictures in the
// skin folder, a control's painting read back, its events given directly or
// sent through the X server, and the links the controls open.

#include "SkinFixture.h"

#include "installer/skin/CSkinDialog.h"
#include "installer/skin/SkinControlWindow.h"
#include "installer/skin/SkinLinkOpener.h"
#include "os/DesktopDisplay.h"
#include "support/PrivateXServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace skintest {

// A dialog that keeps every command, notification and message it hears.
class NoticeDialog : public CSkinDialog {
public:
    using CSkinDialog::CSkinDialog;

    bool OnCommand(int command) override
    {
        commands.push_back(command);
        return CSkinDialog::OnCommand(command);
    }
    void OnNotify(int id, int code) override { notices.emplace_back(id, code); }
    void OnMessage(int message, long wParam, long lParam) override { messages.emplace_back(message, wParam, lParam); }

    std::vector<int> commands;
    std::vector<std::pair<int, int>> notices;
    std::vector<std::tuple<int, long, long>> messages;
};

// Pictures of one colour each, as (b, g, r, a).
constexpr Pixel RED{0, 0, 255, 255};
constexpr Pixel GREEN{0, 255, 0, 255};
constexpr Pixel BLUE{255, 0, 0, 255};
constexpr Pixel YELLOW{0, 255, 255, 255};
constexpr Pixel CYAN{255, 255, 0, 255};
constexpr Pixel NONE{0, 0, 0, 0};

class ControlTest : public SkinTest {
protected:
    PrivateXServer server;
    std::vector<std::string> opened;

    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(server.running());
        ASSERT_NE(os::desktopDisplay(), nullptr) << "the control tests need an X server";
        setSkinLinkOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }

    static Display* display() { return os::desktopDisplay(); }

    // A picture of one colour in the skin folder; its layout path.
    std::string picture(const std::string& name, int width, int height, Pixel colour)
    {
        write(name, rgbaPngBytes(width, height, solid(width, height, colour)));
        return name;
    }

    // A dialog over the layout text, shown and settled.
    std::unique_ptr<NoticeDialog> open(const std::string& xml)
    {
        write("layout.xml", xml);
        auto dialog = std::make_unique<NoticeDialog>(folder.path(""), "layout.xml");
        EXPECT_TRUE(dialog->create("controls"));
        settle(*dialog);
        return dialog;
    }

    template <class Control>
    static Control* control(NoticeDialog& dialog, size_t index)
    {
        auto* made = dynamic_cast<Control*>(dialog.controls().at(index).get());
        EXPECT_NE(made, nullptr) << "control " << index << " is not of the class asked for";
        return made;
    }

    static void settle(CSkinDialog& dialog)
    {
        for (int round = 0; round < 3; ++round) {
            XSync(display(), False);
            dialog.skinWindow()->pumpEvents();
        }
    }

    // The control's client area as it paints it.
    static std::unique_ptr<Canvas> painted(SkinControlWindow& control)
    {
        auto canvas = std::make_unique<Canvas>(control.clientWidth(), control.clientHeight());
        control.onControlPaint(canvas->cr);
        return canvas;
    }

    static void event(SkinControlWindow& control, SkinEvent::Type type, int x = 0, int y = 0, int key = 0,
                      const std::string& text = std::string())
    {
        SkinEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.key = key;
        e.text = text;
        control.onControlEvent(e);
    }

    static void click(SkinControlWindow& control, int x, int y)
    {
        event(control, SkinEvent::LBUTTON_DOWN, x, y);
        event(control, SkinEvent::LBUTTON_UP, x, y);
    }

    // A press or release of a mouse button sent to the window through the
    // X server, handled by the dialog's event pump.
    static void sendButton(CSkinDialog& dialog, SkinWindow* window, bool press, unsigned button, int x, int y)
    {
        XEvent e{};
        e.xbutton.type = press ? ButtonPress : ButtonRelease;
        e.xbutton.display = display();
        e.xbutton.window = Window(window->nativeHandle());
        e.xbutton.root = DefaultRootWindow(display());
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = button;
        e.xbutton.same_screen = True;
        XSendEvent(display(), e.xbutton.window, True, press ? ButtonPressMask : ButtonReleaseMask, &e);
        settle(dialog);
    }

    static void sendClick(CSkinDialog& dialog, SkinWindow* window, int x, int y, unsigned button = Button1)
    {
        sendButton(dialog, window, true, button, x, y);
        sendButton(dialog, window, false, button, x, y);
    }

    // A key typed into the window through the X server.
    static void sendKey(CSkinDialog& dialog, SkinWindow* window, KeySym symbol, bool shift = false)
    {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = display();
        e.xkey.window = Window(window->nativeHandle());
        e.xkey.root = DefaultRootWindow(display());
        e.xkey.keycode = XKeysymToKeycode(display(), symbol);
        e.xkey.state = shift ? ShiftMask : 0;
        e.xkey.same_screen = True;
        XSendEvent(display(), e.xkey.window, True, KeyPressMask, &e);
        settle(dialog);
    }

    // The leftmost column with a painted pixel, or -1.
    static int firstPaintedColumn(const Canvas& canvas, int width, int height)
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (canvas.at(x, y).a != 0)
                    return x;
        return -1;
    }
};

} // namespace skintest
