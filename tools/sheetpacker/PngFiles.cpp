/*
 * Reads and writes PNG files through the stb libraries, whose code is compiled into this source by
 * the two IMPLEMENTATION macros.
 */
#include "tools/sheetpacker/PngFiles.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool readPng(const std::string& path, SheetPicture& picture)
{
    int channels = 0;
    // The final 4 asks for RGBA whatever channels the file has.
    stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr)
        return false;
    // The pixels are copied because stb owns its buffer, which is freed next.
    picture.rgba.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool writePng(const std::string& path, const SheetPicture& picture)
{
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) != 0;
}
