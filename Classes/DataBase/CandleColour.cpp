/*
 * Turns float colour channels into bytes that wrap at 256 instead of being clamped.
 */
#include "Classes/DataBase/CandleColour.h"

#include "engine/core/Color4F.h"

#include <cmath>

namespace {

unsigned char lowByte(float channel)
{
    const double whole = std::trunc(double(channel) * 255.0);
    // Infinity and NaN have no low byte and become 0.
    if (!std::isfinite(whole))
        return 0;
    double low = std::fmod(whole, 256.0);
    // fmod keeps the sign: a channel of -1.0 gives -255, which becomes 1.
    if (low < 0)
        low += 256.0;
    return static_cast<unsigned char>(low);
}

}  // namespace

engine::Color3B candleColourBytes(const engine::Color4F& colour)
{
    return engine::Color3B(lowByte(colour.r), lowByte(colour.g), lowByte(colour.b));
}
