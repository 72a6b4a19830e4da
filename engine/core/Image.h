#pragma once

#include "engine/core/PixelFormat.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>

namespace engine {

struct DecodedPixels;

// One level of a picture: its bytes and their length.
struct MipmapInfo {
    unsigned char* address = nullptr;
    ptrdiff_t len = 0;
};

// The pixels of one picture, decoded from the bytes of a picture file into
// one of the engine's pixel formats, ready to become a texture; also writes
// plain pixels back out as PNG or JPEG. The file type is told by the leading
// bytes, not by the name; data in a ccz container or gzip is unpacked first.
// An image is decoded once: callers make a fresh one for every picture.
class Image : public Ref {
public:
    enum class Format {
        JPG = 0,
        PNG = 1,
        TIFF = 2,
        WEBP = 3,
        PVR = 4,
        ETC = 5,
        S3TC = 6,
        ATITC = 7,
        TGA = 8,
        RAW_DATA = 9,
        UNKNOWN = 10,
        BMP = 11,
    };

    static constexpr int MIPMAP_MAX = 16;
    // The widest and highest picture decoded (what the largest textures
    // take): a header that names more is refused before any memory is
    // asked for it.
    static constexpr int MAX_SIDE = 16384;

    // PNG pictures with alpha have their colours premultiplied on decoding.
    static const bool pngPremultipliedAlphaEnabled = true;
    // Whether version-2 PVR files hold premultiplied colours; the Director
    // sets it from its configuration.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    Image();
    ~Image() override;

    // Resolves the name through the search paths, then decodes the file.
    bool initWithImageFile(const std::string& path);
    // Decodes the file at a path that is already full; safe on a worker
    // thread.
    bool initWithImageFileThreadSafe(const std::string& fullpath);
    bool initWithImageData(const unsigned char* data, ptrdiff_t dataLen);
    // width x height RGBA8888 pixels copied from `data` (which must hold
    // that many); the length and bits per component are not used.
    bool initWithRawData(const unsigned char* data, ptrdiff_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    // Writes RGB888 or RGBA8888 pixels as PNG (".png") or JPEG (".jpg",
    // ".jpeg"), the extension compared without case. With `isToRGB`, or
    // without alpha, a PNG gets no alpha channel; JPEG never has one.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    // Multiplies the colours of RGBA8888 pixels by their alpha.
    void premultipliedAlpha();

    unsigned char* getData() const { return m_data; }
    ptrdiff_t getDataLen() const { return m_dataLen; }
    Format getFileType() const { return m_fileType; }
    PixelFormat getRenderFormat() const { return m_renderFormat; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getNumberOfMipmaps() const { return m_numberOfMipmaps; }
    const MipmapInfo* getMipmaps() const { return m_mipmaps; }
    bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return m_filePath; }
    bool hasAlpha() const;
    bool isCompressed() const;

private:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Format detectFormat(const unsigned char* data, ptrdiff_t dataLen);
    static bool isPng(const unsigned char* data, ptrdiff_t dataLen);
    static bool isJpg(const unsigned char* data, ptrdiff_t dataLen);
    static bool isTiff(const unsigned char* data, ptrdiff_t dataLen);
    static bool isWebp(const unsigned char* data, ptrdiff_t dataLen);
    static bool isPvr(const unsigned char* data, ptrdiff_t dataLen);
    static bool isEtc(const unsigned char* data, ptrdiff_t dataLen);
    static bool isS3TC(const unsigned char* data, ptrdiff_t dataLen);
    static bool isATITC(const unsigned char* data, ptrdiff_t dataLen);

    bool decode(const unsigned char* data, ptrdiff_t dataLen);
    // Takes over the pixels of one of the library-backed decoders.
    using PixelDecoder = bool (*)(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out);
    bool decodeWith(PixelDecoder decoder, const unsigned char* data, ptrdiff_t dataLen);
    bool initWithPngData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithJpgData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithTiffData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithTGAData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithBmpData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithPVRData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithPVRv2Data(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithPVRv3Data(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithETCData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithS3TCData(const unsigned char* data, ptrdiff_t dataLen);
    bool initWithATITCData(const unsigned char* data, ptrdiff_t dataLen);

    // Lays the levels of a PVR file over `levelData`, or decodes them when
    // the GL cannot sample `format`: `levelCount` levels or, with -1, until
    // the data is used up.
    bool walkPVRLevels(const unsigned char* levelData, ptrdiff_t levelDataLen, PixelFormat format,
                       int levelCount);
    bool layPVRLevels(const unsigned char* levelData, ptrdiff_t levelDataLen, PixelFormat format,
                      int levelCount);
    // Decodes one level of 4 x 4 blocks into RGBA8888; `flag` picks the
    // block kind.
    using LevelDecoder = void (*)(const unsigned char* in, unsigned char* out, int width, int height, int flag);
    // The levels of a DDS or KTX file: blocks of `blockBytes` each, the
    // first level at `firstLevel`, each further one `levelGap` bytes after
    // the one before. They stay compressed when the GL samples them, else
    // they are decoded one after the other into RGBA8888.
    bool takeBlockLevels(const unsigned char* data, ptrdiff_t dataLen, ptrdiff_t firstLevel, ptrdiff_t levelGap,
                         int levelCount, int blockBytes, PixelFormat gpuFormat, bool gpuSupported,
                         LevelDecoder decodeLevel, int decodeFlag);

    bool savePNG(const std::string& filePath, bool isToRGB);
    bool saveImageToJPG(const std::string& filePath);

    unsigned char* m_data = nullptr;
    ptrdiff_t m_dataLen = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_unpack = false;
    Format m_fileType = Format::UNKNOWN;
    PixelFormat m_renderFormat = PixelFormat::NONE;
    MipmapInfo m_mipmaps[MIPMAP_MAX];
    int m_numberOfMipmaps = 0;
    bool m_hasPremultipliedAlpha = false;
    std::string m_filePath;
};

}  // namespace engine
