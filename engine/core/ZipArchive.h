#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A zip archive open for reading, one entry at a time.
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive (closing one held before); the current entry is the first.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    // Number of entries that the archive's directory gives, -1 when unreadable.
    long entryCount() const;
    // Name of the current entry (up to a zero byte in it) and whether it is
    // marked as a folder. False when the entry cannot be read.
    bool currentEntry(std::string* name, bool* isFolder) const;
    // The permission bits the current entry was stored with on a Unix
    // system (0 when it came from elsewhere or cannot be read).
    unsigned currentUnixMode() const;
    // Makes the named entry (compared case-sensitively) the current one.
    bool locate(const std::string& name);
    bool goToNext();
    // The whole current entry in a new buffer that the caller frees with free;
    // null when it cannot be read, when its sizes do not fit the archive or
    // when its content does not match its checksum.
    unsigned char* readCurrent(ptrdiff_t* size);

    // Whether a name, unpacked below a folder, stays inside that folder: not
    // absolute and without ".." among its parts.
    static bool staysInsideFolder(const std::string& name);

private:
    void* m_zip = nullptr;
    int64_t m_archiveSize = 0;
};

}  // namespace engine
