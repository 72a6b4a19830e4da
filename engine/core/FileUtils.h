#pragma once

#include "engine/core/Data.h"
#include "engine/core/Value.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ResizableBuffer;

// Result of FileUtils::getContents.
enum class FileStatus {
    OK = 0,
    NotExists = 1,     // empty name, or no full path found
    OpenFailed = 2,    // the file cannot be opened
    ReadFailed = 3,    // reading failed or gave fewer bytes than the file holds
    TooLarge = 5,      // 4 GiB or more
};

// The engine's single gateway to files: resolves resource names through the
// search paths, reads and writes files and property lists, handles folders
// and knows the program folder and the writable folder. Paths are UTF-8 with
// "/" separators; folders end in "/". The one instance belongs to the
// platform layer, which supplies the operations that touch the system.
class FileUtils {
public:
    // Created on first use; null when the platform layer cannot start.
    static FileUtils* getInstance();
    static void destroyInstance();

    // Names that isFileExist reports present without looking at the disk
    // (their bytes come from elsewhere). The list only grows.
    static void addVirtualFile(const std::string& name);

    // The program's own folder.
    virtual std::string getAppPath() = 0;
    // Opens a zip archive for readNextZipEntry, closing the one open before;
    // the number of entries, or -1.
    virtual int openZip(const std::string& zipPath);
    // The entry `index` (0, 1, 2 ... in turn, up to count - 1) of the archive
    // from openZip, in a new buffer that the caller frees with free; `name`
    // receives the entry's name. `size` is the byte count, 0 when no archive is
    // open, -1 for a folder entry, a name that would leave the folder it is
    // unpacked into (absolute or with ".."), or an entry that cannot be read.
    // The archive is closed after the last entry.
    virtual unsigned char* readNextZipEntry(ptrdiff_t* size, std::string* name, int count, int index);
    // The permission bits that the entry read last was stored with on a Unix
    // system; 0 when it recorded none.
    static unsigned lastZipEntryMode();

    virtual ~FileUtils();

    virtual void purgeCachedEntries();

    // The whole file; empty when it cannot be read.
    virtual std::string getStringFromFile(const std::string& filename);
    virtual Data getDataFromFile(const std::string& filename);
    virtual FileStatus getContents(const std::string& filename, ResizableBuffer* buffer) = 0;
    // The whole file in a new buffer that the caller frees with free; null
    // with size 0 when it cannot be read. The mode is not used.
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, ptrdiff_t* size);
    // One entry of a zip archive, as getFileData.
    virtual unsigned char* getFileDataFromZip(const std::string& zipPath, const std::string& entryName, ptrdiff_t* size);

    // The full path of a resource name, or empty when no search path holds it.
    // Answers are cached until the search lists change through their setters.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    // The folder of `relativeFile` followed by the (looked-up) name.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    virtual const std::vector<std::string>& getSearchPaths() const;
    // Names already resolved, with their full paths.
    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return m_fullPathCache; }

    // The folder the program may write to.
    virtual std::string getWritablePath() const = 0;
    virtual void setWritablePath(const std::string& writablePath);

    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    // Property lists.
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    // Replaces the file whole; false when any byte could not be written.
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath) = 0;
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);
    // The path as the C library's file functions want it.
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    virtual bool isFileExist(const std::string& filename) const;
    // From the last "." to the end, lower-cased; empty without ".".
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    // Makes a folder with its missing parents; false when it cannot be made
    // or the path names a file.
    virtual bool createDirectory(const std::string& dirPath) = 0;
    // Removes a folder with everything in it.
    virtual bool removeDirectory(const std::string& dirPath) = 0;
    virtual bool removeFile(const std::string& filepath) = 0;
    // Renames a file inside a folder.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) = 0;
    // Size in bytes, 0 when it cannot be read.
    virtual long getFileSize(const std::string& filepath) = 0;
    // The name the lookup dictionary maps `filename` to, else the name itself.
    virtual std::string getNewFilename(const std::string& filename) const;

protected:
    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    virtual bool init();
    // Whether one full path names an existing file or folder on the disk.
    virtual bool isFileExistInternal(const std::string& filename) const = 0;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const = 0;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;

    ValueMap m_filenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_defaultResRootPath;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
    std::string m_writablePath;

    static FileUtils* s_sharedFileUtils;
};

}  // namespace engine
