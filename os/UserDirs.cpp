/*
 * Works out the user's desktop and configuration folders from the environment and the user-dirs
 * file. The desktop lookup reads that file from the configuration folder and falls back to a fixed
 * name under the home folder.
 */
#include "os/UserDirs.h"

#include <cstdlib>
#include <fstream>

namespace os {

namespace {

// Treats a relative value like an unset variable.
std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path)
{
    // Stops at one character so that "/" itself survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder of a line `NAME="$HOME/Folder"` or `NAME="/absolute/folder"`;
// empty for any other form, which the user-dirs files do not allow.
std::string folderOfLine(const std::string& line, const std::string& name, const std::string& home)
{
    const std::string prefix = name + "=\"";
    // The prefix ends in a quote itself, so a line of just XDG_DESKTOP_DIR=" would pass the last
    // test; the size check keeps the length below from wrapping around.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
        return std::string();
    const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // Only a whole $HOME counts: "$HOME/Desk" is expanded, "$HOMEwork" is not.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        return withoutTrailingSlashes(home + value.substr(5));
    if (!value.empty() && value[0] == '/')
        return withoutTrailingSlashes(value);
    return std::string();
}

}  // namespace

std::string desktopFolder()
{
    const std::string home = withoutTrailingSlashes(absoluteVariable("HOME"));
    if (home.empty())
        return std::string();
    std::ifstream dirs(userConfigFolder() + "/user-dirs.dirs");
    std::string line;
    // A missing file ends the loop at once, and unusable lines are skipped.
    while (std::getline(dirs, line)) {
        const std::string folder = folderOfLine(line, "XDG_DESKTOP_DIR", home);
        if (!folder.empty())
            return folder;
    }
    return home + "/Desktop";
}

std::string userConfigFolder()
{
    const std::string config = withoutTrailingSlashes(absoluteVariable("XDG_CONFIG_HOME"));
    if (!config.empty())
        return config;
    const std::string home = withoutTrailingSlashes(absoluteVariable("HOME"));
    return home.empty() ? std::string() : home + "/.config";
}

}  // namespace os
