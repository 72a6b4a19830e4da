#include "os/Browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace os {

namespace {

bool hasWebScheme(const std::string& address)
{
    for (const char* scheme : {"http://", "https://"}) {
        const size_t length = std::char_traits<char>::length(scheme);
        if (address.size() > length && strncasecmp(address.c_str(), scheme, length) == 0)
            return true;
    }
    return false;
}

// Openers that were started and have not been waited for. Each call collects
// those that have ended, so none lingers as a zombie for long.
std::vector<pid_t>& runningOpeners()
{
    static std::vector<pid_t> openers;
    return openers;
}

void collectEndedOpeners()
{
    auto& openers = runningOpeners();
    openers.erase(std::remove_if(openers.begin(), openers.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  openers.end());
}

}  // namespace

bool openWebAddress(const std::string& address)
{
    collectEndedOpeners();
    if (!hasWebScheme(address))
        return false;

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    // The opener gets the standard streams only, none of the program's
    // sockets or files.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    char opener[] = "xdg-open";
    std::string argument = address;
    char* arguments[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, opener, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started)
        runningOpeners().push_back(pid);
    return started;
}

}  // namespace os
