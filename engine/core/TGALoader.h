#pragma once

#include <cstddef>

namespace engine {

// TGA status codes.
enum {
    TGA_OK = 0,
    TGA_ERROR_READING_FILE = 2,
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,
    TGA_ERROR_COMPRESSED_FILE = 5,
};

// A TGA picture as read from memory. Pixels are bytes of pixelDepth / 8 per
// pixel (24 and 32 bits in R, G, B(, A) order), allocated with malloc.
struct tImageTGA {
    int status = TGA_OK;
    unsigned char type = 0;
    unsigned char pixelDepth = 0;
    unsigned short width = 0;
    unsigned short height = 0;
    unsigned char* imageData = nullptr;
    bool flipped = false;
};

// Reads the 18-byte header; false when fewer bytes are given.
bool tgaLoadHeader(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info);
// Plain pixels after the header (and its identification and colour-map
// fields); false when they are not all there.
bool tgaLoadImageData(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info);
// Run-length coded pixels; a stream that ends early leaves the rest black.
bool tgaLoadRLEImageData(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info);
// Reverses the order of the rows.
void tgaFlipImage(tImageTGA* info);
// The whole picture; the record's status tells how it went. Free it with
// tgaDestroy.
tImageTGA* tgaLoadBuffer(const unsigned char* buffer, ptrdiff_t bufSize);
void tgaDestroy(tImageTGA* info);

}  // namespace engine
