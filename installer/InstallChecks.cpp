/*
 * Decides whether an installation may go ahead: whether the chosen folder can take it, and whether
 * the program still runs from given folders. The folder check climbs to an ancestor that exists,
 * since the folder itself may not be made yet, and measures free space there. The process search
 * follows the exe link of each numbered entry in the process table and compares file name and
 * folder. No state is kept, so an answer holds only for the moment of the call.
 */
#include "installer/InstallChecks.h"

#include "os/FileIO.h"

#include <climits>
#include <cstdlib>
#include <sys/statvfs.h>
#include <unistd.h>


namespace installer {

namespace {

const char kFolderUnusable[] = "所选目录无法安装，请选择其他目录";
const char kDiskTooFull[] = "硬盘空间小于100m，请清理空间";
constexpr int64_t kNeededMB = 100;

// The path itself or the nearest ancestor that exists; empty when none does.
std::string nearestExisting(std::string path)
{
    // With only /opt present, "/opt/a/b" is tried, then "/opt/a", then "/opt". The root is
    // returned without a probe, and a relative name that runs out of slashes gives an empty
    // string.
    while (!path.empty()) {
        if (os::pathKind(path) != os::PathKind::Missing)
            return path;
        size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return std::string();
        path = slash == 0 ? "/" : path.substr(0, slash);
        if (path == "/")
            return path;
    }
    return path;
}

// Changes ASCII letters only; the bytes of UTF-8 characters pass through unchanged.
std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Whether the folder (as the user typed it) is the one the system names
// (links resolved): a folder reached through a link is the same folder.
bool sameFolder(const std::string& given, const std::string& resolved)
{
    if (given.empty())
        return false;
    char real[PATH_MAX];
    // When realpath fails, the typed text itself is compared, which is why trailing slashes are
    // cut: "/opt/app/" becomes "/opt/app".
    std::string folder = realpath(given.c_str(), real) != nullptr ? std::string(real) : given;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder == resolved;
}

}  // namespace

int64_t getFreeDiskMB(const std::string& path)
{
    std::string existing = nearestExisting(path);
    struct statvfs info;
    if (existing.empty() || statvfs(existing.c_str(), &info) != 0)
        return 0;
    // f_bavail leaves out blocks reserved for the superuser. The cast drops the fraction, so 99.9
    // MiB becomes 99 and misses a limit of 100.
    double bytes = double(info.f_bavail) * double(info.f_frsize);
    return int64_t(bytes / 1048576.0);
}

std::string installFolderProblem(const std::string& folder, const std::function<int64_t(const std::string&)>& freeMB)
{
    // A line break is refused here because the install record keeps one value per line and could
    // not hold such a folder.
    if (folder.empty() || folder[0] != '/' || folder.find('\n') != std::string::npos)
        return kFolderUnusable;
    std::string existing = nearestExisting(folder);
    if (existing.empty() || os::pathKind(existing) != os::PathKind::Folder)
        return kFolderUnusable;
    if (freeMB(existing) < kNeededMB)
        return kDiskTooFull;
    return std::string();
}

int32_t findRunningProcess(const std::string& name, const std::vector<std::string>& folders,
                           const std::string& procFolder)
{
    if (name.empty() || name.size() > 259 || name.find('/') != std::string::npos)
        return kProcessBadName;
    std::vector<os::FolderEntry> entries;
    if (!os::listFolder(procFolder, &entries))
        return kProcessListUnreadable;
    const std::string wanted = upper(name);
    const std::string deleted = " (deleted)";
    for (const os::FolderEntry& entry : entries) {
        if (entry.name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char target[4096];
        // readlink writes no terminating NUL, so the length must bound the string. Entries whose
        // link cannot be read are passed over.
        ssize_t length = readlink((procFolder + "/" + entry.name + "/exe").c_str(), target, sizeof target);
        if (length <= 0)
            continue;
        std::string path(target, size_t(length));
        // Linux adds this mark to the link once the running program's file has been unlinked;
        // without the cut the name would not match.
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || upper(path.substr(slash + 1)) != wanted)
            continue;
        const std::string folder = path.substr(0, slash);
        for (const std::string& each : folders)
            if (sameFolder(each, folder))
                return kProcessFound;
    }
    return kProcessNotFound;
}

}  // namespace installer
