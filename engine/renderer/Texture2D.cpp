#include "engine/renderer/Texture2D.h"

#include "engine/core/Configuration.h"
#include "engine/core/Director.h"
#include "engine/core/FontDefinition.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

using PixelFormat = Texture2D::PixelFormat;

constexpr unsigned int kNoGLFormat = 0xFFFFFFFF;
constexpr unsigned int kATCRGB = 0x8C92;
constexpr unsigned int kATCExplicitAlpha = 0x8C93;
constexpr unsigned int kATCInterpolatedAlpha = 0x87EE;

const Texture2D::PixelFormatInfoMap s_pixelFormatInfoTable = {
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

const Texture2D::PixelFormatInfo* formatInfo(PixelFormat format)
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

int bytesPerPixel(PixelFormat format) { return formatInfo(format)->bpp / 8; }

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
        const int alpha = format == PixelFormat::RGBA8888 ? p[3] : 255;
        return Pixel{p[0], p[1], p[2], alpha, (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000};
    }
    }
}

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
        writeWord(p, (pixel.r >> 3) << 11 | (pixel.g >> 3) << 6 | (pixel.b >> 3) << 1 | pixel.a >> 7);
        break;
    default:
        break;
    }
}

}  // namespace

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() { return s_pixelFormatInfoTable; }

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

Texture2D::PixelFormat Texture2D::getDevicePixelFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
        return Configuration::getInstance()->supportsPVRTC() ? format : PixelFormat::RGBA8888;
    case PixelFormat::ETC:
        return Configuration::getInstance()->supportsETC1() ? format : PixelFormat::RGB888;
    default:
        return format;
    }
}

int Texture2D::getBitsPerPixelForFormat(PixelFormat format)
{
    const PixelFormatInfo* info = formatInfo(format);
    return info ? info->bpp : 0;
}

unsigned char* Texture2D::convertDataToFormat(const unsigned char* data, ptrdiff_t dataLen, PixelFormat from,
                                              PixelFormat to, ptrdiff_t* outDataLen, PixelFormat* outFormat)
{
    if (to == from || to == PixelFormat::AUTO || !canConvertFrom(from) || !canConvertTo(from, to)) {
        *outDataLen = dataLen;
        *outFormat = from;
        return const_cast<unsigned char*>(data);
    }
    const int inStep = bytesPerPixel(from);
    const int outStep = bytesPerPixel(to);
    const ptrdiff_t pixels = dataLen / inStep;
    auto* out = static_cast<unsigned char*>(malloc(size_t(std::max<ptrdiff_t>(pixels * outStep, 1))));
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

Texture2D::Texture2D() = default;

Texture2D::~Texture2D()
{
    if (m_alphaTexture)
        m_alphaTexture->release();
    if (m_shaderProgram)
        m_shaderProgram->release();
    delete m_ninePatchInfo;
    if (m_name)
        GL::deleteTexture(m_name);
}

std::string Texture2D::getDescription() const
{
    char text[160];
    snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>", m_name,
             long(m_pixelsWide), long(m_pixelsHigh), double(m_maxS), double(m_maxT));
    return text;
}

bool Texture2D::initWithMipmaps(const MipmapInfo* mipmaps, int count, PixelFormat format, int width, int height)
{
    const PixelFormatInfo* info = formatInfo(format);
    if (count <= 0 || !info)
        return false;
    Configuration* configuration = Configuration::getInstance();
    if (info->compressed && !configuration->supportsPVRTC() && !configuration->supportsETC1() &&
        !configuration->supportsS3TC() && !configuration->supportsATITC())
        return false;

    int alignment = 1;
    if (count == 1 && !info->compressed) {
        const unsigned int rowBytes = unsigned(width) * unsigned(info->bpp) / 8;
        alignment = rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    if (m_name) {
        GL::deleteTexture(m_name);
        m_name = 0;
    }
    glGenTextures(1, &m_name);
    m_hasMipmaps = count > 1;
    setFiltering(m_antialiasEnabled);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLenum pending = glGetError();
    if (pending != GL_NO_ERROR)
        log("OpenGL error 0x%04X in %s %s %d\n", pending, __FILE__, "engine::Texture2D::initWithMipmaps", __LINE__);

    int levelWidth = width;
    int levelHeight = height;
    for (int i = 0; i < count; ++i) {
        if (info->compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, i, info->internalFormat, levelWidth, levelHeight, 0,
                                   GLsizei(mipmaps[i].len), mipmaps[i].address);
        else
            glTexImage2D(GL_TEXTURE_2D, i, GLint(info->internalFormat), levelWidth, levelHeight, 0, info->format,
                         info->type, mipmaps[i].address);
        if (glGetError() != GL_NO_ERROR)
            return false;
        levelWidth = std::max(levelWidth >> 1, 1);
        levelHeight = std::max(levelHeight >> 1, 1);
    }

    m_contentSize = Size(float(width), float(height));
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_pixelFormat = format;
    m_maxS = 1;
    m_maxT = 1;
    m_hasPremultipliedAlpha = false;
    setGLProgram(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    return true;
}

bool Texture2D::initWithData(const void* data, ptrdiff_t dataLen, PixelFormat format, int width, int height,
                             const Size&)
{
    MipmapInfo level;
    level.address = static_cast<unsigned char*>(const_cast<void*>(data));
    level.len = dataLen;
    return initWithMipmaps(&level, 1, format, width, height);
}

bool Texture2D::initWithImage(Image* image) { return initWithImageAndFormat(image, s_defaultAlphaPixelFormat); }

bool Texture2D::initWithImageAndFormat(Image* image, PixelFormat format)
{
    if (!image)
        return false;
    m_filePath = image->getFilePath();
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    const int width = image->getWidth();
    const int height = image->getHeight();
    if (width > maxTextureSize || height > maxTextureSize)
        return false;

    const PixelFormat imageFormat = image->getRenderFormat();
    const PixelFormat target = format == PixelFormat::NONE || format == PixelFormat::AUTO ? imageFormat : format;
    bool uploaded = false;
    if (image->getNumberOfMipmaps() > 1) {
        uploaded = initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(), imageFormat, width, height);
    } else if (image->isCompressed()) {
        uploaded = initWithData(image->getData(), image->getDataLen(), imageFormat, width, height, Size());
    } else {
        ptrdiff_t convertedLen = 0;
        PixelFormat convertedFormat = imageFormat;
        unsigned char* converted = convertDataToFormat(image->getData(), image->getDataLen(), imageFormat, target,
                                                       &convertedLen, &convertedFormat);
        uploaded = initWithData(converted, convertedLen, convertedFormat, width, height, Size());
        if (converted != image->getData())
            free(converted);
    }
    m_hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return uploaded;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& definition)
{
    if (!text || !*text)
        return false;
    static const Device::TextAlign alignments[3][3] = {
        {Device::TextAlign::TOP_LEFT, Device::TextAlign::TOP, Device::TextAlign::TOP_RIGHT},
        {Device::TextAlign::LEFT, Device::TextAlign::CENTER, Device::TextAlign::RIGHT},
        {Device::TextAlign::BOTTOM_LEFT, Device::TextAlign::BOTTOM, Device::TextAlign::BOTTOM_RIGHT},
    };
    const int vertical = int(definition.vertAlignment);
    const int horizontal = int(definition.alignment);
    if (vertical < 0 || vertical > 2 || horizontal < 0 || horizontal > 2)
        return false;
    const Device::TextAlign align = alignments[vertical][horizontal];

    const float scale = Director::getInstance()->getContentScaleFactor();
    FontDefinition scaled = definition;
    scaled.fontSize = float(int(definition.fontSize * scale));
    scaled.dimensions = definition.dimensions * scale;
    scaled.stroke.strokeSize = definition.stroke.strokeSize * scale;
    scaled.shadow.shadowEnabled = false;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    Data pixels = Device::getTextureDataForText(text, scaled, align, width, height, premultiplied);
    if (pixels.isNull())
        return false;

    ptrdiff_t convertedLen = 0;
    PixelFormat convertedFormat = PixelFormat::RGBA8888;
    unsigned char* converted = convertDataToFormat(pixels.getBytes(), ptrdiff_t(width) * height * 4,
                                                   PixelFormat::RGBA8888, s_defaultAlphaPixelFormat, &convertedLen,
                                                   &convertedFormat);
    const bool uploaded = initWithData(converted, convertedLen, convertedFormat, width, height, Size());
    if (converted != pixels.getBytes())
        free(converted);
    m_hasPremultipliedAlpha = premultiplied;
    return uploaded;
}

bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
    const PixelFormatInfo* info = formatInfo(m_pixelFormat);
    if (!m_name || !info)
        return false;
    GL::bindTexture2D(m_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info->format, info->type, data);
    return true;
}

void Texture2D::setAliasTexParameters()
{
    if (m_antialiasEnabled)
        setFiltering(false);
}

void Texture2D::setAntiAliasTexParameters()
{
    if (!m_antialiasEnabled)
        setFiltering(true);
}

void Texture2D::setFiltering(bool linear)
{
    m_antialiasEnabled = linear;
    if (!m_name)
        return;
    GL::bindTexture2D(m_name);
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (m_hasMipmaps)
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void Texture2D::setAlphaTexture(Texture2D* alphaTexture)
{
    if (!alphaTexture)
        return;
    alphaTexture->retain();
    if (m_alphaTexture)
        m_alphaTexture->release();
    m_alphaTexture = alphaTexture;
    m_hasPremultipliedAlpha = true;
}

unsigned int Texture2D::getAlphaTextureName() const { return m_alphaTexture ? m_alphaTexture->getName() : 0; }

void Texture2D::setGLProgram(GLProgram* program)
{
    if (program)
        program->retain();
    if (m_shaderProgram)
        m_shaderProgram->release();
    m_shaderProgram = program;
}

Size Texture2D::getContentSize() const
{
    return m_contentSize / Director::getInstance()->getContentScaleFactor();
}

void Texture2D::addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    if (!m_ninePatchInfo)
        m_ninePatchInfo = new NinePatchInfo;
    if (spriteFrame)
        m_ninePatchInfo->capInsetMap[spriteFrame] = capInsets;
    else
        m_ninePatchInfo->capInsetSize = capInsets;
}

Rect Texture2D::getSpriteFrameCapInset(SpriteFrame* spriteFrame) const
{
    if (!m_ninePatchInfo)
        return Rect::ZERO;
    if (spriteFrame) {
        auto it = m_ninePatchInfo->capInsetMap.find(spriteFrame);
        if (it != m_ninePatchInfo->capInsetMap.end())
            return it->second;
    }
    return m_ninePatchInfo->capInsetSize;
}

}  // namespace engine
