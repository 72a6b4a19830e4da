#include "engine/core/ZipArchive.h"

#include "os/FileIO.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Deflate cannot shrink data by more than about 1032 to 1.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kMaxDeflateSlack = 64;

// Whether the sizes an entry declares can be true of an archive of this size,
// so that nothing is allocated for a length the data cannot hold.
bool plausibleSizes(const unz_file_info64& info, int64_t archiveSize)
{
    if (info.compressed_size > uint64_t(archiveSize))
        return false;
    switch (info.compression_method) {
    case 0:
        return info.uncompressed_size == info.compressed_size;
    case Z_DEFLATED:
        return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + kMaxDeflateSlack;
    default:
        return false;
    }
}

}  // namespace

ZipArchive::~ZipArchive() { close(); }

bool ZipArchive::open(const std::string& path)
{
    close();
    m_archiveSize = os::fileSize(path);
    if (m_archiveSize < 0)
        return false;
    m_zip = unzOpen64(path.c_str());
    return m_zip != nullptr;
}

void ZipArchive::close()
{
    if (m_zip)
        unzClose(m_zip);
    m_zip = nullptr;
}

long ZipArchive::entryCount() const
{
    unz_global_info64 info;
    if (!m_zip || unzGetGlobalInfo64(m_zip, &info) != UNZ_OK)
        return -1;
    return long(info.number_entry);
}

bool ZipArchive::currentEntry(std::string* name, bool* isFolder) const
{
    unz_file_info64 info;
    if (!m_zip || unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> buffer(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(m_zip, &info, buffer.data(), uLong(buffer.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    buffer.back() = '\0';
    name->assign(buffer.data());
    // The MS-DOS folder attribute in the low byte of the external attributes.
    *isFolder = (info.external_fa & 0x10) != 0;
    return true;
}

unsigned ZipArchive::currentUnixMode() const
{
    unz_file_info64 info;
    if (!m_zip || unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return 0;
    // The high byte of "version made by" names the system; 3 is Unix, whose
    // mode sits in the high half of the external attributes.
    if ((info.version >> 8) != 3)
        return 0;
    return unsigned(info.external_fa >> 16) & 07777u;
}

bool ZipArchive::locate(const std::string& name)
{
    return m_zip && unzLocateFile(m_zip, name.c_str(), 1) == UNZ_OK;
}

bool ZipArchive::goToNext() { return m_zip && unzGoToNextFile(m_zip) == UNZ_OK; }

unsigned char* ZipArchive::readCurrent(ptrdiff_t* size)
{
    unz_file_info64 info;
    if (!m_zip || unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    if (!plausibleSizes(info, m_archiveSize) || unzOpenCurrentFile(m_zip) != UNZ_OK)
        return nullptr;
    uint64_t total = info.uncompressed_size;
    auto* bytes = static_cast<unsigned char*>(malloc(std::max<uint64_t>(total, 1)));
    uint64_t done = 0;
    while (bytes && done < total) {
        unsigned chunk = unsigned(std::min<uint64_t>(total - done, 1u << 30));
        int n = unzReadCurrentFile(m_zip, bytes + done, chunk);
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    // Closing checks the content against its checksum once all of it was read.
    bool ok = unzCloseCurrentFile(m_zip) == UNZ_OK && bytes && done == total;
    if (!ok) {
        free(bytes);
        return nullptr;
    }
    *size = ptrdiff_t(total);
    return bytes;
}

bool ZipArchive::staysInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

}  // namespace engine
