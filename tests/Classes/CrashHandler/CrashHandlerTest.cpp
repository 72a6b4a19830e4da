/*
 * Crashes forked child processes in different ways and checks from the parent what the crash
 * handler left behind. A child installs the handler and then faults; the parent waits for it and
 * its uploader, then collects the exit status, the dump and the uploader's record into a CrashRun.
 * The shared checker compares these with the signal, the version, the user id and the time of the
 * run. The last test starts a copy of this program instead, so that no uploader lies beside it and
 * the message box is used.
 */
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/CrashHandler/CrashHandler.h"
#include "os/SignalStack.h"
#include "support/LanguageRecords.h"
#include "support/OverflowProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The version begins the dump's file name, so the pattern in expectCrashReport repeats it with its
// parentheses escaped.
const char* const kVersion = "Quorvan_win(1117)20200427";
// The dump name is appended directly, hence the slash at the end.
const char* const kUploadAddress = "http://127.0.0.1:9/dumps/";

// In the child: the handler as the program installs it, for user 42.
void installHandler(const char* uploadAddress = kUploadAddress)
{
    // The child leaves with a status of its own, 90, so a failed installation cannot pass for a
    // handled crash, which ends with 128 plus the signal number.
    if (!InstallCrashHandler(kVersion))
        _exit(90);
    setCrashUserId(42);
    if (uploadAddress != nullptr)
        setCrashUploadAddresses({uploadAddress});
}

struct CrashRun {
    int status = 0;
    std::string writableFolder;
    std::vector<std::string> dumps;  // file names in the writable folder
    std::string report;              // the first dump's text
    std::string uploader;            // what the stand-in uploader recorded, empty when it did not run
    time_t before = 0;
    time_t after = 0;
};

// Runs body in a child process whose writable folder is a temporary one and
// waits for it and for the uploader it started.
CrashRun runCrashingChild(const std::function<void(const std::string& writableFolder)>& body)
{
    TempFolder folder;
    CrashRun run;
    run.writableFolder = folder.path() + "data/Quorvan/";
    const std::string record = folder.path() + "uploader.txt";
    // The uploader outlives the crashed child; it is handed to this process.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    run.before = time(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Set after the fork, so the parent's own environment stays as it was.
        setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
        setenv("QUORVAN_STUB_RECORD", record.c_str(), 1);
        body(run.writableFolder);
        // Reached when body returns without a crash; _exit keeps the child from running on into
        // the parent's remaining tests.
        _exit(91);
    }
    // The crashed child is reaped by its pid first, because the loop below throws away the
    // statuses it collects.
    waitpid(child, &run.status, 0);
    // wait fails once no child is left, adopted ones included. By then the uploader has ended and
    // its record can be read.
    while (wait(nullptr) > 0) {
    }
    run.after = time(nullptr);

    // With an error code a missing folder gives an empty loop instead of an exception, so a run
    // without dumps is reported as such.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run.writableFolder, error)) {
        if (entry.path().extension() == ".dmp")
            run.dumps.push_back(entry.path().filename().string());
    }
    if (!run.dumps.empty())
        run.report = readWholeFile(run.writableFolder + run.dumps[0]);
    run.uploader = readWholeFile(record);
    return run;
}

// The dump name's date and time lie between the start and the end of the run,
// in the zone that breakDown gives.
void expectNameTime(const CrashRun& run, const std::string& nameTime, std::tm (*breakDown)(time_t))
{
    // The exact second of the crash is unknown, so each second of the run is formatted and
    // compared; a run from 10:00:01 to 10:00:03 allows three names.
    for (time_t t = run.before; t <= run.after; ++t) {
        const std::tm local = breakDown(t);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
        if (nameTime == text)
            return;
    }
    ADD_FAILURE() << "dump time " << nameTime << " is not the time of the crash";
}

std::tm localBreakDown(time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Adds eight hours and breaks the result down as UTC, which gives Shanghai time whatever the
// parent's zone is: t = 0 becomes 1970-01-01 08:00:00.
std::tm shanghaiBreakDown(time_t t)
{
    const time_t shifted = t + 8 * 3600;
    std::tm local{};
    gmtime_r(&shifted, &local);
    return local;
}

// Checks one crash: its status, the dump's name and sections, and the
// uploader's two arguments. Returns the dump's name.
std::string expectCrashReport(const CrashRun& run, int signalNumber, std::tm (*breakDown)(time_t) = localBreakDown)
{
    // The handler must end the process by an exit, not let the signal kill it. SIGSEGV is 11 on
    // Linux, so its status is 139.
    EXPECT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 128 + signalNumber);
    if (run.dumps.size() != 1) {
        ADD_FAILURE() << run.dumps.size() << " dumps";
        return std::string();
    }
    const std::string& name = run.dumps[0];
    std::smatch match;
    // The match holds iterators into name, which refers to the string inside run, so the group can
    // still be read below.
    EXPECT_TRUE(std::regex_match(name, match, std::regex(R"(Quorvan_win\(1117\)20200427_42_(\d{8}_\d{6})\.dmp)")))
        << name;
    if (!match.empty())
        expectNameTime(run, match[1], breakDown);

    // rfind with position 0 tests the start of the report only, so these three lines must come
    // first.
    EXPECT_EQ(run.report.rfind("Quorvan crash report\nversion: Quorvan_win(1117)20200427\nuser id: 42\n", 0), 0u);
    EXPECT_TRUE(std::regex_search(run.report, std::regex("\nbacktrace:\n.+\n")));
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(run.report.find("\nmemory map:\n"), std::string::npos);
    // The search starts at the map's heading, so the program's path elsewhere in the report does
    // not count.
    EXPECT_NE(run.report.find(program + "\n", run.report.find("\nmemory map:\n")), std::string::npos);

    // The stub writes its argument count first, then the dump's full path and the upload address
    // joined with the dump's name.
    EXPECT_EQ(run.uploader, "2\n" + run.writableFolder + name + "\n" + kUploadAddress + name + "\n");
    return name;
}

// Address 16 lies in the unmapped first page. Being nonzero, it also shows that the report gives
// the real fault address; volatile keeps the store from being dropped.
void touchAddress16() { *reinterpret_cast<volatile int*>(uintptr_t{16}) = 1; }

// Raises SIGBUS: the file has no bytes, so the mapped page lies wholly beyond its end and the
// first read of it fails.
void readBeyondFileEnd(const std::string& folder)
{
    const std::string path = folder + "empty";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    // If the file could not be opened or mapped, the function returns and the child ends with 91,
    // which fails the status check.
    if (page != MAP_FAILED)
        (void)*static_cast<volatile char*>(page);
}

// Stays false. Being volatile, it keeps the compiler from treating the recursion as endless.
volatile bool g_stopRecursion = false;

// Uses at least 1 KiB of stack per call. Reading the block after the inner call keeps that call
// from becoming a loop that needs no more stack.
int recurse(int depth)
{
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    if (g_stopRecursion)
        return block[0];
    return recurse(depth + 1) + block[0];
}

TEST(CrashHandler, FatalSignals)
{
    const struct {
        const char* name;
        int signalNumber;
        std::function<void(const std::string&)> crash;
        // Null where the case makes no claim about the fault address.
        const char* faultAddress;
    } cases[] = {
        {"SIGSEGV", SIGSEGV, [](const std::string&) { touchAddress16(); }, "0x0000000000000010"},
        {"SIGBUS", SIGBUS, readBeyondFileEnd, nullptr},
        {"SIGILL", SIGILL, [](const std::string&) { __builtin_trap(); }, nullptr},
        {"SIGFPE", SIGFPE, [](const std::string&) { raise(SIGFPE); }, nullptr},
        {"SIGABRT", SIGABRT, [](const std::string&) { abort(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holding c by reference is enough, since the child runs the body in its copy of this
        // stack frame.
        const CrashRun run = runCrashingChild([&c](const std::string& folder) {
            installHandler();
            c.crash(folder);
        });
        expectCrashReport(run, c.signalNumber);
        EXPECT_NE(run.report.find("signal: " + std::to_string(c.signalNumber) + " (" + c.name + ")"),
                  std::string::npos);
        if (c.faultAddress != nullptr) {
            EXPECT_NE(run.report.find(std::string("fault address: ") + c.faultAddress), std::string::npos);
        }
        EXPECT_TRUE(std::regex_search(run.report, std::regex("\nregisters:\nrax 0x[0-9a-f]{16}  rbx")));
        EXPECT_NE(run.report.find("rip 0x"), std::string::npos);
    }
}

// The handler runs on its own stack when the thread's stack is used up.
TEST(CrashHandler, StackOverflow)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        installHandler();
        recurse(0);
    });
    expectCrashReport(run, SIGSEGV);
}

// Every thread the program starts sets up its signal stack first.
TEST(CrashHandler, StackOverflowOnAWorkerThread)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        installHandler();
        std::thread([] {
            // An alternate signal stack belongs to one thread. Without this call the handler would
            // have to run on the stack that recurse has just used up.
            os::useSignalStack();
            recurse(0);
        }).join();
    });
    expectCrashReport(run, SIGSEGV);
}

TEST(CrashHandler, FaultOnAnotherThread)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        installHandler();
        // No signal stack is set up here: the thread's stack still has room for the handler. This
        // shows that the handler covers threads started after it was installed.
        std::thread(touchAddress16).join();
    });
    expectCrashReport(run, SIGSEGV);
    EXPECT_NE(run.report.find("fault address: 0x0000000000000010"), std::string::npos);
}

void throwQuoteFeedLost() { throw std::runtime_error("quote feed lost"); }

// An exception that leaves a noexcept function ends in std::terminate. Without this step the test
// framework in the child could catch it, and nothing would crash.
void callWithoutExceptions(void (*function)()) noexcept { function(); }

TEST(CrashHandler, UncaughtException)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        installHandler();
        callWithoutExceptions(throwQuoteFeedLost);
    });
    // The status is that of an abort, 128 + 6 = 134, but the report gives a reason in place of the
    // signal line and has no registers to show.
    expectCrashReport(run, SIGABRT);
    EXPECT_NE(run.report.find("reason: uncaught exception: quote feed lost\n"), std::string::npos);
    EXPECT_NE(run.report.find("\nregisters:\nnot available\n"), std::string::npos);
    EXPECT_EQ(run.report.find("signal:"), std::string::npos);
}

TEST(CrashHandler, WithoutUploadAddressTheUploaderGetsTheBareName)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        // Null skips the call that sets the addresses, so the handler has none to put before the
        // name.
        installHandler(nullptr);
        touchAddress16();
    });
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.uploader, "2\n" + run.writableFolder + run.dumps[0] + "\n" + run.dumps[0] + "\n");
}

TEST(CrashHandler, OneOfTheConfiguredAddressesIsPicked)
{
    const std::vector<std::string> addresses = {"http://127.0.0.1:9/first/", "http://127.0.0.1:9/second/"};
    const CrashRun run = runCrashingChild([&](const std::string&) {
        installHandler();
        // Replaces the address that installHandler set: a record with that one would match neither
        // alternative below.
        setCrashUploadAddresses(addresses);
        touchAddress16();
    });
    ASSERT_EQ(run.dumps.size(), 1u);
    const std::string prefix = "2\n" + run.writableFolder + run.dumps[0] + "\n";
    // Either address passes, since the choice between them is not fixed.
    EXPECT_TRUE(run.uploader == prefix + addresses[0] + run.dumps[0] + "\n" ||
                run.uploader == prefix + addresses[1] + run.dumps[0] + "\n")
        << run.uploader;
}

TEST(CrashHandler, NamesTheTimeInTheLocalZone)
{
    const CrashRun run = runCrashingChild([](const std::string&) {
        // Changes the zone of the child alone; the parent works out the expected time with
        // shanghaiBreakDown.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        installHandler();
        touchAddress16();
    });
    expectCrashReport(run, SIGSEGV, shanghaiBreakDown);
}

TEST(CrashHandler, NoUploadWhenTheDumpCannotBeWritten)
{
    const CrashRun run = runCrashingChild([](const std::string& folder) {
        installHandler();
        // A file where the writable folder was.
        std::filesystem::remove_all(folder);
        // The trailing slash is cut off to get a file name. With a plain file at "data/Quorvan",
        // no dump can be created below it.
        writeWholeFile(folder.substr(0, folder.size() - 1), "not a folder");
        touchAddress16();
    });
    EXPECT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 128 + SIGSEGV);
    // Listing a plain file as a folder sets the error code, which leaves the list empty.
    EXPECT_TRUE(run.dumps.empty());
    EXPECT_EQ(run.uploader, "");
}

// Run in a copy of this program placed where no uploader stands: the crash
// report is written, the uploader cannot start, and the box program beside
// the copy is shown the English texts before the process ends.
TEST(CrashHandlerChild, DISABLED_CrashesWithoutUploader)
{
    // Loaded before the crash, because the box takes its two texts from this table.
    ASSERT_TRUE(loadLanguageTable({{"runError", "", "运行出错", "The program stopped working."},
                                     {"unknowErr", "", "未知错误", "Unknown error"}}));
    // The texts are shown in English whatever the current language.
    LanguageDataBase::setCurLanguage(0);
    installHandler();
    touchAddress16();
}

TEST(CrashHandler, WithoutUploaderTheBoxIsShownAndWaitedFor)
{
    TempFolder folder;
    const std::string programFolder = folder.path() + "program/";
    std::filesystem::create_directories(programFolder);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string copy = programFolder + "crash_child";
    std::filesystem::copy_file(self, copy);
    // The box program must lie in the same folder as the copy; the uploader is left out on
    // purpose.
    std::filesystem::copy_file(std::filesystem::path(self).parent_path() / "crashbox", programFolder + "crashbox");
    const std::string writable = folder.path() + "data/Quorvan/";
    const std::string record = folder.path() + "box.txt";

    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
        setenv("QUORVAN_STUB_RECORD", record.c_str(), 1);
        // Starting the copy makes its folder the running program's folder. The disabled test needs
        // both options: one permits it, the other selects it alone. Status 93 means the copy did
        // not start.
        execl(copy.c_str(), copy.c_str(), "--gtest_also_run_disabled_tests",
              "--gtest_filter=CrashHandlerChild.DISABLED_CrashesWithoutUploader", static_cast<char*>(nullptr));
        _exit(93);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    size_t dumps = 0;
    // No error code here: if the writable folder is missing, the iterator throws and the test
    // fails.
    for (const auto& entry : std::filesystem::directory_iterator(writable))
        dumps += entry.path().extension() == ".dmp";
    EXPECT_EQ(dumps, 1u);
    // Read as the child ended: the handler waited for the box.
    EXPECT_EQ(readWholeFile(record), "2\nThe program stopped working.\nUnknown error\n");
}

}  // namespace
