#pragma once

#include "engine/renderer/QuadCommand.h"
#include "engine/scene/ParticleSystem.h"

#include <memory>

namespace engine {

struct Quad;

// A particle system that draws each living particle as a textured quad of
// its size, rotation and colour, all with one quad command. One system holds
// at most as many particles as one quad command draws.
class ParticleSystemQuad : public ParticleSystem {
public:
    // The description from its file's name and text; null when it cannot be
    // used.
    static ParticleSystemQuad* create(const std::string& plistFile, const std::string& plistText);
    // The description as a property map already read; its texture file is
    // looked for in the folder (ending in '/', or empty).
    static ParticleSystemQuad* createWithDictionary(const ValueMap& dictionary, const std::string& dirname);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    // Also refuses more particles than one quad command draws.
    bool initWithTotalParticles(int numberOfParticles) override;
    // Beyond the room there is, new arrays are made first; when they cannot
    // be had nothing changes. The living particles die at the reset that
    // follows.
    void setTotalParticles(int totalParticles) override;

    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateParticleQuads() override;

    // The whole texture.
    void setTexture(Texture2D* texture) override;
    // The rectangle of the texture each particle shows, in points.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void initTexCoordsWithRect(const Rect& rect);

    const Quad* getQuads() const { return m_quads.get(); }

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override = default;

    // Drawn straight from memory by the quad command, which brings its own
    // indices.
    std::unique_ptr<Quad[]> m_quads;
    QuadCommand m_quadCommand;
};

}  // namespace engine
