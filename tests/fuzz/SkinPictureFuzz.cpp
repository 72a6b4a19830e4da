// The installer skin's pictures: the first byte picks how the file is named
// (".bmp", ".png", ".gif"), the rest is the file; what loads is drawn,
// turned and made grey on a small surface.
#include "FuzzHome.h"

#include "installer/skin/BmpReader.h"
#include "installer/skin/CImageEx.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QUORVAN_HEADLESS", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    BmpPixels pixels;
    readBmp(data + 1, size - 1, pixels);

    static const char* const names[] = {"skin.bmp", "skin.png", "skin.gif"};
    const std::string path = fuzzFile(names[data[0] % 3], data + 1, size - 1);
    CImageEx image;
    if (!image.load(path))
        return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* target = cairo_create(surface);
    image.drawStretched(target, SkinRect{0, 0, 16, 16});
    image.drawNinePart(target, 0, 0, 16, 16, 3, 3, 3, 3);
    image.drawGifFrame(target, 0, 0);
    if (image.width() <= 512 && image.height() <= 512) {
        image.rotate(data[0]);
        image.makeGrey();
        image.drawAt(target, 0, 0);
    }
    cairo_destroy(target);
    cairo_surface_destroy(surface);
    return 0;
}
