/*
 * Spawns programs from attributes prepared once in the constructor, and collects them with
 * waitpid. A process from start is the caller's to collect, through waitForProgram or repeated
 * programEnded calls.
 */
#include "os/ProgramStart.h"

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os {

ProgramStarter::ProgramStarter()
{
    const bool attributes = posix_spawnattr_init(&m_attributes) == 0;
    const bool actions = posix_spawn_file_actions_init(&m_actions) == 0;
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // Both flags are needed for the mask and default actions to take effect; the last action
    // closes descriptors from 3 upwards in the child.
    m_ready = attributes && actions && posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
              posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
              posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
              posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) == 0;
}

ProgramStarter::~ProgramStarter()
{
    posix_spawnattr_destroy(&m_attributes);
    posix_spawn_file_actions_destroy(&m_actions);
}

pid_t ProgramStarter::start(const char* program, char* const arguments[]) const
{
    if (!m_ready || program == nullptr)
        return -1;
    pid_t process = 0;
    if (posix_spawnp(&process, program, &m_actions, &m_attributes, arguments, environ) != 0)
        return -1;
    return process;
}

int waitForProgram(pid_t process)
{
    int status = 0;
    for (;;) {
        if (waitpid(process, &status, 0) == process)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (errno != EINTR)
            return -1;
    }
}

// Once this has collected the process, a later waitForProgram gets -1 instead of its exit status.
bool programEnded(pid_t process) { return waitpid(process, nullptr, WNOHANG) != 0; }

}  // namespace os
