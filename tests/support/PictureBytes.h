/*
 * Builds complete image files in memory, so that a test can choose the size, format code and
 * payload that a picture decoder will meet. Each builder takes plain values and returns a byte
 * vector, with no state shared between calls. The PNG and JPEG builders drive the encoder
 * libraries in the order these demand, while the others write a header with the byte-order helpers
 * and append the caller's payload unchanged. Several headers store lengths or offsets just as the
 * caller gives them, so a file can claim more or less data than it holds.
 */
#pragma once

// Small picture files built by the tests themselves: PNG and JPEG through
// their libraries, the other formats byte by byte from their headers.

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Writes the lowest byte first and drops whatever does not fit in size bytes: 0x1234 in two bytes
// gives 34 12, and 70000 in two bytes is stored as 4464. The size may be at most 8, the width of
// the value.
inline void putLittleEndian(Bytes& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void putBigEndian(Bytes& out, uint64_t value, int size)
{
    // Counting down puts the highest of the size bytes first, so 0x1234 in two bytes gives 12 34.
    for (int i = size - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The terminating null is not copied, so a tag takes exactly as many bytes as it has letters.
inline void appendText(Bytes& out, const char* text) { out.insert(out.end(), text, text + strlen(text)); }

// --- PNG

struct PngPicture {
    // The defaults describe a 1x1 picture of 8-bit RGB. The rows still have to be filled to match,
    // three bytes in that case.
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    Bytes rows;  // tightly packed rows as libpng takes them
    std::vector<png_color> palette;
    Bytes transparency;  // tRNS entries of a palette
};

inline void pngWriteToBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the vector that pngBytes handed to png_set_write_fn. libpng calls this many
    // times for one file, so each piece goes at the end.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes pngBytes(const PngPicture& picture)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWriteToBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth,
                 picture.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its transparency must be set before png_write_info, which writes their
    // chunks ahead of the pixel data.
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    if (!picture.transparency.empty())
        png_set_tRNS(png, info, picture.transparency.data(), int(picture.transparency.size()), nullptr);
    png_write_info(png, info);
    // The row length comes from the data instead of the colour type and depth, which also covers
    // packed depths: a 1-bit picture 10 wide and 2 high has 4 bytes of rows, 2 for each. The
    // height must not be zero, and the rows must divide evenly by it.
    const size_t rowBytes = picture.rows.size() / size_t(picture.height);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rows.data() + size_t(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An RGB PNG of one grey, as the bytes of a file.
inline std::string pngText(int width, int height, uint8_t grey)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    // One value fills all three channels of each pixel, which makes it grey. Widening the width
    // first keeps the product out of int arithmetic.
    picture.rows.assign(size_t(width) * height * 3, grey);
    const Bytes bytes = pngBytes(picture);
    return std::string(bytes.begin(), bytes.end());
}

// An opaque white RGBA PNG.
inline Bytes whitePngBytes(int width, int height)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = PNG_COLOR_TYPE_RGBA;
    picture.rows.assign(size_t(width) * height * 4, 255);
    return pngBytes(picture);
}

// --- JPEG

inline Bytes jpegBytes(int width, int height, int components, const Bytes& pixels, int quality = 100)
{
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and enlarges it as
    // needed.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first, and the quality
    // afterwards, because this call would overwrite it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // Rows are tightly packed, with no padding between them. The library takes a non-const
        // pointer but only reads the row, and jpeg_write_scanlines moves next_scanline on, which
        // ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + compressor.next_scanline * size_t(width * components));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    // Finishing flushes the last bytes and sets the final buffer and size. Destroying the
    // compressor does not release that buffer, so it is copied and then freed here.
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// --- TIFF: little-endian, one uncompressed strip of 8-bit grey.

inline Bytes tiffGreyBytes(int width, int height, const Bytes& pixels, uint32_t stripOffset = 0,
                           uint32_t stripBytes = 0)
{
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t entryCount = 9;
    // The pixels follow the 8-byte header, the 2-byte entry count, nine 12-byte entries and the
    // 4-byte link to a next directory: 8 + 2 + 108 + 4 = 122. An entry added below must be counted
    // in entryCount too.
    const uint32_t dataOffset = 8 + 2 + entryCount * 12 + 4;
    // TIFF wants entries in ascending tag order. Type 3 is a 16-bit and type 4 a 32-bit number. A
    // strip offset or byte count of 0 means the true one; another value is stored as given, while
    // the pixels stay at 122.
    const Entry entries[entryCount] = {
        {256, 3, 1, uint32_t(width)},                                  // width
        {257, 3, 1, uint32_t(height)},                                 // height
        {258, 3, 1, 8},                                                // bits per sample
        {259, 3, 1, 1},                                                // no compression
        {262, 3, 1, 1},                                                // black is zero
        {273, 4, 1, stripOffset ? stripOffset : dataOffset},           // strip offset
        {277, 3, 1, 1},                                                // samples per pixel
        {278, 3, 1, uint32_t(height)},                                 // rows per strip
        {279, 4, 1, stripBytes ? stripBytes : uint32_t(pixels.size())} // strip byte count
    };
    Bytes out = {'I', 'I', 42, 0};
    putLittleEndian(out, 8, 4);
    putLittleEndian(out, entryCount, 2);
    for (const Entry& entry : entries) {
        putLittleEndian(out, entry.tag, 2);
        putLittleEndian(out, entry.type, 2);
        putLittleEndian(out, entry.count, 4);
        // A 16-bit value belongs in the first two bytes of this field, which is where
        // little-endian order puts it.
        putLittleEndian(out, entry.value, 4);
    }
    // A link of 0 marks this directory as the last.
    putLittleEndian(out, 0, 4);
    append(out, pixels);
    return out;
}

// --- TGA

inline Bytes tgaBytes(uint8_t type, int width, int height, int depth, bool topDown, const Bytes& pixels,
                      const std::string& identification = std::string())
{
    // The identification's length has a single byte, so it may be at most 255 long. The zeros
    // stand for no colour map and an origin at 0, 0; with the sizes, depth and descriptor the
    // header comes to 18 bytes.
    Bytes out = {uint8_t(identification.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLittleEndian(out, uint64_t(width), 2);
    putLittleEndian(out, uint64_t(height), 2);
    out.push_back(uint8_t(depth));
    // This bit only declares that the first row is the top one. The pixels are not reordered, so
    // the caller passes them in the matching order.
    out.push_back(topDown ? 0x20 : 0);
    out.insert(out.end(), identification.begin(), identification.end());
    append(out, pixels);
    return out;
}

// --- DDS: a 128-byte header and the blocks.

inline Bytes ddsBytes(const char* fourCC, int width, int height, int levels, const Bytes& blocks)
{
    Bytes out = {'D', 'D', 'S', ' '};
    // Header fields not put below stay zero, among them the flags and the header's own size.
    out.resize(128, 0);
    auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[offset + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put(12, uint32_t(height));
    put(16, uint32_t(width));
    put(28, uint32_t(levels));
    // Copies exactly four characters, so the code must have at least that many.
    memcpy(out.data() + 84, fourCC, 4);
    append(out, blocks);
    return out;
}

// --- KTX: a 64-byte header, key-value bytes, then each level after its
// size word.

inline Bytes ktxBytes(uint32_t internalFormat, int width, int height, const std::vector<Bytes>& levels,
                      uint32_t keyValueLength = 0)
{
    Bytes out = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    out.resize(64, 0);
    auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[offset + size_t(i)] = uint8_t(value >> (8 * i));
    };
    // The byte-order mark is stored as 01 02 03 04, which tells a reader that the header's numbers
    // are little-endian.
    put(12, 0x04030201);
    put(28, internalFormat);
    put(36, uint32_t(width));
    put(40, uint32_t(height));
    put(56, uint32_t(levels.size()));
    put(60, keyValueLength);
    // The header keeps the full key-value length but at most 64 zero bytes follow: a length of
    // 1000 is stored as 1000 and the levels start at byte 128. A huge claim thus costs no memory.
    out.resize(out.size() + std::min<size_t>(keyValueLength, 64), 0);
    for (const Bytes& level : levels) {
        putLittleEndian(out, level.size(), 4);
        append(out, level);
    }
    return out;
}

// --- PVR, version 2 (52-byte header, tag "PVR!") and version 3.

inline Bytes pvr2Bytes(uint32_t formatCode, int width, int height, uint32_t dataLength, const Bytes& data)
{
    Bytes out;
    // The header's own length: six numbers, five zeros, the tag and the last number make 13 words
    // of 4 bytes. Height comes before width.
    putLittleEndian(out, 52, 4);
    putLittleEndian(out, uint64_t(height), 4);
    putLittleEndian(out, uint64_t(width), 4);
    putLittleEndian(out, 0, 4);  // mipmap count (not read)
    putLittleEndian(out, formatCode, 4);
    // Stored as given and not compared with the data, so the two may differ.
    putLittleEndian(out, dataLength, 4);
    for (int i = 0; i < 5; ++i)
        putLittleEndian(out, 0, 4);  // bits per pixel and masks
    appendText(out, "PVR!");
    putLittleEndian(out, 1, 4);
    append(out, data);
    return out;
}

inline Bytes pvr3Bytes(uint64_t pixelFormat, int width, int height, uint32_t levels, const Bytes& data,
                       uint32_t flags = 0, uint32_t metadataLength = 0)
{
    Bytes out;
    // Big-endian order makes the bytes read P, V, R and 3.
    putBigEndian(out, 0x50565203, 4);
    putLittleEndian(out, flags, 4);
    putLittleEndian(out, pixelFormat, 8);
    putLittleEndian(out, 0, 4);  // colour space
    putLittleEndian(out, 0, 4);  // channel type
    putLittleEndian(out, uint64_t(height), 4);
    putLittleEndian(out, uint64_t(width), 4);
    putLittleEndian(out, 1, 4);  // depth
    putLittleEndian(out, 1, 4);  // surfaces
    putLittleEndian(out, 1, 4);  // faces
    putLittleEndian(out, levels, 4);
    // No metadata is written here; a length other than 0 claims the first bytes of the data as
    // metadata.
    putLittleEndian(out, metadataLength, 4);
    append(out, data);
    return out;
}

// A version-3 pixel format of channel letters and their bit counts.
inline uint64_t pvr3ChannelFormat(const char* channels, std::vector<int> bits)
{
    // Letters fill the low 32 bits and bit counts the high 32, first channel lowest: "rgba" with
    // 8, 8, 8, 8 gives 0x0808080861626772. Either list may have at most four items.
    uint64_t word = 0;
    for (size_t i = 0; i < strlen(channels); ++i)
        word |= uint64_t(uint8_t(channels[i])) << (8 * i);
    for (size_t i = 0; i < bits.size(); ++i)
        word |= uint64_t(bits[i]) << (32 + 8 * i);
    return word;
}

// --- PKM: a 16-byte header and ETC1 blocks.

inline Bytes pkmBytes(int width, int height, const Bytes& blocks)
{
    Bytes out;
    appendText(out, "PKM 10");
    putBigEndian(out, 0, 2);
    // ETC1 blocks cover 4x4 pixels, so the sizes rounded up to a multiple of 4 come first and the
    // true ones after: a width of 5 is stored as 8, then 5.
    putBigEndian(out, uint64_t((width + 3) & ~3), 2);
    putBigEndian(out, uint64_t((height + 3) & ~3), 2);
    putBigEndian(out, uint64_t(width), 2);
    putBigEndian(out, uint64_t(height), 2);
    append(out, blocks);
    return out;
}
