/*
 * Finds the stretchable part of a nine-patch picture from the marker pixels along the border of
 * its frame. parseCapInset() first checks the pixel format and that the frame lies inside the
 * image, then has one border row and one border column read by scan(), and turns the two runs
 * found into a rectangle divided by the content scale factor. The frame may be a rotated part of a
 * larger sheet, in which case its sides are swapped for the pixel reads.
 */
#include "engine/core/NinePatchImageParser.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kSuffix = ".9.png";
constexpr size_t kSuffixLength = 6;

}  // namespace

// The comparison is case-sensitive, and a path consisting of the suffix alone does not count.
bool NinePatchImageParser::isNinePatchImage(const std::string& filepath)
{
    return filepath.size() > kSuffixLength && filepath.compare(filepath.size() - kSuffixLength, kSuffixLength, kSuffix) == 0;
}

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated)
    : m_image(image), m_imageFrame(frameRect), m_isRotated(rotated)
{
}

void NinePatchImageParser::setSpriteFrameInfo(Image* image, const Rect& frameRect, bool rotated)
{
    m_image = image;
    m_imageFrame = frameRect;
    m_isRotated = rotated;
}

// The extent across the sheet in whole pixels: a frame 30 wide and 50 high that is stored rotated
// covers 50 columns.
int NinePatchImageParser::getFrameWidth() const
{
    return int(m_isRotated ? m_imageFrame.size.height : m_imageFrame.size.width);
}

int NinePatchImageParser::getFrameHeight() const
{
    return int(m_isRotated ? m_imageFrame.size.width : m_imageFrame.size.height);
}

// Looks for changes between clear and marked alpha along a line of count pixels, step bytes apart.
// The alphas 0, 0, 255, 255, 0 give start 2 and end 4, so end is the first pixel behind the run.
// Scanning stops at the first finished run; later ones are ignored.
NinePatchImageParser::Margin NinePatchImageParser::scan(const unsigned char* first, int count, long step)
{
    Margin margin;
    if (count <= 0)
        return margin;
    unsigned char last = *first;
    for (int i = 1; i < count; ++i) {
        const unsigned char alpha = first[long(i) * step];
        if (alpha != last) {
            if (alpha != 0) {
                margin.start = i;
            } else {
                margin.end = i;
                return margin;
            }
        }
        last = alpha;
    }
    // A marker run that reaches the frame's edge ends there.
    if (last != 0 && margin.start > 0)
        margin.end = count;
    return margin;
}

NinePatchImageParser::Margin NinePatchImageParser::parseHorizontalMargin() const
{
    const int x = int(m_imageFrame.origin.x);
    const int y = int(m_imageFrame.origin.y);
    const int width = m_image->getWidth();
    // Only what lies inside the image is scanned.
    const int count = std::min(getFrameWidth(), width - x);
    // Four bytes to a pixel, with alpha at offset 3; the scan runs along the frame's top row.
    const unsigned char* first = m_image->getData() + (long(y) * width + x) * 4 + 3;
    return scan(first, count, 4);
}

NinePatchImageParser::Margin NinePatchImageParser::parseVerticalMargin() const
{
    // In a rotated frame the marker column is the last one rather than the first.
    const int x = int(m_imageFrame.origin.x) + (m_isRotated ? getFrameWidth() - 1 : 0);
    const int y = int(m_imageFrame.origin.y);
    const int width = m_image->getWidth();
    if (x >= width)
        return Margin();
    const int count = std::min(getFrameHeight(), m_image->getHeight() - y);
    const unsigned char* first = m_image->getData() + (long(y) * width + x) * 4 + 3;
    // A step of one whole image row, not one frame row, since the frame may be narrower than the
    // image.
    return scan(first, count, long(width) * 4);
}

bool NinePatchImageParser::frameInsideImage() const
{
    // The frame comes from a sheet's text: NaN, infinite, negative or huge
    // values must never reach the integer conversions and the pixel reads.
    const float values[] = {m_imageFrame.origin.x, m_imageFrame.origin.y, m_imageFrame.size.width,
                            m_imageFrame.size.height};
    for (const float value : values) {
        if (!std::isfinite(value) || value < 0 || value > float(Image::MAX_SIDE))
            return false;
    }
    const float imageWidth = float(m_image->getWidth());
    const float imageHeight = float(m_image->getHeight());
    // A rotated frame lies in the sheet with its sides swapped.
    const float width = m_isRotated ? m_imageFrame.size.height : m_imageFrame.size.width;
    const float height = m_isRotated ? m_imageFrame.size.width : m_imageFrame.size.height;
    // Sizes are truncated to whole pixels, so a width of 0.5 passes the range test above but
    // counts as 0 here and is refused.
    return getFrameWidth() >= 1 && getFrameHeight() >= 1 && m_imageFrame.origin.x + width <= imageWidth &&
           m_imageFrame.origin.y + height <= imageHeight;
}

Rect NinePatchImageParser::parseCapInset() const
{
    // The order matters: frameInsideImage() uses the image, so the null test comes first. The
    // format is required because the scans assume four bytes per pixel with alpha last.
    if (!m_image || m_image->getRenderFormat() != PixelFormat::RGBA8888 || !m_image->getData() || !frameInsideImage())
        return Rect::ZERO;
    const Margin horizontal = parseHorizontalMargin();
    const Margin vertical = parseVerticalMargin();
    Rect insets;
    // Unrotated runs of 10 to 30 across and 5 to 15 down give the rectangle (10, 5, 20, 10). In a
    // rotated frame the sheet's columns run against the frame's y axis, so with a frame height of
    // 50 a horizontal run of 10 to 30 gives y = 50 - 30 = 20.
    if (m_isRotated)
        insets.setRect(float(vertical.end), m_imageFrame.size.height - float(horizontal.end),
                       float(vertical.end - vertical.start), float(horizontal.end - horizontal.start));
    else
        insets.setRect(float(horizontal.start), float(vertical.start), float(horizontal.end - horizontal.start),
                       float(vertical.end - vertical.start));
    DirectorServices* director = getDirectorServices();
    // Converts pixels to the director's units: at a factor of 2, (10, 5, 20, 10) becomes (5, 2.5,
    // 10, 5). Without a director the pixel values are returned as they are.
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    insets.setRect(insets.origin.x / scale, insets.origin.y / scale, insets.size.width / scale,
                   insets.size.height / scale);
    return insets;
}

}  // namespace engine
