/*
 * Converts float colours to bytes through channelToByte and compares mixed colours as bytes, so
 * float 0.5 equals byte 127.
 */
#include "engine/core/Color4B.h"

#include "engine/core/ColorChannel.h"
#include "engine/core/Color4F.h"

namespace engine {

Color4B Color4B::fromColor4F(const Color4F& c)
{
    return Color4B(channelToByte(c.r), channelToByte(c.g), channelToByte(c.b), channelToByte(c.a));
}

bool Color4B::operator==(const Color4F& other) const { return *this == fromColor4F(other); }

}  // namespace engine
