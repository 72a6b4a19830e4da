/*
 * Sends a pick to the pinned chooser when one is set, else to one shared Mersenne Twister engine.
 */
#include "Classes/Common/RandomSource.h"

#include <algorithm>
#include <random>

namespace {

RandomSource::Chooser& chooser()
{
    static RandomSource::Chooser pinned;
    return pinned;
}

std::mt19937& generator()
{
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

}  // namespace

int RandomSource::pick(int count)
{
    if (count < 1)
        return 0;
    // The chooser's answer is clamped: with a count of 3, an answer of 7 becomes 2.
    if (chooser())
        return std::clamp(chooser()(count), 0, count - 1);
    return std::uniform_int_distribution<int>(0, count - 1)(generator());
}

void RandomSource::setChooser(Chooser chooser)
{
    ::chooser() = std::move(chooser);
}
