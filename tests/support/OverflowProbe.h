#pragma once

// Whether a thread survives using up its stack far enough for a crash
// handler to run: the probe runs a body in a child process whose SIGSEGV
// handler (on the alternate signal stack, as the crash handler's) ends the
// child with kOverflowCaught. Without an alternate stack on the faulting
// thread the handler cannot run and the signal kills the child instead.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr int kOverflowCaught = 42;

// Never set: it only keeps the compiler from seeing that the recursion below
// has no end.
inline volatile bool g_overflowStop = false;

// Recurses until the stack is used up.
inline int useUpTheStack(int depth)
{
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    if (g_overflowStop)
        return block[0];
    return useUpTheStack(depth + 1) + block[0];
}

// The child's exit status when it exited, -signal when a signal killed it.
inline int overflowProbe(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        struct sigaction action {};
        action.sa_handler = [](int) { _exit(kOverflowCaught); };
        action.sa_flags = SA_ONSTACK;
        sigaction(SIGSEGV, &action, nullptr);
        body();
        // The body's threads may still run: wait for the fault.
        for (;;)
            pause();
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
