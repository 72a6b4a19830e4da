// Bitmap files as the engine's picture decoder reads them.
#include "engine/core/BmpDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::DecodedPixels pixels;
    if (engine::decodeBmp(data, ptrdiff_t(size), &pixels))
        std::free(pixels.data);
    return 0;
}
