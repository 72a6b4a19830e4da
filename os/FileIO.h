#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os {

enum class PathKind {
    Missing,
    Folder,
    File,  // anything that is not a folder
};

// Writes all the bytes to the open file, carrying on after short writes and
// interrupting signals; false when the system refuses a write. A signal
// handler may call it.
bool writeAll(int fd, const void* bytes, size_t size);

// What the path names, following links.
PathKind pathKind(const std::string& path);

// Size of the file in bytes, -1 when it cannot be read.
int64_t fileSize(const std::string& path);

// Mode argument of writeFileAtomically that keeps the mode of the file being
// replaced (a new file gets the usual mode for new files).
constexpr int kKeepMode = -1;

// Replaces the file with `size` bytes so that readers and a crash see either
// the old or the whole new content: the bytes go to a temporary file in the
// same folder, which is flushed to the disk and renamed over the path. `mode`
// is the new file's permission bits, or kKeepMode. False when anything fails
// (a short write included); the old file is then untouched.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t size, int mode);

bool removeFile(const std::string& path);
// Removes an empty folder.
bool removeFolder(const std::string& path);
// Moves a file, replacing what the new path named.
bool renamePath(const std::string& from, const std::string& to);

struct FolderEntry {
    std::string name;
    bool isFolder;  // a link to a folder is not a folder here
};

// The entries of a folder, "." and ".." left out. False when it cannot be listed.
bool listFolder(const std::string& path, std::vector<FolderEntry>* entries);

}  // namespace os
