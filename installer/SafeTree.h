#pragma once

#include <string>

namespace installer {

// File operations below a folder that never follow a link: every part of a
// relative name is walked from the folder itself, so neither ".." nor a
// link planted in the tree can move a write or a removal outside it.
class SafeTree {
public:
    explicit SafeTree(const std::string& folder);
    ~SafeTree();
    SafeTree(const SafeTree&) = delete;
    SafeTree& operator=(const SafeTree&) = delete;

    bool isOpen() const { return m_folder >= 0; }

    // Writes the file, making its folders; `mode` 0 takes 0644. When the
    // file cannot be replaced in place (a running program), it is moved
    // aside as "<name>_old_" and written once more.
    bool writeFile(const std::string& name, const void* bytes, size_t size, unsigned mode);
    bool makeFolder(const std::string& name);
    // Removes the file or link (never what a link points at), or the folder
    // when it is empty.
    bool remove(const std::string& name);
    bool exists(const std::string& name) const;

private:
    // Opens the folder that holds the name's last part, making the folders
    // on the way when `create`; the last part goes to `leaf`. -1 on failure.
    int openParent(const std::string& name, bool create, std::string* leaf) const;

    int m_folder = -1;
};

// Removes the folder with everything in it, never following a link; links
// themselves are removed. Failures are passed over.
void deleteFolderTree(const std::string& folder);

}  // namespace installer
