/*
 * Thin wrappers over the system's file calls that report failure by their return value. The atomic
 * write is the one with several steps: it picks a mode, creates a temporary file beside the
 * target, fills it through the same write loop that callers can use, then flushes, closes and
 * renames. A failure at one step skips the later ones except the close, and the temporary file is
 * removed.
 */
#include "os/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Creates a file next to `path` that no one else uses; -1 on failure.
int createTemporaryBeside(const std::string& path, int mode, std::string* temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        snprintf(suffix, sizeof suffix, ".tmp-%d-%u", int(getpid()), counter++);
        *temporary = path + suffix;
        // O_EXCL refuses a name that exists, so only EEXIST is worth another try with the next
        // counter value; other errors return -1 at once.
        int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

bool writeAll(int fd, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, next, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, since retrying it could loop forever.
        if (n <= 0)
            return false;
        next += n;
        size -= size_t(n);
    }
    return true;
}

PathKind pathKind(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

int64_t fileSize(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return -1;
    return int64_t(info.st_size);
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size, int mode)
{
    if (path.empty())
        return false;
    // The file being replaced lends its permission bits; a new file gets the
    // usual bits through the process's mask.
    int newMode = mode;
    struct stat old;
    if (newMode == kKeepMode && stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        newMode = int(old.st_mode & 07777);
    std::string temporary;
    // The temporary starts with at most the owner's read and write bits: a final mode of 0640 is
    // created as 0600 and widened by fchmod once the bytes are in.
    int fd = createTemporaryBeside(path, newMode == kKeepMode ? 0666 : newMode & 0600, &temporary);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes, size);
    if (ok && newMode != kKeepMode)
        ok = fchmod(fd, mode_t(newMode)) == 0;
    // Flushed before the rename, so that the path cannot name content that is not yet on the disk.
    ok = ok && fsync(fd) == 0;
    // close stands first so that the descriptor is closed even when an earlier step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool removeFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool renamePath(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries)
{
    DIR* folder = opendir(path.c_str());
    if (!folder)
        return false;
    std::string base = path.empty() || path.back() == '/' ? path : path + "/";
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // lstat looks at a link itself; an entry whose status cannot be read is still listed, as
        // no folder.
        bool isFolder = lstat((base + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries->push_back({name, isFolder});
    }
    closedir(folder);
    return true;
}

}  // namespace os
