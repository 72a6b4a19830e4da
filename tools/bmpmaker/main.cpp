// bmpmaker IN.png OUT.bmp: the picture as an uncompressed 32-bit BMP, for the
// installer's skin, whose layouts name BMP files.
#include "tools/bmpmaker/BmpWriter.h"
#include "tools/sheetpacker/PngFiles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmpmaker IN.png OUT.bmp\n");
        return 2;
    }
    SheetPicture picture;
    if (!readPng(argv[1], picture)) {
        std::fprintf(stderr, "bmpmaker: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes = encodeBmp(picture.width, picture.height, picture.rgba);
    if (bytes.empty() || !writeBmpFile(argv[2], bytes)) {
        std::fprintf(stderr, "bmpmaker: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
