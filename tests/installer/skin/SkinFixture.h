#pragma once

// What the skin tests share: a scratch folder for pictures and layouts,
// pictures written by the tests themselves, pixel read-backs of Cairo
// surfaces, and a reset of the process-wide skin state.

#include "installer/skin/ActionList.h"
#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/SkinControlTable.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace skintest {

// Bytes blue, green, red, alpha of one pixel (premultiplied, as stored).
struct Pixel {
    uint8_t b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ", a " << int(p.a) << ")";
}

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

// An uncompressed BMP of 24 or 32 bits from pixels given top row first as
// (b, g, r, a); rows bottom-up unless topDown.
inline std::string bmpBytes(int width, int height, int bits, const std::vector<Pixel>& pixels, bool topDown = false)
{
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    Bytes out;
    appendText(out, "BM");
    putLittleEndian(out, 54 + stride * height, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, uint32_t(width), 4);
    putLittleEndian(out, uint32_t(topDown ? -height : height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, uint64_t(bits), 2);
    for (int i = 0; i < 6; ++i)
        putLittleEndian(out, 0, 4);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        size_t written = 0;
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[size_t(y) * width + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            if (bits == 32)
                out.push_back(p.a);
            written += size_t(bits / 8);
        }
        for (; written < stride; ++written)
            out.push_back(0);
    }
    return std::string(out.begin(), out.end());
}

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
// folder, the control classes, the running actions; and gives each test a
// folder of its own.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override { resetSkinState(); }
    void TearDown() override { resetSkinState(); }

    static void resetSkinState()
    {
        CSkinResourceManager::getInstance().setSkinFolder("");
        CSkinResourceManager::getInstance().setDefaultFont("宋体", 12, false, false, false);
        for (const char* name : {"Button", "ComBox", "Edit", "MulitiEdit", "ListBox", "ListCtrl", "Progress",
                                 "RichEdit", "Slider", "TabCtrl", "ToolBar", "TreeCtrl", "Flash"})
            registerSkinControl(name, nullptr);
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
