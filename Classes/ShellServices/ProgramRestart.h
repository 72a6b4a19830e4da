#pragma once

#include <string>

// A restart of the main program asked for while it runs (a new interface
// scale, an installed update). The program's entry starts the new copy only
// after the engine loop has ended and the single-instance lock is free, so
// two copies never run at once; the new copy gets no command line. Main
// thread only.
class ProgramRestart {
public:
    static constexpr const char* kProgramName = "Quorvan";

    static void request() { s_requested = true; }
    static bool isRequested() { return s_requested; }
    static void cancel() { s_requested = false; }

    // When asked for: starts "<folder>Quorvan" (the folder ends with a
    // slash) and forgets the request. A start that fails shows "runError"
    // under "unknowErr", both in Chinese, and answers false.
    static bool startIfRequested(const std::string& folder);

private:
    static inline bool s_requested = false;
};
