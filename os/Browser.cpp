#include "os/Browser.h"

#include "os/ProgramStart.h"

#include <strings.h>
#include <sys/stat.h>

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

bool isFolder(const std::string& path)
{
    struct stat status;
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat status;
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool startOpener(std::string argument)
{
    // The opener gets the standard streams only, none of the program's
    // sockets or files.
    static const ProgramStarter starter;
    char opener[] = "xdg-open";
    char* arguments[] = {opener, argument.data(), nullptr};
    const pid_t pid = starter.start(opener, arguments);
    if (pid < 0)
        return false;
    runningOpeners().push_back(pid);
    return true;
}

}  // namespace

bool openWebAddress(const std::string& address)
{
    collectEndedOpeners();
    return hasWebScheme(address) && startOpener(address);
}

bool openLocalFolder(const std::string& folder)
{
    collectEndedOpeners();
    return isFolder(folder) && startOpener(folder);
}

bool openLocalFile(const std::string& file)
{
    collectEndedOpeners();
    return isFile(file) && startOpener("file://" + file);
}

}  // namespace os
