// The installer program itself, started in the test's home on the test's X
// server and driven by presses sent through the server.

// The peer and the client's headers before Xlib, whose macros clash with them.
#include "peers/market/MarketPeer.h"
#include "support/PackForPorts.h"
#include "support/WritablePathGuard.h"

#include "Classes/DataBase/UserData.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"

#include "SetupFixture.h"
#include "installer/InstallRecord.h"
#include "os/Folders.h"
#include "os/ProgramStart.h"
#include "os/UserDirs.h"

#include <X11/Xlib.h>
#include <minizip/unzip.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace setuptest {
namespace {

// The entries of an archive with their Unix modes, in order.
std::vector<ZipEntry> readZip(const std::string& path)
{
    std::vector<ZipEntry> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr)
        return entries;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        ZipEntry entry{name, std::string(size_t(info.uncompressed_size), '\0'), unsigned(info.external_fa >> 16)};
        unzReadCurrentFile(zip, entry.content.data(), unsigned(entry.content.size()));
        unzCloseCurrentFile(zip);
        entries.push_back(std::move(entry));
    }
    unzClose(zip);
    return entries;
}

// The processes whose program is that file.
std::vector<pid_t> processesOf(const std::string& program)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char target[4096];
        const ssize_t length = readlink((entry.path() / "exe").c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, size_t(length)) == program)
            found.push_back(pid_t(std::stol(name)));
    }
    return found;
}

class SetupProgramTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // Other tests' copies of the client may run at the same time: the
        // installer searches a process table of the test's own (empty).
        procTable = std::make_unique<ScopedEnv>("QUORVAN_PROC_FOLDER", files.procFolder.c_str());
    }

    void TearDown() override
    {
        if (m_pid > 0 && !os::programEnded(m_pid)) {
            kill(m_pid, SIGKILL);
            os::waitForProgram(m_pid);
        }
        procTable.reset();
        SetupTest::TearDown();
    }

    void start(const std::string& folder = SETUP_FOLDER)
    {
        static const os::ProgramStarter starter;
        std::string program = folder + "QuorvanSetup";
        char* arguments[] = {program.data(), nullptr};
        m_pid = starter.start(program.c_str(), arguments);
        ASSERT_GT(m_pid, 0);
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

    // A single press, heard once the program runs: the install starts.
    void pressInstall(Window dialog)
    {
        Window install = 0;
        ASSERT_TRUE(waitFor([&] { return (install = controlAt(dialog, 220, 316)) != 0; }));
        press(install);
        ASSERT_TRUE(waitFor([&] { return controlAt(dialog, 220, 316) != install; })) << "the install did not start";
    }

    std::unique_ptr<ScopedEnv> procTable;
    pid_t m_pid = -1;
};

TEST_F(SetupProgramTest, PressesInstallThePayloadAndFinishEndsTheProgram)
{
    const std::string target = os::userDataFolder() + "/Tessal/Quorvan";
    const std::string record = installer::InstallRecord::defaultPath();
    start();
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = controlDialog()) != 0; })) << "no control dialog";
    ASSERT_NO_FATAL_FAILURE(pressInstall(dialog));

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

// The installer carrying the built client pointed at a market peer on ports
// of the test's own: the finished page's run button starts the installed
// program, which signs in with the member's pair stored in the home.
class SetupRunTest : public SetupProgramTest {
protected:
    void TearDown() override
    {
        // The installed programs are the installer's children, not ours.
        for (const char* name : {"Quorvan", "QuorvanFloater"}) {
            const std::string program = target() + "/" + name;
            for (pid_t each : processesOf(program))
                kill(each, SIGKILL);
            waitFor([&] { return processesOf(program).empty(); }, 20);
        }
        SetupProgramTest::TearDown();
    }

    // The installer and what it carries in a folder of the test's own, its
    // payload's pack at the peer's ports.
    std::string carryPayloadFor(const peers::MarketPeer& peer)
    {
        const std::string web = peer.webAddress("");
        const auto webPort = uint16_t(std::stoi(web.substr(web.rfind(':') + 1)));
        const std::string folder = this->folder.path("program/");
        std::filesystem::create_directories(folder);
        for (const char* name : {"QuorvanSetup", "image.zip", "Quorvan.xml", "Quorvan_Ctrl.xml", "Quorvan.html",
                                 "QuorvanUninst"})
            std::filesystem::copy_file(std::string(SETUP_FOLDER) + name, folder + name);
        std::vector<ZipEntry> payload = readZip(std::string(SETUP_FOLDER) + "Main.zip");
        for (ZipEntry& entry : payload)
            if (entry.name == "res.ext")
                entry.content =
                    packForPorts(QUORVAN_PACK_FILE, QUORVAN_CONFIG_SOURCE, webPort, peer.quotePort(), peer.tradePort());
        writeZip(folder + "Main.zip", payload);
        return folder;
    }

    // The member's pair as the program keeps it in its writable folder.
    void storeMembersPair()
    {
        bool ready = false;
        engine::FileUtils::getInstance()->setWritablePath(os::writableFolder(&ready));
        engine::UserDefault::destroyInstance();
        UserData::getInstance()->saveAccount("13800138000", "demo1234", false);
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
        engine::UserDefault::getInstance()->flush();
    }

    std::string programLog() const
    {
        std::string log;
        bool ready = false;
        const std::string folder = os::writableFolder(&ready) + "log";
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(folder, error))
            log += readWholeFile(file.path().string());
        return log;
    }

    // The default install folder in the test's home.
    static std::string target() { return os::userDataFolder() + "/Tessal/Quorvan"; }
    // storeMembersPair points the writable folder at the home's.
    WritablePathGuard writablePathGuard;
};

TEST_F(SetupRunTest, TheRunButtonStartsTheInstalledProgramWhichSignsInAgainstTheMarketPeer)
{
    peers::MarketPeer peer;
    ASSERT_TRUE(peer.isRunning());
    peer.script().addMember("13800138000", "demo1234");
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    const std::string folder = carryPayloadFor(peer);
    ASSERT_FALSE(HasFailure());
    storeMembersPair();
    start(folder);
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = controlDialog()) != 0; })) << "no control dialog";
    ASSERT_NO_FATAL_FAILURE(pressInstall(dialog));
    ASSERT_TRUE(waitFor([&] { return controlAt(dialog, 150, 320) != 0; }, 600)) << "no finished page";

    press(controlAt(dialog, 150, 320));
    ASSERT_TRUE(waitFor([&] { return os::programEnded(m_pid); })) << "the installer did not end";
    m_pid = -1;
    EXPECT_FALSE(processesOf(target() + "/Quorvan").empty()) << "the installed program did not start";
    ASSERT_TRUE(waitFor([&] { return programLog().find("login gateway ok") != std::string::npos; }, 180))
        << programLog();
    EXPECT_EQ(programLog().find("demo1234"), std::string::npos) << "no password in the log";
}

}  // namespace
}  // namespace setuptest
