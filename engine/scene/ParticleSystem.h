#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleData.h"
#include "engine/scene/ParticleRandom.h"
#include "engine/scene/PlayableProtocol.h"
#include "engine/scene/TextureProtocol.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// An emitter node: it makes particles at a rate, moves them every frame in
// gravity mode (direction, radial and tangential acceleration, gravity) or
// radius mode (circling at a shrinking or growing radius), fades colour,
// size and spin from start to end values over their life and drops them
// when their time runs out. ParticleSystemQuad draws them.
//
// Every emission step seeds the particles' random steps with one value of
// the seed source (the C library's rand unless one is set), so a fixed
// source gives the same particles every time.
class ParticleSystem : public Node, public TextureProtocol, public PlayableProtocol {
public:
    enum class Mode {
        GRAVITY = 0,
        RADIUS = 1,
    };

    // Where particles move once emitted: free in the world, relative to the
    // emitter's position, or with the emitter.
    enum class PositionType {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2,
    };

    // An end size or end radius of this value keeps the start value.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    // The duration of an endless system.
    static constexpr float DURATION_INFINITY = -1;

    // 150 particles.
    bool init() override;
    // Room for n particles; emitting, gravity mode, free positions, blend
    // (1, 771). False when the particles cannot be had.
    virtual bool initWithTotalParticles(int numberOfParticles);
    // The description as the text of a property list; the file's name
    // resolves the texture's and keys the embedded picture. False for an
    // unknown emitter type, a picture that cannot be decoded or particles
    // that cannot be had.
    bool initWithFile(const std::string& plistFile, const std::string& plistText);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    // Moves, ages and emits; the scheduled per-frame step while running.
    void update(float dt) override;
    void updateWithNoTime() { update(0); }
    // Rewrites what draws the particles; nothing here.
    virtual void updateParticleQuads() {}
    // After the particles moved, while visible; nothing here.
    virtual void postStep() {}

    void onEnter() override;
    void onExit() override;

    // Emits again from the start; the living particles die at the next step.
    void resetSystem();
    // Emits no more; the living particles live out their time.
    void stopSystem();
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }
    // While paused no particle is added; the living ones still move.
    void pauseEmissions() { m_paused = true; }
    void resumeEmissions() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    bool isActive() const { return m_isActive; }

    // Removes the node from its parent when its last particle dies.
    bool isAutoRemoveOnFinish() const { return m_isAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_isAutoRemoveOnFinish = autoRemove; }

    int getTotalParticles() const { return m_totalParticles; }
    // Only lowers or raises the limit within the room there is.
    virtual void setTotalParticles(int totalParticles);
    int getParticleCount() const { return m_particleCount; }
    int getAllocatedParticles() const { return m_allocatedParticles; }
    const ParticleData& getParticleData() const { return m_particleData; }

    // The seed of every emission step; a null source restores rand.
    void setSeedSource(std::function<uint32_t()> source);

    // Gravity mode.
    const Vec2& getGravity() const { return m_gravity; }
    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeedVar() const { return m_speedVar; }
    void setSpeedVar(float speedVar) { m_speedVar = speedVar; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccel(float accel) { m_tangentialAccel = accel; }
    float getTangentialAccelVar() const { return m_tangentialAccelVar; }
    void setTangentialAccelVar(float accelVar) { m_tangentialAccelVar = accelVar; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccel(float accel) { m_radialAccel = accel; }
    float getRadialAccelVar() const { return m_radialAccelVar; }
    void setRadialAccelVar(float accelVar) { m_radialAccelVar = accelVar; }
    bool getRotationIsDir() const { return m_rotationIsDir; }
    void setRotationIsDir(bool rotationIsDir) { m_rotationIsDir = rotationIsDir; }

    // Radius mode.
    float getStartRadius() const { return m_startRadius; }
    void setStartRadius(float radius) { m_startRadius = radius; }
    float getStartRadiusVar() const { return m_startRadiusVar; }
    void setStartRadiusVar(float radiusVar) { m_startRadiusVar = radiusVar; }
    float getEndRadius() const { return m_endRadius; }
    void setEndRadius(float radius) { m_endRadius = radius; }
    float getEndRadiusVar() const { return m_endRadiusVar; }
    void setEndRadiusVar(float radiusVar) { m_endRadiusVar = radiusVar; }
    float getRotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }

    Mode getEmitterMode() const { return m_emitterMode; }
    void setEmitterMode(Mode mode) { m_emitterMode = mode; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float getLife() const { return m_life; }
    void setLife(float life) { m_life = life; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float lifeVar) { m_lifeVar = lifeVar; }
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getAngleVar() const { return m_angleVar; }
    void setAngleVar(float angleVar) { m_angleVar = angleVar; }
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setPosVar(const Vec2& posVar) { m_posVar = posVar; }
    float getStartSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float getStartSizeVar() const { return m_startSizeVar; }
    void setStartSizeVar(float sizeVar) { m_startSizeVar = sizeVar; }
    float getEndSize() const { return m_endSize; }
    void setEndSize(float size) { m_endSize = size; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setEndSizeVar(float sizeVar) { m_endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColor(const Color4F& color) { m_startColor = color; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setStartColorVar(const Color4F& color) { m_startColorVar = color; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColor(const Color4F& color) { m_endColor = color; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    void setEndColorVar(const Color4F& color) { m_endColorVar = color; }
    float getStartSpin() const { return m_startSpin; }
    void setStartSpin(float spin) { m_startSpin = spin; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setStartSpinVar(float spinVar) { m_startSpinVar = spinVar; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpin(float spin) { m_endSpin = spin; }
    float getEndSpinVar() const { return m_endSpinVar; }
    void setEndSpinVar(float spinVar) { m_endSpinVar = spinVar; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    int getYCoordFlipped() const { return m_yCoordFlipped; }
    const std::string& getConfigName() const { return m_configName; }
    const std::string& getPlistFile() const { return m_plistFile; }

    // Additive blending (770, 1); off gives (1, 771) without a texture or
    // with premultiplied alpha, else (770, 771).
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }
    Texture2D* getTexture() const override { return m_texture; }
    // Retains the texture and gives it linear filtering.
    void setTexture(Texture2D* texture) override;
    void setOpacityModifyRGB(bool value) override { m_opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // count particles after the living ones.
    void addParticles(int count);
    // Blend and opacity-modifies-colour follow the texture.
    virtual void updateBlendFunc();
    // Where the emitter is for the position type: free, the node's origin
    // in the world; relative, its position; grouped, (0, 0).
    Vec2 emitterPosition() const;

    bool m_isAutoRemoveOnFinish = false;
    std::string m_plistFile;
    float m_elapsed = 0;

    Vec2 m_gravity;
    float m_speed = 0;
    float m_speedVar = 0;
    float m_tangentialAccel = 0;
    float m_tangentialAccelVar = 0;
    float m_radialAccel = 0;
    float m_radialAccelVar = 0;
    bool m_rotationIsDir = false;

    float m_startRadius = 0;
    float m_startRadiusVar = 0;
    float m_endRadius = 0;
    float m_endRadiusVar = 0;
    float m_rotatePerSecond = 0;
    float m_rotatePerSecondVar = 0;

    ParticleData m_particleData;
    std::string m_configName;
    float m_emitCounter = 0;
    int m_allocatedParticles = 0;
    int m_particleCount = 0;
    bool m_isActive = true;
    float m_duration = 0;
    Vec2 m_sourcePosition;
    Vec2 m_posVar;
    float m_life = 0;
    float m_lifeVar = 0;
    float m_angle = 0;
    float m_angleVar = 0;
    Mode m_emitterMode = Mode::GRAVITY;
    float m_startSize = 0;
    float m_startSizeVar = 0;
    float m_endSize = 0;
    float m_endSizeVar = 0;
    Color4F m_startColor;
    Color4F m_startColorVar;
    Color4F m_endColor;
    Color4F m_endColorVar;
    float m_startSpin = 0;
    float m_startSpinVar = 0;
    float m_endSpin = 0;
    float m_endSpinVar = 0;
    float m_emissionRate = 0;
    int m_totalParticles = 0;
    Texture2D* m_texture = nullptr;
    BlendFunc m_blendFunc{1, 771};
    bool m_opacityModifyRGB = false;
    int m_yCoordFlipped = 1;
    PositionType m_positionType = PositionType::FREE;
    bool m_paused = false;

    ParticleRandom m_random;
    std::function<uint32_t()> m_seedSource;
};

}  // namespace engine
