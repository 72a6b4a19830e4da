// sheetpacker <sheet.png> <sheet.plist> <frame.png>...
// Packs the frame pictures into one sheet picture and writes its property
// list; each frame is named after its file ("logo.png").
#include "tools/sheetpacker/PngFiles.h"
#include "tools/sheetpacker/SheetPacker.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A path without a slash comes back whole; "art/ui/logo.png" gives "logo.png". Frames from
// different folders can therefore end up with the same name, which packSheet refuses.
std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "sheetpacker: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return fail("usage: sheetpacker <sheet.png> <sheet.plist> <frame.png>...");
    std::vector<SheetFrameSource> sources;
    for (int i = 3; i < argc; ++i) {
        SheetFrameSource source;
        source.name = fileName(argv[i]);
        if (!readPng(argv[i], source.picture))
            return fail(std::string("cannot read ") + argv[i]);
        sources.push_back(std::move(source));
    }
    Sheet sheet;
    std::string error;
    if (!packSheet(std::move(sources), 2, sheet, error))
        return fail(error);
    if (!writePng(argv[1], sheet.picture))
        return fail(std::string("cannot write ") + argv[1]);
    std::ofstream plist(argv[2], std::ios::binary | std::ios::trunc);
    // The list refers to the sheet by its file name alone, without the folder.
    plist << sheetPropertyList(sheet, fileName(argv[1]));
    // A stream that failed to open or to write stays failed, so this one check after the flush
    // covers all three steps. The sheet picture is already on disk by now.
    if (!plist.flush())
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
