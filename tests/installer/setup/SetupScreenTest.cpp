// The installer program as a user meets it: started on the test's X server,
// its windows read back from the screen (the root window's pixels) and
// clicked with real pointer events at the controls' places, with a window
// manager and without one. Then how it ends when the installation fails.

#include "SetupFixture.h"
#include "installer/InstallRecord.h"
#include "os/Folders.h"
#include "os/UserDirs.h"
#include "support/SpawnedProgram.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace setuptest {
namespace {

constexpr int WIDTH = 615;
constexpr int HEIGHT = 415;
// Places of the control layout's controls in the dialog.
const SkinRect AGREE{30, 370, 120, 390};
const SkinRect INSTALL{214, 310, 400, 364};
const SkinRect PROGRESS{40, 356, 575, 366};
const SkinRect CUSTOM{500, 375, 552, 388};
const SkinRect RUN{140, 310, 290, 360};
const SkinRect FINISH{320, 310, 470, 360};
// Fill colours of the pictures (0xRRGGBB).
constexpr uint32_t INSTALL_FILL = 0x2f80d1;
constexpr uint32_t PROGRESS_EMPTY = 0xd5dbe3;
constexpr uint32_t PROGRESS_FULL = 0x2f80d1;

std::string property(Display* d, Window w, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        value.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return value;
}

// The installer's two windows, wherever a window manager's frames put them.
struct SetupWindows {
    Window background = 0;
    Window control = 0;
};

void findSetupWindows(Display* d, Window at, SetupWindows* found)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, at, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        XClassHint hint{};
        if (XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable &&
            XGetClassHint(d, children[i], &hint)) {
            const bool ours = std::string(hint.res_class) == "QuorvanSetup";
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (ours) {
                Window* inner = nullptr;
                unsigned innerCount = 0;
                XQueryTree(d, children[i], &root, &parent, &inner, &innerCount);
                if (inner)
                    XFree(inner);
                // The control dialog holds the controls' windows.
                (innerCount > 1 ? found->control : found->background) = children[i];
                continue;
            }
        }
        findSetupWindows(d, children[i], found);
    }
    if (children)
        XFree(children);
}

class SetupScreenTest : public SetupTest {
protected:
    void TearDown() override
    {
        program.reset();
        SetupTest::TearDown();
    }

    // The installer and what it carries in a folder of the test's own; the
    // payload as the build made it unless `payload` names other bytes.
    std::string carry(const std::function<void(const std::string& folder)>& change = nullptr)
    {
        const std::string at = folder.path("program/");
        std::filesystem::create_directories(at);
        for (const char* name : {"QuorvanSetup", "Main.zip", "image.zip", "Quorvan.xml", "Quorvan_Ctrl.xml",
                                 "Quorvan.html", "QuorvanUninst"})
            std::filesystem::copy_file(std::string(SETUP_FOLDER) + name, at + name);
        if (change)
            change(at);
        return at;
    }

    void start(const std::string& at)
    {
        program = std::make_unique<SpawnedProgram>(std::vector<std::string>{at + "QuorvanSetup"}, true);
        ASSERT_TRUE(program->started());
    }

    // Both windows shown and painted.
    void waitForWindows()
    {
        ASSERT_TRUE(waitFor([&] {
            windows = SetupWindows{};
            findSetupWindows(display(), DefaultRootWindow(display()), &windows);
            return windows.background != 0 && windows.control != 0 && fraction(INSTALL, INSTALL_FILL) > 0.5;
        })) << "no installer on the screen\n"
            << output();
    }

    std::string output()
    {
        program->finished();
        return program->output();
    }

    // Where the dialog's client area lies on the screen.
    SkinRect onScreen(Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display(), window, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
        XWindowAttributes attributes;
        XGetWindowAttributes(display(), window, &attributes);
        return SkinRect{x, y, x + attributes.width, y + attributes.height};
    }

    // A real click of the left button at the dialog's point, through the
    // X server's input (XTest, by xdotool): it lands on whatever the screen
    // shows there.
    void click(int x, int y)
    {
        const SkinRect dialog = onScreen(windows.control);
        SpawnedProgram pointer({"/usr/bin/xdotool", "mousemove", "--sync", std::to_string(dialog.left + x),
                                std::to_string(dialog.top + y), "click", "1", "mousemove", "0", "0"},
                               true);
        ASSERT_TRUE(pointer.waitServing([] {}));
        ASSERT_EQ(pointer.exitCode(), 0) << pointer.output();
    }
    // A click on a pixel of the control that the screen shows: between the
    // strokes of a text the key colour lets a press through to the window
    // behind, as it does for the user.
    void click(const SkinRect& control)
    {
        int count = 0, ordering = 0;
        XRectangle* shown = XShapeGetRectangles(display(), windows.control, ShapeBounding, &count, &ordering);
        int best = -1;
        int x = 0, y = 0;
        for (int i = 0; i < count; ++i) {
            const int left = std::max<int>(shown[i].x, control.left);
            const int right = std::min<int>(shown[i].x + shown[i].width, control.right);
            const int top = std::max<int>(shown[i].y, control.top);
            const int bottom = std::min<int>(shown[i].y + shown[i].height, control.bottom);
            if (right - left > best && bottom > top) {
                best = right - left;
                x = (left + right) / 2;
                y = (top + bottom) / 2;
            }
        }
        if (shown)
            XFree(shown);
        ASSERT_GT(best, 0) << "the control is not on the screen";
        click(x, y);
    }

    // The share of the control's pixels on the screen that have the colour;
    // the pixels are read from the root window, as the user sees them.
    double fraction(const SkinRect& control, uint32_t rgb, int inset = 4)
    {
        if (windows.control == 0)
            return 0;
        const SkinRect dialog = onScreen(windows.control);
        const int width = control.width() - 2 * inset;
        const int height = control.height() - 2 * inset;
        XImage* image = XGetImage(display(), DefaultRootWindow(display()), dialog.left + control.left + inset,
                                  dialog.top + control.top + inset, unsigned(width), unsigned(height), AllPlanes,
                                  ZPixmap);
        if (image == nullptr)
            return 0;
        int same = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                same += (XGetPixel(image, x, y) & 0xFFFFFF) == rgb;
        XDestroyImage(image);
        return double(same) / double(width * height);
    }

    bool ended() { return program->finished(); }

    std::unique_ptr<SpawnedProgram> program;
    SetupWindows windows;
};

// The whole journey: the dialogs centred with their title, every control
// inside the outline, real clicks untick and tick the agreement and
// install, the progress bar fills, finish ends the program with status 0.
class SetupJourneyTest : public SetupScreenTest, public testing::WithParamInterface<bool> {
public:
    void journey()
    {
        if (GetParam()) {
            ASSERT_TRUE(server.startWindowManager());
        }
        const std::string target = os::userDataFolder() + "/Tessal/Quorvan";
        ASSERT_NO_FATAL_FAILURE(start(carry()));
        ASSERT_NO_FATAL_FAILURE(waitForWindows());

        EXPECT_EQ(property(display(), windows.background, "_NET_WM_NAME"), "Quorvan 2.3.5.0安装");
        EXPECT_EQ(property(display(), windows.background, "WM_NAME"), "Quorvan 2.3.5.0安装");
        const int screenWidth = DisplayWidth(display(), DefaultScreen(display()));
        const int screenHeight = DisplayHeight(display(), DefaultScreen(display()));
        const SkinRect centred{(screenWidth - WIDTH) / 2, (screenHeight - HEIGHT) / 2,
                               (screenWidth - WIDTH) / 2 + WIDTH, (screenHeight - HEIGHT) / 2 + HEIGHT};
        // A window manager may put a window elsewhere for a moment while it
        // takes it in; the place that stays is the centre, for both windows.
        const auto where = [&](Window window) {
            const SkinRect at = onScreen(window);
            return std::to_string(at.left) + "," + std::to_string(at.top) + " " + std::to_string(at.width()) + "x" +
                   std::to_string(at.height());
        };
        EXPECT_TRUE(waitFor(
            [&] { return onScreen(windows.control) == centred && onScreen(windows.background) == centred; }, 20))
            << "the dialogs are not centred at " << centred.left << "," << centred.top << ": the control dialog is at "
            << where(windows.control) << ", the background at " << where(windows.background) << "\n"
            << output();

        // The outline holds the controls: the install button is on the
        // screen, and the first real click on the agreement unticks it.
        EXPECT_GT(fraction(INSTALL, INSTALL_FILL), 0.8);
        ASSERT_NO_FATAL_FAILURE(click(AGREE));
        EXPECT_TRUE(waitFor([&] { return fraction(INSTALL, INSTALL_FILL) < 0.2; }, 20))
            << "the install button did not turn disabled";
        ASSERT_NO_FATAL_FAILURE(click(AGREE));
        ASSERT_TRUE(waitFor([&] { return fraction(INSTALL, INSTALL_FILL) > 0.8; }, 20));

        // The custom options grow both windows downward, in place, and
        // shrink them back.
        ASSERT_NO_FATAL_FAILURE(click(CUSTOM));
        const SkinRect grown{centred.left, centred.top, centred.right, centred.top + 519};
        EXPECT_TRUE(waitFor([&] { return onScreen(windows.control) == grown && onScreen(windows.background) == grown; },
                            20))
            << "the options did not grow downward: the control dialog is at " << where(windows.control)
            << ", the background at " << where(windows.background) << "\n"
            << output();
        ASSERT_NO_FATAL_FAILURE(click(CUSTOM));
        EXPECT_TRUE(
            waitFor([&] { return onScreen(windows.control) == centred && onScreen(windows.background) == centred; }, 20))
            << "the options did not shrink back: the control dialog is at " << where(windows.control)
            << ", the background at " << where(windows.background) << "\n"
            << output();

        ASSERT_NO_FATAL_FAILURE(click(INSTALL));
        // The progress bar on the screen, filling: its row shows only its
        // two pictures' colours, and more of the full one as time goes.
        const SkinRect row{PROGRESS.left + 6, PROGRESS.top + 4, PROGRESS.right - 6, PROGRESS.top + 6};
        double filled = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                const double full = fraction(row, PROGRESS_FULL, 0);
                if (full + fraction(row, PROGRESS_EMPTY, 0) > 0.9)
                    filled = std::max(filled, full);
                return filled > 0 || ended() || fraction(RUN, INSTALL_FILL) > 0.5;
            },
            600))
            << output();
        EXPECT_GT(filled, 0.0) << "the progress bar never showed filling on the screen";
        ASSERT_TRUE(waitFor([&] { return fraction(FINISH, INSTALL_FILL) > 0.5 || ended(); }, 600)) << output();
        ASSERT_FALSE(ended()) << output();
        for (const char* name : {"Quorvan", "QuorvanFloater", "uninstall", "ExtractFile.txt"})
            EXPECT_TRUE(std::filesystem::exists(target + "/" + name)) << name;

        ASSERT_NO_FATAL_FAILURE(click(FINISH));
        ASSERT_TRUE(waitFor([&] { return ended(); }, 30)) << "finish did not end the installer\n" << output();
        EXPECT_EQ(program->exitCode(), 0) << output();
    }
};

TEST_P(SetupJourneyTest, RealClicksInstallWhatTheScreenShows) { journey(); }

INSTANTIATE_TEST_SUITE_P(WindowManager, SetupJourneyTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

// Every way the program fails: its exit status, what it tells, and nothing
// of a new installation left on the disk.
TEST_F(SetupScreenTest, AFailureEndsWithAStatusAMessageAndNoHalfInstallation)
{
    const std::string target = os::userDataFolder() + "/Tessal/Quorvan";
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> change;
        bool pressInstall;
        int status;
        std::string message;
    };
    const auto damage = [](const std::string& file) {
        std::string bytes = readWholeFile(file);
        for (size_t at = bytes.size() / 3; at < bytes.size() / 3 + 64; ++at)
            bytes[at] = char(bytes[at] ^ 0x5A);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::vector<Case> cases{
        {"missing payload", [](const std::string& at) { std::filesystem::remove(at + "Main.zip"); }, true, 1,
         "安装程序缺少安装包Main.zip，请重新下载安装程序!"},
        {"damaged payload", [&](const std::string& at) { damage(at + "Main.zip"); }, true, 1,
         "安装包已损坏，解压失败，错误代码"},
        {"damaged skin", [&](const std::string& at) { std::ofstream(at + "image.zip") << "not an archive"; }, false,
         2, "提取资源失败，错误代码101，请重新安装!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.path("program"));
        ASSERT_NO_FATAL_FAILURE(start(carry(c.change)));
        if (c.pressInstall) {
            ASSERT_NO_FATAL_FAILURE(waitForWindows());
            ASSERT_NO_FATAL_FAILURE(click(INSTALL));
        }
        ASSERT_TRUE(waitFor([&] { return ended(); }, 120)) << output();
        EXPECT_EQ(program->exitCode(), c.status);
        EXPECT_NE(output().find(c.message), std::string::npos) << output();
        EXPECT_FALSE(std::filesystem::exists(target)) << "a half installation was left";
        EXPECT_FALSE(std::filesystem::exists(installer::InstallRecord::defaultPath()));
        windows = SetupWindows{};
    }
}

}  // namespace
}  // namespace setuptest
