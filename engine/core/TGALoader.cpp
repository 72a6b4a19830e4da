/*
 * Turns a TGA file held in memory into a record of pixels with red first. tgaLoadBuffer drives the
 * work: it reads the header, rejects sizes, types and depths it doesn't handle, checks that the
 * data could fill the picture, allocates, decodes plain or run-length pixels, and reverses the
 * rows if the header asks for it. The other loading functions rely on that order, since they read
 * header bytes and write to imageData without checking for either. Failure is reported through the
 * record's status, and the record must go to tgaDestroy in every case.
 */
#include "engine/core/TGALoader.h"

#include "engine/core/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr ptrdiff_t kHeaderSize = 18;

unsigned short readLittleEndian16(const unsigned char* p) { return static_cast<unsigned short>(p[0] | p[1] << 8); }

// Where the pixels start: after the header, the identification field (its
// length in byte 0) and a colour map when byte 1 says there is one (entry
// count at 5, bits per entry at 7). -1 when that lies beyond the data.
ptrdiff_t pixelDataOffset(const unsigned char* buffer, ptrdiff_t bufSize)
{
    // Needs a buffer of at least the 18 header bytes. Map entries are rounded up to whole bytes:
    // 256 entries of 15 bits take 2 bytes each, so with no identification field the pixels start
    // at 18 + 512 = 530.
    ptrdiff_t offset = kHeaderSize + buffer[0];
    if (buffer[1] != 0)
        offset += ptrdiff_t(readLittleEndian16(buffer + 5)) * ((buffer[7] + 7) / 8);
    return offset <= bufSize ? offset : -1;
}

ptrdiff_t bytesPerPixel(const tImageTGA* info) { return info->pixelDepth / 8; }

// Widened before multiplying, because two 16-bit sides can give a product too large for an int.
ptrdiff_t pixelCount(const tImageTGA* info) { return ptrdiff_t(info->width) * info->height; }

// The file keeps colours as B, G, R(, A).
void swapRedAndBlue(tImageTGA* info)
{
    // Pixels of one or two bytes have no separate colour bytes to swap and stay as they were read.
    const ptrdiff_t step = bytesPerPixel(info);
    if (step < 3)
        return;
    unsigned char* end = info->imageData + pixelCount(info) * step;
    for (unsigned char* pixel = info->imageData; pixel < end; pixel += step)
        std::swap(pixel[0], pixel[2]);
}

}  // namespace

bool tgaLoadHeader(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info)
{
    if (bufSize < kHeaderSize)
        return false;
    info->type = buffer[2];
    info->width = readLittleEndian16(buffer + 12);
    info->height = readLittleEndian16(buffer + 14);
    info->pixelDepth = buffer[16];
    // Bit 5 of the descriptor byte tells that the rows are stored from the top down.
    info->flipped = (buffer[17] & 0x20) != 0;
    return true;
}

// Whether the bytes after the header can hold the picture: plain pixels need
// all their bytes; a run-length packet (a byte and one pixel) gives at most
// 128 pixels. Checked before the pixel buffer is asked for.
static bool dataCanHold(const unsigned char* buffer, ptrdiff_t bufSize, const tImageTGA* info)
{
    const ptrdiff_t offset = pixelDataOffset(buffer, bufSize);
    if (offset < 0)
        return false;
    const ptrdiff_t available = bufSize - offset;
    // The added 1 makes up for the division rounding down. With 24-bit pixels a packet takes 4
    // bytes, so 10 bytes allow up to (2 + 1) * 128 = 384 pixels. This is an upper bound; the
    // decoder still finds data that falls short.
    if (info->type == 10)
        return pixelCount(info) <= (available / (1 + bytesPerPixel(info)) + 1) * 128;
    return pixelCount(info) * bytesPerPixel(info) <= available;
}

bool tgaLoadImageData(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info)
{
    const ptrdiff_t offset = pixelDataOffset(buffer, bufSize);
    const ptrdiff_t total = pixelCount(info) * bytesPerPixel(info);
    if (offset < 0 || bufSize - offset < total)
        return false;
    memcpy(info->imageData, buffer + offset, size_t(total));
    swapRedAndBlue(info);
    return true;
}

bool tgaLoadRLEImageData(const unsigned char* buffer, ptrdiff_t bufSize, tImageTGA* info)
{
    ptrdiff_t offset = pixelDataOffset(buffer, bufSize);
    if (offset < 0)
        return false;
    const ptrdiff_t step = bytesPerPixel(info);
    const ptrdiff_t total = pixelCount(info);
    unsigned char* out = info->imageData;
    ptrdiff_t done = 0;
    while (done < total && offset < bufSize) {
        const unsigned char packet = buffer[offset++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x02 is
        // followed by 3 separate pixels. Capping at the pixels still missing keeps a packet that
        // runs past the picture from writing beyond imageData.
        const ptrdiff_t count = std::min<ptrdiff_t>((packet & 0x7f) + 1, total - done);
        if (packet & 0x80) {
            if (bufSize - offset < step)
                break;
            for (ptrdiff_t i = 0; i < count; ++i)
                memcpy(out + (done + i) * step, buffer + offset, size_t(step));
            offset += step;
            done += count;
        } else {
            // Copies just the whole pixels that are left in the data. The division needs a step
            // above 0, which the depth check in tgaLoadBuffer ensures.
            const ptrdiff_t present = std::min(count, (bufSize - offset) / step);
            memcpy(out + done * step, buffer + offset, size_t(present * step));
            offset += present * step;
            done += present;
            if (present < count)
                break;
        }
    }
    // Data that ends before the picture is full is a damaged file.
    if (done < total)
        return false;
    swapRedAndBlue(info);
    return true;
}

void tgaFlipImage(tImageTGA* info)
{
    const size_t rowBytes = size_t(info->width) * size_t(bytesPerPixel(info));
    // The indices meet in the middle, so the centre row of an odd height stays in place.
    for (int top = 0, bottom = info->height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(info->imageData + top * rowBytes, info->imageData + (top + 1) * rowBytes,
                         info->imageData + bottom * rowBytes);
}

tImageTGA* tgaLoadBuffer(const unsigned char* buffer, ptrdiff_t bufSize)
{
    auto* info = new tImageTGA;
    if (!buffer || !tgaLoadHeader(buffer, bufSize, info) || info->width == 0 || info->height == 0
        || info->width > Image::MAX_SIDE || info->height > Image::MAX_SIDE) {
        // A missing buffer, a short header and a side of zero or above the limit all share this
        // status with a failed allocation.
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    if (info->type == 1) {
        info->status = TGA_ERROR_INDEXED_COLOR;
        return info;
    }
    const bool knownDepth = info->pixelDepth == 8 || info->pixelDepth == 16 || info->pixelDepth == 24 ||
                            info->pixelDepth == 32;
    if ((info->type != 2 && info->type != 3 && info->type != 10) || !knownDepth) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    if (!dataCanHold(buffer, bufSize, info)) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    // calloc also refuses a product of the two sizes that overflows. The memory belongs to the
    // record from here on, even if decoding fails, and must be released with free.
    info->imageData = static_cast<unsigned char*>(calloc(size_t(pixelCount(info)), size_t(bytesPerPixel(info))));
    if (!info->imageData) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    const bool read = info->type == 10 ? tgaLoadRLEImageData(buffer, bufSize, info)
                                       : tgaLoadImageData(buffer, bufSize, info);
    if (!read) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    if (info->flipped)
        tgaFlipImage(info);
    info->status = TGA_OK;
    return info;
}

void tgaDestroy(tImageTGA* info)
{
    if (!info)
        return;
    // imageData is null when loading stopped before the allocation, and free accepts null.
    free(info->imageData);
    delete info;
}

}  // namespace engine
