// Zip archives: the directory, every entry's name and content (whose sizes
// and checksum must match what the archive says).
#include "FuzzHome.h"

#include "engine/core/ZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzFile("entries.zip", data, size);
    engine::ZipArchive archive;
    if (!archive.open(path))
        return 0;
    archive.entryCount();
    for (int i = 0; i < 64; ++i) {
        std::string name;
        bool isFolder = false;
        if (archive.currentEntry(&name, &isFolder))
            engine::ZipArchive::staysInsideFolder(name);
        ptrdiff_t length = 0;
        free(archive.readCurrent(&length));
        if (!archive.goToNext())
            break;
    }
    archive.locate("a.txt");
    return 0;
}
