/*
 * Walks a zip archive entry by entry, either unpacking it below a folder or only testing that it
 * can be read. Both walks move one cursor in the reader, so goToNext comes before every entry but
 * the first, and both hold a name to staysInsideFolder before using the entry. Unpacking carries
 * on after a bad entry, while the check stops at the first one.
 */
#include "installer/ZipExtraction.h"

#include "engine/core/ZipArchive.h"
#include "installer/InstallProgress.h"
#include "installer/SafeTree.h"
#include "os/FileIO.h"
#include "os/Folders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace installer {

namespace {

// A trailing slash marks a folder even when isFolder is false. A file's content comes as a heap
// buffer that this function owns and frees whether or not the write succeeded.
uint32_t unpackEntry(engine::ZipArchive& zip, SafeTree& tree, const std::string& name, bool isFolder)
{
    if (isFolder || (!name.empty() && name.back() == '/'))
        return tree.makeFolder(name) ? kZipOk : kZipCannotWrite;
    ptrdiff_t size = 0;
    unsigned char* bytes = zip.readCurrent(&size);
    if (!bytes)
        return kZipBadEntry;
    bool written = tree.writeFile(name, bytes, size_t(size), zip.currentUnixMode());
    free(bytes);
    return written ? kZipOk : kZipCannotWrite;
}

// Whether the file is an archive without entries: only its end record,
// which the zip reader refuses to open.
bool isEmptyArchive(const std::string& archive)
{
    constexpr int64_t kEndRecord = 22;
    const int64_t size = os::fileSize(archive);
    // The end record may carry a comment of up to 65535 bytes; a larger file cannot be empty and
    // is not read into memory.
    if (size < kEndRecord || size > kEndRecord + 0xFFFF)
        return false;
    std::ifstream file(archive, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (int64_t(bytes.size()) != size || bytes.compare(0, 4, "PK\x05\x06") != 0)
        return false;
    auto number = [&](size_t at) { return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8; };
    // Both entry counts must be zero and the comment length must account for the rest: 22 bytes
    // with length 0 pass, and a 5-byte comment needs a size of 27.
    return number(8) == 0 && number(10) == 0 && kEndRecord + number(20) == size;
}

}  // namespace

uint32_t extractZip(const std::string& archive, std::vector<std::string>* names, const std::string& folder)
{
    os::makeFolders(folder);
    engine::ZipArchive zip;
    long count = zip.open(archive) ? zip.entryCount() : -1;
    if (count < 0)
        return isEmptyArchive(archive) ? kZipOk : kZipCannotOpen;
    SafeTree tree(folder);
    if (!tree.isOpen())
        return kZipCannotWrite;
    uint32_t result = kZipOk;
    for (long i = 0; i < count; ++i) {
        if (i > 0 && !zip.goToNext()) {
            // The cursor did not move, so the entries behind it cannot be reached; a failure met
            // earlier still takes precedence.
            result = result ? result : kZipBadEntry;
            break;
        }
        std::string name;
        bool isFolder = false;
        uint32_t code = kZipOk;
        if (!zip.currentEntry(&name, &isFolder)) {
            code = kZipBadEntry;
        } else if (!engine::ZipArchive::staysInsideFolder(name)) {
            code = kZipUnsafeName;
        } else {
            names->push_back(name);
            code = unpackEntry(zip, tree, name, isFolder);
        }
        // Only the first failure is kept: codes 0, 0x103 and 0x104 in turn return 0x103.
        if (code && !result)
            result = code;
        setInstallProgress(float(i + 1) / float(count));
    }
    return result;
}

uint32_t checkZip(const std::string& archive)
{
    engine::ZipArchive zip;
    const long count = zip.open(archive) ? zip.entryCount() : -1;
    if (count < 0)
        return isEmptyArchive(archive) ? kZipOk : kZipCannotOpen;
    for (long i = 0; i < count; ++i) {
        std::string name;
        bool isFolder = false;
        if ((i > 0 && !zip.goToNext()) || !zip.currentEntry(&name, &isFolder))
            return kZipBadEntry;
        if (!engine::ZipArchive::staysInsideFolder(name))
            return kZipUnsafeName;
        if (isFolder || name.back() == '/')
            continue;
        ptrdiff_t size = 0;
        unsigned char* bytes = zip.readCurrent(&size);
        if (!bytes)
            return kZipBadEntry;
        free(bytes);
    }
    return kZipOk;
}

}  // namespace installer
