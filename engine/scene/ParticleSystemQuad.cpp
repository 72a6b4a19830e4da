/*
 * Turns particle data into textured quads and hands them to the renderer as one command. A
 * particle's index picks its quad: updateParticleQuads rewrites the corners and colours of the
 * living ones at the front of m_quads, while the texture coordinates stay until
 * initTexCoordsWithRect writes them again for the whole limit. draw then passes on the front of
 * the same array, so the array has to hold at least that many quads.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Vertex.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The clamp comes before the cast, as converting an out-of-range float is undefined. Fractions are
// dropped: 0.5 gives 127.5 and so 127.
unsigned char colorByte(float value)
{
    // Colours run slightly past their ends within a step; bytes cannot.
    return static_cast<unsigned char>(std::min(std::max(value * 255.0f, 0.0f), 255.0f));
}

// The new quads of n particles, zeroed; null when there is no room.
std::unique_ptr<Quad[]> allocateQuads(int n)
{
    // The nothrow form gives null instead of throwing, which the callers test. They rule out a
    // negative n first, since -1 would wrap round to a count of 0 here.
    return std::unique_ptr<Quad[]>(new (std::nothrow) Quad[size_t(n) + 1]());
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile, const std::string& plistText)
{
    auto* system = new ParticleSystemQuad();
    return autoreleasedIf(system, system->initWithFile(plistFile, plistText));
}

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const ValueMap& dictionary, const std::string& dirname)
{
    auto* system = new ParticleSystemQuad();
    return autoreleasedIf(system, system->initWithDictionary(dictionary, dirname));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new ParticleSystemQuad();
    return autoreleasedIf(system, system->initWithTotalParticles(numberOfParticles));
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles)
{
    if (numberOfParticles > QuadCommand::MAX_QUADS) {
        log("particle system: %d particles are more than one draw shows", numberOfParticles);
        return false;
    }
    // A negative count leaves the same way as a failed allocation. The quads stay in a local until
    // the base class has succeeded, so a failure there leaves m_quads alone.
    std::unique_ptr<Quad[]> quads = numberOfParticles < 0 ? nullptr : allocateQuads(numberOfParticles);
    if (!quads) {
        log("particle system: no room for the quads of %d particles", numberOfParticles);
        return false;
    }
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    m_quads = std::move(quads);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles)
{
    if (totalParticles < 0)
        return;
    if (totalParticles > m_allocatedParticles) {
        if (totalParticles > QuadCommand::MAX_QUADS) {
            log("particle system: %d particles are more than one draw shows", totalParticles);
            return;
        }
        // Everything new is had before anything old goes: a failure leaves
        // the system as it was.
        std::unique_ptr<Quad[]> quads = allocateQuads(totalParticles);
        if (!quads || !m_particleData.init(totalParticles)) {
            log("particle system: no room for %d particles; the %d stay", totalParticles, m_allocatedParticles);
            return;
        }
        m_quads = std::move(quads);
        m_allocatedParticles = m_totalParticles = totalParticles;
        // The new quads start with zeroed texture coordinates, so a texture already set needs them
        // written again.
        if (m_texture)
            initTexCoordsWithRect(Rect(Vec2::ZERO, m_texture->getContentSize()));
    } else {
        m_totalParticles = totalParticles;
    }
    // Spreads a full set over one mean life, replacing any rate set earlier: 200 particles with a
    // life of 4 give 50 a second.
    m_emissionRate = float(m_totalParticles) / m_life;
    resetSystem();
}

std::string ParticleSystemQuad::getDescription() const
{
    return StringUtils::format("<ParticleSystemQuad | Tag = %d, Total Particles = %d>", m_tag, m_totalParticles);
}

void ParticleSystemQuad::setTexture(Texture2D* texture)
{
    if (!texture) {
        ParticleSystem::setTexture(nullptr);
        return;
    }
    setTextureWithRect(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect)
{
    // A texture with the same GL name keeps the present object. The texture is set before the
    // coordinates because those are divided by the pixel size of m_texture.
    if (!m_texture || !texture || texture->getName() != m_texture->getName())
        ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect)
{
    // Points become pixels, then fractions of the texture. At a scale of 2, a rectangle 32 points
    // wide at x 16 covers pixels 32 to 96; in a texture 128 pixels wide, left is 0.25 and right
    // 0.75.
    const float scale = m_director->getContentScaleFactor();
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                    pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_texture) {
        wide = float(m_texture->getPixelsWide());
        high = float(m_texture->getPixelsHigh());
    }
    if (wide <= 0 || high <= 0)
        return;
    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    const float upper = rect.origin.y / high;
    const float lower = upper + rect.size.height / high;
    for (int i = 0; i < m_totalParticles; ++i) {
        Quad& quad = m_quads[size_t(i)];
        quad.tl.texCoords = {left, upper};
        quad.tr.texCoords = {right, upper};
        quad.bl.texCoords = {left, lower};
        quad.br.texCoords = {right, lower};
    }
}

void ParticleSystemQuad::updateParticleQuads()
{
    if (m_particleCount <= 0)
        return;
    const ParticleData& p = m_particleData;

    // Where each quad's centre is in the node's space.
    Vec2 emitter;
    Mat4 worldToNode;
    if (m_positionType != PositionType::GROUPED)
        emitter = emitterPosition();
    if (m_positionType == PositionType::FREE)
        worldToNode = getWorldToNodeTransform();
    auto toNode = [&worldToNode](float x, float y) {
        Vec3 point;
        worldToNode.transformVector(x, y, 0, 1, &point);
        return Vec2(point.x, point.y);
    };
    const Vec2 emitterInNode = m_positionType == PositionType::FREE ? toNode(emitter.x, emitter.y) : emitter;

    for (int i = 0; i < m_particleCount; ++i) {
        // Taking off the emitter's travel since the particle's birth keeps the particle in place
        // when the node moves. Relative case: born with the emitter at x 10, now at 15, a posx of
        // 3 becomes 3 - (15 - 10) = -2, and 15 - 2 is the same 13 as 10 + 3. Grouped particles
        // skip this and follow the node.
        Vec2 centre(p.posx[i], p.posy[i]);
        if (m_positionType == PositionType::FREE)
            centre = centre - (emitterInNode - toNode(p.startPosX[i], p.startPosY[i]));
        else if (m_positionType == PositionType::RELATIVE)
            centre = centre - (emitter - Vec2(p.startPosX[i], p.startPosY[i]));

        const float h = p.size[i] / 2;
        // The minus makes positive rotation clockwise with y up: at 90 degrees cr is 0 and sr is
        // -1, so corner (h, h) lands at (h, -h).
        const float r = -p.rotation[i] * kDegreesToRadians;
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        auto corner = [&](float dx, float dy) {
            return Vec3(centre.x + dx * cr - dy * sr, centre.y + dx * sr + dy * cr, 0);
        };
        Quad& quad = m_quads[size_t(i)];
        quad.bl.vertices = corner(-h, -h);
        quad.br.vertices = corner(h, -h);
        quad.tl.vertices = corner(-h, h);
        quad.tr.vertices = corner(h, h);

        const float alpha = p.colorA[i];
        // Alpha is multiplied into red, green and blue but not into itself: red 1 with alpha 0.5
        // gives 127 for both.
        const float scale = m_opacityModifyRGB ? alpha : 1.0f;
        const Color4B color(colorByte(p.colorR[i] * scale), colorByte(p.colorG[i] * scale),
                            colorByte(p.colorB[i] * scale), colorByte(alpha));
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Without a texture the particles are not drawn.
    if (m_particleCount <= 0 || !m_texture || !m_glProgramState)
        return;
    m_quadCommand.initWithTexture(m_globalZOrder, m_texture, m_glProgramState, m_blendFunc, m_quads.get(),
                                  m_particleCount, transform, flags, getCurrentGLView());
    // The renderer gets the command's address, so the command is a member and not a local of this
    // call.
    renderer->addCommand(&m_quadCommand);
}

}  // namespace engine
