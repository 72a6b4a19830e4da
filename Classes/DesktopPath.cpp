/*
 * Fetches the desktop folder and reports an empty answer as failure.
 */
#include "Classes/DesktopPath.h"

#include "os/UserDirs.h"

bool getDesktopPath(std::string& path)
{
    std::string folder = os::desktopFolder();
    if (folder.empty())
        return false;
    path = std::move(folder);
    return true;
}
