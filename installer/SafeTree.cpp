/*
 * Writes, makes, looks up and removes files below one folder without leaving it through ".." or a
 * symbolic link. The folder is opened once, and each operation checks its name, then walks from
 * that descriptor one part at a time, refusing links, until it holds the parent of the last part.
 * The final step works relative to that parent, so later changes to the path text's meaning do not
 * redirect it. Deleting a whole tree uses the same link-refusing open at each level.
 */
#include "installer/SafeTree.h"

#include "engine/core/ZipArchive.h"
#include "os/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace installer {

namespace {

// Both slash kinds separate, and empty and "." parts vanish: "a\b//./c" gives "a", "b", "c". A
// ".." part is kept, so usableName has to judge the name first.
std::vector<std::string> nameParts(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty() && part != ".")
        parts.push_back(part);
    return parts;
}

bool usableName(const std::string& name)
{
    // The system calls see a name only up to its first NUL: "..\0x" would
    // pass the check below as one harmless part and then walk to the parent.
    if (name.find('\0') != std::string::npos)
        return false;
    std::string forward = name;
    for (char& c : forward)
        if (c == '\\')
            c = '/';
    // The last test refuses names such as "./" that have no parts, since openParent takes the last
    // part without checking.
    return !forward.empty() && engine::ZipArchive::staysInsideFolder(forward) && !nameParts(forward).empty();
}

int openFolderAt(int at, const char* name)
{
    return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empties the folder but leaves it in place, and the caller keeps ownership of the descriptor.
void emptyFolder(int folder)
{
    // closedir closes the descriptor it was given, so a duplicate is listed and `folder` stays
    // usable for the deletions.
    int listing = dup(folder);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            close(listing);
        return;
    }
    // Names are collected before anything is deleted, so the listing is not read while it changes.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        // A link fails to open as a folder here, so the link itself is unlinked and its target is
        // left alone.
        int child = openFolderAt(folder, name.c_str());
        if (child >= 0) {
            emptyFolder(child);
            close(child);
            unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(folder, name.c_str(), 0);
        }
    }
}

}  // namespace

// Here the folder itself may be reached through a link; only the parts below it may not. On
// failure the descriptor is -1 and later operations return false.
SafeTree::SafeTree(const std::string& folder)
    : m_folder(folder.find('\0') == std::string::npos ? open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1)
{
}

SafeTree::~SafeTree()
{
    if (m_folder >= 0)
        close(m_folder);
}

// Returns a descriptor the caller must close, or -1. For "lib/x/a" it opens "lib", then "x", and
// puts "a" in `leaf`.
int SafeTree::openParent(const std::string& name, bool create, std::string* leaf) const
{
    if (m_folder < 0 || !usableName(name))
        return -1;
    std::vector<std::string> parts = nameParts(name);
    *leaf = parts.back();
    parts.pop_back();
    int at = dup(m_folder);
    for (const std::string& part : parts) {
        if (at < 0)
            return -1;
        // The result is ignored because the folder may already exist; the open below decides.
        if (create)
            mkdirat(at, part.c_str(), 0755);
        int next = openFolderAt(at, part.c_str());
        close(at);
        at = next;
    }
    return at;
}

bool SafeTree::writeFile(const std::string& name, const void* bytes, size_t size, unsigned mode)
{
    std::string leaf;
    int parent = openParent(name, true, &leaf);
    if (parent < 0)
        return false;
    // Mode 0 means 0644, and bits beyond the nine permission bits are dropped.
    mode_t permissions = mode ? mode_t(mode & 0777) : 0644;
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parent, leaf.c_str(), flags, permissions);
    struct stat info;
    if (fd < 0 && fstatat(parent, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
        // A file that cannot be rewritten in place (a program that runs):
        // move it aside once and write a fresh one.
        std::string aside = leaf + "_old_";
        // "app" becomes "app_old_", replacing an earlier file of that name. The running program
        // keeps its old file, and O_EXCL demands that the new one be created fresh.
        if (renameat(parent, leaf.c_str(), parent, aside.c_str()) == 0)
            fd = openat(parent, leaf.c_str(), flags | O_EXCL, permissions);
    }
    bool written = false;
    if (fd >= 0) {
        // fchmod is needed because the umask trims the mode at creation, and an existing file
        // would keep its old one.
        written = os::writeAll(fd, bytes, size) && fchmod(fd, permissions) == 0;
        // close runs even after a failed write, and its own error also counts as a failure.
        written = close(fd) == 0 && written;
    }
    close(parent);
    return written;
}

bool SafeTree::makeFolder(const std::string& name)
{
    std::string leaf;
    int parent = openParent(name, true, &leaf);
    if (parent < 0)
        return false;
    mkdirat(parent, leaf.c_str(), 0755);
    // Opening confirms the result: an existing folder is a success, a file or link of that name is
    // not.
    int folder = openFolderAt(parent, leaf.c_str());
    close(parent);
    if (folder < 0)
        return false;
    close(folder);
    return true;
}

bool SafeTree::remove(const std::string& name)
{
    std::string leaf;
    int parent = openParent(name, false, &leaf);
    if (parent < 0)
        return false;
    // The first call removes files and links; the second removes a folder, and only an empty one.
    bool removed = unlinkat(parent, leaf.c_str(), 0) == 0 || unlinkat(parent, leaf.c_str(), AT_REMOVEDIR) == 0;
    close(parent);
    return removed;
}

bool SafeTree::exists(const std::string& name) const
{
    std::string leaf;
    int parent = openParent(name, false, &leaf);
    if (parent < 0)
        return false;
    struct stat info;
    // A link counts as existing even when its target does not.
    bool found = fstatat(parent, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    close(parent);
    return found;
}

void deleteFolderTree(const std::string& folder)
{
    if (folder.find('\0') != std::string::npos)
        return;
    // O_NOFOLLOW refuses a link as the last part of the path, so the tree it points to is not
    // emptied.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    emptyFolder(fd);
    close(fd);
    os::removeFolder(folder);
}

}  // namespace installer
