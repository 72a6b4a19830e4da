// A nine-patch frame as a sprite sheet's text gives it: the frame rectangle's
// text and the rotated flag come from the input, the picture is a small
// RGBA8888 one with markers.
#include "engine/core/GeometryText.h"
#include "engine/core/Image.h"
#include "engine/core/NinePatchImageParser.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = 1 + data[0] % 24;
    const int height = 1 + data[1] % 24;
    const bool rotated = data[2] & 1;
    std::vector<unsigned char> pixels(size_t(width) * height * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4 * 3)
        pixels[i] = 255;
    engine::Image* image = new engine::Image();
    if (image->initWithRawData(pixels.data(), ptrdiff_t(pixels.size()), width, height, 8, false)) {
        const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
        engine::NinePatchImageParser parser(image, engine::RectFromString(text), rotated);
        parser.parseCapInset();
    }
    image->release();
    return 0;
}
