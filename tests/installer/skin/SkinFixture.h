#pragma once

// What the skin tests share: a scratch folder for pictures and layouts,
// pictures written by the tests themselves, pixel read-backs of Cairo
// surfaces, and a reset of the process-wide skin state.

#include "BmpBytes.h"

#include "installer/skin/ActionList.h"
#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/SkinControlTable.h"
#include "installer/skin/SkinLinkOpener.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace skintest {

inline Pixel pixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* at =
        cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface));
    const uint32_t p = reinterpret_cast<const uint32_t*>(at)[x];
    return Pixel{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

// A surface of the size, every pixel cleared.
class Canvas {
public:
    Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface))
    {
    }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Pixel at(int x, int y) const { return pixelAt(surface, x, y); }

    cairo_surface_t* surface;
    cairo_t* cr;
};

// An RGBA PNG from pixels given as (b, g, r, a), not premultiplied.
inline std::string rgbaPngBytes(int width, int height, const std::vector<Pixel>& pixels)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = PNG_COLOR_TYPE_RGBA;
    for (const Pixel& p : pixels) {
        picture.rows.push_back(p.r);
        picture.rows.push_back(p.g);
        picture.rows.push_back(p.b);
        picture.rows.push_back(p.a);
    }
    const Bytes bytes = pngBytes(picture);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<Pixel> solid(int width, int height, Pixel p) { return std::vector<Pixel>(size_t(width) * height, p); }

// Resets the skin library's process-wide state around every test: the skin
// folder, the default font, the control classes, the link opener, the
// running actions; and gives each test a
// folder of its own.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override { resetSkinState(); }
    void TearDown() override { resetSkinState(); }

    static void resetSkinState()
    {
        CSkinResourceManager::getInstance().setSkinFolder("");
        CSkinResourceManager::getInstance().setDefaultFont("宋体", 12, false, false, false);
        resetSkinControls();
        setSkinLinkOpener(nullptr);
        discardAllActions(actionList());
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder.path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempFolder folder;
};

} // namespace skintest
