#pragma once

#include <cstdint>

namespace engine {

enum class ATITCDecodeFlag {
    ATC_RGB = 1,
    ATC_EXPLICIT_ALPHA = 3,
    ATC_INTERPOLATED_ALPHA = 5,
};

// Decodes ATC blocks (8 bytes each for ATC_RGB, 16 for the two alpha kinds,
// over the picture rounded up to whole 4 x 4 blocks) into width x height
// RGBA8888 pixels.
void atitcDecode(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, ATITCDecodeFlag flag);

}  // namespace engine
