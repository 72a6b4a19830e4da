#pragma once

#include "engine/core/PixelFormat.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;
class Image;
class SpriteFrame;
struct FontDefinition;
struct MipmapInfo;

// The cap insets of a nine-slice picture: one rectangle for the whole
// texture and one per sprite frame cut from it.
struct NinePatchInfo {
    Rect capInsetSize;
    std::unordered_map<SpriteFrame*, Rect> capInsetMap;
};

// One OpenGL 2D texture with what the renderer needs to know about it. The
// class also answers for the engine's pixel formats: their GL parameters,
// the conversions between the plain ones, and the choice of what a
// compressed format becomes when the GL cannot sample it.
class Texture2D : public Ref {
public:
    using PixelFormat = engine::PixelFormat;
    using PixelFormatInfo = engine::PixelFormatInfo;
    using PixelFormatInfoMap = engine::PixelFormatInfoMap;

    // The engine's pixel formats (engine/core/PixelFormat.h), offered here
    // as they always were.
    static const PixelFormatInfoMap& getPixelFormatInfoMap() { return engine::getPixelFormatInfoMap(); }
    static void setDefaultAlphaPixelFormat(PixelFormat format) { engine::setDefaultAlphaPixelFormat(format); }
    static PixelFormat getDefaultAlphaPixelFormat() { return engine::getDefaultAlphaPixelFormat(); }
    static PixelFormat getDevicePixelFormat(PixelFormat format) { return engine::getDevicePixelFormat(format); }
    static int getBitsPerPixelForFormat(PixelFormat format) { return engine::getBitsPerPixelForFormat(format); }
    static unsigned char* convertDataToFormat(const unsigned char* data, ptrdiff_t dataLen, PixelFormat from,
                                              PixelFormat to, ptrdiff_t* outDataLen, PixelFormat* outFormat)
    {
        return engine::convertDataToFormat(data, dataLen, from, to, outDataLen, outFormat);
    }

    Texture2D();
    ~Texture2D() override;

    std::string getDescription() const;

    // Makes the GL texture from `count` levels, the first of width x height
    // pixels; each further level has half the size, never below 1.
    bool initWithMipmaps(const MipmapInfo* mipmaps, int count, PixelFormat format, int width, int height);
    bool initWithData(const void* data, ptrdiff_t dataLen, PixelFormat format, int width, int height,
                      const Size& contentSize);
    bool initWithImage(Image* image);
    bool initWithImageAndFormat(Image* image, PixelFormat format);
    // The text rendered with a system font.
    bool initWithString(const char* text, const FontDefinition& definition);

    // Replaces a rectangle of level 0; false without a GL texture.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    // Nearest or linear filtering, now and for textures made later.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // A separate texture holding the alpha channel; a non-null one makes
    // the colours count as premultiplied.
    void setAlphaTexture(Texture2D* alphaTexture);
    Texture2D* getAlphaTexture() const { return m_alphaTexture; }
    unsigned int getAlphaTextureName() const;

    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return m_shaderProgram; }

    // In points: the pixel size divided by the content scale factor.
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return m_contentSize; }

    int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(m_pixelFormat); }
    bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_hasMipmaps; }

    // Nine-slice cap insets. A null frame stands for the whole texture; a
    // frame without insets of its own gets the texture's.
    void addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets);
    Rect getSpriteFrameCapInset(SpriteFrame* spriteFrame) const;
    bool isContain9PatchInfo() const { return m_ninePatchInfo != nullptr; }

    PixelFormat getPixelFormat() const { return m_pixelFormat; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    unsigned int getName() const { return m_name; }
    float getMaxS() const { return m_maxS; }
    float getMaxT() const { return m_maxT; }
    const std::string& getPath() const { return m_filePath; }

private:
    // Binds the texture (when it exists) and sets linear or nearest
    // filtering, with mipmaps when it has several levels.
    void setFiltering(bool linear);

    PixelFormat m_pixelFormat = PixelFormat::AUTO;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    unsigned int m_name = 0;
    float m_maxS = 0;
    float m_maxT = 0;
    Size m_contentSize;
    bool m_hasPremultipliedAlpha = false;
    bool m_hasMipmaps = false;
    GLProgram* m_shaderProgram = nullptr;
    bool m_antialiasEnabled = true;
    NinePatchInfo* m_ninePatchInfo = nullptr;
    std::string m_filePath;
    Texture2D* m_alphaTexture = nullptr;
};

}  // namespace engine
