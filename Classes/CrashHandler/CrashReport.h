#pragma once

#include <cstdint>

// What a crash report tells.
struct CrashInfo {
    int signalNumber = 0;              // 0 when an exception escaped
    const void* signalInfo = nullptr;  // the signal's siginfo_t, or null
    const void* context = nullptr;     // the faulting thread's ucontext_t, or null
    const char* reason = nullptr;      // the escaped exception, or null
    const char* versionText = "";
    uint64_t userId = 0;
    const char* localTime = "";
};

// Writes the crash report of this process to path (created or overwritten):
// the signal and fault address, the registers, the backtrace of the calling
// thread and the memory map. Makes only async-signal-safe calls. False when
// the file could not be created or written whole.
bool WriteMiniDump(const char* path, const CrashInfo& info);
