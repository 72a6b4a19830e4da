#include "Classes/CrashHandler/CrashHandler.h"


#include "Classes/CrashHandler/CrashReport.h"
#include "Classes/CrashHandler/CrashText.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "os/DateTime.h"
#include "os/Folders.h"
#include "os/Process.h"
#include "os/ProgramStart.h"
#include "os/SignalStack.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include <execinfo.h>
#include <unistd.h>

namespace {

const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAddressSize = 2048;
constexpr size_t kMaxAddresses = 8;

// What the handler needs, prepared when it is installed: the handler itself
// only formats into fixed buffers and makes async-signal-safe calls.
struct CrashPlan {
    bool installed = false;
    CrashText dumpFolder;  // ends with "/"
    CrashText uploaderPath;
    CrashText boxPath;
    CrashText versionText;
    int64_t utcOffset = 0;  // seconds east of UTC when installed
    os::ProgramStarter* starter = nullptr;
};
CrashPlan g_plan;

std::atomic<uint64_t> g_userId{0};

// The configured upload addresses, in two sets so that the handler never
// reads a set being replaced.
struct AddressSet {
    char addresses[kMaxAddresses][kAddressSize];
    size_t count = 0;
};
AddressSet g_addressSets[2];
std::atomic<int> g_addressSet{-1};

// The thread that reports; others that crash meanwhile wait for the end.
std::atomic<uint32_t> g_reportingThread{0};
CrashText g_reason;
CrashText g_localTime;
CrashText g_dumpName;
CrashText g_dumpPath;
CrashText g_uploadArgument;
CrashText g_message;

void tell(const char* message, const char* detail)
{
    g_message.clear();
    g_message.add("Quorvan crashed: ").add(message).add(detail).add("\n");
    ssize_t ignored = write(STDERR_FILENO, g_message.c_str(), g_message.size());
    (void)ignored;
}

// One of the configured addresses, picked by the clock; empty when none is.
const char* uploadAddress()
{
    const int set = g_addressSet.load();
    if (set < 0 || g_addressSets[set].count == 0)
        return "";
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return g_addressSets[set].addresses[uint64_t(now.tv_nsec) % g_addressSets[set].count];
}

// The English text of the key, read where the language table keeps it:
// nothing is copied or allocated.
const std::string& englishText(const char* key)
{
    const LangData* entry = LanguageDataBase::getLangData(key);
    return entry != nullptr ? entry->getTextByIndex(1) : LangData::nullText();
}

// The user is told in a box of its own (a crashed process cannot draw), in
// English, and the handler waits until it is closed.
void showUploaderFailure()
{
    tell("the crash-report uploader could not be started: ", g_plan.uploaderPath.c_str());
    const std::string& text = englishText("runError");
    const std::string& caption = englishText("unknowErr");
    char* arguments[] = {const_cast<char*>(g_plan.boxPath.c_str()), const_cast<char*>(text.c_str()),
                         const_cast<char*>(caption.c_str()), nullptr};
    const pid_t box = g_plan.starter->start(arguments[0], arguments);
    if (box < 0) {
        tell("the message box could not be shown: ", text.c_str());
        return;
    }
    os::waitForProgram(box);
}

void startUploader()
{
    g_uploadArgument.add(uploadAddress()).add(g_dumpName.c_str());
    char* arguments[] = {const_cast<char*>(g_plan.uploaderPath.c_str()), const_cast<char*>(g_dumpPath.c_str()),
                         const_cast<char*>(g_uploadArgument.c_str()), nullptr};
    if (g_plan.starter->start(arguments[0], arguments) < 0)
        showUploaderFailure();
}

[[noreturn]] void reportAndExit(CrashInfo& crash)
{
    const int status = 128 + (crash.signalNumber != 0 ? crash.signalNumber : SIGABRT);
    const uint32_t self = os::currentThreadId();
    uint32_t first = 0;
    if (!g_reportingThread.compare_exchange_strong(first, self)) {
        if (first == self)
            _exit(status);  // the report itself crashed
        for (;;)
            pause();
    }

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const os::DateTime local = os::dateTimeAt(now.tv_sec, g_plan.utcOffset);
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

bool installSignalHandlers()
{
    // Every other thread the program starts sets up its own signal stack.
    if (!os::useSignalStack())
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
    g_plan.boxPath.add(program.c_str()).add("crashbox");
    g_plan.versionText.add(versionText);
    g_plan.utcOffset = os::localUtcOffset(int64_t(time(nullptr)));
    // Once now, so that the handler finds the fallback text made already.
    englishText("runError");

    // The first backtrace loads the unwinder, which a signal handler must
    // not do: take one now.
    void* frame = nullptr;
    backtrace(&frame, 1);

    static os::ProgramStarter starter;
    g_plan.starter = &starter;
    if (!starter.ready() || !installSignalHandlers()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "crash handler: cannot be installed: %s", std::strerror(errno));
        return false;
    }
    std::set_terminate(onTerminate);
    g_plan.installed = true;
    return true;
}

void setCrashUserId(uint64_t userId) { g_userId.store(userId); }

void setCrashUploadAddresses(const std::vector<std::string>& addresses)
{
    const int next = g_addressSet.load() == 0 ? 1 : 0;
    AddressSet& set = g_addressSets[next];
    set.count = 0;
    for (const std::string& address : addresses) {
        if (address.size() >= kAddressSize || set.count == kMaxAddresses) {
            APPLOG(applog::LOG_LEVEL_ERROR, "crash handler: upload address refused");
            continue;
        }
        std::memcpy(set.addresses[set.count], address.c_str(), address.size() + 1);
        ++set.count;
    }
    g_addressSet.store(next);
}

uint64_t crashUserId() { return g_userId.load(); }

std::vector<std::string> crashUploadAddresses()
{
    std::vector<std::string> addresses;
    const int current = g_addressSet.load();
    if (current < 0)
        return addresses;
    const AddressSet& set = g_addressSets[current];
    for (size_t i = 0; i < set.count; ++i)
        addresses.emplace_back(set.addresses[i]);
    return addresses;
}
