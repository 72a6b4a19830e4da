#include "Classes/CrashHandler/CrashHandler.h"


#include "Classes/CrashHandler/CrashReport.h"
#include "Classes/CrashHandler/CrashText.h"
#include "Classes/DebugModule/ILogManager.h"
#include "os/Folders.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include <execinfo.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAddressSize = 2048;

// What the handler needs, prepared when it is installed: the handler itself
// only formats into fixed buffers and makes async-signal-safe calls.
struct CrashPlan {
    bool installed = false;
    CrashText dumpFolder;  // ends with "/"
    CrashText uploaderPath;
    CrashText versionText;
    long utcOffset = 0;  // seconds east of UTC when installed
    posix_spawnattr_t spawnAttributes{};
    posix_spawn_file_actions_t spawnActions{};
};
CrashPlan g_plan;

// The faulting thread runs the handler here; a stack overflow leaves it no
// room on its own stack.
alignas(16) char g_alternateStack[256 * 1024];

std::atomic<uint64_t> g_userId{0};
// Two slots, so that the handler never reads an address being replaced.
char g_uploadAddresses[2][kAddressSize];
std::atomic<int> g_uploadAddress{-1};

// The thread that reports; others that crash meanwhile wait for the end.
std::atomic<pid_t> g_reportingThread{0};
CrashText g_reason;
CrashText g_localTime;
CrashText g_dumpName;
CrashText g_dumpPath;
CrashText g_uploadArgument;
CrashText g_message;

struct CivilTime {
    int64_t year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// Breaks seconds since 1970 into the proleptic Gregorian calendar without the
// C library, whose local-time functions may lock.
CivilTime civilTime(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t shifted = days + 719468;  // days since 0000-03-01
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilTime civil{};
    civil.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    civil.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    civil.hour = static_cast<int>(rest / 3600);
    civil.minute = static_cast<int>(rest / 60 % 60);
    civil.second = static_cast<int>(rest % 60);
    return civil;
}

void tell(const char* message, const char* detail)
{
    g_message.add("Quorvan crashed: ").add(message).add(detail).add("\n");
    ssize_t ignored = write(STDERR_FILENO, g_message.c_str(), g_message.size());
    (void)ignored;
}

void startUploader()
{
    g_uploadArgument.clear();
    const int address = g_uploadAddress.load();
    if (address >= 0)
        g_uploadArgument.add(g_uploadAddresses[address]);
    g_uploadArgument.add(g_dumpName.c_str());
    char* arguments[] = {const_cast<char*>(g_plan.uploaderPath.c_str()), const_cast<char*>(g_dumpPath.c_str()),
                         const_cast<char*>(g_uploadArgument.c_str()), nullptr};
    pid_t uploader = 0;
    if (posix_spawn(&uploader, arguments[0], &g_plan.spawnActions, &g_plan.spawnAttributes, arguments, environ) != 0)
        tell("the crash-report uploader could not be started: ", g_plan.uploaderPath.c_str());
}

[[noreturn]] void reportAndExit(CrashInfo& crash)
{
    const int status = 128 + (crash.signalNumber != 0 ? crash.signalNumber : SIGABRT);
    const auto self = static_cast<pid_t>(syscall(SYS_gettid));
    pid_t first = 0;
    if (!g_reportingThread.compare_exchange_strong(first, self)) {
        if (first == self)
            _exit(status);  // the report itself crashed
        for (;;)
            pause();
    }

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const CivilTime local = civilTime(now.tv_sec + g_plan.utcOffset);
    g_localTime.addDecimal(static_cast<uint64_t>(local.year), 4).add("-").addDecimal(local.month, 2).add("-");
    g_localTime.addDecimal(local.day, 2).add(" ").addDecimal(local.hour, 2).add(":").addDecimal(local.minute, 2);
    g_localTime.add(":").addDecimal(local.second, 2);

    const uint64_t userId = g_userId.load();
    g_dumpName.add(g_plan.versionText.c_str()).add("_").addDecimal(userId).add("_");
    g_dumpName.addDecimal(static_cast<uint64_t>(local.year), 4).addDecimal(local.month, 2).addDecimal(local.day, 2);
    g_dumpName.add("_").addDecimal(local.hour, 2).addDecimal(local.minute, 2).addDecimal(local.second, 2);
    g_dumpName.add(".dmp");
    g_dumpPath.add(g_plan.dumpFolder.c_str()).add(g_dumpName.c_str());

    crash.versionText = g_plan.versionText.c_str();
    crash.userId = userId;
    crash.localTime = g_localTime.c_str();
    if (!g_dumpPath.full() && WriteMiniDump(g_dumpPath.c_str(), crash))
        startUploader();
    else
        tell("the crash report could not be written: ", g_dumpPath.c_str());
    _exit(status);
}

void CrashFilter(int signalNumber, siginfo_t* info, void* context)
{
    CrashInfo crash;
    crash.signalNumber = signalNumber;
    crash.signalInfo = info;
    crash.context = context;
    reportAndExit(crash);
}

[[noreturn]] void onTerminate()
{
    g_reason.add("uncaught exception");
    if (std::exception_ptr escaped = std::current_exception()) {
        try {
            std::rethrow_exception(escaped);
        } catch (const std::exception& error) {
            g_reason.add(": ").add(error.what());
        } catch (...) {
        }
    } else {
        g_reason.add(": none (std::terminate called)");
    }
    CrashInfo crash;
    crash.reason = g_reason.c_str();
    reportAndExit(crash);
}

bool prepareSpawn()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : kCrashSignals)
        sigaddset(&signals, signalNumber);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // The uploader starts with no signal blocked and default actions, and
    // inherits no descriptor but the standard three.
    return posix_spawnattr_init(&g_plan.spawnAttributes) == 0 &&
           posix_spawnattr_setsigmask(&g_plan.spawnAttributes, &noSignals) == 0 &&
           posix_spawnattr_setsigdefault(&g_plan.spawnAttributes, &signals) == 0 &&
           posix_spawnattr_setflags(&g_plan.spawnAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
           posix_spawn_file_actions_init(&g_plan.spawnActions) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&g_plan.spawnActions, STDERR_FILENO + 1) == 0;
}

bool installSignalHandlers()
{
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    if (sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = CrashFilter;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int signalNumber : kCrashSignals) {
        if (sigaction(signalNumber, &action, nullptr) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool InstallCrashHandler(const char* versionText)
{
    if (g_plan.installed)
        return true;
    bool ready = false;
    const std::string folder = os::writableFolder(&ready);
    const std::string program = os::programFolder();
    if (!ready || program.empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "crash handler: no writable folder \"%s\" or program folder \"%s\"",
               folder.c_str(), program.c_str());
        return false;
    }
    g_plan.dumpFolder.add(folder.c_str());
    g_plan.uploaderPath.add(program.c_str()).add("crashsend");
    g_plan.versionText.add(versionText);

    const time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    g_plan.utcOffset = local.tm_gmtoff;

    // The first backtrace loads the unwinder, which a signal handler must
    // not do: take one now.
    void* frame = nullptr;
    backtrace(&frame, 1);

    if (!prepareSpawn() || !installSignalHandlers()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "crash handler: cannot be installed: %s", std::strerror(errno));
        return false;
    }
    std::set_terminate(onTerminate);
    g_plan.installed = true;
    return true;
}

void setCrashUserId(uint64_t userId) { g_userId.store(userId); }

void setCrashUploadAddress(const char* address)
{
    if (address == nullptr || std::strlen(address) >= kAddressSize) {
        APPLOG(applog::LOG_LEVEL_ERROR, "crash handler: upload address refused");
        return;
    }
    const int next = g_uploadAddress.load() == 0 ? 1 : 0;
    std::strcpy(g_uploadAddresses[next], address);
    g_uploadAddress.store(next);
}
