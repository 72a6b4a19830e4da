#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a control tells the dialog that holds it: a command (the control's
// id), a notification (id and code) or a message of its own (number and two
// parameters).
struct SkinNotice {
    enum Kind { COMMAND, NOTIFY, MESSAGE };
    Kind kind = COMMAND;
    int message = 0;
    long wParam = 0;
    long lParam = 0;
};

// Input and timers of a control's window. Pointer positions are in the
// window's client coordinates; a key is its symbol (27 Escape, 13 Enter, 8
// Backspace, the KEY_ values below for the others); typed text arrives as
// UTF-8 from the input method.
struct SkinEvent {
    enum Type {
        MOUSE_MOVE,
        MOUSE_LEAVE,
        LBUTTON_DOWN,
        LBUTTON_DBLCLK,
        LBUTTON_UP,
        RBUTTON_DOWN,
        RBUTTON_UP,
        WHEEL,
        KEY_PRESSED,
        CHAR,
        FOCUS_IN,
        FOCUS_OUT,
        TIMER,
        SIZE,
    };
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_DELETE = 0xFFFF;
    static constexpr int KEY_HOME = 0xFF50;
    static constexpr int KEY_LEFT = 0xFF51;
    static constexpr int KEY_UP = 0xFF52;
    static constexpr int KEY_RIGHT = 0xFF53;
    static constexpr int KEY_DOWN = 0xFF54;
    static constexpr int KEY_END = 0xFF57;

    Type type = MOUSE_MOVE;
    int x = 0;
    int y = 0;
    // The key, the timer's id or the wheel's steps (up positive).
    int key = 0;
    std::string text;
};

// What a control's window tells the control.
class SkinControlListener {
public:
    virtual ~SkinControlListener() = default;
    // Paints the whole client area into the target (origin at its top-left).
    virtual void onControlPaint(cairo_t* target) = 0;
    virtual void onControlEvent(const SkinEvent& event) = 0;
};

// What a top-level skin window tells its owner, on the thread that pumps
// its events.
class SkinWindowListener {
public:
    virtual ~SkinWindowListener() = default;
    virtual void onPaint() = 0;
    virtual void onSize(int width, int height) = 0;
    // A key pressed (27 Escape, 13 Enter, other keys by their symbol);
    // true when the key was consumed.
    virtual bool onKeyDown(int key) = 0;
    // Where a press at the screen point lands (the hit codes below).
    virtual int onHitTest(int screenX, int screenY) = 0;
    virtual void onClose() = 0;
    // The window's client area moved to the screen point.
    virtual void onMove(int, int) {}
    // A control inside the window speaks to its dialog.
    virtual void onControlNotice(const SkinNotice&) {}
};

// A window of the skin library: a top-level dialog window or a child window
// of one. The only implementation speaks to the X server (X11SkinWindow.cpp).
class SkinWindow {
public:
    enum HitCode {
        HIT_NOWHERE = 0,
        HIT_CLIENT = 1,
        // A press here moves the window, as its caption would.
        HIT_CAPTION = 2,
        HIT_LEFT = 10,
        HIT_RIGHT = 11,
        HIT_TOP = 12,
        HIT_TOP_LEFT = 13,
        HIT_TOP_RIGHT = 14,
        HIT_BOTTOM = 15,
        HIT_BOTTOM_LEFT = 16,
        HIT_BOTTOM_RIGHT = 17,
    };

    struct Options {
        int width = 0;
        int height = 0;
        // Pixels with alpha: a 32-bit visual where a compositor runs.
        bool perPixelAlpha = false;
        // No frame from the window manager.
        bool frameless = true;
        std::string title;
    };

    // Null when no display can be opened or the window cannot be made.
    static std::unique_ptr<SkinWindow> createTopLevel(SkinWindowListener* listener, const Options& options);
    // A child window; with a listener it paints through it and hands it its
    // input, focus and timers.
    static std::unique_ptr<SkinWindow> createChild(SkinWindow* parent, SkinControlListener* listener = nullptr);
    // The window that holds the keyboard focus among this library's, or null.
    static SkinWindow* focused();

    enum Cursor { CURSOR_ARROW, CURSOR_HAND, CURSOR_IBEAM };

    virtual ~SkinWindow() = default;

    // In the parent's client coordinates (the screen for a top-level window).
    virtual void setRect(const SkinRect& rect) = 0;
    virtual SkinRect rect() = 0;
    virtual int clientWidth() = 0;
    virtual int clientHeight() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
    virtual void setId(int id) = 0;
    virtual int id() const = 0;
    // The window system's own id of the window.
    virtual unsigned long nativeHandle() const = 0;
    // The window it is a child of; null for a top-level window.
    virtual SkinWindow* parent() const = 0;

    // Children: the keyboard focus moves here at once (the window that had
    // it hears FOCUS_OUT first, then this one FOCUS_IN).
    virtual void setFocus() = 0;
    bool hasFocus() const { return focused() == this; }
    // Timer `id` fires every period (milliseconds) while events are pumped;
    // setting it again restarts it.
    virtual void setTimer(int id, int milliseconds) = 0;
    virtual void killTimer(int id) = 0;
    virtual bool hasTimer(int id) const = 0;
    virtual int timerPeriod(int id) const = 0;
    virtual void setCursor(Cursor cursor) = 0;
    // Whether the pointer is over the window now.
    virtual bool containsPointer() = 0;
    // Hands the notice to the listener of the top-level window above.
    virtual void notifyOwner(const SkinNotice& notice) = 0;

    // Shows the premultiplied ARGB pixels of the client size: with their
    // alpha where the window has it, else opaque.
    virtual void present(cairo_surface_t* pixels) = 0;
    virtual void invalidate() = 0;
    // Paints now when something invalidated the window.
    virtual void update() = 0;

    // Top-level windows only; children ignore them.
    // Whether the window shows per-pixel alpha (a compositor runs).
    virtual bool hasPerPixelAlpha() const = 0;
    // The window's outline: the pixels whose mask byte is not 0, row by row
    // over width x height; an empty mask gives the whole rectangle back.
    virtual void setShape(const std::vector<uint8_t>& mask, int width, int height) = 0;
    // Handles every event that has arrived; false when the display is gone.
    virtual bool pumpEvents() = 0;
    // Waits until an event arrives or the time (milliseconds) has passed.
    virtual void waitForEvents(int milliseconds) = 0;
    virtual void minimize() = 0;
    virtual bool isMinimized() = 0;
    // The part of the screen that windows may take.
    virtual SkinRect workArea() = 0;
    // Kept above the owner's window by the window manager, as a dialog
    // over the window that opened it.
    virtual void setOwner(SkinWindow* owner) = 0;
    // 0 in a maximum: no limit.
    virtual void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
};
