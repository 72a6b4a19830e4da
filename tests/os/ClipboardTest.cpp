// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/Clipboard.h"
#include "support/PrivateXServer.h"

#include <X11/Xatom.h>

#include <atomic>
#include <thread>

namespace {

// Another program on the same server: reads the clipboard, or owns it and
// serves its text from a thread of its own (as a separate process would).
class OtherProgram {
public:
    // Connects to the server that DISPLAY names, so an object must be made only after the private
    // server is up. The window is never mapped: it serves as owner and requestor of selections and
    // holds the property that answers arrive in.
    OtherProgram() : display_(XOpenDisplay(nullptr))
    {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    }
    // The serving thread uses the same connection, so it has to be joined before the display is
    // closed.
    ~OtherProgram()
    {
        stop_ = true;
        if (server_.joinable())
            server_.join();
        XCloseDisplay(display_);
    }

    // Asks for the clipboard as UTF8_STRING and waits for the answer while
    // this program serves its side; none when the answer is a refusal.
    std::optional<std::string> read(Atom target = 0)
    {
        const Atom property = XInternAtom(display_, "TEST_REPLY", False);
        // A target of 0 means UTF8_STRING. The owner is to store its answer in TEST_REPLY on this
        // window and then send a SelectionNotify.
        XConvertSelection(display_, clipboard_, target ? target : utf8_, property, window_, CurrentTime);
        XFlush(display_);
        // Up to 400 rounds of 5 ms, about 2 seconds. The clipboard's owner may be this very
        // thread, so each round serves its requests before looking for the answer; a blocking wait
        // for the event would never let the owner reply.
        for (int round = 0; round < 400; ++round) {
            os::serveClipboard();
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                // The window also selects property changes, so the owner's write to TEST_REPLY
                // brings a PropertyNotify of its own, which is skipped here.
                if (event.type != SelectionNotify)
                    continue;
                // None as the property is how a selection owner refuses a target.
                if (event.xselection.property == None)
                    return std::nullopt;
                Atom type;
                int format;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                // The length is counted in 32-bit units, so 1 << 20 allows 4 MiB. True deletes the
                // property once it is read, which leaves it clear for the next call.
                XGetWindowProperty(display_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &count, &after, &data);
                // `count` is in items of `format` bits; with format 8 it is the number of bytes.
                std::string text(reinterpret_cast<const char*>(data), count * (format / 8));
                XFree(data);
                return text;
            }
            usleep(5000);
        }
        ADD_FAILURE() << "no answer";
        return std::nullopt;
    }

    // Owns the clipboard and offers the bytes as the given type; a large
    // text goes in pieces (INCR) of chunk bytes.
    void own(const std::string& bytes, Atom type, size_t chunk = 0)
    {
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        // Waits until the server has handled the ownership change. A reader on another connection
        // could otherwise ask before this window owns the clipboard.
        XSync(display_, False);
        // The bytes are captured by value, because the thread outlives this call and its
        // arguments. From here on the connection belongs to the thread until the destructor joins
        // it.
        server_ = std::thread([this, bytes, type, chunk] { serve(bytes, type, chunk); });
    }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

private:
    // Answers requests until `stop_` is set. With chunk 0 the whole text goes into one property.
    // Otherwise the INCR protocol runs: announce the size, then write one piece each time the
    // reader deletes the property, and finish with an empty piece. `requestor`, `property` and
    // `sent` keep the state of the one transfer in progress.
    void serve(const std::string& bytes, Atom type, size_t chunk)
    {
        Window requestor = 0;
        Atom property = 0;
        size_t sent = 0;
        while (!stop_) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) {
                    const XSelectionRequestEvent& request = event.xselectionrequest;
                    XSelectionEvent reply{};
                    reply.type = SelectionNotify;
                    reply.requestor = request.requestor;
                    reply.selection = request.selection;
                    reply.target = request.target;
                    // The reply starts as a refusal; only a request for the offered type sets the
                    // property.
                    reply.property = None;
                    if (request.target == type && chunk == 0) {
                        XChangeProperty(display_, request.requestor, request.property, type, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
                        reply.property = request.property;
                    } else if (request.target == type) {
                        // Xlib takes format 32 data as an array of long, even where long has 64
                        // bits, so the size has to be a long.
                        const long size = static_cast<long>(bytes.size());
                        requestor = request.requestor;
                        property = request.property;
                        // Deletions in the reader's window are what drive the transfer. They are
                        // selected before the INCR property is written, so that the first one
                        // cannot be missed. Event masks are kept per client, so the reader's own
                        // selection is not disturbed.
                        XSelectInput(display_, requestor, PropertyChangeMask);
                        XChangeProperty(display_, requestor, property, atom("INCR"), 32, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(&size), 1);
                        reply.property = request.property;
                    }
                    // Sent only after the property is written, since the reader fetches it as soon
                    // as this event arrives.
                    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
                    XFlush(display_);
                } else if (event.type == PropertyNotify && event.xproperty.window == requestor &&
                           event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
                    // The reader took the last piece: the next one (empty at the end).
                    const size_t length = std::min(chunk, bytes.size() - sent);
                    // The first deletion is that of the INCR announcement and brings the first
                    // piece. With chunk 4096 and 53890 bytes, 13 full pieces are followed by one
                    // of 642 bytes and then an empty one.
                    XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(bytes.data() + sent),
                                    static_cast<int>(length));
                    XFlush(display_);
                    sent += length;
                    // The empty piece ended the transfer. Clearing the window makes the reader's
                    // deletion of that last piece match nothing.
                    if (length == 0)
                        requestor = 0;
                }
            }
            usleep(2000);
        }
    }

    Display* display_;
    Window window_;
    Atom clipboard_, utf8_;
    std::thread server_;
    std::atomic<bool> stop_{false};
};

class ClipboardTest : public ::testing::Test {
protected:
    // A fixture member outlives the locals of a test body, so each OtherProgram closes its
    // connection while the server still runs.
    PrivateXServer server_;
};

} // namespace

TEST_F(ClipboardTest, TextSetHereIsReadByAnotherProgram)
{
    ASSERT_TRUE(server_.running());
    OtherProgram other;
    const std::u16string text = u"黄金 Au(T+D) 1890.5";
    ASSERT_TRUE(os::setClipboardText(text));
    EXPECT_EQ(other.read(), std::optional<std::string>("黄金 Au(T+D) 1890.5"));
    // Here this program reads back the text it owns itself.
    EXPECT_EQ(os::getClipboardText(), std::optional<std::u16string>(text));
    // Only Unicode text is offered.
    EXPECT_EQ(other.read(XA_STRING), std::nullopt);
}

// Empty text must stay distinct from no text: the optional holds an empty string and is not
// nullopt.
TEST_F(ClipboardTest, EmptyTextIsStillText)
{
    ASSERT_TRUE(server_.running());
    OtherProgram other;
    ASSERT_TRUE(os::setClipboardText(u""));
    EXPECT_EQ(other.read(), std::optional<std::string>(""));
    EXPECT_EQ(os::getClipboardText(), std::optional<std::u16string>(u""));
}

TEST_F(ClipboardTest, TextOfAnotherProgramIsRead)
{
    ASSERT_TRUE(server_.running());
    OtherProgram other;
    // `atom` is evaluated before `own` starts the thread, so the two do not use the connection at
    // once.
    other.own("止损 stop-loss", other.atom("UTF8_STRING"));
    EXPECT_EQ(os::getClipboardText(), std::optional<std::u16string>(u"止损 stop-loss"));
}

TEST_F(ClipboardTest, LargeTextArrivesInPieces)
{
    ASSERT_TRUE(server_.running());
    OtherProgram other;
    std::string large;
    for (int i = 0; i < 5000; ++i)
        large += "行情" + std::to_string(i) + "\n";
    other.own(large, other.atom("UTF8_STRING"), 4096);
    const std::optional<std::u16string> text = os::getClipboardText();
    ASSERT_TRUE(text.has_value());
    // The numbers 0 to 4999 have 10 + 2 * 90 + 3 * 900 + 4 * 4000 = 18890 digits. Both Chinese
    // characters take one UTF-16 unit each, so the total is 33890.
    EXPECT_EQ(text->size(), 5000u * 3 + 18890); // two characters, the digits and the newline per line
}

TEST_F(ClipboardTest, OnlyEightBitTextGivesNone)
{
    ASSERT_TRUE(server_.running());
    OtherProgram other;
    // Only STRING is offered, so a request for UTF8_STRING is answered with a refusal.
    other.own("latin", XA_STRING);
    EXPECT_EQ(os::getClipboardText(), std::nullopt);
}

TEST_F(ClipboardTest, EmptyClipboardGivesNone)
{
    ASSERT_TRUE(server_.running());
    EXPECT_EQ(os::getClipboardText(), std::nullopt);
}

// The helpers' connection follows the display: a server that went away is
// replaced by the one the environment names next.
TEST(ClipboardServers, AServerThatWentAwayIsReplaced)
{
    {
        // The inner scope ends the first server before the second one starts.
        PrivateXServer first;
        ASSERT_TRUE(first.running());
        ASSERT_TRUE(os::setClipboardText(u"first"));
        EXPECT_EQ(os::getClipboardText(), std::optional<std::u16string>(u"first"));
    }
    PrivateXServer second;
    ASSERT_TRUE(second.running());
    // What this program owned went with the first server.
    EXPECT_EQ(os::getClipboardText(), std::nullopt);
    OtherProgram other;
    ASSERT_TRUE(os::setClipboardText(u"second"));
    EXPECT_EQ(other.read(), std::optional<std::string>("second"));
}

TEST(ClipboardText, InvalidUtf16IsRefused)
{
    // 0xD800 is a high surrogate, which is valid only with a low surrogate after it, so this
    // string has no UTF-8 form.
    const std::u16string lone(1, static_cast<char16_t>(0xD800));
    EXPECT_FALSE(os::setClipboardText(lone));
}
