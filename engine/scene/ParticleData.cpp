/*
 * Lays the float attributes end to end in a single zeroed block and points each public array into
 * it. init() has to succeed before copyParticle() or any reader uses the pointers. A later
 * successful init() frees the old block, so pointers copied out earlier then dangle.
 */
#include "engine/scene/ParticleData.h"

#include <new>

namespace engine {

namespace {

// Must match the number of entries in init()'s table: a missing entry would leave a null pointer
// there, while an extra one does not compile.
constexpr int kFloatArrays = 25;

}  // namespace

bool ParticleData::init(int count)
{
    if (count < 0 || count > MAX_PARTICLES)
        return false;
    const size_t n = size_t(count);
    // The nothrow form reports failure as null for the test below, and the trailing parentheses
    // zero the values. The extra element keeps the size above 0 when count is 0.
    std::unique_ptr<float[]> floats(new (std::nothrow) float[kFloatArrays * n + 1]());
    std::unique_ptr<unsigned int[]> indices(new (std::nothrow) unsigned int[n + 1]());
    if (!floats || !indices)
        return false;

    m_floats = std::move(floats);
    m_atlasIndices = std::move(indices);
    m_capacity = count;

    float* next = m_floats.get();
    float** arrays[kFloatArrays] = {&posx,
                                    &posy,
                                    &startPosX,
                                    &startPosY,
                                    &colorR,
                                    &colorG,
                                    &colorB,
                                    &colorA,
                                    &deltaColorR,
                                    &deltaColorG,
                                    &deltaColorB,
                                    &deltaColorA,
                                    &size,
                                    &deltaSize,
                                    &rotation,
                                    &deltaRotation,
                                    &timeToLive,
                                    &modeA.dirX,
                                    &modeA.dirY,
                                    &modeA.radialAccel,
                                    &modeA.tangentialAccel,
                                    &modeB.angle,
                                    &modeB.degreesPerSecond,
                                    &modeB.radius,
                                    &modeB.deltaRadius};
    // With n at 100, posx starts at 0, posy at 100 and the last array, modeB.deltaRadius, at 2400.
    for (float** array : arrays) {
        *array = next;
        next += n;
    }
    atlasIndex = m_atlasIndices.get();
    return true;
}

void ParticleData::copyParticle(int to, int from)
{
    // Both modes are copied whichever is in use. An attribute added to the class needs a line here
    // too, or a moved particle keeps the dead one's value.
    posx[to] = posx[from];
    posy[to] = posy[from];
    startPosX[to] = startPosX[from];
    startPosY[to] = startPosY[from];
    colorR[to] = colorR[from];
    colorG[to] = colorG[from];
    colorB[to] = colorB[from];
    colorA[to] = colorA[from];
    deltaColorR[to] = deltaColorR[from];
    deltaColorG[to] = deltaColorG[from];
    deltaColorB[to] = deltaColorB[from];
    deltaColorA[to] = deltaColorA[from];
    size[to] = size[from];
    deltaSize[to] = deltaSize[from];
    rotation[to] = rotation[from];
    deltaRotation[to] = deltaRotation[from];
    timeToLive[to] = timeToLive[from];
    atlasIndex[to] = atlasIndex[from];
    modeA.dirX[to] = modeA.dirX[from];
    modeA.dirY[to] = modeA.dirY[from];
    modeA.radialAccel[to] = modeA.radialAccel[from];
    modeA.tangentialAccel[to] = modeA.tangentialAccel[from];
    modeB.angle[to] = modeB.angle[from];
    modeB.degreesPerSecond[to] = modeB.degreesPerSecond[from];
    modeB.radius[to] = modeB.radius[from];
    modeB.deltaRadius[to] = modeB.deltaRadius[from];
}

}  // namespace engine
