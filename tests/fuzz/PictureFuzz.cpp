// Picture files of every kind the engine decodes (also inside ccz or gzip).
#include "engine/core/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Image* image = new engine::Image();
    image->initWithImageData(data, ptrdiff_t(size));
    image->release();
    return 0;
}
