/*
 * Turns the hit-test callback's answers into drags, double clicks and cursor shapes. A press marks
 * its button in nonClientButtons and either hands the drag to the window manager or fills
 * window->drag; motion then follows that drag until the release clears it. The three wndHandle
 * functions return true when the event belonged to the frame and false when it is left to the
 * client. They share their state through the window, so a release is judged by its press and not
 * by where the pointer has gone.
 */
#include "engine/window/layer/LayerState.h"

#include <X11/cursorfont.h>

#include <cstdlib>

// The borderless windows draw their own frame: the hit-test callback says
// which points are caption or border. Pressing there drags or resizes the
// window (through the window manager when it offers to, else by the layer
// itself), double-clicking there calls the caption double-click callback, and
// the pointer shows the matching resize shape. Such presses are not client
// input.

namespace {

// Two presses of one button make a double click within this time (ms) and
// this distance (pixels either way).
constexpr Time DOUBLE_CLICK_TIME = 500;
constexpr int DOUBLE_CLICK_DISTANCE = 2;

// The range test needs the edge and corner codes to be numbered in one run from WND_HIT_LEFT to
// WND_HIT_BOTTOM_RIGHT, with no other code in between.
bool isNonClient(int hit)
{
    return hit == WND_HIT_CAPTION || (hit >= WND_HIT_LEFT && hit <= WND_HIT_BOTTOM_RIGHT);
}

// A corner counts for two edges: WND_HIT_TOP_LEFT passes both this and dragsTop, so continueDrag
// changes width and height together.
bool dragsLeft(int hit)
{
    return hit == WND_HIT_LEFT || hit == WND_HIT_TOP_LEFT || hit == WND_HIT_BOTTOM_LEFT;
}

bool dragsRight(int hit)
{
    return hit == WND_HIT_RIGHT || hit == WND_HIT_TOP_RIGHT || hit == WND_HIT_BOTTOM_RIGHT;
}

bool dragsTop(int hit)
{
    return hit == WND_HIT_TOP || hit == WND_HIT_TOP_LEFT || hit == WND_HIT_TOP_RIGHT;
}

bool dragsBottom(int hit)
{
    return hit == WND_HIT_BOTTOM || hit == WND_HIT_BOTTOM_LEFT || hit == WND_HIT_BOTTOM_RIGHT;
}

// _NET_WM_MOVERESIZE directions.
long moveResizeDirection(int hit)
{
    // These numbers are fixed by the protocol and run clockwise from the top left; they do not
    // depend on the values of the WND_HIT codes.
    switch (hit) {
    case WND_HIT_TOP_LEFT: return 0;
    case WND_HIT_TOP: return 1;
    case WND_HIT_TOP_RIGHT: return 2;
    case WND_HIT_RIGHT: return 3;
    case WND_HIT_BOTTOM_RIGHT: return 4;
    case WND_HIT_BOTTOM: return 5;
    case WND_HIT_BOTTOM_LEFT: return 6;
    case WND_HIT_LEFT: return 7;
    default: return 8; // move
    }
}

unsigned int cursorShape(int hit)
{
    switch (hit) {
    case WND_HIT_LEFT: return XC_left_side;
    case WND_HIT_RIGHT: return XC_right_side;
    case WND_HIT_TOP: return XC_top_side;
    case WND_HIT_BOTTOM: return XC_bottom_side;
    case WND_HIT_TOP_LEFT: return XC_top_left_corner;
    case WND_HIT_TOP_RIGHT: return XC_top_right_corner;
    case WND_HIT_BOTTOM_LEFT: return XC_bottom_left_corner;
    case WND_HIT_BOTTOM_RIGHT: return XC_bottom_right_corner;
    default: return XC_left_ptr;
    }
}

void showHitCursor(WndWindow* window, int hit)
{
    // Motion events come in quick succession, so the server is asked for a new shape just when the
    // hit code changes.
    if (window->shownHit == hit)
        return;
    // Cursors are made on first use and shared by the windows. The hit code is the index, so
    // callers pass codes that isNonClient has accepted.
    if (!wnd.hitCursors[hit])
        wnd.hitCursors[hit] = XCreateFontCursor(wnd.display, cursorShape(hit));
    XDefineCursor(wnd.display, window->handle, wnd.hitCursors[hit]);
    window->shownHit = hit;
}

// A button pressed in the client area keeps the pointer for the client, even when it is dragged
// across the frame.
bool clientButtonHeld(const WndWindow* window)
{
    for (char state : window->mouseButtons) {
        if (state == WND_PRESS || state == WND_DOUBLE_CLICK)
            return true;
    }
    return false;
}

// A bound of -1 means none. The minimum is applied last and so wins over a smaller maximum, and
// the result is at least 1 because X refuses empty windows: limit(-40, -1, -1) gives 1.
int limit(int size, int minimum, int maximum)
{
    if (maximum != -1 && size > maximum)
        size = maximum;
    if (minimum != -1 && size < minimum)
        size = minimum;
    return size < 1 ? 1 : size;
}

void startMoveResize(WndWindow* window, int hit, const XButtonEvent& event)
{
    // A caption drag with a moveEnd callback stays with the layer, because the callback is called
    // from the release, which a window manager's drag would swallow.
    const bool ownMove = hit == WND_HIT_CAPTION && window->callbacks.moveEnd;
    if (!ownMove && wndNetSupported(wnd.atoms.NET_WM_MOVERESIZE)) {
        // The window manager grabs the pointer and ends the drag itself: the
        // release never reaches the window.
        XUngrabPointer(wnd.display, event.time);
        wndSendNetMessage(window, wnd.atoms.NET_WM_MOVERESIZE, event.x_root, event.y_root,
                          moveResizeDirection(hit), Button1, 1);
        XFlush(wnd.display);
        // With no release to come, the mark set by wndHandleNonClientPress is taken back here. The
        // mask is bit 0, the left button.
        window->nonClientButtons &= ~1u;
        return;
    }
    // A maximised window keeps its place, and a fixed-size window its size.
    if (wndHasNetWmState(window, wnd.atoms.NET_WM_STATE_MAXIMIZED_VERT))
        return;
    // Returning here leaves drag.hit at zero, so no drag runs, yet the press still counts as the
    // frame's.
    if (hit != WND_HIT_CAPTION && !window->resizable)
        return;
    // The geometry at the press is kept, and continueDrag works from it rather than from the last
    // motion, so clamped steps do not add up to a drift.
    WndDrag& drag = window->drag;
    drag.hit = hit;
    drag.rootX = event.x_root;
    drag.rootY = event.y_root;
    wndGetWindowPos(window, &drag.x, &drag.y);
    wndGetWindowSize(window, &drag.width, &drag.height);
}

void continueDrag(WndWindow* window, const XMotionEvent& event)
{
    const WndDrag& drag = window->drag;
    const int dx = event.x_root - drag.rootX;
    const int dy = event.y_root - drag.rootY;
    if (drag.hit == WND_HIT_CAPTION) {
        XMoveWindow(wnd.display, window->handle, drag.x + dx, drag.y + dy);
        XFlush(wnd.display);
        return;
    }
    // A limit holds just when both its width and height are set, the same rule as in
    // wndUpdateNormalHints.
    const bool limited = window->minwidth != -1 && window->minheight != -1;
    const bool capped = window->maxwidth != -1 && window->maxheight != -1;
    const int minW = limited ? window->minwidth : -1, minH = limited ? window->minheight : -1;
    const int maxW = capped ? window->maxwidth : -1, maxH = capped ? window->maxheight : -1;
    int x = drag.x, y = drag.y, width = drag.width, height = drag.height;
    if (dragsLeft(drag.hit)) {
        // The size is limited first and the position derived from it, so the right edge stands
        // still. From x 100, width 300 and a minimum of 200, a pull of 250 to the right gives
        // width 200 and x 200: the right edge stays at 400. The top edge works alike.
        width = limit(drag.width - dx, minW, maxW);
        x = drag.x + drag.width - width;
    } else if (dragsRight(drag.hit)) {
        width = limit(drag.width + dx, minW, maxW);
    }
    if (dragsTop(drag.hit)) {
        height = limit(drag.height - dy, minH, maxH);
        y = drag.y + drag.height - height;
    } else if (dragsBottom(drag.hit)) {
        height = limit(drag.height + dy, minH, maxH);
    }
    wndMoveResize(window, x, y, width, height);
}

} // namespace

bool wndIsDoubleClick(const WndClick& last, int button, bool nonClient, Time time, int x, int y)
{
    // Time is unsigned, so the order is tested before subtracting; otherwise an earlier stamp
    // would wrap to a huge gap. Presses at 1000 and 1500 make a pair, 1000 and 1501 do not. A
    // client click and a frame click do not pair either.
    return last.button == button && last.nonClient == nonClient && time >= last.time &&
           time - last.time <= DOUBLE_CLICK_TIME && std::abs(x - last.x) <= DOUBLE_CLICK_DISTANCE &&
           std::abs(y - last.y) <= DOUBLE_CLICK_DISTANCE;
}

bool wndHandleNonClientPress(WndWindow* window, const XButtonEvent& event, int button)
{
    if (!window->callbacks.hitTest || clientButtonHeld(window))
        return false;
    const int hit = window->callbacks.hitTest(window, event.x, event.y);
    if (!isNonClient(hit))
        return false;
    // Marked for each button, so that the matching release is taken too, wherever it happens.
    window->nonClientButtons |= 1u << button;
    if (button != WND_MOUSE_BUTTON_LEFT)
        return true;
    if (wndIsDoubleClick(window->lastClick, button, true, event.time, event.x_root, event.y_root)) {
        // Cleared so that a third quick press starts a new pair instead of completing another.
        window->lastClick = WndClick{};
        if (window->callbacks.captionDoubleClick)
            window->callbacks.captionDoubleClick(window);
        return true;
    }
    window->lastClick = WndClick{button, true, event.time, event.x_root, event.y_root};
    startMoveResize(window, hit, event);
    return true;
}

bool wndHandleNonClientMotion(WndWindow* window, const XMotionEvent& event)
{
    // A running drag takes the motion without a hit test, since the pointer may have left the
    // frame.
    if (window->drag.hit) {
        continueDrag(window, event);
        return true;
    }
    if (!window->callbacks.hitTest || clientButtonHeld(window) || window->cursorMode != WND_CURSOR_NORMAL)
        return false;
    const int hit = window->callbacks.hitTest(window, event.x, event.y);
    if (isNonClient(hit)) {
        showHitCursor(window, hit);
        return true;
    }
    // A shownHit that is set means a frame shape is still on the pointer as it returns to the
    // client area.
    if (window->shownHit)
        wndUpdateCursorImage(window);
    return false;
}

bool wndHandleNonClientRelease(WndWindow* window, const XButtonEvent& event, int button)
{
    if (!(window->nonClientButtons & (1u << button)))
        return false;
    window->nonClientButtons &= ~(1u << button);
    if (button != WND_MOUSE_BUTTON_LEFT)
        return true;
    const bool moved = window->drag.hit == WND_HIT_CAPTION;
    // The drag is ended before moveEnd runs, so the callback finds no drag in progress. It is
    // called for a caption press that did not move the pointer as well.
    window->drag = WndDrag{};
    if (moved && window->callbacks.moveEnd)
        window->callbacks.moveEnd(window, event.x_root, event.y_root);
    return true;
}
