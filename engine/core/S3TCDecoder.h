#pragma once

#include <cstdint>

namespace engine {

enum class S3TCDecodeFlag {
    DXT1 = 1,
    DXT3 = 3,
    DXT5 = 5,
};

// Decodes S3TC blocks (8 bytes each for DXT1, 16 for DXT3 and DXT5, over the
// picture rounded up to whole 4 x 4 blocks) into width x height RGBA8888
// pixels.
void s3tcDecode(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, S3TCDecodeFlag flag);

}  // namespace engine
