// xcgen: turns a database's text source into the ".xc" bytes the program reads.
//
//   xcgen <kind> <source> <output> [--key 0xNN]
//
// kind: config, language, skin, periods or tccode. The output is unscrambled
// unless a key byte is given: the pack builder scrambles the pack's
// databases itself, while an overrides file "exconfig.xc" for the writable
// folder is made with the databases' key.
#include "os/FileIO.h"
#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcConvert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: xcgen config|language|skin|periods|tccode <source> <output> [--key 0xNN]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6)
        return usage();
    XcKind kind;
    if (!xcKindFromName(argv[1], kind))
        return usage();
    int key = 0;
    if (argc == 6) {
        char* end = nullptr;
        key = int(std::strtol(argv[5], &end, 16));
        if (std::string(argv[4]) != "--key" || end == argv[5] || *end != '\0' || key < 0 || key > 255)
            return usage();
    }
    std::string text;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!readSourceFile(argv[2], text, error) || !convertSource(kind, text, bytes, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    for (uint8_t& byte : bytes)
        byte ^= uint8_t(key);
    if (!os::writeFileAtomically(argv[3], bytes.data(), bytes.size(), 0644)) {
        std::fprintf(stderr, "xcgen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
