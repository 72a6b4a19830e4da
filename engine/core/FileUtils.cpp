/*
 * Resolves resource names to full paths and builds file, zip and property list access on top of
 * that. A name goes through the lookup dictionary, then through each search path combined with
 * each resolution folder, until a file exists on the disk; the hit is cached under the name asked
 * for. Reading goes through getContents and writing ends in writeDataToFile, both supplied by the
 * derived class. The zip functions work as a sequence: openZip first, then readNextZipEntry with
 * rising indexes on one shared archive.
 */
#include "engine/core/FileUtils.h"

#include "engine/core/DictMaker.h"
#include "engine/core/Log.h"
#include "engine/core/PlistWriter.h"
#include "engine/core/ResizableBuffer.h"
#include "engine/core/ZipArchive.h"

#include <algorithm>
#include <cctype>

namespace engine {

FileUtils* FileUtils::s_sharedFileUtils = nullptr;

namespace {

// The variables here belong to the program and not to the instance, so they keep their values
// across destroyInstance.
std::vector<std::string> s_virtualFiles;
// The archive that openZip opened, shared by every caller.
ZipArchive s_openArchive;
unsigned s_lastEntryMode = 0;
bool s_popupNotify = true;

// An empty path stays empty: it stands for no extra folder, and adding a slash would turn it into
// the root "/".
std::string withTrailingSlash(const std::string& path)
{
    return path.empty() || path.back() == '/' ? path : path + "/";
}

}  // namespace

// The pointer is reset so that the next getInstance creates a new instance instead of returning
// the deleted one.
void FileUtils::destroyInstance()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

void FileUtils::addVirtualFile(const std::string& name) { s_virtualFiles.push_back(name); }

FileUtils::~FileUtils() = default;

// Copies m_defaultResRootPath into the search list, so a derived class must set that path before
// calling this. The empty resolution entry makes files lying directly in a search path's folder
// findable.
bool FileUtils::init()
{
    m_searchPathArray.push_back(m_defaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

int FileUtils::openZip(const std::string& zipPath)
{
    if (zipPath.empty())
        return -1;
    if (!s_openArchive.open(zipPath))
        return -1;
    return int(s_openArchive.entryCount());
}

// The entry read is the one the archive currently stands on; index only selects the log text and
// tells whether another entry follows. Calls must therefore come in order and with the same count.
unsigned char* FileUtils::readNextZipEntry(ptrdiff_t* size, std::string* name, int count, int index)
{
    *size = 0;
    name->clear();
    s_lastEntryMode = 0;
    if (!s_openArchive.isOpen())
        return nullptr;
    // Taken before the entry is examined, so the mode is also available for folder entries, which
    // return no bytes.
    s_lastEntryMode = s_openArchive.currentUnixMode();
    bool isFolder = false;
    unsigned char* bytes = nullptr;
    if (!s_openArchive.currentEntry(name, &isFolder)) {
        log("FileUtils: zip entry %d cannot be read", index);
    } else if (!ZipArchive::staysInsideFolder(*name)) {
        log("FileUtils: zip entry \"%s\" refused: it would leave the folder it is unpacked into", name->c_str());
    } else if (!isFolder) {
        bytes = s_openArchive.readCurrent(size);
        if (!bytes)
            log("FileUtils: zip entry \"%s\" is damaged", name->c_str());
    }
    // Folder, refused and unreadable entries all end here with null and -1, which sets them apart
    // from the 0 of a closed archive. A folder still has its name filled in.
    if (!bytes)
        *size = -1;
    // The archive moves on even when this entry gave no bytes, so one bad entry does not block the
    // rest. With count 3, the calls for 0 and 1 advance and the call for 2 does not.
    if (index < count - 1)
        s_openArchive.goToNext();
    else if (bytes)
        s_openArchive.close();
    return bytes;
}

unsigned FileUtils::lastZipEntryMode() { return s_lastEntryMode; }

void FileUtils::purgeCachedEntries() { m_fullPathCache.clear(); }

// The status of getContents is dropped, so an empty file and a failed read look the same to the
// caller.
std::string FileUtils::getStringFromFile(const std::string& filename)
{
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    getContents(filename, &buffer);
    return text;
}

Data FileUtils::getDataFromFile(const std::string& filename)
{
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    getContents(filename, &buffer);
    return data;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char*, ptrdiff_t* size)
{
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    if (getContents(filename, &buffer) != FileStatus::OK) {
        *size = 0;
        return nullptr;
    }
    // Takes the buffer out of the Data, so it outlives this function and the caller owns it.
    return data.takeBuffer(size);
}

// Uses an archive of its own, so it can be called between readNextZipEntry calls without moving
// their position. The zip path is not resolved through the search paths.
unsigned char* FileUtils::getFileDataFromZip(const std::string& zipPath, const std::string& entryName, ptrdiff_t* size)
{
    *size = 0;
    if (zipPath.empty())
        return nullptr;
    ZipArchive archive;
    if (!archive.open(getSuitableFOpen(zipPath)) || !archive.locate(entryName))
        return nullptr;
    ptrdiff_t read = 0;
    unsigned char* bytes = archive.readCurrent(&read);
    if (bytes)
        *size = read;
    return bytes;
}

// Search paths form the outer loop, so an earlier path wins over a better resolution in a later
// one. With paths "a/" and "b/" and resolutions "hd/" and "", the name "x.png" is tried as
// a/hd/x.png, a/x.png, b/hd/x.png and b/x.png. Misses are not cached, so a file created later can
// still be found.
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty())
        return std::string();
    // An absolute path is returned without checking that the file exists.
    if (isAbsolutePath(filename))
        return filename;
    auto cached = m_fullPathCache.find(filename);
    if (cached != m_fullPathCache.end())
        return cached->second;
    std::string newFilename = getNewFilename(filename);
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                m_fullPathCache[filename] = fullPath;
                return fullPath;
            }
        }
    }
    return std::string();
}

// The dictionary in use stays in place when the file is not found, gives no entries or has a
// version other than 1.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename)
{
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
        return;
    ValueMap dict = getValueMapFromFile(fullPath);
    if (dict.empty())
        return;
    const ValueMap& metadata = dict["metadata"].asValueMap();
    auto version = metadata.find("version");
    if (version == metadata.end() || version->second.asInt() != 1)
        return;
    setFilenameLookupDictionary(dict["filenames"].asValueMap());
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict)
{
    // Cached paths are stored under names from before the lookup, so they could contradict the new
    // dictionary.
    m_fullPathCache.clear();
    m_filenameLookupDict = filenameLookupDict;
}

// Only joins text and does not check the disk: "a.png" relative to "ui/menu.plist" gives
// "ui/a.png".
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile)
{
    size_t slash = relativeFile.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return folder + getNewFilename(filename);
}

// Replaces the list and makes sure it holds an empty entry, so the plain folder is searched too.
// {"hd"} becomes "hd/" and "", while an empty entry given by the caller keeps its place in the
// order.
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& order : searchResolutionsOrder) {
        hasEmpty = hasEmpty || order.empty();
        m_searchResolutionsOrderArray.push_back(withTrailingSlash(order));
    }
    if (!hasEmpty)
        m_searchResolutionsOrderArray.push_back("");
}

// Adding at the back puts the entry behind an existing empty one, so a plain file is then found
// before the one in this resolution folder.
void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front)
{
    std::string entry = withTrailingSlash(order);
    if (front)
        m_searchResolutionsOrderArray.insert(m_searchResolutionsOrderArray.begin(), entry);
    else
        m_searchResolutionsOrderArray.push_back(entry);
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return m_searchResolutionsOrderArray; }

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    for (const std::string& path : searchPaths)
        addSearchPath(path);
    // The default root is added last as a fallback, unless the caller already placed it somewhere
    // in the list.
    if (std::find(m_searchPathArray.begin(), m_searchPathArray.end(), m_defaultResRootPath) == m_searchPathArray.end())
        m_searchPathArray.push_back(m_defaultResRootPath);
}

// A relative path is taken as lying under the default root, and an empty one gives the root
// itself.
void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string entry = withTrailingSlash(isAbsolutePath(path) ? path : m_defaultResRootPath + path);
    if (front)
        m_searchPathArray.insert(m_searchPathArray.begin(), entry);
    else
        m_searchPathArray.push_back(entry);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return m_searchPathArray; }

void FileUtils::setWritablePath(const std::string& writablePath) { m_writablePath = writablePath; }

void FileUtils::setPopupNotify(bool notify) { s_popupNotify = notify; }

bool FileUtils::isPopupNotify() const { return s_popupNotify; }

ValueMap FileUtils::getValueMapFromFile(const std::string& filename)
{
    return DictMaker().readMapFromFile(fullPathForFilename(filename));
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize)
{
    return DictMaker().readMapFromData(filedata, filesize);
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath)
{
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath)
{
    // The text's bytes are lent to the Data, not copied, and taken back after.
    Data data;
    data.fastSet(reinterpret_cast<unsigned char*>(const_cast<char*>(dataStr.data())), ptrdiff_t(dataStr.size()));
    bool written = writeDataToFile(data, fullPath);
    // Detaches the Data before it goes out of scope, since the bytes still belong to the string.
    data.fastSet(nullptr, 0);
    return written;
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath)
{
    return writeStringToFile(plistTextForMap(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath)
{
    return writeStringToFile(plistTextForVector(vecData), fullPath);
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const { return filenameUtf8; }

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename)
{
    return DictMaker().readVectorFromFile(fullPathForFilename(filename));
}

// Virtual names must match exactly, before any lookup or search. Absolute paths are checked on the
// disk here because fullPathForFilename returns them unverified.
bool FileUtils::isFileExist(const std::string& filename) const
{
    if (std::find(s_virtualFiles.begin(), s_virtualFiles.end(), filename) != s_virtualFiles.end())
        return true;
    if (isAbsolutePath(filename))
        return isFileExistInternal(filename);
    return !fullPathForFilename(filename).empty();
}

// "Hero.PNG" gives ".png".
std::string FileUtils::getFileExtension(const std::string& filePath) const
{
    size_t dot = filePath.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = filePath.substr(dot);
    // The cast matters: tolower is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    for (char& c : extension)
        c = char(tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    if (isAbsolutePath(dirPath))
        return isDirectoryExistInternal(dirPath);
    auto cached = m_fullPathCache.find(dirPath);
    // A cached path is checked on the disk again, so a folder removed since then is reported as
    // missing.
    if (cached != m_fullPathCache.end())
        return isDirectoryExistInternal(cached->second);
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = fullPathForFilename(searchPath + dirPath + resolution);
            if (isDirectoryExistInternal(fullPath)) {
                m_fullPathCache[dirPath] = fullPath;
                return true;
            }
        }
    }
    return false;
}

// The parts are joined without a separator, so path must end in "/".
bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name)
{
    return renameFile(path + oldname, path + name);
}

std::string FileUtils::getNewFilename(const std::string& filename) const
{
    auto found = m_filenameLookupDict.find(filename);
    return found == m_filenameLookupDict.end() ? filename : found->second.asString();
}

// The resolution folder goes between the name's own folder and its last part: "ui/x.png" with
// "hd/" and search path "a/" is looked for at a/ui/hd/x.png.
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const
{
    size_t slash = filename.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? filename : filename.substr(slash + 1);
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, base);
}

// The empty result for a missing file is what tells fullPathForFilename to try its next candidate.
std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const
{
    std::string path = withTrailingSlash(directory) + filename;
    return isFileExistInternal(path) ? path : std::string();
}

}  // namespace engine
