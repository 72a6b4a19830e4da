/*
 * Carries out the FileUtils operations on Linux by handing each one to the os layer and turning
 * the answer into a status, a flag or a path. The shared instance is built on first request, and
 * its init stores the program folder as the default resource root before the base init runs.
 * Reading resolves the name through fullPathForFilename, while writing, removing and renaming use
 * the path exactly as given.
 */
#include "engine/core/FileUtilsLinux.h"

#include "engine/core/Log.h"
#include "engine/core/ResizableBuffer.h"
#include "os/FileIO.h"
#include "os/Folders.h"
#include "os/InputFile.h"

namespace engine {

namespace {

// Files this large are not read into memory.
constexpr int64_t kMaxFileSize = int64_t(1) << 32;

// The folder of the program, found once for the process.
const std::string& defaultResourceRoot()
{
    static const std::string root = os::programFolder();
    return root;
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    // A failed init leaves the shared pointer null, so the caller gets null and the next call
    // tries again from the start.
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new FileUtilsLinux();
        if (!s_sharedFileUtils->init()) {
            delete s_sharedFileUtils;
            s_sharedFileUtils = nullptr;
        }
    }
    return s_sharedFileUtils;
}

bool FileUtilsLinux::init()
{
    m_defaultResRootPath = defaultResourceRoot();
    return FileUtils::init();
}

std::string FileUtilsLinux::getAppPath() { return defaultResourceRoot(); }

FileStatus FileUtilsLinux::getContents(const std::string& filename, ResizableBuffer* buffer)
{
    if (filename.empty())
        return FileStatus::NotExists;
    os::InputFile file(fullPathForFilename(filename));
    if (!file.isOpen())
        return FileStatus::OpenFailed;
    int64_t size = file.size();
    if (size < 0)
        return FileStatus::ReadFailed;
    // The limit itself is refused: 4294967296 bytes is too large, one byte less is still read.
    if (size >= kMaxFileSize)
        return FileStatus::TooLarge;
    if (size == 0)
        return FileStatus::OK;
    buffer->resize(size_t(size));
    // A null buffer after resize means there is no memory to read into.
    if (!buffer->buffer())
        return FileStatus::ReadFailed;
    size_t read = file.read(buffer->buffer(), size_t(size));
    // After a short read the buffer keeps just what arrived: 60 of 100 bytes leave a size of 60,
    // and the status still reports the failure.
    if (read < size_t(size)) {
        buffer->resize(read);
        return FileStatus::ReadFailed;
    }
    return FileStatus::OK;
}

std::string FileUtilsLinux::getWritablePath() const
{
    // A path that is already set wins over the folder the system suggests.
    if (!m_writablePath.empty())
        return m_writablePath;
    bool ready = false;
    std::string folder = os::writableFolder(&ready);
    if (folder.empty()) {
        // Without a home folder there is nowhere else to go.
        return defaultResourceRoot();
    }
    if (!ready)
        log("FileUtils: the writable folder %s cannot be made", folder.c_str());
    return folder;
}

bool FileUtilsLinux::writeDataToFile(const Data& data, const std::string& fullPath)
{
    return os::writeFileAtomically(fullPath, data.getBytes(), size_t(data.getSize()), os::kKeepMode);
}

bool FileUtilsLinux::createDirectory(const std::string& dirPath)
{
    return isDirectoryExist(dirPath) || os::makeFolders(dirPath);
}

bool FileUtilsLinux::removeDirectory(const std::string& dirPath)
{
    // Entry names are appended directly below, so the folder needs its closing slash: "a/b" and
    // "c" must give "a/b/c".
    std::string folder = dirPath.empty() || dirPath.back() == '/' ? dirPath : dirPath + "/";
    std::vector<os::FolderEntry> entries;
    if (os::listFolder(folder, &entries)) {
        // Once one removal fails the rest stay, and so does the folder.
        for (const os::FolderEntry& entry : entries) {
            // Subfolders are emptied by recursion before their own removal.
            bool removed = entry.isFolder ? removeDirectory(folder + entry.name + "/") : removeFile(folder + entry.name);
            if (!removed)
                return false;
        }
    }
    return os::removeFolder(folder);
}

bool FileUtilsLinux::removeFile(const std::string& filepath) { return os::removeFile(filepath); }

bool FileUtilsLinux::renameFile(const std::string& oldfullpath, const std::string& newfullpath)
{
    // Renaming replaces the target in one step.
    return os::renamePath(oldfullpath, newfullpath);
}

long FileUtilsLinux::getFileSize(const std::string& filepath)
{
    int64_t size = os::fileSize(filepath);
    // A negative size, the os layer's failure answer, is reported as 0.
    return size < 0 ? 0 : long(size);
}

bool FileUtilsLinux::isFileExistInternal(const std::string& filename) const
{
    if (filename.empty())
        return false;
    std::string path = isAbsolutePath(filename) ? filename : m_defaultResRootPath + filename;
    return os::pathKind(path) == os::PathKind::File;
}

bool FileUtilsLinux::isDirectoryExistInternal(const std::string& dirPath) const
{
    return os::pathKind(dirPath) == os::PathKind::Folder;
}

}  // namespace engine
