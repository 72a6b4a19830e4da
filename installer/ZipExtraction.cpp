#include "installer/ZipExtraction.h"

#include "engine/core/ZipArchive.h"
#include "installer/InstallProgress.h"
#include "installer/SafeTree.h"

#include <cstdlib>

namespace installer {

namespace {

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

}  // namespace

uint32_t extractZip(const std::string& archive, std::vector<std::string>* names, const std::string& folder)
{
    engine::ZipArchive zip;
    long count = zip.open(archive) ? zip.entryCount() : -1;
    if (count < 0)
        return kZipCannotOpen;
    SafeTree tree(folder);
    if (!tree.isOpen())
        return kZipCannotWrite;
    uint32_t result = kZipOk;
    for (long i = 0; i < count; ++i) {
        if (i > 0 && !zip.goToNext()) {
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
        if (code && !result)
            result = code;
        setInstallProgress(float(i + 1) / float(count));
    }
    return result;
}

}  // namespace installer
