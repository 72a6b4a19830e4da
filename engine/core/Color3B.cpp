/*
 * Makes three-byte colours from four-channel ones by dropping alpha; float channels go through
 * channelToByte first.
 */
#include "engine/core/Color3B.h"

#include "engine/core/ColorChannel.h"
#include "engine/core/Color4B.h"
#include "engine/core/Color4F.h"

namespace engine {

Color3B Color3B::fromColor4B(const Color4B& c) { return Color3B(c.r, c.g, c.b); }

Color3B Color3B::fromColor4F(const Color4F& c)
{
    return Color3B(channelToByte(c.r), channelToByte(c.g), channelToByte(c.b));
}

}  // namespace engine
