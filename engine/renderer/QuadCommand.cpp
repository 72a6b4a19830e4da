/*
 * Turns a list of quads into a triangles command without building indices for each command. init
 * makes sure that the shared index array is long enough, growing it through reIndex when needed,
 * and hands the quads' vertices and that array to TrianglesCommand::init.
 */
#include "engine/renderer/QuadCommand.h"

#include "engine/core/Log.h"
#include "engine/renderer/QuadIndices.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Vertex.h"

#include <algorithm>

namespace engine {

namespace {

// The index array all quad commands draw from, and its length (-1 before
// the first quad command).
std::unique_ptr<unsigned short[]> s_sharedIndices;
int s_sharedCapacity = -1;

constexpr int kFirstCapacity = 2048;
constexpr int kMaxIndices = 65536;

}  // namespace

void QuadCommand::init(float globalZOrder, unsigned int textureName, GLProgramState* programState, BlendFunc blend,
                       Quad* quads, int quadCount, const Mat4& modelView, uint32_t flags, GLView* view)
{
    // MAX_QUADS is 65536 / 6 = 10922, so a full command asks for 65532 indices, which still fits
    // under kMaxIndices.
    if (quadCount < 0 || quadCount > MAX_QUADS) {
        log("quad command: %d quads are more than one command draws (%d); nothing drawn", quadCount, MAX_QUADS);
        quadCount = 0;
    }
    if (quadCount * 6 > m_indexSize)
        reIndex(quadCount * 6);
    Triangles triangles;
    // The cast reads the quads as a flat run of vertices, four to a quad: 3 quads give 12 vertices
    // and 18 indices.
    triangles.verts = reinterpret_cast<Vertex*>(quads);
    triangles.indices = s_sharedIndices.get();
    triangles.vertCount = quadCount * 4;
    triangles.indexCount = quadCount * 6;
    TrianglesCommand::init(globalZOrder, textureName, programState, blend, triangles, modelView, flags, view);
}

void QuadCommand::initWithTexture(float globalZOrder, Texture2D* texture, GLProgramState* programState,
                                  BlendFunc blend, Quad* quads, int quadCount, const Mat4& modelView, uint32_t flags,
                                  GLView* view)
{
    init(globalZOrder, texture->getName(), programState, blend, quads, quadCount, modelView, flags, view);
    m_alphaTextureID = texture->getAlphaTextureName();
}

void QuadCommand::reIndex(int indices)
{
    // A first request for 60 indices is raised to 2048 and then by a quarter, so the array gets
    // 2560 entries and serves 426 quads. A request for 65532 is cut to 65536.
    if (s_sharedCapacity == -1 && indices < kFirstCapacity)
        indices = kFirstCapacity;
    if (indices > s_sharedCapacity) {
        if (s_sharedIndices)
            m_ownedIndices.push_back(std::move(s_sharedIndices));
        indices = std::min(int(indices * 1.25), kMaxIndices);
        s_sharedIndices.reset(new unsigned short[size_t(indices)]);
        s_sharedCapacity = indices;
        // The pattern never changes: only a new array needs it.
        fillQuadIndices(s_sharedIndices.get(), s_sharedCapacity / 6);
    }
    m_indexSize = indices;
}

}  // namespace engine
