/*
 * Writes the crash report in stages: identity, cause and registers, then the backtrace, then the
 * memory map. Text gathers in the shared g_text until writeText flushes it, while the backtrace
 * and the map go straight to the descriptor, so the buffer must be flushed before each of them to
 * keep the sections in order. Once the file is open, a failed flush or map write does not stop the
 * later stages but makes the result false.
 */
#include "Classes/CrashHandler/CrashReport.h"

#include "Classes/CrashHandler/CrashText.h"
#include "os/FileIO.h"
#include "os/Process.h"

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kMaxFrames = 128;

// One report at a time: only the first crashing thread writes.
CrashText g_text;

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// For these four signals si_addr can carry an address; for SIGABRT that field has no meaning.
bool hasFaultAddress(int signalNumber)
{
    return signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGILL || signalNumber == SIGFPE;
}

// The buffer is cleared even after a failed write, so the next section starts empty.
bool writeText(int fd)
{
    const bool written = os::writeAll(fd, g_text.c_str(), g_text.size());
    g_text.clear();
    return written;
}

void addRegisters(const void* context)
{
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
                      {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}, {"r8", REG_R8},   {"r9", REG_R9},
                      {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
                      {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL}};
    g_text.add("\nregisters:\n");
    if (context == nullptr) {
        g_text.add("not available\n");
        return;
    }
    const auto* registers = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    int column = 0;
    for (const auto& reg : kRegisters) {
        g_text.add(column == 0 ? "" : "  ").add(reg.name).add(" ").addHex(static_cast<uint64_t>(registers[reg.index]));
        // Four registers to a line: the 18 entries fill four lines and leave two over, whose line
        // is ended after the loop.
        if (++column == 4) {
            g_text.add("\n");
            column = 0;
        }
    }
    g_text.add(column == 0 ? "" : "\n");
}

bool copyFile(const char* from, int to)
{
    const int fd = open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;  // nothing to copy is no failure of the report
    char block[4096];
    bool written = true;
    for (;;) {
        const ssize_t size = read(fd, block, sizeof block);
        // A read interrupted by a signal is tried again; only a failed write makes the copy fail.
        if (size < 0 && errno == EINTR)
            continue;
        if (size <= 0)
            break;
        if (!os::writeAll(to, block, static_cast<size_t>(size))) {
            written = false;
            break;
        }
    }
    close(fd);
    return written;
}

}  // namespace

bool WriteMiniDump(const char* path, const CrashInfo& info)
{
    // Readable and writable by the owner only; an existing file of that name is emptied, and the
    // descriptor is not passed on to a program started later.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    g_text.clear();
    g_text.add("Quorvan crash report\nversion: ").add(info.versionText);
    g_text.add("\nuser id: ").addDecimal(info.userId);
    g_text.add("\ntime: ").add(info.localTime);
    g_text.add("\nprocess: ").addDecimal(static_cast<uint64_t>(getpid()));
    g_text.add("  thread: ").addDecimal(os::currentThreadId()).add("\n");
    if (info.signalNumber != 0) {
        g_text.add("signal: ").addDecimal(static_cast<uint64_t>(info.signalNumber));
        g_text.add(" (").add(signalName(info.signalNumber)).add(")");
    }
    if (info.signalInfo != nullptr) {
        const auto* signal = static_cast<const siginfo_t*>(info.signalInfo);
        const int code = signal->si_code;
        // The sign is written apart because the digits are added as an unsigned number: -6 becomes
        // "-" and then 6.
        g_text.add("  code: ").add(code < 0 ? "-" : "").addDecimal(static_cast<uint64_t>(code < 0 ? -code : code));
        if (hasFaultAddress(info.signalNumber))
            g_text.add("\nfault address: ").addHex(reinterpret_cast<uintptr_t>(signal->si_addr));
    }
    if (info.reason != nullptr)
        g_text.add("reason: ").add(info.reason);
    g_text.add("\n");
    addRegisters(info.context);
    g_text.add("\nbacktrace:\n");
    bool written = writeText(fd);

    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes straight to the descriptor without calling malloc, which matters
    // when the heap may be damaged.
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);

    g_text.add("\nmemory map:\n");
    // The call stands left of && so that it runs even when an earlier write failed; the next line
    // does the same.
    written = writeText(fd) && written;
    written = copyFile("/proc/self/maps", fd) && written;
    return close(fd) == 0 && written;
}
