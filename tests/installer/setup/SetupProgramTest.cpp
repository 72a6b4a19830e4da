// The installer program itself, started in the test's home on the test's X
// server and driven by presses sent through the server.

#include "SetupFixture.h"

#include "installer/InstallRecord.h"
#include "os/Folders.h"
#include "os/ProgramStart.h"
#include "os/UserDirs.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace setuptest {
namespace {

class SetupProgramTest : public SetupTest {
protected:
    void TearDown() override
    {
        if (m_pid > 0 && !os::programEnded(m_pid)) {
            kill(m_pid, SIGKILL);
            os::waitForProgram(m_pid);
        }
        SetupTest::TearDown();
    }

    void start()
    {
        static const os::ProgramStarter starter;
        std::string program = std::string(SETUP_FOLDER) + "QuorvanSetup";
        char* arguments[] = {program.data(), nullptr};
        m_pid = starter.start(program.c_str(), arguments);
        ASSERT_GT(m_pid, 0);
    }

    static bool waitFor(const std::function<bool()>& done, int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The mapped 615-pixel-wide top-level window with the most children:
    // the control dialog (the background holds only its timer window).
    static Window controlDialog()
    {
        Display* d = display();
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window best = 0;
        unsigned bestChildren = 1;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable ||
                attributes.width != 615)
                continue;
            Window* inner = nullptr;
            unsigned innerCount = 0;
            XQueryTree(d, children[i], &root, &parent, &inner, &innerCount);
            if (inner)
                XFree(inner);
            if (innerCount > bestChildren) {
                best = children[i];
                bestChildren = innerCount;
            }
        }
        if (children)
            XFree(children);
        return best;
    }

    // The shown control under the dialog's point, or 0.
    static Window controlAt(Window dialog, int x, int y)
    {
        int cx = 0, cy = 0;
        Window child = 0;
        XTranslateCoordinates(display(), dialog, dialog, x, y, &cx, &cy, &child);
        return child;
    }

    static void press(Window target)
    {
        for (bool down : {true, false}) {
            XEvent e{};
            e.xbutton.type = down ? ButtonPress : ButtonRelease;
            e.xbutton.display = display();
            e.xbutton.window = target;
            e.xbutton.root = DefaultRootWindow(display());
            e.xbutton.x = 4;
            e.xbutton.y = 4;
            e.xbutton.button = 1;
            e.xbutton.same_screen = True;
            XSendEvent(display(), target, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
            XSync(display(), False);
        }
    }

    pid_t m_pid = -1;
};

TEST_F(SetupProgramTest, PressesInstallThePayloadAndFinishEndsTheProgram)
{
    const std::string target = os::userDataFolder() + "/Tessal/Quorvan";
    const std::string record = installer::InstallRecord::defaultPath();
    start();
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = controlDialog()) != 0; })) << "no control dialog";
    Window install = 0;
    ASSERT_TRUE(waitFor([&] { return (install = controlAt(dialog, 220, 316)) != 0; }));
    // A press sent before the program listens to its buttons is lost: press
    // again until the install button has gone.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        press(install);
        started = waitFor([&] { return controlAt(dialog, 220, 316) != install; }, 5);
    }
    ASSERT_TRUE(started) << "the install button never took the press";

    // The run button (left of where the install button was) marks the
    // finished page. The worker runs at idle scheduling: on a busy machine
    // it waits for free processor time.
    ASSERT_TRUE(waitFor([&] { return controlAt(dialog, 150, 320) != 0; }, 600)) << "no finished page";
    for (const char* name : {"crashsend", "res.ext", "Quorvan", "QuorvanFloater", "floater_skin.zip", "uninstall",
                             "ExtractFile.txt"})
        EXPECT_TRUE(exists(target + "/" + name)) << name;
    EXPECT_EQ(std::filesystem::status(target + "/Quorvan").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    installer::InstallRecord written;
    ASSERT_TRUE(written.read(record));
    EXPECT_EQ(written.value("InstDir"), target);
    EXPECT_TRUE(exists(os::desktopFolder() + "/Quorvan.desktop")) << "the desktop box starts ticked";

    press(controlAt(dialog, 450, 320));
    ASSERT_TRUE(waitFor([&] { return os::programEnded(m_pid); })) << "the installer did not end";
    m_pid = -1;
    EXPECT_FALSE(exists(os::runtimeFolder() + "TESSAL_QuorvanSetup"));

    // The installed uninstaller takes it all away again.
    static const os::ProgramStarter starter;
    std::string uninstall = target + "/uninstall";
    char* arguments[] = {uninstall.data(), nullptr};
    const pid_t remover = starter.start(uninstall.c_str(), arguments);
    ASSERT_GT(remover, 0);
    EXPECT_EQ(os::waitForProgram(remover), 0);
    EXPECT_FALSE(exists(target + "/Quorvan"));
    EXPECT_FALSE(exists(record));
    EXPECT_FALSE(exists(os::desktopFolder() + "/Quorvan.desktop"));
}

}  // namespace
}  // namespace setuptest
