/*
 * Loads pictures from files or memory into pixels or compressed texture levels, and saves plain
 * ones as PNG or JPEG. Input is first unwrapped from a CCZ or gzip container, then its leading
 * bytes select a decoder, with TGA as the fallback. Plain formats fill m_data with one picture;
 * PVR, DDS and KTX input also fills m_mipmaps. The levels either point into m_data or, when
 * m_unpack is set, own separate buffers, and the destructor relies on that flag to free the memory
 * once.
 */
#include "engine/core/Image.h"

#include "engine/core/ATITCDecoder.h"
#include "engine/core/BmpDecoder.h"
#include "engine/core/Configuration.h"
#include "engine/core/ETC1Decoder.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ImageCodecs.h"
#include "engine/core/PVRTCDecoder.h"
#include "engine/core/S3TCDecoder.h"
#include "engine/core/TGALoader.h"
#include "engine/core/ZipUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {


// Shared by all images. The version-2 PVR loader copies it into the image, while version 3 reads a
// flag from its own header.
bool s_pvrImagesHavePremultipliedAlpha = false;

constexpr ptrdiff_t kPVRHeaderSize = 52;
constexpr ptrdiff_t kDDSHeaderSize = 128;
constexpr ptrdiff_t kKTXHeaderSize = 64;

// Joining single bytes makes the result independent of host byte order and alignment: 01 02 00 00
// gives 513.
uint32_t readLittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t readLittleEndian64(const unsigned char* p)
{
    return uint64_t(readLittleEndian32(p)) | uint64_t(readLittleEndian32(p + 4)) << 32;
}

// Keeps file order, so a magic can be compared as it is written in the file.
uint32_t readBigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Subtracting 1 flips the lowest set bit and the bits below it: 64 & 63 is 0, but 96 & 95 is 64.
// Zero would pass that test, so it is excluded first.
bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// A size from a header as a positive int; 0 when it is none.
int pictureSide(uint32_t value) { return value > 0 && value <= uint32_t(Image::MAX_SIDE) ? int(value) : 0; }

// Null for a format the table does not know; callers must test it before reading the entry.
const PixelFormatInfo* formatInfo(PixelFormat format)
{
    const auto& table = getPixelFormatInfoMap();
    auto it = table.find(format);
    return it != table.end() ? &it->second : nullptr;
}

// A copy of `length` bytes from malloc; null when there is no memory.
unsigned char* copyBytes(const unsigned char* data, ptrdiff_t length)
{
    // At least one byte is requested, because malloc(0) may return null and would look like a lack
    // of memory.
    auto* copy = static_cast<unsigned char*>(malloc(size_t(std::max<ptrdiff_t>(length, 1))));
    if (copy && length > 0)
        memcpy(copy, data, size_t(length));
    return copy;
}

// The engine format of a version-2 PVR format code (low byte of the flags).
PixelFormat pvr2Format(uint32_t code)
{
    switch (code) {
    case 0x1A: return PixelFormat::BGRA8888;
    case 0x12: return PixelFormat::RGBA8888;
    case 0x10: return PixelFormat::RGBA4444;
    case 0x11: return PixelFormat::RGB5A1;
    case 0x13: return PixelFormat::RGB565;
    case 0x15: return PixelFormat::RGB888;
    case 0x1B: return PixelFormat::A8;
    case 0x16: return PixelFormat::I8;
    case 0x17: return PixelFormat::AI88;
    case 0x18: return PixelFormat::PVRTC2A;
    case 0x19: return PixelFormat::PVRTC4A;
    default: return PixelFormat::NONE;
    }
}

// A version-3 pixel format word: channel letters in the low four bytes,
// their bit counts in the high four.
constexpr uint64_t channelFormat(const char (&channels)[5], int b0, int b1, int b2, int b3)
{
    // The first letter and its count take the lowest byte of their halves: "rgba" with 8, 8, 8, 8
    // gives 0x0808080861626772. The array length of 5 is four letters and the terminator.
    return uint64_t(uint8_t(channels[0])) | uint64_t(uint8_t(channels[1])) << 8 |
           uint64_t(uint8_t(channels[2])) << 16 | uint64_t(uint8_t(channels[3])) << 24 | uint64_t(b0) << 32 |
           uint64_t(b1) << 40 | uint64_t(b2) << 48 | uint64_t(b3) << 56;
}

PixelFormat pvr3Format(uint64_t word)
{
    struct Entry {
        uint64_t word;
        PixelFormat format;
    };
    // The small numbers at the end are codes of compressed formats. Their high half is zero, so
    // they cannot collide with the channel words, which carry bit counts there.
    static const Entry entries[] = {
        {channelFormat("bgra", 8, 8, 8, 8), PixelFormat::BGRA8888},
        {channelFormat("rgba", 8, 8, 8, 8), PixelFormat::RGBA8888},
        {channelFormat("rgba", 4, 4, 4, 4), PixelFormat::RGBA4444},
        {channelFormat("rgba", 5, 5, 5, 1), PixelFormat::RGB5A1},
        {channelFormat("rgb\0", 5, 6, 5, 0), PixelFormat::RGB565},
        {channelFormat("rgb\0", 8, 8, 8, 0), PixelFormat::RGB888},
        {channelFormat("a\0\0\0", 8, 0, 0, 0), PixelFormat::A8},
        {channelFormat("l\0\0\0", 8, 0, 0, 0), PixelFormat::I8},
        {channelFormat("la\0\0", 8, 8, 0, 0), PixelFormat::AI88},
        {0, PixelFormat::PVRTC2},
        {1, PixelFormat::PVRTC2A},
        {2, PixelFormat::PVRTC4},
        {3, PixelFormat::PVRTC4A},
        {6, PixelFormat::ETC},
    };
    for (const Entry& entry : entries) {
        if (entry.word == word) {
            // BGRA is refused here when the GL lacks it, before the loader allocates anything.
            if (entry.format == PixelFormat::BGRA8888 && !Configuration::getInstance()->supportsBGRA8888())
                return PixelFormat::NONE;
            return entry.format;
        }
    }
    return PixelFormat::NONE;
}

bool isPVRTC2(PixelFormat format) { return format == PixelFormat::PVRTC2 || format == PixelFormat::PVRTC2A; }
bool isPVRTC4(PixelFormat format) { return format == PixelFormat::PVRTC4 || format == PixelFormat::PVRTC4A; }

}  // namespace

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    s_pvrImagesHavePremultipliedAlpha = haveAlphaPremultiplied;
}

Image::Image() = default;

Image::~Image()
{
    // With m_unpack set, each level owns its buffer and m_data merely repeats the address of the
    // first, so freeing both would release that one twice. Otherwise the levels point into m_data,
    // and one free covers them.
    if (m_unpack) {
        for (int i = 0; i < m_numberOfMipmaps; ++i)
            free(m_mipmaps[i].address);
    } else {
        free(m_data);
    }
}

bool Image::initWithImageFile(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files)
        return false;
    // Resolving the path is all this adds; the thread-safe variant uses its path as it comes.
    return initWithImageFileThreadSafe(files->fullPathForFilename(path));
}

bool Image::initWithImageFileThreadSafe(const std::string& fullpath)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files)
        return false;
    // The path is stored before reading, so it stays set even when loading fails.
    m_filePath = fullpath;
    Data data = files->getDataFromFile(m_filePath);
    return !data.isNull() && initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (!data || dataLen <= 0)
        return false;
    // Stays null for input without a container, which is how the decode call below picks its
    // source.
    unsigned char* unpacked = nullptr;
    ptrdiff_t unpackedLen = 0;
    if (ZipUtils::isCCZBuffer(data, dataLen)) {
        // The scrambled kind is unscrambled in place: work on a copy.
        std::vector<unsigned char> container(data, data + dataLen);
        unpackedLen = ZipUtils::inflateCCZBuffer(container.data(), dataLen, &unpacked);
        if (unpackedLen < 0)
            return false;
    } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
        unpackedLen = ZipUtils::inflateMemory(data, dataLen, &unpacked);
        if (!unpacked)
            return false;
    }
    // The PVR, ETC and block loaders copy or decode what they keep, so the unpacked bytes can go
    // as soon as decoding ends, whatever its result. For plain input the free gets null and does
    // nothing.
    const bool decoded = unpacked ? decode(unpacked, unpackedLen) : decode(data, dataLen);
    free(unpacked);
    return decoded;
}

bool Image::decode(const unsigned char* data, ptrdiff_t dataLen)
{
    // TGA has no test in detectFormat, so unrecognised data ends in the default branch. The type
    // stays UNKNOWN unless the TGA loader succeeds and changes it.
    m_fileType = detectFormat(data, dataLen);
    switch (m_fileType) {
    case Format::PNG: return initWithPngData(data, dataLen);
    case Format::JPG: return initWithJpgData(data, dataLen);
    case Format::TIFF: return initWithTiffData(data, dataLen);
    case Format::WEBP: return false;  // no decoder
    case Format::PVR: return initWithPVRData(data, dataLen);
    case Format::ETC: return initWithETCData(data, dataLen);
    case Format::S3TC: return initWithS3TCData(data, dataLen);
    case Format::ATITC: return initWithATITCData(data, dataLen);
    case Format::BMP: return initWithBmpData(data, dataLen);
    default: return initWithTGAData(data, dataLen);
    }
}

Image::Format Image::detectFormat(const unsigned char* data, ptrdiff_t dataLen)
{
    // The first match wins. Each test checks the length before it looks at the bytes, so short
    // input falls through to the next one.
    if (isPng(data, dataLen))
        return Format::PNG;
    if (isJpg(data, dataLen))
        return Format::JPG;
    if (isTiff(data, dataLen))
        return Format::TIFF;
    if (isWebp(data, dataLen))
        return Format::WEBP;
    if (isPvr(data, dataLen))
        return Format::PVR;
    if (isEtc(data, dataLen))
        return Format::ETC;
    if (isS3TC(data, dataLen))
        return Format::S3TC;
    if (isATITC(data, dataLen))
        return Format::ATITC;
    if (isBmp(data, dataLen))
        return Format::BMP;
    return Format::UNKNOWN;
}

bool Image::isPng(const unsigned char* data, ptrdiff_t dataLen)
{
    static const unsigned char signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return dataLen > 8 && memcmp(data, signature, sizeof signature) == 0;
}

bool Image::isJpg(const unsigned char* data, ptrdiff_t dataLen)
{
    return dataLen > 4 && data[0] == 0xFF && data[1] == 0xD8;
}

bool Image::isTiff(const unsigned char* data, ptrdiff_t dataLen)
{
    // "II" marks little-endian and "MM" big-endian files; the number 42 follows in that same byte
    // order.
    return dataLen > 4 && (memcmp(data, "II\x2A\x00", 4) == 0 || memcmp(data, "MM\x00\x2A", 4) == 0);
}

bool Image::isWebp(const unsigned char* data, ptrdiff_t dataLen)
{
    // Bytes 4 to 7 hold the RIFF length, which differs from file to file, so they are left out of
    // the comparison.
    return dataLen > 12 && memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WEBP", 4) == 0;
}

bool Image::isPvr(const unsigned char* data, ptrdiff_t dataLen)
{
    // Version 2 carries its mark at offset 44, inside the header, and version 3 at the very start.
    return dataLen >= kPVRHeaderSize && (memcmp(data + 44, "PVR!", 4) == 0 || readBigEndian32(data) == 0x50565203);
}

bool Image::isEtc(const unsigned char* data, ptrdiff_t dataLen)
{
    return dataLen >= etc1::kPkmHeaderSize && etc1::isValidPkmHeader(data);
}

bool Image::isS3TC(const unsigned char* data, ptrdiff_t dataLen)
{
    return dataLen >= 3 && memcmp(data, "DDS", 3) == 0;
}

bool Image::isATITC(const unsigned char* data, ptrdiff_t dataLen)
{
    // The first byte is skipped, as the letters stand at offsets 1 to 3.
    return dataLen >= 4 && memcmp(data + 1, "KTX", 3) == 0;
}

bool Image::decodeWith(PixelDecoder decoder, const unsigned char* data, ptrdiff_t dataLen)
{
    DecodedPixels pixels;
    if (!decoder(data, dataLen, &pixels))
        return false;
    // Ownership passes to the image here. The destructor releases m_data with free, so a decoder
    // has to allocate its pixels to match. A failed decoder leaves these fields untouched.
    m_data = pixels.data;
    m_dataLen = pixels.dataLen;
    m_width = pixels.width;
    m_height = pixels.height;
    m_renderFormat = pixels.format;
    return true;
}

bool Image::initWithPngData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (!decodeWith(decodePng, data, dataLen))
        return false;
    // With the switch off, the PNG keeps its colours unmultiplied.
    if (m_renderFormat == PixelFormat::RGBA8888 && pngPremultipliedAlphaEnabled)
        premultipliedAlpha();
    return true;
}

bool Image::initWithBmpData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (!decodeWith(decodeBmp, data, dataLen))
        return false;
    // Unlike PNG, this does not depend on the switch.
    if (m_renderFormat == PixelFormat::RGBA8888)
        premultipliedAlpha();
    return true;
}

bool Image::initWithJpgData(const unsigned char* data, ptrdiff_t dataLen)
{
    return decodeWith(decodeJpeg, data, dataLen);
}

bool Image::initWithTiffData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (!decodeWith(decodeTiff, data, dataLen))
        return false;
    // The TIFF reader hands out associated alpha.
    m_hasPremultipliedAlpha = true;
    return true;
}

bool Image::initWithTGAData(const unsigned char* data, ptrdiff_t dataLen)
{
    tImageTGA* tga = tgaLoadBuffer(data, dataLen);
    if (tga->status != TGA_OK) {
        tgaDestroy(tga);
        return false;
    }
    PixelFormat format = PixelFormat::NONE;
    // Types 2 and 10 are true colour, plain and run-length encoded, and type 3 is greyscale. A
    // depth not named here leaves NONE, which is refused below.
    if (tga->type == 2 || tga->type == 10) {
        if (tga->pixelDepth == 16)
            format = PixelFormat::RGB5A1;
        else if (tga->pixelDepth == 24)
            format = PixelFormat::RGB888;
        else if (tga->pixelDepth == 32)
            format = PixelFormat::RGBA8888;
    } else if (tga->type == 3 && tga->pixelDepth == 8) {
        format = PixelFormat::I8;
    }
    if (format == PixelFormat::NONE) {
        tgaDestroy(tga);
        return false;
    }
    m_renderFormat = format;
    m_width = tga->width;
    m_height = tga->height;
    m_data = tga->imageData;
    // Bytes per pixel come from the depth: 64 by 32 at 16 bits is 64 * 32 * 2 = 4096.
    m_dataLen = ptrdiff_t(m_width) * m_height * (tga->pixelDepth / 8);
    m_fileType = Format::TGA;
    m_hasPremultipliedAlpha = false;
    // The image owns the pixels now, so the pointer is cleared before the structure is destroyed.
    tga->imageData = nullptr;
    tgaDestroy(tga);
    return true;
}

bool Image::initWithPVRData(const unsigned char* data, ptrdiff_t dataLen)
{
    // Each reader tests its own mark before it changes a field, so a version-3 file passes through
    // the first one without a trace.
    return initWithPVRv2Data(data, dataLen) || initWithPVRv3Data(data, dataLen);
}

bool Image::initWithPVRv2Data(const unsigned char* data, ptrdiff_t dataLen)
{
    if (dataLen < kPVRHeaderSize || memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    m_hasPremultipliedAlpha = s_pvrImagesHavePremultipliedAlpha;
    const uint32_t height = readLittleEndian32(data + 4);
    const uint32_t width = readLittleEndian32(data + 8);
    const uint32_t flags = readLittleEndian32(data + 16);
    const uint32_t levelDataLen = readLittleEndian32(data + 20);
    // Without support for other sizes, both sides have to be powers of two.
    if (!Configuration::getInstance()->supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        return false;
    const PixelFormat format = pvr2Format(flags & 0xFF);
    // The device format may differ from the one in the file. It must be in the table, because
    // layPVRLevels reads its entry without a test.
    if (format == PixelFormat::NONE || !formatInfo(getDevicePixelFormat(format)))
        return false;
    m_width = pictureSide(width);
    m_height = pictureSide(height);
    // The length check above keeps the subtraction from going negative, and comparing in 64 bits
    // keeps a large header value from wrapping.
    if (m_width == 0 || m_height == 0 || levelDataLen > uint64_t(dataLen - kPVRHeaderSize))
        return false;
    m_dataLen = dataLen - kPVRHeaderSize;
    m_data = copyBytes(data + kPVRHeaderSize, m_dataLen);
    // Version 2 passes -1 for the level count: levels are taken until the stated data length is
    // used up.
    return m_data && walkPVRLevels(m_data, levelDataLen, format, -1);
}

bool Image::initWithPVRv3Data(const unsigned char* data, ptrdiff_t dataLen)
{
    if (dataLen < kPVRHeaderSize || readBigEndian32(data) != 0x50565203)
        return false;
    const PixelFormat format = pvr3Format(readLittleEndian64(data + 8));
    if (format == PixelFormat::NONE || !formatInfo(getDevicePixelFormat(format)))
        return false;
    // The bit of value 2 in the flags marks colours already multiplied by alpha.
    if (readLittleEndian32(data + 4) & 2)
        m_hasPremultipliedAlpha = true;
    m_height = pictureSide(readLittleEndian32(data + 24));
    m_width = pictureSide(readLittleEndian32(data + 28));
    const uint32_t levelCount = readLittleEndian32(data + 44);
    const uint32_t metadataLen = readLittleEndian32(data + 48);
    // The limit on levelCount keeps the walk inside m_mipmaps. A count of 0 passes here, but
    // walkPVRLevels then fails for want of a level.
    if (m_width == 0 || m_height == 0 || levelCount > MIPMAP_MAX || metadataLen > uint64_t(dataLen - kPVRHeaderSize))
        return false;
    // Metadata lies between header and pixels and is skipped: 100 bytes with 12 of metadata leave
    // 100 - 52 - 12 = 36.
    m_dataLen = dataLen - kPVRHeaderSize - metadataLen;
    m_data = copyBytes(data + kPVRHeaderSize + metadataLen, m_dataLen);
    return m_data && walkPVRLevels(m_data, m_dataLen, format, int(levelCount));
}

bool Image::walkPVRLevels(const unsigned char* levelData, ptrdiff_t levelDataLen, PixelFormat format,
                          int levelCount)
{
    // Remembered here because m_data is redirected below, while the copied file bytes still have
    // to be freed.
    unsigned char* const fileData = m_data;
    const bool laid = layPVRLevels(levelData, levelDataLen, format, levelCount);
    // This also runs when laying failed part way: the levels decoded so far are kept in m_mipmaps
    // for the destructor to free.
    if (m_unpack) {
        // The levels own their buffers; the file's bytes are no longer needed.
        free(fileData);
        m_data = m_numberOfMipmaps > 0 ? m_mipmaps[0].address : nullptr;
        m_dataLen = m_numberOfMipmaps > 0 ? m_mipmaps[0].len : 0;
    }
    // A picture without a level has no pixels.
    return laid && m_numberOfMipmaps > 0;
}

bool Image::layPVRLevels(const unsigned char* levelData, ptrdiff_t levelDataLen, PixelFormat format, int levelCount)
{
    // The version-2 table does not ask whether the GL takes BGRA, so the question is put here for
    // both versions.
    if (format == PixelFormat::BGRA8888 && !Configuration::getInstance()->supportsBGRA8888())
        return false;
    m_renderFormat = getDevicePixelFormat(format);
    // Formats the GL cannot sample arrive here as the plain format they are
    // decoded into.
    const bool decodeLevels = m_renderFormat != format;
    int bitsPerPixel = formatInfo(m_renderFormat)->bpp;
    int blockWidth = 1;
    int blockHeight = 1;
    // Either block shape holds 8 bytes: 8 by 4 pixels at 2 bits, or 4 by 4 at 4 bits.
    if (isPVRTC2(format)) {
        blockWidth = 8;
        blockHeight = 4;
    } else if (isPVRTC4(format) || format == PixelFormat::ETC) {
        blockWidth = 4;
        blockHeight = 4;
    }
    // The table gave the depth of the decoded format, but the sizes below measure the compressed
    // bytes in the file.
    if (decodeLevels)
        bitsPerPixel = isPVRTC2(format) ? 2 : 4;

    int width = m_width;
    int height = m_height;
    ptrdiff_t offset = 0;
    // A negative count means going on until the data ends; otherwise exactly levelCount levels are
    // expected.
    for (int level = 0; levelCount < 0 ? offset < levelDataLen : level < levelCount; ++level) {
        if (level >= MIPMAP_MAX)
            return false;
        // Wide enough for any pair of header sizes.
        using Wide = __int128;
        // At least two blocks are counted each way. With 4 by 4 blocks at 4 bits, a 1 by 1 level
        // therefore takes 2 * 2 * 4 * 4 * 4 / 8 = 32 bytes.
        const Wide blocksAcross = std::max(2, width / blockWidth);
        const Wide blocksDown = std::max(2, height / blockHeight);
        // Cut to the bytes that remain, so a truncated level shows up in the comparison with
        // needed instead of being read past the end.
        const ptrdiff_t levelSize = ptrdiff_t(std::min<Wide>(
            blocksAcross * blocksDown * blockWidth * blockHeight * bitsPerPixel / 8, levelDataLen - offset));
        const unsigned char* levelBytes = levelData + offset;

        // What the GL or the software decoder will read of this level.
        Wide needed = Wide(width) * height * bitsPerPixel / 8;
        if (isPVRTC2(format) || isPVRTC4(format))
            needed = pvrtcDataSize(isPVRTC2(format), width, height);
        else if (format == PixelFormat::ETC)
            needed = etc1::getEncodedDataSize(uint32_t(width), uint32_t(height));
        if (levelSize < needed)
            return false;

        if (decodeLevels) {
            const int pixelSize = m_renderFormat == PixelFormat::RGB888 ? 3 : 4;
            const size_t decodedLen = size_t(width) * size_t(height) * size_t(pixelSize);
            auto* decoded = static_cast<unsigned char*>(malloc(decodedLen));
            if (!decoded)
                return false;
            // The flag, the address and the count are set before decoding, so the buffer is still
            // released if the decoder fails.
            m_unpack = true;
            m_mipmaps[level] = {decoded, ptrdiff_t(decodedLen)};
            m_numberOfMipmaps = level + 1;
            if (format == PixelFormat::ETC) {
                if (etc1::decodeImage(levelBytes, decoded, uint32_t(width), uint32_t(height), 3,
                                      uint32_t(width) * 3) != 0)
                    return false;
            } else
                pvrtcDecompress(levelBytes, isPVRTC2(format), width, height, decoded);
        } else {
            // The level points into m_data, which both callers pass as levelData; the cast only
            // removes the const added by the parameter.
            m_mipmaps[level] = {const_cast<unsigned char*>(levelBytes), levelSize};
            m_numberOfMipmaps = level + 1;
        }
        offset += levelSize;
        // Sides halve but stop at 1: 8 by 2 is followed by 4 by 1, 2 by 1 and 1 by 1.
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
    return true;
}

bool Image::initWithETCData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (!isEtc(data, dataLen))
        return false;
    m_width = pictureSide(etc1::getWidth(data));
    m_height = pictureSide(etc1::getHeight(data));
    if (m_width == 0 || m_height == 0)
        return false;
    // isEtc has already required a full header, so the difference is not negative.
    if (uint64_t(dataLen - etc1::kPkmHeaderSize) < etc1::getEncodedDataSize(uint32_t(m_width), uint32_t(m_height)))
        return false;
    // No GL here samples ETC1: the blocks are always decoded.
    m_renderFormat = PixelFormat::RGB888;
    // Three bytes per pixel without row padding, matching the row length of width * 3 given to the
    // decoder.
    m_dataLen = ptrdiff_t(m_width) * m_height * 3;
    m_data = static_cast<unsigned char*>(malloc(size_t(m_dataLen)));
    if (!m_data)
        return false;
    if (etc1::decodeImage(data + etc1::kPkmHeaderSize, m_data, uint32_t(m_width), uint32_t(m_height), 3,
                          uint32_t(m_width) * 3) != 0) {
        free(m_data);
        // Without this reset the destructor would free the same buffer again.
        m_data = nullptr;
        m_dataLen = 0;
        return false;
    }
    return true;
}

bool Image::initWithS3TCData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (dataLen < kDDSHeaderSize)
        return false;
    m_height = pictureSide(readLittleEndian32(data + 12));
    m_width = pictureSide(readLittleEndian32(data + 16));
    // A stored count of 0 still means the one full-size level.
    const uint32_t levelCount = std::max<uint32_t>(readLittleEndian32(data + 28), 1);
    const uint32_t fourCC = readLittleEndian32(data + 84);
    PixelFormat format = PixelFormat::NONE;
    S3TCDecodeFlag flag = S3TCDecodeFlag::DXT1;
    // The name is read the same way as the header field, so the two match whatever the host byte
    // order.
    if (fourCC == readLittleEndian32(reinterpret_cast<const unsigned char*>("DXT1"))) {
        format = PixelFormat::S3TC_DXT1;
    } else if (fourCC == readLittleEndian32(reinterpret_cast<const unsigned char*>("DXT3"))) {
        format = PixelFormat::S3TC_DXT3;
        flag = S3TCDecodeFlag::DXT3;
    } else if (fourCC == readLittleEndian32(reinterpret_cast<const unsigned char*>("DXT5"))) {
        format = PixelFormat::S3TC_DXT5;
        flag = S3TCDecodeFlag::DXT5;
    }
    if (format == PixelFormat::NONE || levelCount > MIPMAP_MAX)
        return false;
    // Fits the S3TC decoder to the signature takeBlockLevels shares with ATITC; the flag travels
    // as an int and is cast back here.
    const LevelDecoder decodeLevel = [](const unsigned char* in, unsigned char* out, int width, int height,
                                        int decodeFlag) { s3tcDecode(in, out, width, height, S3TCDecodeFlag(decodeFlag)); };
    // DXT1 packs 4 by 4 pixels into 8 bytes, the other two into 16. The gap is 0 because the
    // levels follow each other directly.
    return takeBlockLevels(data, dataLen, kDDSHeaderSize, 0, int(levelCount),
                           format == PixelFormat::S3TC_DXT1 ? 8 : 16, format,
                           Configuration::getInstance()->supportsS3TC(), decodeLevel, int(flag));
}

bool Image::initWithATITCData(const unsigned char* data, ptrdiff_t dataLen)
{
    if (dataLen < kKTXHeaderSize)
        return false;
    const uint32_t internalFormat = readLittleEndian32(data + 28);
    m_width = pictureSide(readLittleEndian32(data + 36));
    m_height = pictureSide(readLittleEndian32(data + 40));
    // As with DDS, a count of 0 is taken as one level.
    const uint32_t levelCount = std::max<uint32_t>(readLittleEndian32(data + 56), 1);
    const uint32_t keyValueLen = readLittleEndian32(data + 60);
    PixelFormat format = PixelFormat::NONE;
    ATITCDecodeFlag flag = ATITCDecodeFlag::ATC_RGB;
    // These are GL internal format codes. The plain RGB case keeps the flag set above, and other
    // codes are refused.
    switch (internalFormat) {
    case 0x8C92:
        format = PixelFormat::ATC_RGB;
        break;
    case 0x8C93:
        format = PixelFormat::ATC_EXPLICIT_ALPHA;
        flag = ATITCDecodeFlag::ATC_EXPLICIT_ALPHA;
        break;
    case 0x87EE:
        format = PixelFormat::ATC_INTERPOLATED_ALPHA;
        flag = ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA;
        break;
    default:
        return false;
    }
    if (levelCount > MIPMAP_MAX || keyValueLen > uint64_t(dataLen - kKTXHeaderSize - 4))
        return false;
    const LevelDecoder decodeLevel = [](const unsigned char* in, unsigned char* out, int width, int height,
                                        int decodeFlag) { atitcDecode(in, out, width, height, ATITCDecodeFlag(decodeFlag)); };
    // Each level follows a 4-byte word with its size.
    return takeBlockLevels(data, dataLen, kKTXHeaderSize + keyValueLen + 4, 4, int(levelCount),
                           format == PixelFormat::ATC_RGB ? 8 : 16, format,
                           Configuration::getInstance()->supportsATITC(), decodeLevel, int(flag));
}

bool Image::takeBlockLevels(const unsigned char* data, ptrdiff_t dataLen, ptrdiff_t firstLevel, ptrdiff_t levelGap,
                            int levelCount, int blockBytes, PixelFormat gpuFormat, bool gpuSupported,
                            LevelDecoder decodeLevel, int decodeFlag)
{
    // The callers store sides that may be 0 and leave it to this test to refuse them.
    if (m_width == 0 || m_height == 0 || levelCount < 1)
        return false;
    struct Level {
        ptrdiff_t offset;
        ptrdiff_t size;
        int width;
        int height;
    };
    // Every level is measured and checked before anything is allocated. The callers have limited
    // levelCount to the length of this array.
    Level levels[MIPMAP_MAX];
    int count = 0;
    ptrdiff_t decodedLen = 0;
    ptrdiff_t offset = firstLevel;
    // A side that halves to 0 counts as 1 until both are 0.
    for (int width = m_width, height = m_height; count < levelCount && (width > 0 || height > 0);
         width >>= 1, height >>= 1) {
        // The loop can end before levelCount: a 4 by 1 picture gives 4 by 1, 2 by 1 and 1 by 1,
        // then both sides are 0.
        const int levelWidth = std::max(width, 1);
        const int levelHeight = std::max(height, 1);
        // Partial blocks count as whole ones: 5 by 5 pixels need 2 * 2 blocks, 32 bytes at 8 bytes
        // each.
        const int64_t size = (int64_t(levelWidth) + 3) / 4 * ((int64_t(levelHeight) + 3) / 4) * blockBytes;
        // Testing the offset first keeps the subtraction from going negative, and subtracting
        // avoids a sum that could overflow.
        if (offset > dataLen || size > dataLen - offset)
            return false;
        levels[count++] = {offset, ptrdiff_t(size), levelWidth, levelHeight};
        decodedLen += ptrdiff_t(levelWidth) * levelHeight * 4;
        offset += ptrdiff_t(size) + levelGap;
    }

    if (gpuSupported) {
        // Exactly the levels: a single one is uploaded by its length.
        m_renderFormat = gpuFormat;
        // Size words between levels are included, but nothing after the last level: ATITC levels
        // of 32 and 8 bytes give 32 + 4 + 8 = 44.
        m_dataLen = levels[count - 1].offset + levels[count - 1].size - firstLevel;
        m_data = copyBytes(data + firstLevel, m_dataLen);
        if (!m_data)
            return false;
        // The offsets count from the start of the file, so firstLevel is taken off to address the
        // copy.
        for (int i = 0; i < count; ++i)
            m_mipmaps[i] = {m_data + (levels[i].offset - firstLevel), levels[i].size};
    } else {
        m_renderFormat = PixelFormat::RGBA8888;
        m_dataLen = decodedLen;
        // One buffer holds all decoded levels in a row: 4 by 4, 2 by 2 and 1 by 1 take 64 + 16 + 4
        // = 84 bytes. m_unpack stays unset, so m_data is freed as a whole.
        m_data = static_cast<unsigned char*>(malloc(size_t(decodedLen)));
        if (!m_data)
            return false;
        unsigned char* out = m_data;
        for (int i = 0; i < count; ++i) {
            decodeLevel(data + levels[i].offset, out, levels[i].width, levels[i].height, decodeFlag);
            m_mipmaps[i] = {out, ptrdiff_t(levels[i].width) * levels[i].height * 4};
            out += m_mipmaps[i].len;
        }
    }
    m_numberOfMipmaps = count;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ptrdiff_t, int width, int height, int, bool preMulti)
{
    if (!data || width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    m_hasPremultipliedAlpha = preMulti;
    m_renderFormat = PixelFormat::RGBA8888;
    // The length comes from the sides, not from the caller's length argument, so data must hold
    // width * height * 4 bytes of RGBA.
    m_dataLen = ptrdiff_t(width) * height * 4;
    m_data = copyBytes(data, m_dataLen);
    return m_data != nullptr;
}

void Image::premultipliedAlpha()
{
    if (m_renderFormat != PixelFormat::RGBA8888)
        return;
    for (unsigned char* pixel = m_data; pixel + 4 <= m_data + m_dataLen; pixel += 4) {
        // Adding 1 lets the shift by 8 stand in for a division by 255: 200 stays 200 at alpha 255,
        // becomes 100 at 127 and 0 at 0. A second pass over the same pixels would darken them
        // again.
        const unsigned alpha = pixel[3] + 1u;
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<unsigned char>((pixel[c] * alpha) >> 8);
    }
    m_hasPremultipliedAlpha = true;
}

bool Image::hasAlpha() const
{
    // A format missing from the table counts as having no alpha.
    const PixelFormatInfo* info = formatInfo(m_renderFormat);
    return info && info->alpha;
}

bool Image::isCompressed() const
{
    const PixelFormatInfo* info = formatInfo(m_renderFormat);
    return info && info->compressed;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB)
{
    // The encoders are given just these two layouts, three or four bytes per pixel.
    if (isCompressed() || (m_renderFormat != PixelFormat::RGB888 && m_renderFormat != PixelFormat::RGBA8888))
        return false;
    FileUtils* files = FileUtils::getInstance();
    if (!files)
        return false;
    const std::string extension = files->getFileExtension(filename);
    if (extension == ".png")
        return savePNG(filename, isToRGB);
    if (extension == ".jpg" || extension == ".jpeg")
        return saveImageToJPG(files->getSuitableFOpen(filename));
    return false;
}

bool Image::savePNG(const std::string& filePath, bool isToRGB)
{
    // Alpha is written only when the format has it and the caller did not ask for RGB. The source
    // layout is passed separately, since four-byte pixels must be stepped over correctly even when
    // alpha is dropped.
    const bool withAlpha = !isToRGB && hasAlpha();
    return encodePng(filePath, m_data, m_width, m_height, m_renderFormat == PixelFormat::RGBA8888, withAlpha);
}

bool Image::saveImageToJPG(const std::string& filePath)
{
    // JPEG stores no alpha, so the flag only tells the encoder how the source pixels are laid out.
    return encodeJpeg(filePath, m_data, m_width, m_height, m_renderFormat == PixelFormat::RGBA8888);
}

}  // namespace engine
