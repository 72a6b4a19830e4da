/*
 * Exchanges UTF-8 text with other X programs through the CLIPBOARD selection, using a tiny window
 * of its own. Setting text only claims the selection and keeps a copy; the bytes travel later,
 * when another program asks and the event reaches handle and answer. Reading runs the other way: a
 * conversion is requested, waitFor picks out the reply, and readReply collects the property. All
 * functions share one unlocked global state, tied to the display connection it was made on.
 * Requests are served only while serveClipboard or a wait is running, so the former must be called
 * regularly.
 */
#include "os/Clipboard.h"

#include "os/DesktopDisplay.h"
#include "os/TextEncoding.h"

#include <climits>

#include <X11/Xatom.h>

#include <poll.h>

#include <chrono>
#include <cstring>

namespace os {

namespace {

// How long a reader waits for the clipboard's owner at each step.
constexpr std::chrono::milliseconds REPLY_TIMEOUT{1000};

// Everything here is valid for one connection only, so prepare replaces it as a whole when the
// connection changes.
struct Clipboard {
    Display* display = nullptr; // the connection the window and atoms belong to
    Window window = 0; // owns the selection and receives the replies
    Atom CLIPBOARD = 0, UTF8_STRING = 0, TARGETS = 0, INCR = 0, PROPERTY = 0;
    // Mirrors the server's view as of the last event handled: set after a confirmed claim, cleared
    // by SelectionClear.
    bool owned = false;
    std::string text; // what this program put on the clipboard
};

Clipboard clipboard;

bool toUtf8(const std::u16string& text, std::string& utf8)
{
    // The converter counts bytes, and each UTF-16 unit has two.
    return convertEncoding("UTF-16LE", "UTF-8", reinterpret_cast<const char*>(text.data()), text.size() * 2, utf8);
}

std::optional<std::u16string> toUtf16(const std::string& utf8)
{
    std::string bytes;
    if (!convertEncoding("UTF-8", "UTF-16LE", utf8.data(), utf8.size(), bytes))
        return std::nullopt;
    // Back from bytes to units: a four-byte UTF-8 character becomes four bytes of UTF-16, which is
    // a surrogate pair of two units.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(&text[0], bytes.data(), text.size() * 2);
    return text;
}

// Returns the current connection with window and atoms ready on it, or null without a display.
// Callers go through here before they use the clipboard's window or atoms, because a reconnect
// makes the old ones meaningless.
Display* prepare()
{
    Display* display = desktopDisplay();
    if (!display || (clipboard.window && clipboard.display == display))
        return display;
    // A new connection: what this program owned went with the old one.
    clipboard = Clipboard{};
    clipboard.display = display;
    clipboard.CLIPBOARD = XInternAtom(display, "CLIPBOARD", False);
    clipboard.UTF8_STRING = XInternAtom(display, "UTF8_STRING", False);
    clipboard.TARGETS = XInternAtom(display, "TARGETS", False);
    clipboard.INCR = XInternAtom(display, "INCR", False);
    clipboard.PROPERTY = XInternAtom(display, "QUORVAN_CLIPBOARD", False);
    XSetWindowAttributes attribs{};
    // The pieces of an INCR transfer are announced by PropertyNotify on this window; without this
    // mask readReply would wait for them in vain.
    attribs.event_mask = PropertyChangeMask;
    clipboard.window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                                     CopyFromParent, CWEventMask, &attribs);
    return display;
}

// Serves one request for the selection: the data goes into a property on the requestor's window,
// then a SelectionNotify tells it where to look. The requestor waits for that event, so it is sent
// for refusals too.
void answer(Display* display, const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None means refusal and stays in place unless one of the branches below has stored the data.
    reply.property = None;
    // Old clients name no property: the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    // The limit counts four-byte units, hence the multiplication below, and the 64 bytes leave
    // room for the request's own fields. With a limit of 65535 units, or 262140 bytes, the longest
    // text served has 262075 bytes; a longer one is refused, since the text is sent in a single
    // request.
    const long limit = XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    if (clipboard.owned && request.selection == clipboard.CLIPBOARD) {
        if (request.target == clipboard.TARGETS) {
            const Atom targets[] = {clipboard.TARGETS, clipboard.UTF8_STRING};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 2);
            reply.property = property;
        } else if (request.target == clipboard.UTF8_STRING &&
                   clipboard.text.size() + 64 < static_cast<size_t>(limit) * 4) {
            XChangeProperty(display, request.requestor, property, clipboard.UTF8_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(clipboard.text.data()),
                            static_cast<int>(clipboard.text.size()));
            reply.property = property;
        }
    }
    XErrorTrap trap(display); // the requestor may be gone already
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void handle(Display* display, const XEvent& event)
{
    if (event.type == SelectionRequest) {
        answer(display, event.xselectionrequest);
    } else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard.CLIPBOARD) {
        // Another owner has taken the selection, so the kept text no longer is the clipboard's
        // content and reads must ask that owner.
        clipboard.owned = false;
        clipboard.text.clear();
    }
}

// Waits for the event that the predicate picks, serving the clipboard
// meanwhile; false after the time limit.
template <typename Predicate>
bool waitFor(Display* display, XEvent& found, Predicate wanted)
{
    // One deadline covers the whole wait; unrelated events do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + REPLY_TIMEOUT;
    for (;;) {
        // Xlib may already have read events into its own queue, where poll on the socket would not
        // see them, so the queue is emptied before each sleep.
        while (XPending(display)) {
            XNextEvent(display, &found);
            if (wanted(found))
                return true;
            handle(display, found);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // The result is not needed: after data, a time-out or a signal, the loop checks the queue
        // and the deadline again.
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// Reads (and deletes) the reply property; a large text comes in pieces
// (INCR), each announced by a new value of the property.
bool readReply(Display* display, std::string& text)
{
    unsigned char* data = nullptr;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    // The True argument deletes the property once it is read. For an INCR reply that deletion is
    // the signal for the owner to send the first piece.
    if (XGetWindowProperty(display, clipboard.window, clipboard.PROPERTY, 0, LONG_MAX, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    if (type == clipboard.UTF8_STRING && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    if (type == clipboard.UTF8_STRING)
        return true;
    if (type != clipboard.INCR)
        return false;
    // Each pass has its own time limit, so a long transfer may take longer than REPLY_TIMEOUT in
    // total as long as pieces keep coming.
    for (;;) {
        XEvent event;
        const bool arrived = waitFor(display, event, [](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == clipboard.window &&
                   e.xproperty.atom == clipboard.PROPERTY && e.xproperty.state == PropertyNewValue;
        });
        if (!arrived)
            return false;
        // Deleting the piece while reading it asks the owner for the next one.
        if (XGetWindowProperty(display, clipboard.window, clipboard.PROPERTY, 0, LONG_MAX, True, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success)
            return false;
        const bool piece = type == clipboard.UTF8_STRING && format == 8;
        if (piece)
            text.append(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        if (!piece)
            return false;
        // An empty piece marks the end of the transfer.
        if (count == 0)
            return true;
    }
}

} // namespace

bool setClipboardText(const std::u16string& text)
{
    // Text that cannot be offered is refused before any connection opens.
    std::string utf8;
    if (!toUtf8(text, utf8))
        return false;
    Display* display = prepare();
    if (!display)
        return false;
    XSetSelectionOwner(display, clipboard.CLIPBOARD, clipboard.window, CurrentTime);
    // The claim itself returns no result, so the server is asked who owns the selection now.
    if (XGetSelectionOwner(display, clipboard.CLIPBOARD) != clipboard.window)
        return false;
    clipboard.owned = true;
    clipboard.text = utf8;
    return true;
}

std::optional<std::u16string> getClipboardText()
{
    Display* display = prepare();
    if (!display)
        return std::nullopt;
    // A SelectionClear may still be queued. Handling it first keeps the next check from returning
    // text that another program has since replaced.
    serveClipboard();
    // The program's own text is returned directly; no request to itself is needed.
    if (clipboard.owned)
        return toUtf16(clipboard.text);
    if (XGetSelectionOwner(display, clipboard.CLIPBOARD) == None)
        return std::nullopt;
    // Removes what an abandoned earlier transfer may have left, so that it is not taken for this
    // reply.
    XDeleteProperty(display, clipboard.window, clipboard.PROPERTY);
    XConvertSelection(display, clipboard.CLIPBOARD, clipboard.UTF8_STRING, clipboard.PROPERTY, clipboard.window,
                      CurrentTime);
    XEvent event;
    const bool answered = waitFor(display, event, [](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == clipboard.window &&
               e.xselection.selection == clipboard.CLIPBOARD;
    });
    std::string text;
    // A property of None is the owner's refusal, for instance when it has no UTF-8 text.
    if (!answered || event.xselection.property == None || !readReply(display, text))
        return std::nullopt;
    return toUtf16(text);
}

// Never opens a connection. It drains the queue of the shared connection, and events that do not
// concern the clipboard are dropped.
void serveClipboard()
{
    Display* display = openedDesktopDisplay();
    if (!display)
        return;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        handle(display, event);
    }
}

} // namespace os
