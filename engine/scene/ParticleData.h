#pragma once

#include <memory>

namespace engine {

// The particles of a system as parallel arrays, one value per particle and
// array, so that each step runs over one attribute at a time. All arrays
// are had together or not at all.
class ParticleData {
public:
    // The most particles a system may hold.
    static constexpr int MAX_PARTICLES = 1 << 20;

    ParticleData() = default;
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;

    // Room for count particles, every value 0. The new arrays are made
    // before the old ones go: when they cannot be had (or count is below 0
    // or above MAX_PARTICLES) the data stays as it was and the result is
    // false.
    bool init(int count);
    int getCapacity() const { return m_capacity; }
    // Particle `to` takes every value of particle `from`.
    void copyParticle(int to, int from);

    float* posx = nullptr;
    float* posy = nullptr;
    float* startPosX = nullptr;
    float* startPosY = nullptr;

    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;

    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;

    float* size = nullptr;
    float* deltaSize = nullptr;
    float* rotation = nullptr;
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;
    unsigned int* atlasIndex = nullptr;

    // Gravity mode.
    struct {
        float* dirX = nullptr;
        float* dirY = nullptr;
        float* radialAccel = nullptr;
        float* tangentialAccel = nullptr;
    } modeA;

    // Radius mode; angles in radians.
    struct {
        float* angle = nullptr;
        float* degreesPerSecond = nullptr;
        float* radius = nullptr;
        float* deltaRadius = nullptr;
    } modeB;

private:
    // Every float array after the other, then the atlas indices.
    std::unique_ptr<float[]> m_floats;
    std::unique_ptr<unsigned int[]> m_atlasIndices;
    int m_capacity = 0;
};

}  // namespace engine
