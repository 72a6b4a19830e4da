/*
 * Finds and makes the folders the program works with, from environment variables, the user id and
 * the kernel's link to the running program. Variables that are unset or hold a relative path are
 * passed over for a fallback. Results that name a folder end in "/", so a file name can be
 * appended directly, except for the user's data folder, which has none. An empty string means that
 * no folder was found.
 */
#include "os/Folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool absolute(const char* path)
{
    return path && path[0] == '/';
}

std::string withoutTrailingSlashes(std::string path)
{
    // A lone "/" keeps its slash: "/data//" becomes "/data", but "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A folder that only this user can enter.
bool privateFolder(const std::string& path)
{
    // lstat refuses a link that stands in for the folder; the mask 077 refuses a folder with any
    // group or other bit, such as 0750.
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace

std::string userDataFolder()
{
    const char* data = getenv("XDG_DATA_HOME");
    if (absolute(data))
        return withoutTrailingSlashes(data);
    const char* home = getenv("HOME");
    if (absolute(home))
        return withoutTrailingSlashes(home) + "/.local/share";
    return std::string();
}

std::string programPath()
{
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
        if (n < 0)
            return std::string();
        // readlink cuts a long path without an error, so a result that fills the buffer may be
        // incomplete and is read again with twice the room, 256 then 512 bytes. It adds no final
        // zero either, hence the resize to the length it returned.
        if (size_t(n) < path.size()) {
            path.resize(size_t(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (absolute(runtime) && privateFolder(runtime))
        return withoutTrailingSlashes(runtime) + "/";
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = withoutTrailingSlashes(absolute(temporary) ? temporary : "/tmp") + "/quorvan-" +
                               std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder that someone else made, or made open to others, is not used.
    return privateFolder(folder) ? folder + "/" : std::string();
}

bool isPlainName(const std::string& name)
{
    // Neither '/' nor '.' passes, so a name appended to a folder cannot lead out of it.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string programFolder()
{
    const std::string path = programPath();
    size_t slash = path.rfind('/');
    // The slash is kept: "/opt/app/run" has its last one at 8, so 9 characters, "/opt/app/", are
    // returned.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string programFileName()
{
    const std::string path = programPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string writableFolder(bool* ready)
{
    std::string base = userDataFolder();
    if (base.empty()) {
        *ready = false;
        return std::string();
    }
    std::string folder = base + "/Quorvan/";
    *ready = makeFolders(folder);
    return folder;
}

bool makeFolders(const std::string& path)
{
    // The search starts at 1 to skip the root's slash: "/a/b/" makes "/a", then "/a/b", then tries
    // the whole path. EEXIST is accepted even for a file, which is why the end result is checked
    // with isFolder.
    if (path.empty())
        return false;
    // Each prefix that ends before a "/" is made in turn, then the whole path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return isFolder(path);
}

}  // namespace os
