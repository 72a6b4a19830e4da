/*
 * Keeps each window's input state and turns raw input into callbacks, and controls how the pointer
 * looks and where it may go. The event loop calls the wndInput functions, which update the stored
 * key, button or pointer state first and then call the callback if one is set. Cursor mode changes
 * and focus changes meet in wndApplyCursorMode, which decides whether a window takes the pointer,
 * gives it back or just redraws its image. The window holding a disabled cursor is shared through
 * wnd.disabledCursorWindow, which the event loop also reads to recentre the pointer.
 */
#include "engine/window/layer/LayerState.h"

#include <X11/cursorfont.h>

namespace {

// State of a key or button that went up while its sticky mode was on. It stays internal: callbacks
// still get WND_RELEASE, and wndGetMouseButton turns it into WND_PRESS.
constexpr char STICK = 3;

} // namespace

void wndUpdateCursorImage(WndWindow* window)
{
    Cursor image = None;
    if (window->cursorMode == WND_CURSOR_NORMAL) {
        if (window->cursor) {
            image = window->cursor->handle;
        } else {
            // The arrow is created on first use and kept in the shared table, so later calls for
            // any window reuse it.
            if (!wnd.hitCursors[WND_HIT_CLIENT])
                wnd.hitCursors[WND_HIT_CLIENT] = XCreateFontCursor(wnd.display, XC_left_ptr);
            image = wnd.hitCursors[WND_HIT_CLIENT];
        }
    } else {
        image = wnd.hiddenCursor;
    }
    XDefineCursor(wnd.display, window->handle, image);
    window->shownHit = 0;
    XFlush(wnd.display);
}

namespace {

void disableCursor(WndWindow* window)
{
    wnd.disabledCursorWindow = window;
    // The position must be saved before the pointer is moved to the centre, or enableCursor would
    // put it back at the centre.
    wndGetCursorPos(window, &wnd.restoreCursorX, &wnd.restoreCursorY);
    wndUpdateCursorImage(window);
    // Truncation gives the same centre as the integer division in wndPollEvents: a width of 801
    // gives 400.5, stored as 400, and 801 / 2 is 400 too. The loop therefore sees no difference
    // and does not warp again.
    wndSetCursorPos(window, window->width / 2.0, window->height / 2.0);
    // Naming the window as the confining one keeps the pointer inside it for as long as the grab
    // lasts.
    XGrabPointer(wnd.display, window->handle, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, window->handle, None, CurrentTime);
}

void enableCursor(WndWindow* window)
{
    wnd.disabledCursorWindow = nullptr;
    // The grab has to end before the warp: while it confines the pointer, a saved position outside
    // the window could not be reached.
    XUngrabPointer(wnd.display, CurrentTime);
    wndSetCursorPos(window, wnd.restoreCursorX, wnd.restoreCursorY);
    wndUpdateCursorImage(window);
}

} // namespace

// Takes pointer and keyboard together or not at all; false means neither is held. Releasing
// returns true in every case.
bool wndGrabInput(WndWindow* window, bool grab)
{
    if (!grab) {
        XUngrabPointer(wnd.display, CurrentTime);
        XUngrabKeyboard(wnd.display, CurrentTime);
        XFlush(wnd.display);
        return true;
    }
    const int pointer = XGrabPointer(wnd.display, window->handle, False,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    if (pointer != GrabSuccess)
        return false;
    if (XGrabKeyboard(wnd.display, window->handle, False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
        GrabSuccess) {
        // The pointer grab has already succeeded here and must be undone, or a failed call would
        // leave the pointer captured.
        XUngrabPointer(wnd.display, CurrentTime);
        return false;
    }
    return true;
}

// Stores the key's state and reports the change. A key outside the table has no state, so it skips
// the repeat and release checks and goes straight to the callback.
void wndInputKey(WndWindow* window, int key, int scancode, int action, int mods)
{
    if (key >= 0 && key <= WND_KEY_LAST) {
        bool repeated = false;
        // A release of a key already up is dropped. This is what swallows the real Print Screen
        // release after handleKey has sent its own.
        if (action == WND_RELEASE && window->keys[key] == WND_RELEASE)
            return;
        if (action == WND_PRESS && window->keys[key] == WND_PRESS)
            repeated = true;
        if (action == WND_RELEASE && window->stickyKeys)
            window->keys[key] = STICK;
        else
            window->keys[key] = static_cast<char>(action);
        // Only the reported action becomes a repeat; the table keeps WND_PRESS, so the next press
        // without a release counts as a repeat too.
        if (repeated)
            action = WND_REPEAT;
    }
    if (window->callbacks.key)
        window->callbacks.key(window, key, scancode, action, mods);
}

void wndInputChar(WndWindow* window, unsigned int codepoint, bool plain)
{
    // Control characters are not text: 126 (~) and 160 pass, while 127 to 159 and everything below
    // 32 are dropped.
    if (codepoint < 32 || (codepoint > 126 && codepoint < 160))
        return;
    if (plain && window->callbacks.character)
        window->callbacks.character(window, codepoint);
}

void wndInputMouseClick(WndWindow* window, int button, int action, int mods)
{
    if (button < 0 || button > WND_MOUSE_BUTTON_LAST)
        return;
    if (action == WND_RELEASE && window->stickyMouseButtons)
        window->mouseButtons[button] = STICK;
    else
        window->mouseButtons[button] = static_cast<char>(action);
    if (window->callbacks.mouseButton)
        window->callbacks.mouseButton(window, button, action, mods);
}

void wndInputCursorPos(WndWindow* window, double x, double y)
{
    // An unchanged position is not reported. With a disabled cursor this also silences the motion
    // event caused by recentring, whose offset is zero.
    if (window->virtualCursorX == x && window->virtualCursorY == y)
        return;
    window->virtualCursorX = x;
    window->virtualCursorY = y;
    if (window->callbacks.cursorPos)
        window->callbacks.cursorPos(window, x, y);
}

void wndInputCursorEnter(WndWindow* window, bool entered)
{
    if (window->callbacks.cursorEnter)
        window->callbacks.cursorEnter(window, entered ? 1 : 0);
}

void wndInputScroll(WndWindow* window, double x, double y)
{
    if (window->callbacks.scroll)
        window->callbacks.scroll(window, x, y);
}

void wndInputWindowFocus(WndWindow* window, bool focused)
{
    if (window->callbacks.focus)
        window->callbacks.focus(window, focused);
    if (focused)
        return;
    // Releases that happen after the focus is gone may never arrive here, so whatever is still
    // held is released now, after the focus callback, with scancode and modifiers 0.
    for (int key = 0; key <= WND_KEY_LAST; ++key) {
        if (window->keys[key] == WND_PRESS)
            wndInputKey(window, key, 0, WND_RELEASE, 0);
    }
    for (int button = 0; button <= WND_MOUSE_BUTTON_LAST; ++button) {
        if (window->mouseButtons[button] == WND_PRESS)
            wndInputMouseClick(window, button, WND_RELEASE, 0);
    }
}

void wndInputWindowCloseRequest(WndWindow* window)
{
    // Set before the callback, so a callback that clears the flag has the last word.
    window->shouldClose = true;
    if (window->callbacks.close)
        window->callbacks.close(window);
}

// The disabled mode takes hold only while the window has the focus, so window->focused must be up
// to date before the call. Losing the focus frees the pointer but leaves cursorMode alone, and
// regaining it disables the cursor again.
void wndApplyCursorMode(WndWindow* window)
{
    if (window->cursorMode == WND_CURSOR_DISABLED && window->focused) {
        // Disabling twice would overwrite the saved position with the centre.
        if (wnd.disabledCursorWindow != window)
            disableCursor(window);
    } else if (wnd.disabledCursorWindow == window) {
        enableCursor(window);
    } else {
        wndUpdateCursorImage(window);
    }
}

// Asks the server for the real pointer, relative to the window's top left corner; the result can
// be negative or beyond the window's size. The virtual position of a disabled cursor is not used.
void wndGetCursorPos(WndWindow* window, double* x, double* y)
{
    Window root, child;
    int rootX, rootY, childX = 0, childY = 0;
    unsigned int mask;
    XQueryPointer(wnd.display, window->handle, &root, &child, &rootX, &rootY, &childX, &childY, &mask);
    *x = childX;
    *y = childY;
}

void wndSetCursorPos(WndWindow* window, double x, double y)
{
    // Recorded before the warp so that its motion event measures no movement. With the centre at
    // 400, a move to 410 adds 10 to the virtual position; the warp back to 400 then adds 400 - 400
    // = 0.
    window->lastCursorX = static_cast<int>(x);
    window->lastCursorY = static_cast<int>(y);
    XWarpPointer(wnd.display, None, window->handle, 0, 0, 0, 0, static_cast<int>(x), static_cast<int>(y));
    XFlush(wnd.display);
}

int wndGetInputMode(WndWindow* window, int mode)
{
    return mode == WND_CURSOR ? window->cursorMode : 0;
}

void wndSetInputMode(WndWindow* window, int mode, int value)
{
    if (!wndStarted())
        return;
    if (mode == WND_CURSOR) {
        if (value != WND_CURSOR_NORMAL && value != WND_CURSOR_HIDDEN && value != WND_CURSOR_DISABLED) {
            wndReportError(WND_INVALID_ENUM, "Invalid cursor mode %i", value);
            return;
        }
        if (window->cursorMode == value)
            return;
        window->cursorMode = value;
        // The virtual position restarts from the real pointer, and must do so before the mode is
        // applied, since disabling moves the pointer to the centre.
        wndGetCursorPos(window, &window->virtualCursorX, &window->virtualCursorY);
        wndApplyCursorMode(window);
        return;
    }
    if (mode != WND_STICKY_KEYS && mode != WND_STICKY_MOUSE_BUTTONS) {
        wndReportError(WND_INVALID_ENUM, "Invalid input mode %i", mode);
        return;
    }
    const bool on = value != 0;
    bool& flag = mode == WND_STICKY_KEYS ? window->stickyKeys : window->stickyMouseButtons;
    if (flag == on)
        return;
    // Latched states must not outlive the mode, or a later query would still report a press that
    // ended long ago.
    if (!on) {
        for (char& state : window->keys)
            state = state == STICK ? WND_RELEASE : state;
        for (char& state : window->mouseButtons)
            state = state == STICK ? WND_RELEASE : state;
    }
    flag = on;
}

int wndGetMouseButton(WndWindow* window, int button)
{
    if (!wndStarted())
        return WND_RELEASE;
    if (button < 0 || button > WND_MOUSE_BUTTON_LAST) {
        wndReportError(WND_INVALID_ENUM, "Invalid mouse button %i", button);
        return WND_RELEASE;
    }
    // Reading uses up the latch: after a click that began and ended between two queries, the first
    // returns WND_PRESS and the next WND_RELEASE.
    if (window->mouseButtons[button] == STICK) {
        window->mouseButtons[button] = WND_RELEASE;
        return WND_PRESS;
    }
    return window->mouseButtons[button];
}

WndCursor* wndCreateStandardCursor(int shape)
{
    if (!wndStarted())
        return nullptr;
    unsigned int font;
    switch (shape) {
    case WND_ARROW_CURSOR: font = XC_left_ptr; break;
    case WND_IBEAM_CURSOR: font = XC_xterm; break;
    case WND_CROSSHAIR_CURSOR: font = XC_crosshair; break;
    case WND_HAND_CURSOR: font = XC_hand2; break;
    case WND_HRESIZE_CURSOR: font = XC_sb_h_double_arrow; break;
    case WND_VRESIZE_CURSOR: font = XC_sb_v_double_arrow; break;
    default: wndReportError(WND_INVALID_ENUM, "Invalid standard cursor %i", shape); return nullptr;
    }
    Cursor handle = XCreateFontCursor(wnd.display, font);
    if (!handle) {
        wndReportError(WND_PLATFORM_ERROR, "X11: Failed to create standard cursor");
        return nullptr;
    }
    // The list owns a link to each cursor until wndDestroyCursor removes and deletes it.
    WndCursor* cursor = new WndCursor;
    cursor->handle = handle;
    cursor->next = wnd.cursorList;
    wnd.cursorList = cursor;
    return cursor;
}

void wndDestroyCursor(WndCursor* cursor)
{
    if (!wndStarted() || !cursor)
        return;
    // Windows still showing this cursor go back to the arrow first, so none keeps a pointer to the
    // deleted object.
    for (WndWindow* window = wnd.windowList; window; window = window->next) {
        if (window->cursor == cursor)
            wndSetCursor(window, nullptr);
    }
    XFreeCursor(wnd.display, cursor->handle);
    // Walking the links rather than the nodes lets the head of the list be removed like any other
    // entry.
    for (WndCursor** link = &wnd.cursorList; *link; link = &(*link)->next) {
        if (*link == cursor) {
            *link = cursor->next;
            break;
        }
    }
    delete cursor;
}

// A null cursor selects the arrow. In the hidden and disabled modes the choice is only remembered
// and shows once the mode is normal again.
void wndSetCursor(WndWindow* window, WndCursor* cursor)
{
    if (!wndStarted())
        return;
    window->cursor = cursor;
    wndUpdateCursorImage(window);
}
