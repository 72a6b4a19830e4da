/*
 * Turns a float channel into a byte, clamping before the cast.
 */
#include "engine/core/ColorChannel.h"

namespace engine {

unsigned char channelToByte(float channel)
{
    // NaN fails the comparison below, so its negation sends NaN to 0; 0.5 scales to 127.5 and
    // gives 127.
    float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<unsigned char>(scaled);
}

}  // namespace engine
