#pragma once

#include <cstddef>
#include <map>

namespace engine {

// The engine's pixel formats: how decoded pictures hand over their pixels
// and what textures are made of.
enum class PixelFormat {
    NONE = -1,
    AUTO = 0,  // keep the source's format
    BGRA8888,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
    PVRTC4,
    PVRTC4A,
    PVRTC2,
    PVRTC2A,
    ETC,
    S3TC_DXT1,
    S3TC_DXT3,
    S3TC_DXT5,
    ATC_RGB,
    ATC_EXPLICIT_ALPHA,
    ATC_INTERPOLATED_ALPHA,
};

// A format's GL parameters (the GL's own numbers) and its size per pixel.
struct PixelFormatInfo {
    unsigned int internalFormat;
    unsigned int format;
    unsigned int type;
    int bpp;
    bool compressed;
    bool alpha;
};
using PixelFormatInfoMap = std::map<PixelFormat, PixelFormatInfo>;

// Texture2D offers these under the same names.

// The formats that can become a texture; fixed before main runs.
const PixelFormatInfoMap& getPixelFormatInfoMap();

// The format pictures with alpha are converted to when a texture is made
// from them; AUTO keeps their own.
void setDefaultAlphaPixelFormat(PixelFormat format);
PixelFormat getDefaultAlphaPixelFormat();

// The format a decoded picture of `format` is handed over in: the
// compressed formats the GL cannot sample become plain ones.
PixelFormat getDevicePixelFormat(PixelFormat format);

// Bits a pixel of the format takes; 0 for NONE, AUTO and formats without a
// row in the table.
int getBitsPerPixelForFormat(PixelFormat format);

// Converts between the plain formats. Returns the input itself when nothing
// changes (same format, AUTO, or a pair without a conversion), else a new
// buffer from malloc that the caller frees; `outFormat` receives the format
// of what is returned.
unsigned char* convertDataToFormat(const unsigned char* data, ptrdiff_t dataLen, PixelFormat from, PixelFormat to,
                                   ptrdiff_t* outDataLen, PixelFormat* outFormat);

}  // namespace engine
