/*
 * Turns the bytes of a PNG, JPEG or TIFF picture into tightly packed 8-bit pixels, and writes
 * RGB888 or RGBA8888 pixels to a PNG or JPEG file. Each decoder points its library at the caller's
 * bytes in memory, checks the size named in the header, takes one malloc buffer, fills it and
 * hands it over in DecodedPixels. Errors from libpng and libjpeg come back by a jump to cleanup
 * code, those of libtiff as return values; both end in a false result. Nothing is kept between
 * calls: sources, error handlers and buffers belong to one call.
 */
#include "engine/core/ImageCodecs.h"

#include "engine/core/Image.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

// The libraries report errors by jumping back out of their calls, so the
// functions that call them keep no objects with destructors, and what they
// change between setting the jump point and a jump is volatile.

namespace engine {

namespace {


// width x height pixels of `bytesPerPixel` as a byte count; false when that
// does not fit.
bool pixelBytes(uint64_t width, uint64_t height, uint64_t bytesPerPixel, size_t* bytes)
{
    // Dividing the limit instead of multiplying the sides keeps the check itself from overflowing,
    // and the zero tests come first because height is a divisor. `bytesPerPixel` must not be zero.
    // The limit is PTRDIFF_MAX because lengths are handed out as ptrdiff_t: 16384 x 16384 at 4
    // bytes gives 1,073,741,824, which fits even in 32 bits.
    if (width == 0 || height == 0 || width > uint64_t(PTRDIFF_MAX) / bytesPerPixel / height)
        return false;
    *bytes = size_t(width * height * bytesPerPixel);
    return true;
}

// Whether a picture of that size may be decoded at all.
bool sidesAllowed(uint64_t width, uint64_t height)
{
    // A zero side passes here and is refused by pixelBytes, so the decoders run both checks before
    // they allocate the pixels.
    return width <= uint64_t(Image::MAX_SIDE) && height <= uint64_t(Image::MAX_SIDE);
}

// The colours of RGBA8888 pixels as RGB888, in a buffer from malloc.
unsigned char* dropAlpha(const unsigned char* pixels, int width, int height)
{
    const size_t count = size_t(width) * size_t(height);
    auto* rgb = static_cast<unsigned char*>(malloc(count * 3));
    if (!rgb)
        return nullptr;
    // Three of every four bytes are kept: pixel 2 moves from byte 8 to byte 6. The colours are not
    // changed, so premultiplied ones stay premultiplied.
    for (size_t i = 0; i < count; ++i)
        memcpy(rgb + i * 3, pixels + i * 4, 3);
    return rgb;
}

// --- PNG

struct PngSource {
    const unsigned char* data;
    size_t size;
    // Bytes already read; never beyond `size`, so `size - offset` in pngRead cannot wrap.
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // libpng expects exactly `length` bytes or an error, so a file that ends early leaves through
    // png_error and does not return here.
    if (length > source->size - source->offset)
        png_error(png, "pngReaderCallback failed");
    memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng requires its error handler not to return. The jump lands at the setjmp of decodePng or
// encodePng, which then runs its cleanup.
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngQuiet(png_structp, png_const_charp) {}

PixelFormat pngFormat(int colorType)
{
    // Takes the colour type after the conversions, when palettes are already RGB or RGBA. NONE
    // makes decodePng fail.
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return PixelFormat::I8;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return PixelFormat::AI88;
    case PNG_COLOR_TYPE_RGB: return PixelFormat::RGB888;
    case PNG_COLOR_TYPE_RGB_ALPHA: return PixelFormat::RGBA8888;
    default: return PixelFormat::NONE;
    }
}

// --- JPEG

struct JpegError {
    // Must stay the first member: jpegFail gets a pointer to `manager` and casts it to the whole
    // JpegError to reach `jump`.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces the standard handler, which would end the process. `jump` must have been set before a
// libjpeg call can fail.
[[noreturn]] void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void jpegQuiet(j_common_ptr) {}

void quietJpegErrors(JpegError* error)
{
    // Fills in all the standard handlers, so the two replacements have to come after it.
    jpeg_std_error(&error->manager);
    error->manager.error_exit = jpegFail;
    error->manager.output_message = jpegQuiet;
}

// --- TIFF

struct TiffSource {
    const unsigned char* data;
    toff_t size;
    toff_t offset;
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* source = static_cast<TiffSource*>(handle);
    // A request that goes past the end gives 0 bytes, not a shorter read, and leaves the offset
    // where it was.
    if (size < 0 || toff_t(size) > source->size - source->offset)
        return 0;
    memcpy(buffer, source->data + source->offset, size_t(size));
    source->offset += toff_t(size);
    return size;
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = source->offset;
    else if (whence == SEEK_END)
        base = source->size;
    // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps back to
    // the right place: with a size of 100, SEEK_END and -10 give 90.
    const toff_t target = base + offset;
    // A refused seek leaves the offset unchanged, which keeps it within `size` for the subtraction
    // in tiffRead.
    if (target >= source->size)
        return toff_t(-1);
    source->offset = target;
    return target;
}

// The bytes belong to the caller of decodeTiff, so there is nothing to release.
int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }

// 0 says that the file cannot be mapped; libtiff then fetches its data through tiffRead and
// tiffSeek.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }

void tiffUnmap(thandle_t, void*, toff_t) {}

// A result other than 0 tells libtiff that the message is dealt with, so its global handler is not
// called as well.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool decodePng(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out)
{
    // The length is tested first, since png_sig_cmp reads 8 bytes.
    if (dataLen < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{data, size_t(dataLen), 0};
    // These three change after setjmp and are read after a possible jump; without volatile their
    // values would be indeterminate there.
    unsigned char* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    volatile bool decoded = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, pngRead);
        png_read_info(png, info);
        const int colorType = png_get_color_type(png, info);
        // The depth in the file. The conversions below are chosen by it and must all be requested
        // before png_read_update_info.
        const int bitDepth = png_get_bit_depth(png, info);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        // Scales the samples as well as widening them: a 1-bit white becomes 255, where
        // png_set_packing alone would leave it at 1.
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        // A palette with a tRNS chunk ends as RGBA8888, a grey picture with one as AI88.
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        if (bitDepth == 16)
            png_set_strip_16(png);
        if (bitDepth < 8)
            png_set_packing(png);
        png_set_interlace_handling(png);
        // Applies the requested conversions to `info`. Row length and colour type are right for
        // the output only after this call: a palette picture 10 wide with tRNS now has rows of 40
        // bytes.
        png_read_update_info(png, info);

        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const size_t rowBytes = png_get_rowbytes(png, info);
        size_t bytes = 0;
        // `rowBytes` already counts bytes, hence the factor 1. png_error jumps back to the setjmp
        // above, so this failure shares the cleanup below.
        if (!sidesAllowed(width, height) || !pixelBytes(rowBytes, height, 1, &bytes))
            png_error(png, "size");
        pixels = static_cast<unsigned char*>(malloc(bytes));
        rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
        if (!pixels || !rows)
            png_error(png, "memory");
        for (png_uint_32 row = 0; row < height; ++row)
            rows[row] = pixels + row * rowBytes;
        png_read_image(png, rows);
        png_read_end(png, nullptr);

        out->format = pngFormat(png_get_color_type(png, info));
        out->width = int(width);
        out->height = int(height);
        out->dataLen = ptrdiff_t(bytes);
        // Set last, so that an error anywhere before it, even in png_read_end, leaves it false and
        // the pixels are freed.
        decoded = out->format != PixelFormat::NONE;
    }
    // Reached on success and after a jump alike; free accepts pointers that are still null.
    free(rows);
    if (decoded) {
        // From here the receiver owns the buffer.
        out->data = pixels;
    } else {
        free(pixels);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool decodeJpeg(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out)
{
    jpeg_decompress_struct decompressor;
    JpegError error;
    decompressor.err = &error.manager;
    // The handlers must be in place before jpeg_create_decompress, which reports its own failures
    // through `err`.
    quietJpegErrors(&error);
    unsigned char* volatile pixels = nullptr;
    // Errors from the libjpeg calls below arrive here; `pixels` is null or the buffer allocated so
    // far.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&decompressor);
        free(pixels);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, data, static_cast<unsigned long>(dataLen));
    jpeg_read_header(&decompressor, TRUE);
    if (!sidesAllowed(decompressor.image_width, decompressor.image_height)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    const bool grey = decompressor.jpeg_color_space == JCS_GRAYSCALE;
    // Has to stand between jpeg_read_header, which sets a default, and jpeg_start_decompress,
    // which fixes the output layout.
    decompressor.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&decompressor);

    // The output fields are valid only after jpeg_start_decompress. There is 1 component for grey
    // and 3 for RGB, so 100 colour pixels take 300 bytes.
    const size_t rowBytes = size_t(decompressor.output_width) * size_t(decompressor.output_components);
    size_t bytes = 0;
    if (sidesAllowed(decompressor.output_width, decompressor.output_height)
        && pixelBytes(rowBytes, decompressor.output_height, 1, &bytes))
        pixels = static_cast<unsigned char*>(malloc(bytes));
    if (!pixels) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and picks the
    // next row.
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = pixels + decompressor.output_scanline * rowBytes;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    out->data = pixels;
    out->dataLen = ptrdiff_t(bytes);
    out->width = int(decompressor.output_width);
    out->height = int(decompressor.output_height);
    out->format = grey ? PixelFormat::I8 : PixelFormat::RGB888;
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return true;
}

bool decodeTiff(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out)
{
    TiffSource source{data, toff_t(dataLen), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // Passed through the options because opening the file can already raise errors; they apply to
    // this handle alone.
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF* tiff = TIFFClientOpenExt("file.tif", "r", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                   tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;
    // TIFFGetField leaves its target alone when the tag is missing, so the zeros remain and
    // pixelBytes refuses the picture.
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    size_t bytes = 0;
    unsigned char* pixels = nullptr;
    // libtiff writes each pixel as a uint32_t with red in the lowest byte, which is R, G, B, A in
    // memory on a little-endian machine. The top-left orientation gives the top row first, as
    // DecodedPixels promises.
    if (sidesAllowed(width, height) && pixelBytes(width, height, 4, &bytes))
        pixels = static_cast<unsigned char*>(malloc(bytes));
    // Reading stops at the first error: without its pixels there is no
    // picture, whatever the header says.
    const bool read = pixels && TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(pixels),
                                                          ORIENTATION_TOPLEFT, 1) == 1;
    TIFFClose(tiff);
    if (!read) {
        free(pixels);
        return false;
    }
    out->data = pixels;
    out->dataLen = ptrdiff_t(bytes);
    out->width = int(width);
    out->height = int(height);
    out->format = PixelFormat::RGBA8888;
    return true;
}

bool encodePng(const std::string& path, const unsigned char* pixels, int width, int height, bool sourceHasAlpha,
               bool withAlpha)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    unsigned char* volatile rgb = nullptr;
    png_bytep* volatile rows = nullptr;
    volatile bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const unsigned char* source = pixels;
        // With a width of 5, RGBA rows are 20 bytes apart; once dropAlpha has run they are 15
        // apart. `withAlpha` is meant for sources that have alpha, since libpng then takes 4 bytes
        // per pixel from each row.
        size_t rowBytes = size_t(width) * (sourceHasAlpha ? 4 : 3);
        if (sourceHasAlpha && !withAlpha) {
            rgb = dropAlpha(pixels, width, height);
            source = rgb;
            rowBytes = size_t(width) * 3;
        }
        rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * size_t(height)));
        // `source` is null here when dropAlpha found no memory.
        if (!source || !rows)
            png_error(png, "memory");
        for (int row = 0; row < height; ++row)
            rows[row] = const_cast<png_bytep>(source + size_t(row) * rowBytes);
        png_write_image(png, rows);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    free(rows);
    free(rgb);
    // fclose comes first so that the file is closed even after an error. Its result counts because
    // buffered bytes may reach the disk only then.
    return fclose(file) == 0 && written;
}

bool encodeJpeg(const std::string& path, const unsigned char* pixels, int width, int height, bool sourceHasAlpha)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct compressor;
    JpegError error;
    compressor.err = &error.manager;
    quietJpegErrors(&error);
    unsigned char* volatile rgb = nullptr;
    // Set after the file is open and before the first libjpeg call, so the cleanup always has a
    // file to close.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&compressor);
        free(rgb);
        fclose(file);
        return false;
    }
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Derives the JPEG's settings from in_color_space, so it follows that field, and it resets the
    // quality, so it precedes jpeg_set_quality.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 90, TRUE);
    const unsigned char* source = pixels;
    if (sourceHasAlpha) {
        rgb = dropAlpha(pixels, width, height);
        source = rgb;
    }
    if (!source) {
        jpeg_destroy_compress(&compressor);
        fclose(file);
        return false;
    }
    jpeg_start_compress(&compressor, TRUE);
    const size_t rowBytes = size_t(width) * 3;
    // next_scanline is advanced by jpeg_write_scanlines.
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(source + compressor.next_scanline * rowBytes);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    // Flushes the last compressed data to the file, so it must precede fclose.
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    free(rgb);
    return fclose(file) == 0;
}

}  // namespace engine
