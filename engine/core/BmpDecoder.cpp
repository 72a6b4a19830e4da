/*
 * Decodes bitmap files held in memory into tightly packed RGB or RGBA rows, top row first.
 * readHeader brings both header layouts into one Header and turns channel masks into Channel
 * values; decodeBmp then checks palette and pixel ranges against the data length, allocates the
 * output and converts pixel by pixel. The loop relies on those checks and tests no source bounds
 * itself, so they must stay ahead of it.
 */
#include "engine/core/BmpDecoder.h"

#include "engine/core/Image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr ptrdiff_t kFileHeaderSize = 14;
// Compression values accepted from the info header; the latter two bring channel masks.
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Putting the number together from bytes, lowest first, works at unaligned addresses and with
// either byte order of the machine.
uint32_t readU16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t readU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A channel mask: where its lowest bit is and how many bits it has; a mask
// whose bits are not contiguous reads as empty.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel of(uint32_t mask)
    {
        Channel channel;
        // A zero mask has no set bit at which the search below could stop.
        if (mask == 0)
            return channel;
        int shift = 0;
        while ((mask >> shift & 1u) == 0)
            ++shift;
        int bits = 0;
        // The limit of 32 keeps the shift defined for a mask that reaches the top bit.
        while (shift + bits < 32 && (mask >> (shift + bits) & 1u) != 0)
            ++bits;
        // Bits left above the run mean a gap: 0x00FF00FF has a run of 8 and then more, so it reads
        // as empty. 0x00FF0000 passes with shift 16 and 8 bits.
        if (shift + bits < 32 && (mask >> (shift + bits)) != 0)
            return channel;
        channel.mask = mask;
        channel.shift = shift;
        channel.bits = bits;
        return channel;
    }

    // The channel's value scaled to 8 bits.
    unsigned char read(uint32_t pixel) const
    {
        // Also keeps the division below from a zero `top`.
        if (bits == 0)
            return 0;
        const uint32_t value = (pixel & mask) >> shift;
        // Shifting a 32-bit one by 32 is undefined, hence the separate case.
        const uint32_t top = (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        // Half of `top` is added to round to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31
        // = 132. The product needs 64 bits for wide masks.
        return static_cast<unsigned char>((uint64_t(value) * 255 + top / 2) / top);
    }
};

struct Header {
    // Sizes are 64 bits wide so that the products of sides, depth and channels are not formed in
    // 32 bits.
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = kUncompressed;
    // Zero stands for the full palette of the bit depth.
    uint32_t paletteCount = 0;
    ptrdiff_t paletteOffset = 0;
    int paletteEntrySize = 4;
    Channel red, green, blue, alpha;
};

bool readHeader(const unsigned char* data, ptrdiff_t dataLen, Header& header)
{
    // Enough bytes for the file header and the short info header, so every fixed offset read in
    // the short branch is covered.
    if (dataLen < kFileHeaderSize + 12)
        return false;
    const unsigned char* info = data + kFileHeaderSize;
    const uint32_t infoSize = readU32(info);
    if (infoSize == 12) {
        // The old core header: 16-bit sizes, three-byte palette entries.
        header.width = readU16(info + 4);
        header.height = readU16(info + 6);
        header.bitsPerPixel = readU16(info + 10);
        header.paletteEntrySize = 3;
    } else {
        // The long branch reads up to byte 36 of the info header, which 40 bytes cover.
        if (infoSize < 40 || ptrdiff_t(infoSize) > dataLen - kFileHeaderSize)
            return false;
        header.width = int32_t(readU32(info + 4));
        const int32_t height = int32_t(readU32(info + 8));
        header.topDown = height < 0;
        // Widened before negating, as the lowest 32-bit value has no positive counterpart in 32
        // bits.
        header.height = height < 0 ? -int64_t(height) : int64_t(height);
        header.bitsPerPixel = readU16(info + 14);
        header.compression = readU32(info + 16);
        header.paletteCount = readU32(info + 32);
    }
    // The plane count must be one; it sits at byte 8 of the short header and at byte 12 of the
    // longer ones.
    if (readU16(info + (infoSize == 12 ? 8 : 12)) != 1)
        return false;
    header.paletteOffset = kFileHeaderSize + ptrdiff_t(infoSize);
    if (header.compression == kBitFields || header.compression == kAlphaBitFields) {
        // The masks follow a 40-byte header; a larger header holds them.
        const ptrdiff_t masks = kFileHeaderSize + 40;
        // A header of 56 bytes has room for the fourth mask, since 40 + 4 x 4 = 56.
        const int count = header.compression == kAlphaBitFields || infoSize >= 56 ? 4 : 3;
        if (masks + 4 * count > dataLen)
            return false;
        header.red = Channel::of(readU32(data + masks));
        header.green = Channel::of(readU32(data + masks + 4));
        header.blue = Channel::of(readU32(data + masks + 8));
        if (count == 4)
            header.alpha = Channel::of(readU32(data + masks + 12));
        if (infoSize == 40)
            header.paletteOffset += 4 * (header.compression == kAlphaBitFields ? 4 : 3);
    } else if (header.compression != kUncompressed) {
        return false;
    }
    // Negative widths, read as signed above, and empty pictures end here.
    return header.width > 0 && header.height > 0 && header.width <= Image::MAX_SIDE &&
           header.height <= Image::MAX_SIDE;
}

}  // namespace

bool isBmp(const unsigned char* data, ptrdiff_t dataLen)
{
    return dataLen >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M';
}

bool decodeBmp(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out)
{
    if (data == nullptr || out == nullptr || !isBmp(data, dataLen))
        return false;
    Header header;
    if (!readHeader(data, dataLen, header))
        return false;
    const uint32_t bpp = header.bitsPerPixel;
    const bool masked = header.compression != kUncompressed;
    // Masks are applied to whole 32-bit pixels, so no other depth is accepted with them.
    if (masked ? bpp != 32 : (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return false;

    // The palette of an indexed picture must lie inside the bytes.
    uint32_t paletteCount = 0;
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        // A count too large for the depth is cut: 4 bits per pixel can address 16 entries at most.
        paletteCount = header.paletteCount == 0 || header.paletteCount > most ? most : header.paletteCount;
        if (header.paletteOffset + ptrdiff_t(paletteCount) * header.paletteEntrySize > dataLen)
            return false;
    }
    // Stored rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // x 4 = 16 bytes.
    const int64_t rowBytes = (header.width * bpp + 31) / 32 * 4;
    const int64_t pixelOffset = readU32(data + 10);
    if (pixelOffset < kFileHeaderSize || pixelOffset > dataLen || rowBytes * header.height > dataLen - pixelOffset)
        return false;

    // Without masks the fourth byte of a 32-bit pixel is ignored and the result has three
    // channels.
    const bool withAlpha = masked && header.alpha.bits > 0;
    const int channels = withAlpha ? 4 : 3;
    const int64_t outLen = header.width * header.height * channels;
    auto* pixels = static_cast<unsigned char*>(std::malloc(size_t(outLen)));
    if (pixels == nullptr)
        return false;
    const unsigned char* palette = data + header.paletteOffset;
    for (int64_t y = 0; y < header.height; ++y) {
        // Bottom-up files store the last row first: with 3 rows, output row 0 comes from stored
        // row 2.
        const int64_t sourceRow = header.topDown ? y : header.height - 1 - y;
        const unsigned char* row = data + pixelOffset + sourceRow * rowBytes;
        unsigned char* target = pixels + y * header.width * channels;
        for (int64_t x = 0; x < header.width; ++x, target += channels) {
            if (bpp <= 8) {
                const int64_t bit = x * bpp;
                // The leftmost pixel is in the highest bits: at 4 bits per pixel, x = 3 starts at
                // bit 12, so byte 1 is shifted by 8 - 4 - 4 = 0.
                const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past the palette reads as black.
                const unsigned char* entry = index < paletteCount ? palette + index * header.paletteEntrySize : nullptr;
                // Palette entries, like the unmasked pixels below, are stored blue, green, red.
                target[0] = entry != nullptr ? entry[2] : 0;
                target[1] = entry != nullptr ? entry[1] : 0;
                target[2] = entry != nullptr ? entry[0] : 0;
            } else if (masked) {
                const uint32_t pixel = readU32(row + x * 4);
                target[0] = header.red.read(pixel);
                target[1] = header.green.read(pixel);
                target[2] = header.blue.read(pixel);
                if (withAlpha)
                    target[3] = header.alpha.read(pixel);
            } else {
                const unsigned char* source = row + x * (bpp / 8);
                target[0] = source[2];
                target[1] = source[1];
                target[2] = source[0];
            }
        }
    }
    // `out` is written only after full success and takes over the buffer; a failed call leaves it
    // untouched.
    out->data = pixels;
    out->dataLen = outLen;
    out->width = int(header.width);
    out->height = int(header.height);
    out->format = withAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    return true;
}

}  // namespace engine
