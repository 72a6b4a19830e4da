#pragma once

// Runs of the program itself on an X server of the test's own, each in a home
// of its own, with the built pack or a damaged one beside a copy of the
// program: the fixture and the screen helpers that the journeys share.
#include "installer/ZipFixture.h"
#include "support/FreePort.h"
#include "support/PackBytes.h"
#include "support/PackForPorts.h"
#include "support/PressEnter.h"
#include "support/PrivateXServer.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/UserFolders.h"
#include "support/WritablePathGuard.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/ResourcesMgr.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcConvert.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
// The caption band at the window's top, at interface scale 1.
constexpr int kCaptionBand = 25;
// The start screen's background, (28, 37, 56).
constexpr uint32_t kStartScreenColour = 0x1C2538;
// The green of a panel's main button, (38, 186, 110).
constexpr uint32_t kButtonColour = 0x26BA6E;
// The left column of the world scene, at interface scale 1: its width and
// the top bar's bottom edge, where its buttons start.
constexpr int kLeftColumnWidth = 61;
constexpr int kTopBarBottom = kCaptionBand + 85;
// The foot of the top bar's account button (60 high under the caption band),
// from which the user menu hangs, at interface scale 1.
constexpr int kAccountButtonFoot = kCaptionBand + 60;

inline std::string builtPack() { return readWholeFile(QUORVAN_PACK_FILE); }

inline std::string packWithout(const std::string& name)
{
    auto entries = packEntries(builtPack());
    const auto removed = std::remove_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.first == name; });
    EXPECT_NE(removed, entries.end()) << name << " is not in the built pack";
    entries.erase(removed, entries.end());
    return packBytes(entries);
}

// The title the program must give its window: the language table's text of
// "quorvan", read from the built pack.
inline std::string titleOfLanguageTable()
{
    engine::FileUtils::getInstance()->addSearchPath(fs::path(QUORVAN_PACK_FILE).parent_path().string() + "/");
    if (!ResourcesMgr::getInstance()->loadExtenData())
        return std::string();
    DataBasePack::setOpener([](const std::string& name, uint8_t key) {
        return ResourcesMgr::getInstance()->openExtenPacket(name, key);
    });
    if (!LanguageDataBase::init(DataBaseFiles::kLanguage, true))
        return std::string();
    return LanguageDataBase::getText("quorvan");
}

// The overrides file that points the program at peers on other ports than
// the built configuration's.
inline std::string exconfigForPorts(uint16_t web, uint16_t quote, uint16_t trade)
{
    return ::configForPorts(QUORVAN_CONFIG_SOURCE, web, quote, trade, false);
}

inline std::string packForPorts(uint16_t web, uint16_t quote, uint16_t trade)
{
    return ::packForPorts(QUORVAN_PACK_FILE, QUORVAN_CONFIG_SOURCE, web, quote, trade);
}

// The candle colours of the default skin: rise (232, 83, 74) and fall
// (42, 171, 62).
constexpr uint32_t kRiseColour = 0xE8534A;
constexpr uint32_t kFallColour = 0x2AAB3E;

struct Box {
    int x, y, width, height;
};

// A window's pixels at one moment, as 0xRRGGBB.
class Screenshot {
public:
    Screenshot(Display* display, Window window, int width, int height) : m_width(width), m_height(height)
    {
        XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr || image->bits_per_pixel != 32) {
            if (image != nullptr)
                XDestroyImage(image);
            return;
        }
        m_pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < width; ++x)
                m_pixels[size_t(y) * size_t(width) + size_t(x)] = row[x] & 0xFFFFFF;
        }
        XDestroyImage(image);
    }

    // False when the window could not be read as 32-bit pixels.
    bool taken() const { return !m_pixels.empty(); }
    uint32_t pixel(int x, int y) const
    {
        return inside(x, y) ? m_pixels[size_t(y) * size_t(m_width) + size_t(x)] : 0;
    }
    int count(const Box& box, uint32_t colour) const
    {
        return countWhere(box, [colour](uint32_t pixel) { return pixel == colour; });
    }
    int countOther(const Box& box, uint32_t colour) const
    {
        return countWhere(box, [colour](uint32_t pixel) { return pixel != colour; });
    }
    // Pixels inside the boxes left out never count as differing.
    bool differs(const Screenshot& other, const Box& box, const std::vector<Box>& leftOut = {}) const
    {
        return countDiffering(other, box, leftOut) > 0;
    }
    int countDiffering(const Screenshot& other, const Box& box, const std::vector<Box>& leftOut = {}) const
    {
        return countWhereAt(box, [&](int x, int y, uint32_t pixel) {
            return pixel != other.pixel(x, y) && std::none_of(leftOut.begin(), leftOut.end(), [x, y](const Box& out) {
                       return x >= out.x && y >= out.y && x < out.x + out.width && y < out.y + out.height;
                   });
        });
    }

private:
    bool inside(int x, int y) const
    {
        return !m_pixels.empty() && x >= 0 && y >= 0 && x < m_width && y < m_height;
    }
    template <class Takes>
    int countWhere(const Box& box, Takes takes) const
    {
        return countWhereAt(box, [&takes](int, int, uint32_t pixel) { return takes(pixel); });
    }
    template <class Takes>
    int countWhereAt(const Box& box, Takes takes) const
    {
        int found = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                found += inside(x, y) && takes(x, y, pixel(x, y)) ? 1 : 0;
        return found;
    }

    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

class ProgramRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_FALSE(home.path().empty());
        pointUserFoldersAt(home.path());
        fs::create_directories(home.path("data/Quorvan"));
        fs::create_directories(home.path("program"));
        fs::copy_file(QUORVAN_PROGRAM, program());
        setenv("QUORVAN_HEADLESS", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }

    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    std::string program() const { return home.path("program/Quorvan"); }
    // Everything the program logged so far, oldest run first: the files are
    // named by their start time, and a folder lists them in no set order.
    std::string programLog()
    {
        std::vector<std::string> files;
        for (const auto& file : fs::directory_iterator(home.path("data/Quorvan/log")))
            files.push_back(file.path().string());
        std::sort(files.begin(), files.end());
        std::string log;
        for (const std::string& file : files)
            log += readWholeFile(file);
        return log;
    }

    // Every log line of the run that names a text id on screen: a language
    // key the table lacks.
    std::string missingTexts()
    {
        std::string found;
        const std::string log = programLog();
        for (size_t at = log.find("get lang data failed:"); at != std::string::npos;
             at = log.find("get lang data failed:", at + 1))
            found += log.substr(at, log.find('\n', at) - at) + "\n";
        return found;
    }

    void usePack(const std::string& bytes) { writeWholeFile(home.path("program/res.ext"), bytes); }

    // The user defaults the program finds at its start.
    void storeDefaults(const std::string& items)
    {
        writeWholeFile(home.path("data/Quorvan/UserDefault_300.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n" + items +
                           "</userDefaultRoot>\n");
    }

    // The market peer on free ports of its own, its authority set for the
    // program, and those ports; it knows the member "13800138000"
    // ("demo1234"). Null, with the test failed, when it does not come up.
    struct Peer {
        std::unique_ptr<SpawnedProgram> program;
        uint16_t web = 0, quote = 0, trade = 0;
    };
    // Further options go to the peer as they stand.
    Peer startPeer(const std::vector<std::string>& options = {})
    {
        Peer peer;
        peer.web = freePort();
        peer.quote = freePort();
        peer.trade = freePort();
        const std::string authority = home.path("peer-ca.pem");
        std::vector<std::string> arguments{MARKET_PEER,   "--web-port",  std::to_string(peer.web),
                                           "--quote-port", std::to_string(peer.quote), "--trade-port",
                                           std::to_string(peer.trade), "--ca-file", authority};
        arguments.insert(arguments.end(), options.begin(), options.end());
        peer.program = std::make_unique<SpawnedProgram>(arguments);
        if (!peer.program->waitForOutput("account 13800138000")) {
            ADD_FAILURE() << "the market peer did not come up on ports " << peer.web << ", " << peer.quote << ", "
                          << peer.trade << ": " << peer.program->output();
            peer.program.reset();
        }
        setenv("QUORVAN_CA_FILE", authority.c_str(), 1);
        return peer;
    }

    struct StoredPairRun {
        Peer peer;
        std::unique_ptr<SpawnedProgram> run;
        Window window = 0;
    };

    // The program with the built pack, signing in with the peer's member
    // sealed in the home's data folder, as the program keeps it, against the
    // market peer on free ports (the pack's configuration pointed at them:
    // another run on the machine may hold the configuration's own ports);
    // its window once shown. No program, with the test failed and the reason
    // given, when the peer does not come up. With `bankOffered` the trading
    // area offers the member's bank customer the bank's sign-in; the stored
    // settings ask for the 150 % interface scale when `interfaceScale` is 1.5.
    StoredPairRun startWithStoredPair(bool bankOffered = false)
    {
        StoredPairRun started;
        started.peer = startPeer();
        if (!started.peer.program)
            return started;
        usePack(packForPorts(started.peer.web, started.peer.quote, started.peer.trade));
        engine::FileUtils::getInstance()->setWritablePath(home.path("data/Quorvan/"));
        // The settings of an earlier case's folder give way to the run's.
        engine::UserDefault::destroyInstance();
        UserData::getInstance()->saveAccount("13800138000", "demo1234", false);
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
        // The trading area offers the bank's sign-in once the trade gateway
        // signed the member in; most runs have no bank business.
        engine::UserDefault::getInstance()->setBoolForKey("pcShowBusinessLoginNo", !bankOffered);
        engine::UserDefault::getInstance()->setIntegerForKey("winNewScale", interfaceScale > 1 ? 1 : 0);
        engine::UserDefault::getInstance()->flush();
        started.run = start();
        started.window = waitForWindow(*started.run);
        return started;
    }

    // The id of a process whose program is the file (a copy that a copy of
    // the case started); 0 when none runs.
    static pid_t copyRunningFrom(const std::string& path)
    {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe == fs::path(path))
                return pid_t(std::stol(entry.path().filename().string()));
        }
        return 0;
    }

    // Ends the process by its id: asked first, then made to.
    static void endProcess(pid_t process)
    {
        ::kill(process, SIGTERM);
        for (int wait = 0; wait < 500 && ::kill(process, 0) == 0; ++wait)
            usleep(10000);
        if (::kill(process, 0) == 0)
            ::kill(process, SIGKILL);
        for (int wait = 0; wait < 500 && ::kill(process, 0) == 0; ++wait)
            usleep(10000);
    }

    // Waits up to 30 seconds for the line to be in the logs that many times.
    bool waitForLogCount(const std::string& line, size_t times)
    {
        const auto count = [&] {
            const std::string log = programLog();
            size_t found = 0;
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                ++found;
            return found;
        };
        for (int round = 0; round < 3000 && count() < times; ++round)
            usleep(10000);
        return count() >= times;
    }

    // The signed-in program's world scene in place: the start screen gone
    // and the left column drawn and holding still. The rest of the window
    // never does: the prices tick, the status bar's ticker and clock move.
    void waitForWorld(const StoredPairRun& signedIn)
    {
        ASSERT_TRUE(signedIn.run);
        const Window window = signedIn.window;
        ASSERT_NE(window, 0u) << signedIn.run->output();
        ASSERT_TRUE(waitForLog(*signedIn.run, "ConnectingLayer removed")) << programLog();
        ASSERT_TRUE(waitFor([&] {
            const Geometry shown = geometry(window);
            return shareOfColour(window, shown.width, shown.height, kCaptionBand, kStartScreenColour) < 0.3;
        })) << "the start screen never went";
        const Geometry shown = geometry(window);
        ASSERT_TRUE(waitUntilStill(window, Box{0, kTopBarBottom, kLeftColumnWidth, shown.height - 30 - kTopBarBottom}))
            << "the left column never held still";
    }

    // Waits up to 30 seconds for the line in the program's log.
    bool waitForLog(SpawnedProgram& run, const std::string& line)
    {
        const auto logged = [&] { return programLog().find(line) != std::string::npos; };
        for (int round = 0; round < 3000 && !logged() && !run.finished(); ++round)
            usleep(10000);
        return logged();
    }

    std::unique_ptr<SpawnedProgram> start(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), program());
        auto run = std::make_unique<SpawnedProgram>(arguments, true);
        EXPECT_TRUE(run->started());
        return run;
    }

    // The program's main window once it is shown; 0 when the program ends or
    // shows none within 30 seconds.
    Window waitForWindow(SpawnedProgram& run)
    {
        for (int round = 0; round < 3000 && !run.finished(); ++round) {
            if (Window window = shownWindowOfClass("Quorvan"))
                return window;
            usleep(10000);
        }
        return 0;
    }

    // The program's main window once its sign-in layer is shown and the
    // animations have ended; 0, with the failure added, when either does not
    // come.
    Window waitForSignInLayer(SpawnedProgram& run)
    {
        const Window window = waitForWindow(run);
        if (window == 0) {
            ADD_FAILURE() << "no window: " << run.output();
            return 0;
        }
        if (!waitForLog(run, "sign-in layer shown")) {
            ADD_FAILURE() << "no sign-in layer: " << programLog();
            return 0;
        }
        if (!waitUntilStill(window)) {
            ADD_FAILURE() << "the sign-in layer never held still";
            return 0;
        }
        return window;
    }

    Window shownWindowOfClass(const char* windowClass)
    {
        return shownTopLevel([windowClass](Window, const char* shownClass) {
            return shownClass != nullptr && std::string(shownClass) == windowClass;
        });
    }

    // The first shown top-level window that the test takes, given the
    // window and its class (null for a window without one); 0 when none.
    // Under a window manager the program's windows stand in its frames.
    template <typename Takes>
    Window shownTopLevel(Takes takes, Window under = 0)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(display, under ? under : DefaultRootWindow(display), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            XClassHint hint{};
            const bool classed = XGetClassHint(display, children[i], &hint);
            if (takes(children[i], classed ? hint.res_class : nullptr))
                found = children[i];
            else if (!classed && under == 0)
                found = shownTopLevel(takes, children[i]);
            if (classed) {
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    std::string utf8Property(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data);
        std::string text = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data)
            XFree(data);
        return text;
    }

    bool maximised(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data);
        const Atom* states = reinterpret_cast<const Atom*>(data);
        const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        const bool found = data && std::count(states, states + count, vertical) == 1 &&
                           std::count(states, states + count, horizontal) == 1;
        if (data)
            XFree(data);
        return found;
    }

    struct Geometry {
        int x, y, width, height;
        bool operator==(const Geometry& other) const
        {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
    };

    Geometry geometry(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return Geometry{x, y, attributes.width, attributes.height};
    }

    // Whether the first top-level window is stacked above the second.
    bool above(Window upper, Window lower)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return false;
        // Bottom first.
        Window* end = children + count;
        Window* upperAt = std::find(children, end, upper);
        Window* lowerAt = std::find(children, end, lower);
        const bool found = upperAt != end && lowerAt != end && upperAt > lowerAt;
        XFree(children);
        return found;
    }

    // Whether every pixel of the window's (or the root's) rows from `top` on
    // is black.
    bool allBlack(Window window, int width, int height, int top = 0)
    {
        const Screenshot picture(display, window, width, height);
        return height > top && picture.taken() && picture.countOther(Box{0, top, width, height - top}, 0) == 0;
    }

    // A white root: a window that nothing drew does not look black.
    void whitenRoot()
    {
        const Window root = DefaultRootWindow(display);
        XSetWindowBackground(display, root, WhitePixel(display, DefaultScreen(display)));
        XClearWindow(display, root);
        XSync(display, False);
        ASSERT_FALSE(allBlack(root, kScreenWidth, kScreenHeight));
    }

    // A left click at the point of the window.
    void clickAt(Window window, int x, int y)
    {
        moveTo(window, x, y);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.type = type;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.x_root = x;
            event.xbutton.y_root = y;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            // A second apart: two clicks are never one double-click.
            event.xbutton.time = clickTime;
            XSendEvent(display, window, False, NoEventMask, &event);
        }
        clickTime += 1000;
        XSync(display, False);
    }

    // The window manager's close button pressed: the window is asked to
    // close.
    void pressCloseButton(Window window)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    }

    // The pointer moved to the point of the window.
    void moveTo(Window window, int x, int y)
    {
        XEvent event{};
        event.type = MotionNotify;
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(display);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.same_screen = True;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }

    // Key presses of the texts of a form's rows in the window (digits,
    // lower-case letters, '-'), Tab between two rows, Return after the last.
    void typeRows(Window window, const std::vector<std::string>& rows)
    {
        for (size_t row = 0; row < rows.size(); ++row) {
            for (char c : rows[row])
                pressKey(window, c == '-' ? "minus" : std::string(1, c));
            pressKey(window, row + 1 < rows.size() ? "Tab" : "Return");
        }
    }
    void pressKey(Window window, const std::string& name)
    {
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        sendKey(window, KeyPress, key, 0);
        sendKey(window, KeyRelease, key, 0);
        XSync(display, False);
    }
    // One key event with the modifiers held; the caller syncs.
    void sendKey(Window window, int type, KeyCode code, unsigned state)
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = code;
        event.xkey.state = state;
        event.xkey.same_screen = True;
        XSendEvent(display, window, False, NoEventMask, &event);
    }

    // Waits up to 30 seconds for the line in the log after its first
    // `from` bytes.
    bool waitForLogAfter(SpawnedProgram& run, const std::string& line, size_t from)
    {
        const auto logged = [&] {
            const std::string log = programLog();
            return log.size() > from && log.find(line, from) != std::string::npos;
        };
        for (int round = 0; round < 3000 && !logged() && !run.finished(); ++round)
            usleep(10000);
        return logged();
    }

    // The boxes where the window's picture changes by recolouring alone:
    // the chart panes' last-price pointers, which blink for ever once their
    // price changed. The program names them in a property of its window,
    // as x, y, width and height from the window's top left corner.
    std::vector<Box> recolouredBoxes(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, "_QUORVAN_RECOLOURED_BOXES", False), 0, 4096,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data);
        std::vector<Box> boxes;
        // Xlib hands 32-bit numbers over as longs.
        const auto* numbers = reinterpret_cast<const long*>(data);
        for (unsigned long at = 0; data != nullptr && format == 32 && at + 4 <= count; at += 4)
            boxes.push_back(Box{int(numbers[at]), int(numbers[at + 1]), int(numbers[at + 2]), int(numbers[at + 3])});
        if (data)
            XFree(data);
        return boxes;
    }
    // The window's picture, with the recoloured boxes named before and
    // after it was taken added to `leftOut`: a wait never counts a blink as
    // a change, however a step falls between the two readings.
    Screenshot pictureLeavingOut(Window window, std::vector<Box>& leftOut)
    {
        const auto add = [&] {
            for (const Box& box : recolouredBoxes(window)) {
                if (std::none_of(leftOut.begin(), leftOut.end(), [&box](const Box& known) {
                        return known.x == box.x && known.y == box.y && known.width == box.width &&
                               known.height == box.height;
                    }))
                    leftOut.push_back(box);
            }
        };
        add();
        Screenshot picture = pictureOf(window);
        add();
        return picture;
    }

    // Waits until the window's picture (in the box) holds still, 30 s at
    // most: for half a second no two pictures 100 ms apart differ in more
    // pixels than a text field's blinking caret covers, outside the boxes
    // of the blinking last-price pointers. A popup popping up to its size,
    // a page coming in and the loading overlay (presses are ignored while
    // it shows) all change more than that; a loaded machine only takes
    // longer.
    bool waitUntilStill(Window window, const Box& box)
    {
        constexpr int kCaretPixels = 300;
        constexpr int kStillPictures = 5;
        // A small box (a button) holds still to the pixel.
        const int allowed = std::min(kCaretPixels, box.width * box.height / 100);
        std::vector<Box> blinking;
        Screenshot last = pictureLeavingOut(window, blinking);
        int still = 0;
        for (int round = 0; round < 300 && still < kStillPictures; ++round) {
            usleep(100000);
            Screenshot next = pictureLeavingOut(window, blinking);
            still = next.taken() && next.countDiffering(last, box, blinking) <= allowed ? still + 1 : 0;
            last = std::move(next);
        }
        return still >= kStillPictures;
    }
    bool waitUntilStill(Window window) { return waitUntilStill(window, wholeOf(window)); }

    // Waits until the window's picture (in the box) has changed from
    // `before` (what a click started has begun to show) and then holds
    // still; 30 s at most for each. A pointer's blink is no change.
    bool waitForChangeThenStill(Window window, const Screenshot& before, const Box& box)
    {
        bool changed = false;
        std::vector<Box> blinking;
        for (int round = 0; round < 300 && !changed; ++round) {
            usleep(100000);
            changed = pictureLeavingOut(window, blinking).differs(before, box, blinking);
        }
        return changed && waitUntilStill(window, box);
    }
    bool waitForChangeThenStill(Window window, const Screenshot& before)
    {
        return waitForChangeThenStill(window, before, wholeOf(window));
    }

    // Polls the condition every 100 ms until it holds, 30 s at most.
    template <class Condition>
    static bool waitFor(Condition condition)
    {
        for (int round = 0; round < 300 && !condition(); ++round)
            usleep(100000);
        return condition();
    }

    // Polls the measure every 100 ms until it has moved more than
    // `tolerance` away from `from` and then stays within `tolerance` for half
    // a second; 30 s at most for each. For a part of the picture that
    // changes a little all the time (candles under a panel that goes).
    template <class Measure>
    static bool waitForSettledChange(Measure measure, int from, int tolerance)
    {
        int last = from;
        if (!waitFor([&] { return std::abs((last = measure()) - from) > tolerance; }))
            return false;
        int settled = 0;
        for (int round = 0; round < 300 && settled < 5; ++round) {
            usleep(100000);
            const int next = measure();
            settled = std::abs(next - last) <= tolerance ? settled + 1 : 0;
            last = next;
        }
        return settled >= 5;
    }

    // A left click at the point, then until the window's picture in the box
    // has changed in more than a twentieth of its pixels (a price tick under
    // it changes a few; a pointer's blink counts for none) and holds still:
    // what the click opened or closed is in place.
    bool clickThenStill(Window window, int x, int y, const Box& box)
    {
        std::vector<Box> blinking;
        const Screenshot before = pictureLeavingOut(window, blinking);
        clickAt(window, x, y);
        const int changed = box.width * box.height / 20;
        return waitFor([&] {
                   return pictureLeavingOut(window, blinking).countDiffering(before, box, blinking) > changed;
               }) &&
               waitUntilStill(window, box);
    }

    // A button that goes away when pressed, pressed at the point: the
    // pointer rests over it first until the box shows the change that
    // brings (the button's pressed colour), then the click. True once the
    // box no longer shows what it showed under the pointer; a colour would
    // not tell, as the chart beneath a green button can be as green as it
    // (a fall's candles and last-price tag).
    bool pressUntilGone(Window window, const Box& box, int x, int y)
    {
        const Screenshot shown = pictureOf(window);
        moveTo(window, x, y);
        if (!waitForChangeThenStill(window, shown, box)) {
            ADD_FAILURE() << "the button shows no pointer over it";
            return false;
        }
        const Screenshot hovered = pictureOf(window);
        clickAt(window, x, y);
        return waitFor([&] { return pictureOf(window).countDiffering(hovered, box) * 2 > box.width * box.height; });
    }

    // The member's bulletin, which pops up after the sign-in, closed by its
    // green "Close", pressed once the bulletin has grown to its size (its
    // button passes the box on the way).
    void closeBulletin(Window window)
    {
        const Box close = centred(Box{940, 600, 60, 25});
        const int area = close.width * close.height;
        EXPECT_TRUE(waitFor([&] { return pictureOf(window).count(close, kButtonColour) * 2 > area; }) &&
                    waitUntilStill(window, close))
            << "no bulletin";
        EXPECT_TRUE(pressUntilGone(window, close, centredX(970), centredY(612))) << "the bulletin stayed";
    }

    // The settings dialog's language picker: Chinese. The points are those
    // of the settings journey.
    void switchToChinese(SpawnedProgram& run, Window window) { switchLanguage(run, window, true); }
    void switchToEnglish(SpawnedProgram& run, Window window) { switchLanguage(run, window, false); }
    void switchLanguage(SpawnedProgram& run, Window window, bool chinese)
    {
        const size_t logged = programLog().size();
        const Geometry shown = geometry(window);
        const auto scaled = [this](int points) { return int(points * interfaceScale); };
        // The dialog's columns stand elsewhere at 150 %.
        const int list = interfaceScale > 1 ? 738 : 626;
        const auto row = [&](int sectionY) { return scaled(580 - sectionY); };
        const Box languageButton{list + scaled(20), row(284) - scaled(15), scaled(200), scaled(30)};
        ASSERT_TRUE(clickThenStill(window, shown.width - scaled(25), shown.height - scaled(13), languageButton))
            << "no settings";
        const Box picker{list + scaled(20), row(284) + scaled(20), scaled(200), scaled(90)};
        ASSERT_TRUE(clickThenStill(window, list + scaled(120), row(284), picker)) << "no language picker";
        // The picker's rows: Chinese, then English.
        ASSERT_TRUE(clickThenStill(window, list + scaled(120), row(284) + scaled(chinese ? 40 : 85),
                                   Box{list + scaled(20), row(284) - scaled(15), scaled(200), scaled(125)}));
        ASSERT_TRUE(waitForLogAfter(run, chinese ? "set language:0" : "set language:1", logged)) << programLog();
        // The settings dialog closes on Esc: most of its box shows the panes
        // again. The panes never hold still (live prices, the last-price
        // pointers' blink), so the wait is for the dialog to go.
        const Box dialog{list, scaled(110), shown.width - list, scaled(500)};
        const Screenshot open = pictureOf(window);
        pressKey(window, "Escape");
        ASSERT_TRUE(waitFor([&] { return pictureOf(window).countDiffering(open, dialog) > dialog.width * dialog.height / 4; }))
            << "the settings stayed";
    }

    // A point of a popup centred on the scene below the caption band, given
    // at interface scale 1: the popup keeps its centre and grows with the
    // scale.
    int centredX(int x) const { return int(std::lround(kScreenWidth / 2.0 + (x - kScreenWidth / 2.0) * interfaceScale)); }
    int centredY(int y) const
    {
        const auto centre = [](double caption) { return (caption + kScreenHeight) / 2; };
        return int(std::lround(centre(kCaptionBand * interfaceScale) + (y - centre(kCaptionBand)) * interfaceScale));
    }
    Box centred(const Box& box) const
    {
        return Box{centredX(box.x), centredY(box.y), int(box.width * interfaceScale), int(box.height * interfaceScale)};
    }

    Box wholeOf(Window window)
    {
        const Geometry shown = geometry(window);
        return Box{0, 0, shown.width, shown.height};
    }

    Screenshot pictureOf(Window window)
    {
        const Geometry shown = geometry(window);
        return Screenshot(display, window, shown.width, shown.height);
    }

    // The share of the window's pixels from `top` on that have the colour.
    double shareOfColour(Window window, int width, int height, int top, uint32_t colour)
    {
        if (height <= top)
            return 0;
        const Screenshot picture(display, window, width, height);
        return double(picture.count(Box{0, top, width, height - top}, colour)) / double(width * (height - top));
    }

    // Whether the program draws its first frame into the window within 30
    // seconds: the connecting stage's start screen, its dark blue background
    // covering most of the window under the chart and the texts.
    bool waitForDrawnFrame(SpawnedProgram& run, Window window)
    {
        for (int round = 0; round < 3000 && !run.finished(); ++round) {
            const Geometry shown = geometry(window);
            if (shareOfColour(window, shown.width, shown.height, kCaptionBand, kStartScreenColour) > 0.3)
                return true;
            usleep(10000);
        }
        return false;
    }

    PrivateXServer server{std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"};
    TempFolder home;
    Display* display = nullptr;
    // The user defaults of this case's home go with it.
    WritablePathGuard writablePathGuard;
    // The X time of the next click, in milliseconds.
    Time clickTime = 1000;
    // The interface scale the program starts with from its stored settings:
    // 1, or 1.5 for a case that sets it before the start.
    double interfaceScale = 1;
};
