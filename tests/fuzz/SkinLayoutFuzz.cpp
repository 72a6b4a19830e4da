// The installer's XML layouts: the input is the layout file, read by the
// layout builder from the fuzzing folder (a picture of its own is there for
// the layout's images), then painted on a small surface.
#include "FuzzHome.h"

#include "installer/skin/CBuildDialog.h"
#include "installer/skin/CSkinResourceManager.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

// Fontconfig keeps blocks of its configuration and caches, made on a
// process's first matches, where nothing points at them (the tests' leak
// suppressions say the same).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QUORVAN_HEADLESS", "1", 1);
    CSkinResourceManager::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A 1 x 1 uncompressed 24-bit BMP the layouts can name as "a.bmp".
    static const unsigned char picture[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                            0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 0};
    fuzzFile("a.bmp", picture, sizeof picture);
    fuzzFile("layout.xml", data, size);
    const std::string folder = fuzzHome().substr(0, fuzzHome().size() - 1);
    CSkinResourceManager::getInstance().setSkinFolder(folder);
    CBuildDialog builder;
    builder.setSkinFolder(folder);
    if (builder.loadLayout("layout.xml")) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
        cairo_t* target = cairo_create(surface);
        builder.drawImages(target);
        builder.drawStrings(target);
        cairo_destroy(target);
        cairo_surface_destroy(surface);
    }
    return 0;
}
