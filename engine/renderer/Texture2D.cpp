/*
 * Turns raw pixels, images and rendered text into one GL texture and keeps its size, format and
 * filtering. The init methods all end in initWithMipmaps, which replaces the GL texture and
 * uploads the levels: images and text are first converted where needed and pass through
 * initWithData, while images with several levels go there directly. It also clears the
 * premultiplied flag, so callers that know better set it after the upload. Changes to the pixels
 * or the filtering are reported to TextureVersions under the GL name.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/core/Configuration.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/FontDefinition.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/TextureVersions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Null for a format without an entry, which the callers take as a reason to refuse.
const PixelFormatInfo* formatInfo(PixelFormat format)
{
    const PixelFormatInfoMap& table = getPixelFormatInfoMap();
    auto it = table.find(format);
    return it != table.end() ? &it->second : nullptr;
}

}  // namespace

Texture2D::Texture2D() = default;

// The alpha texture and the program are held by reference and the nine-patch data is owned
// outright. The sprite frames used as keys in that data are not retained, so they are not released
// here.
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
    // snprintf cuts a longer text to fit the buffer.
    snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>", m_name,
             long(m_pixelsWide), long(m_pixelsHigh), double(m_maxS), double(m_maxT));
    return text;
}

bool Texture2D::initWithMipmaps(const MipmapInfo* mipmaps, int count, PixelFormat format, int width, int height)
{
    const PixelFormatInfo* info = formatInfo(format);
    // The checks come before the old texture is deleted, so a refusal here leaves it in place.
    if (count <= 0 || !info)
        return false;
    Configuration* configuration = Configuration::getInstance();
    if (info->compressed && !configuration->supportsPVRTC() && !configuration->supportsETC1() &&
        !configuration->supportsS3TC() && !configuration->supportsATITC())
        return false;

    // The GL takes each row to start at a multiple of the alignment, so for tightly packed rows it
    // must divide the row length. A row of 3 pixels at 16 bits has 6 bytes and gets 2; 10 pixels
    // at 32 bits make 40 bytes and get 8. With several levels the row length changes from level to
    // level, and 1 fits them all.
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
    // Must be known before setFiltering, which picks the minifying filter by it. That call also
    // binds the new name, and the wrap parameters and uploads below act on the bound texture.
    m_hasMipmaps = count > 1;
    setFiltering(m_antialiasEnabled);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reading the error also clears it; otherwise the check in the loop would blame the first
    // upload for something that went wrong earlier.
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
        // An 8 x 2 texture goes on with 4 x 1, 2 x 1 and 1 x 1: the short side stays at 1 while
        // the long one keeps halving.
        levelWidth = std::max(levelWidth >> 1, 1);
        levelHeight = std::max(levelHeight >> 1, 1);
    }
    TextureVersions::changed(m_name);

    // Kept in pixels; getContentSize() converts it to points.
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

// The size argument is ignored: the content size follows from width and height. The const_cast is
// there because MipmapInfo holds a plain pointer, while the upload only reads from it.
bool Texture2D::initWithData(const void* data, ptrdiff_t dataLen, PixelFormat format, int width, int height,
                             const Size&)
{
    MipmapInfo level;
    level.address = static_cast<unsigned char*>(const_cast<void*>(data));
    level.len = dataLen;
    return initWithMipmaps(&level, 1, format, width, height);
}

bool Texture2D::initWithImage(Image* image) { return initWithImageAndFormat(image, getDefaultAlphaPixelFormat()); }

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
    // NONE and AUTO keep the image's own format. The target matters only to plain images with a
    // single level; mipmapped and compressed ones are uploaded as they are.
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
        // Without a conversion the result is the image's own buffer, which must not be freed here.
        // A converted one can go at once, as the GL has copied the pixels by then.
        if (converted != image->getData())
            free(converted);
    }
    // Set after the upload, because initWithMipmaps resets the flag.
    m_hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return uploaded;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& definition)
{
    if (!text || !*text)
        return false;
    // Rows are the vertical alignment and columns the horizontal one, so vertical 2 with
    // horizontal 1 gives BOTTOM. Values outside 0 to 2 are refused before the lookup.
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

    const float scale = getDirectorServices()->getContentScaleFactor();
    // The text is rendered in pixels, so sizes given in points are scaled in a copy and the
    // caller's definition stays unchanged. The font size is cut to a whole number: 15 at a scale
    // of 1.5 becomes 22, not 22.5.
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
    // The rendered text has four bytes per pixel. The product is widened before multiplying, so it
    // is not computed in int.
    unsigned char* converted = convertDataToFormat(pixels.getBytes(), ptrdiff_t(width) * height * 4,
                                                   PixelFormat::RGBA8888, getDefaultAlphaPixelFormat(), &convertedLen,
                                                   &convertedFormat);
    const bool uploaded = initWithData(converted, convertedLen, convertedFormat, width, height, Size());
    if (converted != pixels.getBytes())
        free(converted);
    m_hasPremultipliedAlpha = premultiplied;
    return uploaded;
}

// The data must already be in the texture's own pixel format, as nothing is converted here.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
    const PixelFormatInfo* info = formatInfo(m_pixelFormat);
    if (!m_name || !info)
        return false;
    GL::bindTexture2D(m_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info->format, info->type, data);
    TextureVersions::changed(m_name);
    return true;
}

void Texture2D::setAliasTexParameters()
{
    // Skipped when the filtering already matches, which spares a bind and a version change. A new
    // texture starts out linear.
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
    // Remembered even without a GL texture; initWithMipmaps applies it once there is one.
    m_antialiasEnabled = linear;
    if (!m_name)
        return;
    GL::bindTexture2D(m_name);
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    // Mipmap filters are used only with several levels, because a texture with level 0 alone would
    // be incomplete under them. Magnifying has no mipmap variants.
    if (m_hasMipmaps)
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    TextureVersions::changed(m_name);
}

void Texture2D::setAlphaTexture(Texture2D* alphaTexture)
{
    if (!alphaTexture)
        return;
    // Retained before the old one is released, so setting the same texture again cannot drop its
    // last reference. Null is ignored and does not remove a texture set earlier.
    alphaTexture->retain();
    if (m_alphaTexture)
        m_alphaTexture->release();
    m_alphaTexture = alphaTexture;
    m_hasPremultipliedAlpha = true;
}

unsigned int Texture2D::getAlphaTextureName() const { return m_alphaTexture ? m_alphaTexture->getName() : 0; }

void Texture2D::setGLProgram(GLProgram* program)
{
    replaceRetained(m_shaderProgram, program);
}

Size Texture2D::getContentSize() const
{
    // 100 pixels at a content scale of 2 are 50 points.
    return m_contentSize / getDirectorServices()->getContentScaleFactor();
}

void Texture2D::addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    // Made on first use, which is also what turns isContain9PatchInfo() true.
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
    // Looks for the frame's own insets first and falls back to those of the whole texture.
    if (spriteFrame) {
        auto it = m_ninePatchInfo->capInsetMap.find(spriteFrame);
        if (it != m_ninePatchInfo->capInsetMap.end())
            return it->second;
    }
    return m_ninePatchInfo->capInsetSize;
}

}  // namespace engine
