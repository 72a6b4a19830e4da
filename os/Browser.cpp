#include "os/Browser.h"

#include "os/ProgramStart.h"

#include <strings.h>

#include <algorithm>
#include <vector>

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
    openers.erase(std::remove_if(openers.begin(), openers.end(), programEnded), openers.end());
}

}  // namespace

bool openWebAddress(const std::string& address)
{
    collectEndedOpeners();
    if (!hasWebScheme(address))
        return false;

    // The opener gets the standard streams only, none of the program's
    // sockets or files.
    static const ProgramStarter starter;
    char opener[] = "xdg-open";
    std::string argument = address;
    char* arguments[] = {opener, argument.data(), nullptr};
    const pid_t pid = starter.start(opener, arguments);
    if (pid < 0)
        return false;
    runningOpeners().push_back(pid);
    return true;
}

}  // namespace os
