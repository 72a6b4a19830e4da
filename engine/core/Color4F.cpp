/*
 * Converts byte colours to floats and compares mixed colours as floats. Here byte 127 becomes
 * about 0.498 and differs from 0.5, though Color4B's comparison finds them equal.
 */
#include "engine/core/Color4F.h"

#include "engine/core/ColorChannel.h"
#include "engine/core/Color4B.h"

namespace engine {

Color4F Color4F::fromColor3B(const Color3B& c, float alpha)
{
    return Color4F(byteToChannel(c.r), byteToChannel(c.g), byteToChannel(c.b), alpha);
}

Color4F Color4F::fromColor4B(const Color4B& c)
{
    return Color4F(byteToChannel(c.r), byteToChannel(c.g), byteToChannel(c.b), byteToChannel(c.a));
}

bool Color4F::operator==(const Color4B& other) const { return *this == fromColor4B(other); }

}  // namespace engine
