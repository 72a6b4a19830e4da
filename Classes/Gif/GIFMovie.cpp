/*
 * Decodes a whole GIF into memory with giflib and then composes its frames on a canvas on request.
 * The stream is read once, while the movie is initialised; later calls work from the saved frames.
 * onSetTime picks the current frame from the frame durations, and onGetBitmap brings the canvas
 * from the last drawn frame to that one, applying the disposals on the way. m_lastDrawnIndex
 * records how far the canvas has come, so onGetBitmap expects the canvas it drew on before.
 * m_backup holds the picture to go back to after a frame that asks to restore the previous one.
 */
#include "Classes/Gif/GIFMovie.h"

#include "Classes/DebugModule/ILogManager.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGraphicsControl = GRAPHICS_EXT_FUNC_CODE;

// What the graphics control blocks of a frame say: the last block of
// exactly four bytes holds.
struct FrameControl {
    bool transparent = false;
    int disposal = 0;
    // -1 matches no pixel, since raster indices are 0 to 255.
    int transparentIndex = -1;
};

FrameControl controlOf(const SavedImage& image)
{
    FrameControl control;
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function != kGraphicsControl || block.ByteCount != 4)
            continue;
        // The first byte packs the flags: bit 0 says that there is a transparent index, bits 2 to
        // 4 hold the disposal. A byte of 9 (binary 1001) means transparent with disposal 2, and
        // the index is then in the fourth byte.
        control.transparent = (block.Bytes[0] & 1) != 0;
        control.disposal = (block.Bytes[0] >> 2) & 7;
        if (control.transparent)
            control.transparentIndex = block.Bytes[3];
    }
    return control;
}

// Whether the next frame clears this one: any four-byte control block
// asks to restore the background or the previous picture.
bool willBeCleared(const SavedImage& image)
{
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function != kGraphicsControl || block.ByteCount != 4)
            continue;
        const int disposal = (block.Bytes[0] >> 2) & 7;
        if (disposal == DISPOSE_BACKGROUND || disposal == DISPOSE_PREVIOUS)
            return true;
    }
    return false;
}

// Whether the frame `outer` covers the whole rectangle of `inner`.
bool covers(const GifImageDesc& outer, const GifImageDesc& inner)
{
    return outer.Left <= inner.Left && inner.Left + inner.Width <= outer.Left + outer.Width &&
           outer.Top <= inner.Top && inner.Top + inner.Height <= outer.Top + outer.Height;
}

// The read callback for giflib: the stream travels in UserData, and a short count tells giflib
// that the input ended.
int readFromFile(GifFileType* gif, GifByteType* bytes, int length)
{
    if (length <= 0)
        return 0;
    return int(std::fread(bytes, 1, size_t(length), static_cast<std::FILE*>(gif->UserData)));
}

}  // namespace

GIFMovie* GIFMovie::create(std::FILE* file)
{
    auto* movie = new GIFMovie();
    if (!movie->initWithFile(file)) {
        delete movie;
        return nullptr;
    }
    return movie;
}

GIFMovie::~GIFMovie() { closeGif(); }

void GIFMovie::closeGif()
{
    if (m_gif) {
        int error = 0;
        DGifCloseFile(m_gif, &error);
        m_gif = nullptr;
    }
}

bool GIFMovie::initWithFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        APPLOG(applog::LOG_LEVEL_WARN, "GIF: \"%s\" cannot be opened", path.c_str());
        return false;
    }
    return initWithFile(file);
}

// Takes over the stream: a non-null file is closed here whether decoding works or not. A null one
// returns early and leaves a movie loaded before as it is.
bool GIFMovie::initWithFile(std::FILE* file)
{
    if (!file)
        return false;
    closeGif();
    m_currentIndex = m_lastDrawnIndex = -1;
    int error = 0;
    m_gif = DGifOpen(file, readFromFile, &error);
    const bool decoded = m_gif && decodeAll();
    std::fclose(file);
    if (!decoded) {
        // The code is read before closeGif gives up the handle; without a handle it comes from the
        // variable DGifOpen filled.
        APPLOG(applog::LOG_LEVEL_WARN, "GIF: the file cannot be decoded (giflib error %d)",
               m_gif ? m_gif->Error : error);
        closeGif();
    }
    return decoded;
}

// Reads record by record until the terminator. A false return may leave frames half filled;
// initWithFile then frees them with the handle.
bool GIFMovie::decodeAll()
{
    long long totalPixels = 0;
    m_canvasWidth = m_canvasHeight = 0;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(m_gif, &record) == GIF_ERROR)
            return false;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(m_gif) == GIF_ERROR)
                return false;
            SavedImage& image = m_gif->SavedImages[m_gif->ImageCount - 1];
            // Wide arithmetic: sides of 65535 give 4294836225 pixels, more than a 32-bit int
            // holds.
            const long long width = image.ImageDesc.Width;
            const long long height = image.ImageDesc.Height;
            // Sizes are checked before a byte of the frame is allocated.
            if (width <= 0 || height <= 0 || width * height > MAX_FRAME_PIXELS ||
                totalPixels + width * height > MAX_TOTAL_PIXELS) {
                APPLOG(applog::LOG_LEVEL_WARN, "GIF: a frame of %lld x %lld is refused", width, height);
                return false;
            }
            totalPixels += width * height;
            // The canvas reaches as far as a frame draws, never past the
            // screen: a screen beyond every frame shows nothing there.
            const GifImageDesc& place = image.ImageDesc;
            // On a screen 100 wide, a frame at 90 with width 20 reaches only to 100. A frame that
            // starts outside the screen adds nothing but is still decoded, since its data stands
            // in the stream before the next record.
            if (place.Left < m_gif->SWidth && place.Top < m_gif->SHeight) {
                const long long right = std::min<long long>(place.Left + width, m_gif->SWidth);
                const long long bottom = std::min<long long>(place.Top + height, m_gif->SHeight);
                m_canvasWidth = int(std::max<long long>(m_canvasWidth, right));
                m_canvasHeight = int(std::max<long long>(m_canvasHeight, bottom));
            }
            if (m_canvasWidth > MAX_CANVAS_SIDE || m_canvasHeight > MAX_CANVAS_SIDE) {
                APPLOG(applog::LOG_LEVEL_WARN, "GIF: a picture of %d x %d is refused", m_canvasWidth,
                       m_canvasHeight);
                return false;
            }
            // Allocated with malloc because giflib releases it with free when the handle is
            // closed.
            image.RasterBits = static_cast<GifByteType*>(std::malloc(size_t(width * height)));
            if (!image.RasterBits)
                return false;
            if (image.ImageDesc.Interlace) {
                // Rows 0, 8, 16...; then 4, 12...; then 2, 6...; then 1, 3...
                const int offsets[] = {0, 4, 2, 1};
                const int steps[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4; ++pass) {
                    // For a height of 10 the passes store rows 0, 8; then 4; then 2, 6; then 1, 3,
                    // 5, 7, 9, so the raster ends up in top-to-bottom order.
                    for (long long row = offsets[pass]; row < height; row += steps[pass]) {
                        if (DGifGetLine(m_gif, image.RasterBits + row * width, int(width)) == GIF_ERROR)
                            return false;
                    }
                }
            } else if (DGifGetLine(m_gif, image.RasterBits, int(width * height)) == GIF_ERROR) {
                return false;
            }
            // The extensions read since the last frame belong to this one.
            image.ExtensionBlocks = m_gif->ExtensionBlocks;
            image.ExtensionBlockCount = m_gif->ExtensionBlockCount;
            // The list changes owner: cleared here, it is not freed twice, and the next frame
            // starts with an empty one.
            m_gif->ExtensionBlocks = nullptr;
            m_gif->ExtensionBlockCount = 0;
        } else if (record == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* bytes = nullptr;
            if (DGifGetExtension(m_gif, &function, &bytes) == GIF_ERROR)
                return false;
            // giflib hands out length-prefixed blocks: bytes[0] is the count and the data starts
            // at bytes[1].
            if (bytes && GifAddExtensionBlock(&m_gif->ExtensionBlockCount, &m_gif->ExtensionBlocks, function,
                                              bytes[0], &bytes[1]) == GIF_ERROR)
                return false;
            for (;;) {
                if (DGifGetExtensionNext(m_gif, &bytes) == GIF_ERROR)
                    return false;
                if (!bytes)
                    break;
                if (GifAddExtensionBlock(&m_gif->ExtensionBlockCount, &m_gif->ExtensionBlocks,
                                         CONTINUE_EXT_FUNC_CODE, bytes[0], &bytes[1]) == GIF_ERROR)
                    return false;
            }
        }
    } while (record != TERMINATE_RECORD_TYPE);
    return m_gif->ImageCount > 0;
}

int GIFMovie::getImageCount() const { return m_gif ? m_gif->ImageCount : 0; }

uint32_t GIFMovie::frameDuration(int index) const
{
    if (!m_gif || index < 0 || index >= m_gif->ImageCount)
        return 0;
    const SavedImage& image = m_gif->SavedImages[index];
    uint32_t duration = MIN_FRAME_DURATION;
    // The first graphics control block decides. Its delay is stored low byte first: bytes 44 and 1
    // make 300 hundredths, which is 3000 ms. A block that is too short counts as 0, and the
    // minimum then applies.
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function != kGraphicsControl)
            continue;
        // The delay is in hundredths of a second.
        duration = block.ByteCount >= 4 ? (uint32_t(block.Bytes[2]) * 256 + block.Bytes[1]) * 10 : 0;
        break;
    }
    return std::max(duration, MIN_FRAME_DURATION);
}

bool GIFMovie::onGetInfo(Info* info)
{
    if (!m_gif)
        return false;
    unsigned long long total = 0;
    for (int i = 0; i < m_gif->ImageCount; ++i)
        total += frameDuration(i);
    // All bits set would mean "not read yet".
    info->duration = uint32_t(std::min<unsigned long long>(total, UNKNOWN - 1));
    info->width = m_canvasWidth;
    info->height = m_canvasHeight;
    info->isOpaque = false;
    return true;
}

bool GIFMovie::onSetTime(uint32_t time)
{
    if (!m_gif)
        return false;
    unsigned long long elapsed = 0;
    for (int i = 0; i < m_gif->ImageCount; ++i) {
        elapsed += frameDuration(i);
        // With durations of 100 and 200, times 0 to 100 choose frame 0 and 101 to 300 frame 1. A
        // later time falls through to the last frame.
        if (elapsed >= time) {
            m_currentIndex = i;
            return m_currentIndex != m_lastDrawnIndex;
        }
    }
    m_currentIndex = m_gif->ImageCount - 1;
    return true;
}

bool GIFMovie::onGetBitmap(Bitmap* canvas)
{
    if (!m_gif || m_gif->ImageCount < 1)
        return false;
    const int width = m_canvasWidth;
    const int height = m_canvasHeight;
    if (width <= 0 || height <= 0)
        return false;
    canvas->setSize(width, height);

    if (m_lastDrawnIndex >= 0 && m_lastDrawnIndex == m_currentIndex)
        return true;

    // Frames build on each other, so drawing resumes after the last one: from 3 to 6 it handles 4,
    // 5 and 6. Going from 6 back to 2 replays from 0.
    int start = m_lastDrawnIndex + 1;
    if (m_lastDrawnIndex < 0 || !canvas->isValid()) {
        m_backup.setSize(width, height);
        if (!canvas->allocPixels() || !m_backup.allocPixels())
            return false;
        start = 0;
    } else if (start > m_currentIndex) {
        // The animation wrapped around.
        start = 0;
    }
    // m_currentIndex is -1 until onSetTime has chosen a frame; frame 0 is drawn then.
    const int last = std::min(std::max(m_currentIndex, 0), m_gif->ImageCount - 1);

    uint32_t background = 0;
    const ColorMapObject* globalMap = m_gif->SColorMap;
    if (globalMap && m_gif->SBackGroundColor >= 0 && m_gif->SBackGroundColor < globalMap->ColorCount) {
        const GifColorType& color = globalMap->Colors[m_gif->SBackGroundColor];
        background = Bitmap::pixel(color.Red, color.Green, color.Blue, 255);
    }

    for (int i = start; i <= last; ++i) {
        if (i == 0) {
            // m_fillColor keeps its earlier value when the first frame is transparent or there is
            // no global map.
            if (!controlOf(m_gif->SavedImages[0]).transparent && globalMap)
                m_fillColor = background;
            canvas->eraseColor(m_fillColor);
            // disposeFrame does not run for frame 0, so the backup gets the same fill here;
            // undoing that frame then returns to the empty canvas.
            m_backup.eraseColor(m_fillColor);
        } else {
            disposeFrame(canvas, i - 1, i);
        }
        // A frame on the way that will be cleared anyway is not drawn; the last one is, because it
        // is the one to be shown.
        if (i == last || !willBeCleared(m_gif->SavedImages[i]))
            drawFrame(canvas, i);
    }
    m_lastDrawnIndex = last;
    return true;
}

// Undoes the previous frame where that frame asks for it, then saves the canvas if the current one
// will need it. It has to run before drawFrame, or the saved picture would already contain the
// frame to be undone.
void GIFMovie::disposeFrame(Bitmap* canvas, int previous, int current)
{
    const SavedImage& before = m_gif->SavedImages[previous];
    const SavedImage& now = m_gif->SavedImages[current];
    const FrameControl beforeControl = controlOf(before);
    const FrameControl nowControl = controlOf(now);

    // An opaque frame covering the whole old rectangle overwrites it, so undoing the old one first
    // would be wasted work.
    if ((beforeControl.disposal == DISPOSE_BACKGROUND || beforeControl.disposal == DISPOSE_PREVIOUS) &&
        (nowControl.transparent || !covers(now.ImageDesc, before.ImageDesc))) {
        if (beforeControl.disposal == DISPOSE_BACKGROUND) {
            // The frame's rectangle, clipped to the canvas.
            const GifImageDesc& rect = before.ImageDesc;
            if (rect.Left < canvas->width() && rect.Top < canvas->height()) {
                const int columns = std::min(rect.Width, canvas->width() - rect.Left);
                const int rows = std::min(rect.Height, canvas->height() - rect.Top);
                for (int y = 0; y < rows; ++y)
                    std::fill_n(canvas->getAddr(rect.Left, rect.Top + y), columns, m_fillColor);
            }
        } else {
            canvas->swap(m_backup);
        }
    }

    // Kept so that this frame can be undone later.
    if (nowControl.disposal == DISPOSE_PREVIOUS && m_backup.hasPixels() && canvas->hasPixels() &&
        m_backup.getSize() == canvas->getSize())
        std::memcpy(m_backup.pixels(), canvas->pixels(), size_t(canvas->getSize()) * sizeof(uint32_t));
}

void GIFMovie::drawFrame(Bitmap* canvas, int index)
{
    const SavedImage& image = m_gif->SavedImages[index];
    const int transparent = controlOf(image).transparentIndex;
    // A frame's own colour map goes before the global one; with neither, or with a colour count
    // that does not match its bits, the frame is left undrawn.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : m_gif->SColorMap;
    if (!map || map->BitsPerPixel < 1 || map->BitsPerPixel > 8 || map->ColorCount != 1 << map->BitsPerPixel)
        return;

    const GifImageDesc& rect = image.ImageDesc;
    if (rect.Left >= canvas->width() || rect.Top >= canvas->height())
        return;
    const int rows = std::min(rect.Height, canvas->height() - rect.Top);
    const int columns = std::min(rect.Width, canvas->width() - rect.Left);
    for (int y = 0; y < rows; ++y) {
        // Rows lie rect.Width apart in the raster even when clipping leaves fewer columns to draw.
        const GifByteType* source = image.RasterBits + size_t(y) * size_t(rect.Width);
        uint32_t* target = canvas->getAddr(rect.Left, rect.Top + y);
        for (int x = 0; x < columns; ++x) {
            const int colorIndex = source[x];
            // Damaged files hold indices past their colour map.
            if (colorIndex == transparent || colorIndex >= map->ColorCount)
                continue;
            const GifColorType& color = map->Colors[colorIndex];
            target[x] = Bitmap::pixel(color.Red, color.Green, color.Blue, 255);
        }
    }
}
