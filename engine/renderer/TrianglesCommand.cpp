/*
 * Holds one batch of triangles together with the texture, blend function and program state that
 * draw it. Initialising stores these and derives a material id by hashing them, so that equal
 * materials can be recognised by comparing one number. The command can then write its content into
 * a frame record or set its material on the GL state. Vertices and indices stay in the caller's
 * arrays, which are read again when the command is described.
 */
#include "engine/renderer/TrianglesCommand.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Vertex.h"

#include <xxhash.h>

#include <cstring>
#include <algorithm>

namespace engine {

void TrianglesCommand::init(float globalZOrder, unsigned int textureName, GLProgramState* programState,
                            BlendFunc blend, const Triangles& triangles, const Mat4& modelView, uint32_t flags,
                            GLView* view)
{
    RenderCommand::init(globalZOrder, modelView, flags, view);
    m_triangles = triangles;
    // Integer division drops an incomplete last triangle: 7 indices become 6, and 2 become 0.
    if (m_triangles.indexCount % 3 != 0)
        m_triangles.indexCount = m_triangles.indexCount / 3 * 3;
    m_modelView = modelView;
    // Commands are often set up again with the same material, and this skips the hash then. The
    // program state is compared by address, not by content.
    if (m_textureID != textureName || m_blendType != blend || m_programState != programState) {
        m_textureID = textureName;
        m_blendType = blend;
        m_programState = programState;
        generateMaterialID();
    }
}

void TrianglesCommand::initWithTexture(float globalZOrder, Texture2D* texture, GLProgramState* programState,
                                       BlendFunc blend, const Triangles& triangles, const Mat4& modelView,
                                       uint32_t flags, GLView* view)
{
    // The texture is read without a test and must not be null.
    init(globalZOrder, texture->getName(), programState, blend, triangles, modelView, flags, view);
    m_alphaTextureID = texture->getAlphaTextureName();
}

void TrianglesCommand::generateMaterialID()
{
    // The whole program-state pointer takes part: two states whose addresses
    // differ only in the upper half must not share a draw call.
    const uint32_t words[] = {m_textureID, m_blendType.src, m_blendType.dst};
    // Widened to 64 bits so that the key has the same size whatever the pointer size.
    const uint64_t state = reinterpret_cast<uintptr_t>(m_programState);
    // Three 4-byte words and the 8-byte address give 20 bytes, packed by copying so that no
    // padding with undefined content gets hashed.
    unsigned char key[sizeof words + sizeof state];
    std::memcpy(key, words, sizeof words);
    std::memcpy(key + sizeof words, &state, sizeof state);
    m_materialID = XXH32(key, sizeof key, 0);
}

bool TrianglesCommand::describe(FrameRecord& record) const
{
    record.add(m_type);
    record.addTexture(m_textureID);
    record.addTexture(m_alphaTextureID);
    record.add(m_blendType);
    record.add(m_skipBatching);
    record.add(m_modelView);
    if (m_programState)
        m_programState->describe(record);
    // The counts go in ahead of the arrays they measure, and an empty array is skipped so its
    // pointer may be null.
    record.add(m_triangles.vertCount);
    record.add(m_triangles.indexCount);
    if (m_triangles.vertCount > 0)
        record.add(m_triangles.verts, sizeof(Vertex) * size_t(m_triangles.vertCount));
    // A negative count is raised to 0 first; converted directly to size_t it would become a huge
    // number.
    record.touch(m_modelView, m_triangles.verts, size_t(std::max(0, m_triangles.vertCount)), sizeof(Vertex), 3, 1);
    if (m_triangles.indexCount > 0)
        record.add(m_triangles.indices, sizeof(unsigned short) * size_t(m_triangles.indexCount));
    return true;
}

void TrianglesCommand::useMaterial() const
{
    GL::bindTexture2D(m_textureID);
    // Name 0 means there is no alpha texture; unit 1 then keeps whatever was bound to it.
    if (m_alphaTextureID > 0)
        GL::bindTexture2DN(1, m_alphaTextureID);
    GL::blendFunc(m_targetView, m_blendType.src, m_blendType.dst);
    // Without a program state no program is applied here, and the one in use stays.
    if (m_programState)
        m_programState->apply(m_targetView, m_modelView);
}

}  // namespace engine
