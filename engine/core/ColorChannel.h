#pragma once

namespace engine {

// A float channel as a byte: x 255, truncated toward zero. Channels outside
// 0 to 1 (and NaN) are held to the byte range instead of wrapping.
unsigned char channelToByte(float channel);

// A byte channel as a float: / 255.
inline float byteToChannel(unsigned char channel) { return channel / 255.0f; }

}  // namespace engine
