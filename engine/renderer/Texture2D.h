#pragma once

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

// One level of a picture: its bytes and their length.
struct MipmapInfo {
    unsigned char* address = nullptr;
    ptrdiff_t len = 0;
};

// The cap insets of a nine-slice picture: one rectangle for the whole
// texture and one per sprite frame cut from it.
struct NinePatchInfo {
    Rect capInsetSize;
    std::unordered_map<SpriteFrame*, Rect> capInsetMap;
};

// One OpenGL 2D texture with what the renderer needs to know about it. The
// class also owns the engine's pixel formats: their GL parameters, the
// conversions between the plain ones, and the choice of what a compressed
// format becomes when the GL cannot sample it.
class Texture2D : public Ref {
public:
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

    struct PixelFormatInfo {
        unsigned int internalFormat;
        unsigned int format;
        unsigned int type;
        int bpp;
        bool compressed;
        bool alpha;
    };
    using PixelFormatInfoMap = std::map<PixelFormat, PixelFormatInfo>;

    // The formats that can become a texture; fixed before main runs.
    static const PixelFormatInfoMap& getPixelFormatInfoMap();

    // The format pictures with alpha are converted to when a texture is made
    // from them; AUTO keeps their own.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // The format a decoded picture of `format` is handed over in: the
    // compressed formats the GL cannot sample become plain ones.
    static PixelFormat getDevicePixelFormat(PixelFormat format);

    // Bits a pixel of the format takes; 0 for NONE, AUTO and formats
    // without a row in the table.
    static int getBitsPerPixelForFormat(PixelFormat format);

    // Converts between the plain formats. Returns the input itself when
    // nothing changes (same format, AUTO, or a pair without a conversion),
    // else a new buffer from malloc that the caller frees; `outFormat`
    // receives the format of what is returned.
    static unsigned char* convertDataToFormat(const unsigned char* data, ptrdiff_t dataLen, PixelFormat from,
                                              PixelFormat to, ptrdiff_t* outDataLen, PixelFormat* outFormat);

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
