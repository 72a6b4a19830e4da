// The skin windows on the X server: top-level dialogs with their outline
// (the shape extension), pixels put from Cairo surfaces, and child windows
// for the controls. The only file of the skin library that speaks X.
#include "installer/skin/SkinWindow.h"

#include "os/DesktopDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

class X11SkinWindow;

using Clock = std::chrono::steady_clock;

// The window that holds the keyboard focus among this library's.
X11SkinWindow* g_focused = nullptr;

// Two presses of the left button this close in time and place make a
// double click.
constexpr int DOUBLE_CLICK_MS = 500;
constexpr int DOUBLE_CLICK_PIXELS = 4;

// The control's key symbol of an X key symbol.
int controlKey(KeySym symbol)
{
    // The keypad keys are folded onto the plain ones here; the plain Delete, Home, End and arrow
    // symbols already have the values of SkinEvent's KEY_ constants and pass through the default.
    switch (symbol) {
    case XK_Escape: return 27;
    case XK_Return:
    case XK_KP_Enter: return SkinEvent::KEY_ENTER;
    case XK_BackSpace: return SkinEvent::KEY_BACKSPACE;
    case XK_KP_Delete: return SkinEvent::KEY_DELETE;
    case XK_KP_Home: return SkinEvent::KEY_HOME;
    case XK_KP_End: return SkinEvent::KEY_END;
    case XK_KP_Left: return SkinEvent::KEY_LEFT;
    case XK_KP_Right: return SkinEvent::KEY_RIGHT;
    case XK_KP_Up: return SkinEvent::KEY_UP;
    case XK_KP_Down: return SkinEvent::KEY_DOWN;
    default: return int(symbol);
    }
}

// Every live window of the library by its X id, to route events.
std::map<Window, X11SkinWindow*>& windows()
{
    // Made on first use and never freed, so a window destroyed while the program's static objects
    // are torn down can still take itself out of the map.
    static auto* known = new std::map<Window, X11SkinWindow*>;
    return *known;
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Whether the event is for a window of this library.
Bool ours(Display*, XEvent* event, XPointer) { return windows().count(event->xany.window) != 0 ? True : False; }

// Notes whether an event of this library is queued, taking none.
Bool spotOurs(Display*, XEvent* event, XPointer queued)
{
    // XCheckIfEvent runs this over the whole queue while Xlib holds the display, so it may look at
    // the map but must not call Xlib itself.
    if (windows().count(event->xany.window) != 0)
        *reinterpret_cast<bool*>(queued) = true;
    return False;
}

bool compositorRunning(Display* display)
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, atom(display, name.c_str())) != None;
}

// _NET_WM_MOVERESIZE directions of the hit codes; -1 for none.
long moveResizeDirection(int hit)
{
    // The directions run clockwise from the top-left corner, unlike the hit codes, so HIT_LEFT,
    // 10, becomes 7. HIT_CLIENT and HIT_NOWHERE give -1, which startMoveResize() takes as nothing
    // to do.
    switch (hit) {
    case SkinWindow::HIT_TOP_LEFT: return 0;
    case SkinWindow::HIT_TOP: return 1;
    case SkinWindow::HIT_TOP_RIGHT: return 2;
    case SkinWindow::HIT_RIGHT: return 3;
    case SkinWindow::HIT_BOTTOM_RIGHT: return 4;
    case SkinWindow::HIT_BOTTOM: return 5;
    case SkinWindow::HIT_BOTTOM_LEFT: return 6;
    case SkinWindow::HIT_LEFT: return 7;
    case SkinWindow::HIT_CAPTION: return 8;
    default: return -1;
    }
}

// The window's name in both forms: UTF-8 for the window managers that read
// it, the legacy property for the others.
void setTitle(Display* display, Window window, const std::string& title)
{
    char* texts[] = {const_cast<char*>(title.c_str())};
    XTextProperty name;
    if (Xutf8TextListToTextProperty(display, texts, 1, XUTF8StringStyle, &name) == Success) {
        XSetWMName(display, window, &name);
        XFree(name.value);
    }
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
}

// One X window in one of two roles. With a SkinWindowListener it is a top-level dialog, with a
// SkinControlListener a control's child window; a child made without one has a place and
// visibility but no input and no painting. pumpEvents() on one window serves them all: it routes
// the queued X events through windows(), fires the timers that are due, then paints what is dirty.
// setRect() and setFocus() call the listeners before they return, so a handler can be entered from
// the program's own calls.
class X11SkinWindow : public SkinWindow {
public:
    X11SkinWindow(Display* display, Window window, SkinWindowListener* listener, bool perPixelAlpha, Visual* visual,
                  int depth, Colormap colormap, X11SkinWindow* parent = nullptr,
                  SkinControlListener* control = nullptr)
        : m_display(display)
        , m_window(window)
        , m_listener(listener)
        , m_parent(parent)
        , m_control(control)
        , m_perPixelAlpha(perPixelAlpha)
        , m_visual(visual)
        , m_depth(depth)
        , m_colormap(colormap)
    {
        windows()[m_window] = this;
    }

    ~X11SkinWindow() override
    {
        // Leaving the map first stops the routing, and is how fireTimers(), handleKey() and
        // pumpEvents() notice that a handler destroyed a window. Clearing g_focused keeps a later
        // setFocus() from telling a window that is gone.
        windows().erase(m_window);
        if (g_focused == this)
            g_focused = nullptr;
        // A connection whose server went away cannot be spoken to.
        if (os::openedDesktopDisplay() != m_display)
            return;
        // The input context belongs to an input method, so it goes before the method; only the
        // window at the top has a method to close. The colormap goes after the window that uses
        // it.
        if (m_inputContext != nullptr)
            XDestroyIC(m_inputContext);
        if (m_inputMethod != nullptr)
            XCloseIM(m_inputMethod);
        if (m_cursor != None)
            XFreeCursor(m_display, m_cursor);
        if (m_gc != nullptr)
            XFreeGC(m_display, m_gc);
        XDestroyWindow(m_display, m_window);
        if (m_colormap != None)
            XFreeColormap(m_display, m_colormap);
        XFlush(m_display);
    }

    void setRect(const SkinRect& rect) override
    {
        m_rect = rect;
        const int width = std::max(0, rect.width());
        const int height = std::max(0, rect.height());
        // X refuses a window without width or height, so an empty rectangle becomes at least 1 by
        // 1 on the server while m_width or m_height records the 0, and update() then paints no
        // control.
        XMoveResizeWindow(m_display, m_window, rect.left, rect.top, unsigned(std::max(1, width)),
                          unsigned(std::max(1, height)));
        if (m_listener != nullptr)
            writeNormalHints();
        XFlush(m_display);
        // The owner hears of its new size at once, as it would from a
        // window system that sizes synchronously.
        if (width != m_width || height != m_height) {
            // The size is stored before the handlers run, so they read the new one from
            // clientWidth() and clientHeight(), and a setRect() with the same size from inside a
            // handler does not call it again.
            m_width = width;
            m_height = height;
            m_dirty = true;
            if (m_listener != nullptr)
                m_listener->onSize(width, height);
            if (m_control != nullptr) {
                SkinEvent event;
                event.type = SkinEvent::SIZE;
                event.x = width;
                event.y = height;
                m_control->onControlEvent(event);
            }
        }
    }

    SkinRect rect() override
    {
        // Before it is shown a window is where the program put it: a window
        // manager applies a move of an unmapped window in its own time.
        if (m_listener == nullptr || !m_visible)
            return m_rect;
        // The window manager or the user may have moved a shown dialog, so the server is asked
        // where the corner of the client area lies on the root window. The size is the one last
        // recorded.
        int x = 0;
        int y = 0;
        Window child;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return SkinRect{x, y, x + m_width, y + m_height};
    }

    int clientWidth() override { return m_width; }
    int clientHeight() override { return m_height; }

    void setVisible(bool visible) override
    {
        m_visible = visible;
        // A child shown comes to the top of its siblings (a drop-down list,
        // a tip over the controls beside it).
        if (visible && m_parent != nullptr)
            XMapRaised(m_display, m_window);
        else if (visible)
            XMapWindow(m_display, m_window);
        else
            XUnmapWindow(m_display, m_window);
        // A control shown or hidden changes the dialog's outline.
        if (m_parent != nullptr)
            m_parent->m_dirty = true;
        XFlush(m_display);
    }

    bool isVisible() const override { return m_visible; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setText(const std::string& text) override
    {
        m_text = text;
        // A dialog's text is its title: the window manager's lists and
        // task bars name the window by it.
        if (m_listener != nullptr)
            setTitle(m_display, m_window, text);
    }
    std::string text() const override { return m_text; }
    void setId(int id) override { m_id = id; }
    int id() const override { return m_id; }
    unsigned long nativeHandle() const override { return m_window; }
    SkinWindow* parent() const override { return m_parent; }

    void setFocus() override
    {
        if (g_focused == this)
            return;
        X11SkinWindow* before = g_focused;
        // The new holder is recorded before anyone is told, so hasFocus() is already false in the
        // FOCUS_OUT handler of the window that loses it.
        g_focused = this;
        if (m_visible) {
            // The window may not be viewable yet (its dialog not shown).
            os::XErrorTrap trap(m_display);
            XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
            trap.failed();
        }
        SkinEvent event;
        if (before != nullptr && before->m_control != nullptr) {
            event.type = SkinEvent::FOCUS_OUT;
            before->m_control->onControlEvent(event);
        }
        // The FOCUS_OUT handler may have moved the focus on or destroyed this window; both change
        // g_focused, and comparing it first keeps m_control from being read in a dead object.
        if (g_focused == this && m_control != nullptr) {
            event.type = SkinEvent::FOCUS_IN;
            m_control->onControlEvent(event);
        }
    }

    void setTimer(int id, int milliseconds) override
    {
        // A period of 0 would leave the timer due again at once after each firing, and
        // waitForEvents() would not wait. Setting an id that is running replaces its entry, so its
        // time starts over.
        const int period = std::max(1, milliseconds);
        m_timers[id] = Timer{period, Clock::now() + std::chrono::milliseconds(period)};
    }
    void killTimer(int id) override { m_timers.erase(id); }
    bool hasTimer(int id) const override { return m_timers.count(id) != 0; }
    int timerPeriod(int id) const override
    {
        const auto found = m_timers.find(id);
        return found == m_timers.end() ? 0 : found->second.period;
    }

    void setCursor(Cursor cursor) override
    {
        if (cursor == m_cursorShape && m_cursor != None)
            return;
        if (m_cursor != None)
            XFreeCursor(m_display, m_cursor);
        m_cursorShape = cursor;
        m_cursor = XCreateFontCursor(m_display, cursor == CURSOR_HAND    ? XC_hand2
                                                : cursor == CURSOR_IBEAM ? XC_xterm
                                                                         : XC_left_ptr);
        XDefineCursor(m_display, m_window, m_cursor);
        XFlush(m_display);
    }

    bool containsPointer() override
    {
        Window root = None;
        Window child = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(m_display, m_window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
            return false;
        // XQueryPointer gives the position relative to this window even when the pointer is
        // elsewhere on the screen, so the bounds decide. Only geometry counts: a sibling lying
        // over the window does not make this false.
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    void notifyOwner(const SkinNotice& notice) override
    {
        X11SkinWindow* top = this;
        while (top->m_parent != nullptr)
            top = top->m_parent;
        if (top->m_listener != nullptr)
            top->m_listener->onControlNotice(notice);
    }

    bool hasPerPixelAlpha() const override { return m_perPixelAlpha; }

    void present(cairo_surface_t* pixels) override
    {
        if ((m_listener == nullptr && m_control == nullptr) || pixels == nullptr)
            return;
        cairo_surface_flush(pixels);
        const int width = std::min(cairo_image_surface_get_width(pixels), m_width);
        const int height = std::min(cairo_image_surface_get_height(pixels), m_height);
        if (width <= 0 || height <= 0)
            return;
        const unsigned char* data = cairo_image_surface_get_data(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        // Without alpha the window shows each pixel's own colour at full
        // strength.
        std::vector<uint32_t> out(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const uint32_t* from = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            uint32_t* to = out.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = from[x];
                const uint32_t a = p >> 24;
                if (m_perPixelAlpha || a == 255) {
                    to[x] = p;
                } else if (a == 0) {
                    to[x] = 0xFF000000u;
                } else {
                    // Undoes the premultiplication, rounding to the nearest: a channel of 64 at
                    // alpha 128 gives (64 * 255 + 64) / 128 = 128. The limit of 255 catches a
                    // channel larger than its alpha, which would spill into the next one.
                    const auto up = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                    to[x] = 0xFF000000u | up(p >> 16 & 0xFF) << 16 | up(p >> 8 & 0xFF) << 8 | up(p & 0xFF);
                }
            }
        }
        XImage* image = XCreateImage(m_display, m_visual, unsigned(m_depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(out.data()), unsigned(width), unsigned(height), 32,
                                     width * 4);
        if (image == nullptr)
            return;
        if (m_gc == nullptr)
            m_gc = XCreateGC(m_display, m_window, 0, nullptr);
        XPutImage(m_display, m_window, m_gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
        // XDestroyImage frees the image's data with free(), but the pixels belong to the vector,
        // so the pointer is taken away first.
        image->data = nullptr;
        XDestroyImage(image);
        XFlush(m_display);
    }

    void setShape(const std::vector<uint8_t>& mask, int width, int height) override
    {
        if (m_listener == nullptr)
            return;
        // A mask too short for the size counts as no mask, so the loops below do not read past its
        // end. Combining with None takes the outline off again.
        if (mask.empty() || mask.size() < size_t(width) * size_t(height)) {
            XShapeCombineMask(m_display, m_window, ShapeBounding, 0, 0, None, ShapeSet);
            XFlush(m_display);
            return;
        }
        std::vector<XRectangle> runs;
        // Each row becomes runs one pixel high: a row of 0 9 9 0 9 gives a run at 1 with width 2
        // and a run at 4 with width 1. A mask of zeros alone gives no run, and the outline is then
        // empty, not the whole rectangle.
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = mask.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width;) {
                if (row[x] == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && row[x] != 0)
                    ++x;
                runs.push_back(XRectangle{short(start), short(y), static_cast<unsigned short>(x - start), 1});
            }
        }
        // YXBanded promises the server rectangles sorted by row, then by column, without overlap.
        // The loops above produce that order, and a change to them has to keep it.
        XShapeCombineRectangles(m_display, m_window, ShapeBounding, 0, 0, runs.data(), int(runs.size()), ShapeSet,
                                YXBanded);
        XFlush(m_display);
    }

    void invalidate() override { m_dirty = true; }

    void update() override
    {
        if (!m_dirty)
            return;
        if (m_listener != nullptr) {
            // Cleared before the painting, so an invalidate() from inside the paint handler
            // survives and brings another paint on the next update().
            m_dirty = false;
            m_listener->onPaint();
        } else if (m_control != nullptr && m_width > 0 && m_height > 0) {
            m_dirty = false;
            cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
            if (cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS) {
                cairo_t* target = cairo_create(pixels);
                m_control->onControlPaint(target);
                cairo_destroy(target);
                present(pixels);
            }
            cairo_surface_destroy(pixels);
        }
    }

    bool pumpEvents() override
    {
        if (os::openedDesktopDisplay() != m_display)
            return false;
        // Only this library's events: the other desktop helpers on the same
        // connection (the clipboard's, say) keep theirs.
        XEvent event;
        // Handlers run inside this loop, and events they cause may be taken in the same call.
        // XFilterEvent comes first because an input method needs to see key events and may keep
        // them for itself.
        while (XCheckIfEvent(m_display, &event, ours, nullptr)) {
            if (XFilterEvent(&event, None))
                continue;
            const auto found = windows().find(event.xany.window);
            if (found != windows().end())
                found->second->handle(event);
        }
        // The ids are copied because a handler may create or destroy windows, which would upset a
        // walk over the map itself. Each id is looked up again before use, so a window destroyed
        // meanwhile is passed over, and one made meanwhile waits for the next call.
        std::vector<Window> all;
        for (const auto& known : windows())
            all.push_back(known.first);
        const Clock::time_point now = Clock::now();
        for (Window each : all) {
            const auto found = windows().find(each);
            if (found != windows().end())
                found->second->fireTimers(now);
        }
        // Painting waits until the queue is empty, as a window system's
        // paint message does.
        for (Window each : all) {
            const auto found = windows().find(each);
            if (found != windows().end())
                found->second->update();
        }
        return true;
    }

    void waitForEvents(int milliseconds) override
    {
        bool queued = false;
        XEvent event;
        // Xlib may already have read events from the connection into its own queue, where poll()
        // would not notice them, so the queue is checked before the wait.
        XCheckIfEvent(m_display, &event, spotOurs, reinterpret_cast<XPointer>(&queued));
        if (queued)
            return;
        XFlush(m_display);
        // A timer due earlier cuts the wait short; rounded up, since a wait
        // that ends before the timer is due only spins until it is.
        const Clock::time_point now = Clock::now();
        // The timers of every window count, not just this one's. With 100 asked for and a timer
        // due in 12.3 milliseconds the wait is 13; a timer already overdue makes it 0.
        for (const auto& known : windows()) {
            for (const auto& timer : known.second->m_timers) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(timer.second.due - now).count();
                milliseconds = int(std::max<long long>(0, std::min<long long>(milliseconds, left)));
            }
        }
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, milliseconds);
    }

    void minimize() override
    {
        XIconifyWindow(m_display, m_window, DefaultScreen(m_display));
        XFlush(m_display);
    }

    bool isMinimized() override
    {
        const Atom state = atom(m_display, "WM_STATE");
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        bool iconic = false;
        if (XGetWindowProperty(m_display, m_window, state, 0, 1, False, state, &type, &format, &items, &after,
                               &value) == Success &&
            value != nullptr) {
            // Xlib hands out format 32 items as long, even where a long has 64 bits, so the value
            // is read through a long pointer.
            iconic = items >= 1 && format == 32 && reinterpret_cast<long*>(value)[0] == IconicState;
        }
        if (value != nullptr)
            XFree(value);
        return iconic;
    }

    SkinRect workArea() override
    {
        const Window root = DefaultRootWindow(m_display);
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        SkinRect area{0, 0, DisplayWidth(m_display, DefaultScreen(m_display)),
                      DisplayHeight(m_display, DefaultScreen(m_display))};
        if (XGetWindowProperty(m_display, root, atom(m_display, "_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type,
                               &format, &items, &after, &value) == Success &&
            value != nullptr && items >= 4 && format == 32) {
            const long* numbers = reinterpret_cast<const long*>(value);
            // The property holds position and size, while a SkinRect holds edges: 0, 24, 1920,
            // 1056 becomes left 0, top 24, right 1920, bottom 1080. Only the first four numbers
            // are read, those of the first desktop.
            area = SkinRect{int(numbers[0]), int(numbers[1]), int(numbers[0] + numbers[2]),
                            int(numbers[1] + numbers[3])};
        }
        if (value != nullptr)
            XFree(value);
        return area;
    }

    void setOwner(SkinWindow* owner) override
    {
        if (m_listener == nullptr || owner == nullptr)
            return;
        XSetTransientForHint(m_display, m_window, Window(owner->nativeHandle()));
        XFlush(m_display);
    }

    void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override
    {
        m_minWidth = minWidth;
        m_minHeight = minHeight;
        m_maxWidth = maxWidth;
        m_maxHeight = maxHeight;
        m_limited = true;
        writeNormalHints();
        XFlush(m_display);
    }

private:
    struct Timer {
        int period = 0;
        Clock::time_point due;
    };

    void fireTimers(Clock::time_point now)
    {
        // The ids are gathered first, since a handler may set or stop timers and so change the map
        // being walked.
        std::vector<int> due;
        for (auto& timer : m_timers) {
            if (timer.second.due <= now) {
                due.push_back(timer.first);
                // Counted from now, not from the missed moment: a timer of 100 milliseconds found
                // 350 late fires once and is next due 100 from now, instead of firing several
                // times in a row.
                timer.second.due = now + std::chrono::milliseconds(timer.second.period);
            }
        }
        const Window self = m_window;
        for (int id : due) {
            // A timer handler may destroy the window or stop its timers.
            if (windows().count(self) == 0 || m_control == nullptr || m_timers.count(id) == 0)
                return;
            SkinEvent event;
            event.type = SkinEvent::TIMER;
            event.key = id;
            m_control->onControlEvent(event);
        }
    }

    void handle(const XEvent& event)
    {
        if (m_control != nullptr) {
            handleControl(event);
            return;
        }
        if (m_listener == nullptr)
            return;
        switch (event.type) {
        case Expose:
            m_dirty = true;
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != m_width || event.xconfigure.height != m_height) {
                m_width = event.xconfigure.width;
                m_height = event.xconfigure.height;
                m_listener->onSize(m_width, m_height);
            }
            // A notice the window manager sent, or one of the server while
            // the window sat straight on the root window, tells the place on
            // the screen as it was then. Asking the server instead, a notice
            // handled late would read a frame the manager has only begun to
            // place.
            if (event.xconfigure.send_event || m_frame == None)
                reportMove(event.xconfigure.x, event.xconfigure.y);
            else
                reportMove();
            break;
        case ReparentNotify:
            // The server's own ConfigureNotify counts its position from the parent, so it is a
            // place on the screen only while that parent is the root window; m_frame remembers
            // which case holds.
            m_frame = event.xreparent.parent == DefaultRootWindow(m_display) ? None : event.xreparent.parent;
            if (m_frame == None)
                reportMove(event.xreparent.x, event.xreparent.y);
            break;
        case MapNotify:
            // A manager that placed its frame before showing the window may
            // not tell: to it the window has not moved.
            reportMove();
            break;
        case KeyPress: {
            const KeySym symbol = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
            const int key = symbol == XK_Escape                           ? 27
                            : symbol == XK_Return || symbol == XK_KP_Enter ? 13
                                                                           : int(symbol);
            m_listener->onKeyDown(key);
            break;
        }
        case ButtonPress:
            if (event.xbutton.button == Button1)
                startMoveResize(event.xbutton.x_root, event.xbutton.y_root);
            break;
        case ClientMessage:
            if (Atom(event.xclient.data.l[0]) == atom(m_display, "WM_DELETE_WINDOW"))
                m_listener->onClose();
            break;
        default:
            break;
        }
    }

    // The events of a control's window, as the control's events.
    void handleControl(const XEvent& xevent)
    {
        SkinEvent event;
        switch (xevent.type) {
        case Expose:
            m_dirty = true;
            return;
        case MotionNotify:
            event.type = SkinEvent::MOUSE_MOVE;
            event.x = xevent.xmotion.x;
            event.y = xevent.xmotion.y;
            break;
        case LeaveNotify:
            // Crossings that come from a grab starting or ending are left out, since the pointer
            // itself has not moved out of the window.
            if (xevent.xcrossing.mode != NotifyNormal)
                return;
            event.type = SkinEvent::MOUSE_LEAVE;
            break;
        case ButtonPress:
        case ButtonRelease: {
            const bool press = xevent.type == ButtonPress;
            event.x = xevent.xbutton.x;
            event.y = xevent.xbutton.y;
            if (xevent.xbutton.button == Button1) {
                event.type = press ? SkinEvent::LBUTTON_DOWN : SkinEvent::LBUTTON_UP;
                if (press) {
                    const Clock::time_point now = Clock::now();
                    // The second press has to come less than 500 milliseconds after the first and
                    // at most 4 pixels away on each axis; one 5 pixels off counts as a new first
                    // press.
                    if (now - m_lastPress < std::chrono::milliseconds(DOUBLE_CLICK_MS) &&
                        std::abs(event.x - m_lastPressX) <= DOUBLE_CLICK_PIXELS &&
                        std::abs(event.y - m_lastPressY) <= DOUBLE_CLICK_PIXELS) {
                        event.type = SkinEvent::LBUTTON_DBLCLK;
                        // Forgetting the time makes a quick third press a plain LBUTTON_DOWN again
                        // rather than another double click.
                        m_lastPress = Clock::time_point();
                    } else {
                        m_lastPress = now;
                    }
                    m_lastPressX = event.x;
                    m_lastPressY = event.y;
                }
            } else if (xevent.xbutton.button == Button3) {
                event.type = press ? SkinEvent::RBUTTON_DOWN : SkinEvent::RBUTTON_UP;
            } else if (press && (xevent.xbutton.button == Button4 || xevent.xbutton.button == Button5)) {
                event.type = SkinEvent::WHEEL;
                // X reports the wheel as presses of button 4 (up) and button 5 (down), one press
                // per step; their releases fall to the return below, or each step would count
                // twice.
                event.key = xevent.xbutton.button == Button4 ? 1 : -1;
            } else {
                return;
            }
            break;
        }
        case KeyPress:
            handleKey(xevent);
            return;
        default:
            return;
        }
        m_control->onControlEvent(event);
    }

    // A key goes to the control as its symbol, and what it types as text.
    void handleKey(const XEvent& xevent)
    {
        XKeyEvent key = xevent.xkey;
        char typed[64] = {};
        KeySym symbol = NoSymbol;
        int length = 0;
        // Each control gets its own context on its first key, tied to its window, while the method
        // behind it is shared by the whole dialog. If none can be made, the plain lookup below
        // serves instead.
        if (m_inputContext == nullptr && inputMethod() != nullptr)
            m_inputContext = XCreateIC(inputMethod(), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                       XNClientWindow, m_window, XNFocusWindow, m_window, nullptr);
        if (m_inputContext != nullptr) {
            Status status = 0;
            length = Xutf8LookupString(m_inputContext, &key, typed, int(sizeof typed) - 1, &symbol, &status);
            // On an overflow the buffer was not filled, and with XLookupNone there is no input;
            // the zero length holds back the CHAR event while KEY_PRESSED still goes out.
            if (status == XBufferOverflow || status == XLookupNone)
                length = 0;
        } else {
            length = XLookupString(&key, typed, int(sizeof typed) - 1, &symbol, nullptr);
            // Without an input method only plain ASCII is sure to be UTF-8.
            for (int i = 0; i < length; ++i)
                if (uint8_t(typed[i]) >= 0x80)
                    length = 0;
        }
        const Window self = m_window;
        SkinEvent event;
        event.type = SkinEvent::KEY_PRESSED;
        event.key = controlKey(symbol != NoSymbol ? symbol : XLookupKeysym(&key, 0));
        m_control->onControlEvent(event);
        // Control characters such as Enter (13), Backspace (8) and 0x7F travel as KEY_PRESSED
        // only, so a control does not get them a second time as text. The map is asked because the
        // KEY_PRESSED handler may have destroyed the window, and m_control must not be read then.
        if (length <= 0 || uint8_t(typed[0]) < 0x20 || typed[0] == 0x7F || windows().count(self) == 0)
            return;
        event.type = SkinEvent::CHAR;
        event.text.assign(typed, size_t(length));
        m_control->onControlEvent(event);
    }

    // The input method of the dialog above, opened on the first key typed
    // into one of its controls and closed with the dialog's window.
    XIM inputMethod()
    {
        X11SkinWindow* top = this;
        while (top->m_parent != nullptr)
            top = top->m_parent;
        // The attempt is made once per dialog, whether it succeeds or not, so where no input
        // method can be opened the later keys do not each pay for another try.
        if (top->m_inputMethod == nullptr && !top->m_inputMethodTried) {
            top->m_inputMethodTried = true;
            top->m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
        }
        return top->m_inputMethod;
    }

    // The size limits and the place the program chose: without the place
    // a window manager puts the dialog where its own policy says.
    void writeNormalHints()
    {
        XSizeHints* hints = XAllocSizeHints();
        if (hints == nullptr)
            return;
        hints->flags = USPosition | PPosition;
        // A window in the system's frame keeps the system's limits.
        if (m_limited)
            hints->flags |= PMinSize | (m_maxWidth > 0 && m_maxHeight > 0 ? PMaxSize : 0);
        hints->x = m_rect.left;
        hints->y = m_rect.top;
        hints->min_width = m_minWidth;
        hints->min_height = m_minHeight;
        hints->max_width = m_maxWidth;
        hints->max_height = m_maxHeight;
        XSetWMNormalHints(m_display, m_window, hints);
        XFree(hints);
    }

    // Tells the listener where the client area lies on the screen now.
    void reportMove()
    {
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        reportMove(x, y);
    }

    // Tells the listener where the client area lies on the screen when that
    // changed.
    void reportMove(int x, int y)
    {
        if (x == m_screenX && y == m_screenY)
            return;
        m_screenX = x;
        m_screenY = y;
        m_listener->onMove(x, y);
    }

    // A press on an edge or corner hands the resize to the window manager.
    void startMoveResize(int x, int y)
    {
        const long direction = moveResizeDirection(m_listener->onHitTest(x, y));
        if (direction < 0)
            return;
        // A button press grabs the pointer for this program until the release. The window manager
        // needs the pointer itself to follow the drag, so the grab is given up before the request
        // goes out.
        XUngrabPointer(m_display, CurrentTime);
        XEvent message;
        std::memset(&message, 0, sizeof message);
        message.xclient.type = ClientMessage;
        message.xclient.window = m_window;
        message.xclient.message_type = atom(m_display, "_NET_WM_MOVERESIZE");
        message.xclient.format = 32;
        message.xclient.data.l[0] = x;
        message.xclient.data.l[1] = y;
        message.xclient.data.l[2] = direction;
        message.xclient.data.l[3] = Button1;
        message.xclient.data.l[4] = 1;
        // The request goes to the root window with these two masks, where the window manager
        // listens. Nothing is moved here; the new place and size come back as ConfigureNotify.
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
        XFlush(m_display);
    }

    Display* m_display;
    Window m_window;
    // Not owned. At most one of m_listener and m_control is set, which tells a dialog from a
    // control; with neither, the window is a bare child.
    SkinWindowListener* m_listener;
    // Not owned; setVisible(), notifyOwner() and inputMethod() go through it, so a parent has to
    // live as long as its children are in use.
    X11SkinWindow* m_parent;
    SkinControlListener* m_control;
    std::map<int, Timer> m_timers;
    int m_screenX = -1;
    int m_screenY = -1;
    // The window manager's frame around the window; None while the window
    // sits on the root window.
    Window m_frame = None;
    XIC m_inputContext = nullptr;
    XIM m_inputMethod = nullptr;
    bool m_inputMethodTried = false;
    ::Cursor m_cursor = None;
    Cursor m_cursorShape = CURSOR_ARROW;
    Clock::time_point m_lastPress;
    int m_lastPressX = 0;
    int m_lastPressY = 0;
    bool m_perPixelAlpha;
    Visual* m_visual;
    int m_depth;
    Colormap m_colormap;
    GC m_gc = nullptr;
    // What setRect() last asked for, not what a window manager made of it; the client size in use
    // is m_width by m_height.
    SkinRect m_rect;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    bool m_limited = false;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = false;
    bool m_enabled = true;
    bool m_dirty = true;
    std::string m_text;
    int m_id = 0;
};

} // namespace

std::unique_ptr<SkinWindow> SkinWindow::createTopLevel(SkinWindowListener* listener, const Options& options)
{
    Display* display = os::desktopDisplay();
    if (display == nullptr || listener == nullptr)
        return nullptr;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    Colormap colormap = None;
    XVisualInfo argb;
    // Alpha needs a compositor to blend it and a screen that offers a 32-bit visual. If any of the
    // three tests fails, the window takes the default visual and present() makes its pixels
    // opaque.
    const bool perPixelAlpha = options.perPixelAlpha && compositorRunning(display) &&
                               XMatchVisualInfo(display, screen, 32, TrueColor, &argb) != 0;
    XSetWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    // A window whose depth differs from its parent's cannot inherit the parent's border or
    // colormap, and the server would refuse the 32-bit window without its own. Both pixel values
    // are the 0 from the memset.
    unsigned long mask = CWEventMask | CWBackPixel | CWBorderPixel;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask;
    if (perPixelAlpha) {
        visual = argb.visual;
        depth = 32;
        colormap = XCreateColormap(display, root, visual, AllocNone);
        attributes.colormap = colormap;
        mask |= CWColormap;
    }
    const Window window = XCreateWindow(display, root, 0, 0, unsigned(std::max(1, options.width)),
                                        unsigned(std::max(1, options.height)), 0, depth, InputOutput, visual, mask,
                                        &attributes);
    if (window == None)
        return nullptr;

    setTitle(display, window, options.title);
    XClassHint* classHint = XAllocClassHint();
    if (classHint != nullptr) {
        char name[] = "QuorvanSetup";
        classHint->res_name = name;
        classHint->res_class = name;
        XSetClassHint(display, window, classHint);
        XFree(classHint);
    }
    // Announcing WM_DELETE_WINDOW makes the window manager send a message when the user closes the
    // window, which handle() turns into onClose(), instead of cutting the program's connection.
    Atom deleteWindow = atom(display, "WM_DELETE_WINDOW");
    XSetWMProtocols(display, window, &deleteWindow, 1);
    if (options.frameless) {
        // The Motif hints: decorations given, none of them.
        const long hints[5] = {2, 0, 0, 0, 0};
        const Atom motif = atom(display, "_MOTIF_WM_HINTS");
        XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
    }
    auto made = std::make_unique<X11SkinWindow>(display, window, listener, perPixelAlpha, visual, depth, colormap);
    // Unless the size is 0 by 0, the listener hears onSize() from this call, before the caller has
    // the returned pointer, so its handler cannot count on holding the window yet. Nothing shows
    // until setVisible().
    made->setRect(SkinRect{0, 0, options.width, options.height});
    return made;
}

SkinWindow* SkinWindow::focused() { return g_focused; }

std::unique_ptr<SkinWindow> SkinWindow::createChild(SkinWindow* parent, SkinControlListener* listener)
{
    auto* owner = dynamic_cast<X11SkinWindow*>(parent);
    Display* display = os::openedDesktopDisplay();
    if (owner == nullptr || display == nullptr)
        return nullptr;
    const Window window = XCreateSimpleWindow(display, owner->nativeHandle(), 0, 0, 1, 1, 0, 0, 0);
    if (window == None)
        return nullptr;
    // Without a listener no input is asked for, and X passes a press over the child up to the
    // nearest window above that selects it, so a dialog still gets presses on its bare children.
    if (listener != nullptr) {
        XSelectInput(display, window,
                     ExposureMask | PointerMotionMask | LeaveWindowMask | ButtonPressMask | ButtonReleaseMask |
                         KeyPressMask);
    }
    const int screen = DefaultScreen(display);
    auto made = std::make_unique<X11SkinWindow>(display, window, nullptr, false, DefaultVisual(display, screen),
                                                DefaultDepth(display, screen), None, owner, listener);
    // The child is mapped from the start, but m_width and m_height are still 0, so update() leaves
    // a control unpainted until setRect() gives it a size.
    made->setVisible(true);
    return made;
}
