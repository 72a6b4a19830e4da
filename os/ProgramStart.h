#pragma once

#include <spawn.h>

namespace os {

// Starts programs directly, never through a shell. A started program
// inherits only the standard streams, with no signal blocked and every
// signal at its default action. Everything that needs memory is prepared
// when the starter is made, so that start() may run in a signal handler.
class ProgramStarter {
public:
    ProgramStarter();
    ~ProgramStarter();
    ProgramStarter(const ProgramStarter&) = delete;
    ProgramStarter& operator=(const ProgramStarter&) = delete;

    // False when the starter could not be prepared; start() then fails.
    bool ready() const { return m_ready; }

    // Starts the program (a path, or a name looked up in PATH) with the
    // arguments, the program's own name first, ending with a null. The new
    // process's id, or -1 when it could not be started.
    pid_t start(const char* program, char* const arguments[]) const;

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
    bool m_ready = false;
};

// Waits for the started process to end; its exit status, or -1 when it did
// not exit normally or cannot be waited for. Safe in a signal handler.
int waitForProgram(pid_t process);

// Collects a started process that has ended, without waiting; true when it
// has ended (or cannot be waited for).
bool programEnded(pid_t process);

}  // namespace os
