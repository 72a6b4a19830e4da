#include "engine/window/layer/LayerState.h"

#include "os/Clipboard.h"
#include "os/DesktopDisplay.h"

#include <X11/extensions/Xrandr.h>

#include <string>

// The layer's window procedure: every event of the connection goes to the
// window it belongs to and becomes callbacks there.

namespace {

int translateState(unsigned int state)
{
    int mods = 0;
    if (state & ShiftMask)
        mods |= WND_MOD_SHIFT;
    if (state & ControlMask)
        mods |= WND_MOD_CONTROL;
    if (state & Mod1Mask)
        mods |= WND_MOD_ALT;
    if (state & Mod4Mask)
        mods |= WND_MOD_SUPER;
    return mods;
}

// X buttons 1 to 3 are left, middle, right; 8 and 9 the side buttons.
int translateButton(unsigned int button)
{
    switch (button) {
    case Button1: return WND_MOUSE_BUTTON_LEFT;
    case Button2: return WND_MOUSE_BUTTON_MIDDLE;
    case Button3: return WND_MOUSE_BUTTON_RIGHT;
    case 8: return 3;
    case 9: return 4;
    default: return -1;
    }
}

WndWindow* findWindow(Window handle)
{
    for (WndWindow* window = wnd.windowList; window; window = window->next) {
        if (window->handle == handle)
            return window;
    }
    return nullptr;
}

// Code points of UTF-8 text; a malformed byte stands for itself.
std::u32string decodeUtf8(const char* text, int length)
{
    std::u32string result;
    for (int i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        int used = 1;
        for (; used <= extra && i + used < length; ++used) {
            const auto next = static_cast<unsigned char>(text[i + used]);
            if ((next & 0xC0) != 0x80)
                break;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (used != extra + 1) {
            codepoint = lead;
            used = 1;
        }
        result.push_back(codepoint);
        i += used;
    }
    return result;
}

void inputText(WndWindow* window, XKeyEvent& event)
{
    // Alt with a key is a command, not text (unless Control makes it AltGr).
    const bool plain = !((event.state & Mod1Mask) && !(event.state & ControlMask));
    char buffer[128];
    KeySym keysym = NoSymbol;
    if (window->ic) {
        Status status = 0;
        std::string text(buffer, 0);
        int count = Xutf8LookupString(window->ic, &event, buffer, sizeof buffer, &keysym, &status);
        if (status == XBufferOverflow) {
            text.resize(count);
            count = Xutf8LookupString(window->ic, &event, &text[0], count, &keysym, &status);
        } else {
            text.assign(buffer, count > 0 ? count : 0);
        }
        if (status != XLookupChars && status != XLookupBoth)
            return;
        for (char32_t codepoint : decodeUtf8(text.data(), static_cast<int>(text.size())))
            wndInputChar(window, codepoint, plain);
    } else {
        // Without an input method, Latin-1 text.
        const int count = XLookupString(&event, buffer, sizeof buffer, &keysym, nullptr);
        for (int i = 0; i < count; ++i)
            wndInputChar(window, static_cast<unsigned char>(buffer[i]), plain);
    }
}

void handleKey(WndWindow* window, XKeyEvent& event, bool press)
{
    // An input method hands over the text it composed as a key event of its
    // own without a key (key code 0): only the text counts, a key press here
    // would never be released. Such an event sent by another program is no
    // input method's: asking the library's own input method for its text
    // would read text it never composed (and can crash inside the library).
    if (event.keycode == 0) {
        if (press && !event.send_event)
            inputText(window, event);
        return;
    }
    const int key = wndTranslateKey(event.keycode);
    const int mods = translateState(event.state);
    const int scancode = static_cast<int>(event.keycode);
    if (!press) {
        wndInputKey(window, key, scancode, WND_RELEASE, mods);
        return;
    }
    wndInputKey(window, key, scancode, WND_PRESS, mods);
    // Print Screen is a stroke: pressed and released at once (its own
    // release then changes nothing).
    if (key == WND_KEY_PRINT_SCREEN)
        wndInputKey(window, key, scancode, WND_RELEASE, mods);
    inputText(window, event);
}

void handleButtonPress(WndWindow* window, const XButtonEvent& event)
{
    switch (event.button) {
    case Button4: wndInputScroll(window, 0.0, 1.0); return;
    case Button5: wndInputScroll(window, 0.0, -1.0); return;
    case 6: wndInputScroll(window, 1.0, 0.0); return;
    case 7: wndInputScroll(window, -1.0, 0.0); return;
    default: break;
    }
    const int button = translateButton(event.button);
    if (button < 0 || wndHandleNonClientPress(window, event, button))
        return;
    int action = WND_PRESS;
    if (wndIsDoubleClick(window->lastClick, button, false, event.time, event.x_root, event.y_root)) {
        window->lastClick = WndClick{};
        // Only the left button reports double clicks; the second press of
        // any other button is lost (its release still arrives).
        if (button != WND_MOUSE_BUTTON_LEFT)
            return;
        action = WND_DOUBLE_CLICK;
    } else {
        window->lastClick = WndClick{button, false, event.time, event.x_root, event.y_root};
    }
    wndInputMouseClick(window, button, action, translateState(event.state));
}

void handleButtonRelease(WndWindow* window, const XButtonEvent& event)
{
    const int button = translateButton(event.button);
    if (button < 0 || wndHandleNonClientRelease(window, event, button))
        return;
    wndInputMouseClick(window, button, WND_RELEASE, translateState(event.state));
}

void handleMotion(WndWindow* window, const XMotionEvent& event)
{
    if (wndHandleNonClientMotion(window, event))
        return;
    if (window->cursorMode == WND_CURSOR_DISABLED) {
        if (wnd.disabledCursorWindow != window)
            return;
        wndInputCursorPos(window, window->virtualCursorX + (event.x - window->lastCursorX),
                          window->virtualCursorY + (event.y - window->lastCursorY));
    } else {
        wndInputCursorPos(window, event.x, event.y);
    }
    window->lastCursorX = event.x;
    window->lastCursorY = event.y;
}

void handleConfigure(WndWindow* window, const XConfigureEvent& event)
{
    int x = event.x, y = event.y;
    if (!event.send_event) {
        // A window manager's frame makes the event's position relative to it.
        Window child;
        XTranslateCoordinates(wnd.display, window->handle, wnd.root, 0, 0, &x, &y, &child);
    }
    if (event.width != window->width || event.height != window->height) {
        window->width = event.width;
        window->height = event.height;
        window->damaged = true;
        if (!window->iconified) {
            if (window->callbacks.fbsize)
                window->callbacks.fbsize(window, event.width, event.height);
            if (window->callbacks.size)
                window->callbacks.size(window, event.width, event.height);
        }
    }
    if (x != window->x || y != window->y) {
        window->x = x;
        window->y = y;
        if (window->callbacks.pos)
            window->callbacks.pos(window, x, y);
    }
}

void handleClientMessage(WndWindow* window, XClientMessageEvent& event)
{
    if (event.message_type != wnd.atoms.WM_PROTOCOLS)
        return;
    const Atom protocol = static_cast<Atom>(event.data.l[0]);
    if (protocol == wnd.atoms.WM_DELETE_WINDOW) {
        // A close request only raises the flag: the program decides.
        wndInputWindowCloseRequest(window);
    } else if (protocol == wnd.atoms.NET_WM_PING) {
        XEvent reply{};
        reply.xclient = event;
        reply.xclient.window = wnd.root;
        XSendEvent(wnd.display, wnd.root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    }
}

void handleFocus(WndWindow* window, const XFocusChangeEvent& event, bool in)
{
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyInferior)
        return;
    if (window->focused == in)
        return;
    window->focused = in;
    if (window->ic)
        in ? XSetICFocus(window->ic) : XUnsetICFocus(window->ic);
    if (in) {
        wndInputWindowFocus(window, true);
        wndApplyCursorMode(window);
        return;
    }
    wndApplyCursorMode(window);
    if (window->monitor && window->autoIconify)
        wndIconifyWindow(window);
    wndInputWindowFocus(window, false);
}

// The window manager (or the layer itself) says through WM_STATE whether the
// window is iconic; the size callbacks then report 0 x 0, as for a minimised
// window, and the real size again on restore.
void handleWmState(WndWindow* window)
{
    const long state = wndGetWmState(window);
    bool iconified;
    if (state == IconicState)
        iconified = true;
    else if (state == NormalState)
        iconified = false;
    else
        return;
    if (iconified == window->iconified)
        return;
    window->iconified = iconified;
    const int width = iconified ? 0 : window->width;
    const int height = iconified ? 0 : window->height;
    if (window->callbacks.iconify)
        window->callbacks.iconify(window, iconified);
    if (window->callbacks.fbsize)
        window->callbacks.fbsize(window, width, height);
    if (window->callbacks.size)
        window->callbacks.size(window, width, height);
}

void processEvent(XEvent& event)
{
    if (XFilterEvent(&event, None))
        return; // taken by the input method
    if (wnd.randr && event.type == wnd.randrEventBase + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&event);
        wndPollMonitors();
        return;
    }
    if (event.type == MappingNotify) {
        // The user changed the keyboard map (another layout, say).
        XRefreshKeyboardMapping(&event.xmapping);
        wndBuildKeyTable();
        return;
    }
    WndWindow* window = findWindow(event.xany.window);
    if (!window) {
        if (event.type == Expose && event.xexpose.count == 0 && wnd.paint)
            wnd.paint(event.xexpose.window);
        return;
    }
    switch (event.type) {
    case KeyPress: handleKey(window, event.xkey, true); break;
    case KeyRelease: handleKey(window, event.xkey, false); break;
    case ButtonPress: handleButtonPress(window, event.xbutton); break;
    case ButtonRelease: handleButtonRelease(window, event.xbutton); break;
    case MotionNotify: handleMotion(window, event.xmotion); break;
    case EnterNotify:
    case LeaveNotify:
        // Crossings into and out of child windows keep the pointer inside.
        if (event.xcrossing.detail != NotifyInferior)
            wndInputCursorEnter(window, event.type == EnterNotify);
        break;
    case ConfigureNotify: handleConfigure(window, event.xconfigure); break;
    case ClientMessage: handleClientMessage(window, event.xclient); break;
    case FocusIn: handleFocus(window, event.xfocus, true); break;
    case FocusOut: handleFocus(window, event.xfocus, false); break;
    case Expose:
        window->damaged = true;
        break;
    case UnmapNotify:
        window->mapped = false;
        break;
    case MapNotify:
        window->mapped = true;
        window->damaged = true;
        if (window->focusOnMap) {
            window->focusOnMap = false;
            XSetInputFocus(wnd.display, window->handle, RevertToParent, CurrentTime);
        }
        break;
    case PropertyNotify:
        if (event.xproperty.atom == wnd.atoms.WM_STATE)
            handleWmState(window);
        else if (event.xproperty.atom == wnd.atoms.NET_WM_STATE)
            window->knownMaximized = wndGetWindowAttrib(window, WND_MAXIMIZED) != 0;
        break;
    default: break;
    }
}

} // namespace

void wndPollEvents()
{
    if (!wndStarted())
        return;
    while (XPending(wnd.display)) {
        XEvent event;
        XNextEvent(wnd.display, &event);
        processEvent(event);
    }
    // A disabled cursor stays at the centre of its window.
    if (WndWindow* window = wnd.disabledCursorWindow) {
        const int cx = window->width / 2, cy = window->height / 2;
        if (window->lastCursorX != cx || window->lastCursorY != cy)
            wndSetCursorPos(window, cx, cy);
    }
    XFlush(wnd.display);
    os::serveClipboard();
}

void wndAddEventDescriptors(std::vector<int>& descriptors)
{
    if (wndStarted())
        descriptors.push_back(ConnectionNumber(wnd.display));
    if (Display* desktop = os::openedDesktopDisplay())
        descriptors.push_back(ConnectionNumber(desktop));
}

bool wndEventsWaiting()
{
    if (wndStarted() && XEventsQueued(wnd.display, QueuedAfterFlush) > 0)
        return true;
    Display* desktop = os::openedDesktopDisplay();
    return desktop != nullptr && XEventsQueued(desktop, QueuedAfterFlush) > 0;
}
