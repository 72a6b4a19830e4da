/*
 * Builds a BMP file in memory and writes bytes to disk as two separate steps, so that a picture
 * that cannot be encoded gives an empty result before any file is opened.
 */
#include "tools/bmpmaker/BmpWriter.h"

#include <cstdio>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0)
        return {};
    // Counted in 64 bits, where even the two largest int sizes times 4 do not overflow, so the
    // checks below see the true size.
    const uint64_t pixelBytes = uint64_t(width) * uint64_t(height) * 4;
    if (rgba.size() != pixelBytes || pixelBytes + kFileHeaderSize + kInfoHeaderSize > 0xFFFFFFFFull)
        return {};
    std::vector<uint8_t> out;
    out.reserve(size_t(pixelBytes) + kFileHeaderSize + kInfoHeaderSize);
    out.push_back('B');
    out.push_back('M');
    // The whole file: a 2 x 1 picture has 8 pixel bytes and 54 header bytes, 62 in all.
    put32(out, uint32_t(pixelBytes) + kFileHeaderSize + kInfoHeaderSize);
    put32(out, 0);
    // Where the pixels start, right after both headers.
    put32(out, kFileHeaderSize + kInfoHeaderSize);
    put32(out, kInfoHeaderSize);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));  // positive: rows bottom-up
    put16(out, 1);                 // planes
    put16(out, 32);                // bits per pixel
    put32(out, 0);                 // no compression
    put32(out, uint32_t(pixelBytes));
    put32(out, 2835);  // 72 dots per inch, as pixels per metre
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Four-byte pixels make every row a multiple of 4 bytes, as BMP demands, so no row padding is
    // needed.
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* pixel = rgba.data() + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            out.push_back(pixel[2]);
            out.push_back(pixel[1]);
            out.push_back(pixel[0]);
            out.push_back(pixel[3]);
        }
    }
    return out;
}

bool writeBmpFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes, so
    // its result counts too.
    return std::fclose(file) == 0 && written;
}
