/*
 * Describes pixel formats through one constant table and converts pixel data between the plain
 * ones. convertDataToFormat reads each source pixel into a common Pixel and writes that in the
 * target's layout, so no function is needed for each pair of formats. canConvertFrom and
 * canConvertTo guard this path, and what they refuse goes back to the caller unconverted. The
 * default alpha format is only kept here; the conversion does not consult it.
 */
#include "engine/core/PixelFormat.h"

#include "engine/core/Configuration.h"

// Only the GL's numbers for the formats: no GL call is made here.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Fills the format and type columns of the compressed rows, which have only an internal format.
constexpr unsigned int kNoGLFormat = 0xFFFFFFFF;
constexpr unsigned int kATCRGB = 0x8C92;
constexpr unsigned int kATCExplicitAlpha = 0x8C93;
constexpr unsigned int kATCInterpolatedAlpha = 0x87EE;

// PVRTC and ETC formats have no row, so formatInfo gives null for them. The alpha column is false
// for A8 and the compressed formats too; the conversion reads it only for formats that
// canConvertFrom accepts.
const PixelFormatInfoMap s_pixelFormatInfoTable = {
    {PixelFormat::BGRA8888, {GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false, true}},
    {PixelFormat::RGBA8888, {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true}},
    {PixelFormat::RGBA4444, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true}},
    {PixelFormat::RGB5A1, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true}},
    {PixelFormat::RGB565, {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false}},
    {PixelFormat::RGB888, {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false}},
    {PixelFormat::A8, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false}},
    {PixelFormat::I8, {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false}},
    {PixelFormat::AI88, {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true}},
    {PixelFormat::S3TC_DXT1, {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, kNoGLFormat, kNoGLFormat, 4, true, false}},
    {PixelFormat::S3TC_DXT3, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, kNoGLFormat, kNoGLFormat, 8, true, false}},
    {PixelFormat::S3TC_DXT5, {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kNoGLFormat, kNoGLFormat, 8, true, false}},
    {PixelFormat::ATC_RGB, {kATCRGB, kNoGLFormat, kNoGLFormat, 4, true, false}},
    {PixelFormat::ATC_EXPLICIT_ALPHA, {kATCExplicitAlpha, kNoGLFormat, kNoGLFormat, 8, true, false}},
    {PixelFormat::ATC_INTERPOLATED_ALPHA, {kATCInterpolatedAlpha, kNoGLFormat, kNoGLFormat, 8, true, false}},
};

PixelFormat s_defaultAlphaPixelFormat = PixelFormat::AUTO;

const PixelFormatInfo* formatInfo(PixelFormat format)
{
    auto it = s_pixelFormatInfoTable.find(format);
    return it != s_pixelFormatInfoTable.end() ? &it->second : nullptr;
}

// --- Conversions between the plain formats.

// One source pixel: its colour, alpha and grey value. Grey sources give
// their own value as grey; colour sources the weighted sum of the colours.
struct Pixel {
    int r, g, b, a, y;
};

// The format must have a row in the table, as the pointer is not tested. All formats that pass
// canConvertFrom and canConvertTo do.
int bytesPerPixel(PixelFormat format) { return formatInfo(format)->bpp / 8; }

// Must match readPixel, whose default branch takes any other format for RGB888.
bool canConvertFrom(PixelFormat format)
{
    return format == PixelFormat::I8 || format == PixelFormat::AI88 || format == PixelFormat::RGB888 ||
           format == PixelFormat::RGBA8888;
}

bool canConvertTo(PixelFormat from, PixelFormat to)
{
    switch (to) {
    case PixelFormat::RGBA8888:
    case PixelFormat::RGB888:
    case PixelFormat::RGB565:
    case PixelFormat::I8:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return true;
    case PixelFormat::A8:
        // I8 is the one readable source without a conversion to A8.
        return from != PixelFormat::I8;
    default:
        return false;
    }
}

Pixel readPixel(const unsigned char* p, PixelFormat format)
{
    switch (format) {
    case PixelFormat::I8: return Pixel{p[0], p[0], p[0], 255, p[0]};
    case PixelFormat::AI88: return Pixel{p[0], p[0], p[0], p[1], p[0]};
    default: {
        // RGB888 must not read p[3]: that byte belongs to the next pixel or lies past the end of
        // the data.
        const int alpha = format == PixelFormat::RGBA8888 ? p[3] : 255;
        // The factors add up to 1000, so white stays 255; the 500 rounds to the nearest. Pure red
        // gives 76745 / 1000 = 76.
        return Pixel{p[0], p[1], p[2], alpha, (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000};
    }
    }
}

// Copies in the machine's byte order, as the GL's packed 16-bit types expect, and works at
// addresses that are not aligned for a 16-bit write.
void writeWord(unsigned char* p, unsigned int word)
{
    const uint16_t value = uint16_t(word);
    memcpy(p, &value, 2);
}

void writePixel(unsigned char* p, PixelFormat format, const Pixel& pixel, bool sourceHasAlpha)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        p[0] = uint8_t(pixel.r), p[1] = uint8_t(pixel.g), p[2] = uint8_t(pixel.b), p[3] = uint8_t(pixel.a);
        break;
    case PixelFormat::RGB888:
        p[0] = uint8_t(pixel.r), p[1] = uint8_t(pixel.g), p[2] = uint8_t(pixel.b);
        break;
    case PixelFormat::RGB565:
        // Low bits are cut off, not rounded: 255, 128, 64 becomes 31, 32, 8 and packs to 0xFC08.
        writeWord(p, (pixel.r >> 3) << 11 | (pixel.g >> 2) << 5 | pixel.b >> 3);
        break;
    case PixelFormat::A8:
        // A colour picture without alpha gives its grey value.
        p[0] = uint8_t(sourceHasAlpha ? pixel.a : pixel.y);
        break;
    case PixelFormat::I8:
        p[0] = uint8_t(pixel.y);
        break;
    case PixelFormat::AI88:
        p[0] = uint8_t(pixel.y), p[1] = uint8_t(pixel.a);
        break;
    case PixelFormat::RGBA4444:
        writeWord(p, (pixel.r >> 4) << 12 | (pixel.g >> 4) << 8 | (pixel.b >> 4) << 4 | pixel.a >> 4);
        break;
    case PixelFormat::RGB5A1:
        // Alpha keeps only its top bit, so 128 and above count as opaque.
        writeWord(p, (pixel.r >> 3) << 11 | (pixel.g >> 3) << 6 | (pixel.b >> 3) << 1 | pixel.a >> 7);
        break;
    default:
        break;
    }
}

}  // namespace

const PixelFormatInfoMap& getPixelFormatInfoMap() { return s_pixelFormatInfoTable; }

void setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }

PixelFormat getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

PixelFormat getDevicePixelFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
        return Configuration::getInstance()->supportsPVRTC() ? format : PixelFormat::RGBA8888;
    case PixelFormat::ETC:
        return Configuration::getInstance()->supportsETC1() ? format : PixelFormat::RGB888;
    // S3TC and ATC formats also pass through here unchanged, without a query to Configuration.
    default:
        return format;
    }
}

int getBitsPerPixelForFormat(PixelFormat format)
{
    const PixelFormatInfo* info = formatInfo(format);
    return info ? info->bpp : 0;
}

unsigned char* convertDataToFormat(const unsigned char* data, ptrdiff_t dataLen, PixelFormat from,
                                              PixelFormat to, ptrdiff_t* outDataLen, PixelFormat* outFormat)
{
    if (to == from || to == PixelFormat::AUTO || !canConvertFrom(from) || !canConvertTo(from, to)) {
        *outDataLen = dataLen;
        *outFormat = from;
        // The result may be the caller's own buffer, so compare it with `data` before freeing it.
        return const_cast<unsigned char*>(data);
    }
    const int inStep = bytesPerPixel(from);
    const int outStep = bytesPerPixel(to);
    // Bytes that do not make up a whole pixel are ignored: 10 bytes of RGB888 give 3 pixels.
    const ptrdiff_t pixels = dataLen / inStep;
    // Asks for at least one byte because malloc(0) may return null, which would look like a
    // failure for empty input.
    auto* out = static_cast<unsigned char*>(malloc(size_t(std::max<ptrdiff_t>(pixels * outStep, 1))));
    // Without memory the input goes back in its own format, so callers must go by `outFormat`, not
    // by the format they asked for.
    if (!out) {
        *outDataLen = dataLen;
        *outFormat = from;
        return const_cast<unsigned char*>(data);
    }
    const bool sourceHasAlpha = formatInfo(from)->alpha;
    for (ptrdiff_t i = 0; i < pixels; ++i)
        writePixel(out + i * outStep, to, readPixel(data + i * inStep, from), sourceHasAlpha);
    *outDataLen = pixels * outStep;
    *outFormat = to;
    return out;
}

}  // namespace engine
