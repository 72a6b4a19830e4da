#pragma once

#include "engine/renderer/TrianglesCommand.h"

#include <memory>
#include <vector>

namespace engine {

struct Quad;

// Quads drawn as triangles through one index array shared by all quad
// commands. The shared array grows when a command needs more indices; the
// command that grows it keeps the old array alive, so commands queued
// earlier in the frame still read valid indices.
class QuadCommand : public TrianglesCommand {
public:
    // The most quads one command can draw (16-bit indices).
    static constexpr int MAX_QUADS = 65536 / 6;

    QuadCommand() = default;

    // More than MAX_QUADS quads are refused: the command then draws nothing.
    void init(float globalZOrder, unsigned int textureName, GLProgramState* programState, BlendFunc blend,
              Quad* quads, int quadCount, const Mat4& modelView, uint32_t flags, GLView* view);

    // The same with the texture's GL name, keeping its alpha texture.
    void initWithTexture(float globalZOrder, Texture2D* texture, GLProgramState* programState, BlendFunc blend,
                         Quad* quads, int quadCount, const Mat4& modelView, uint32_t flags, GLView* view);

private:
    void reIndex(int indices);

    int m_indexSize = -1;
    std::vector<std::unique_ptr<unsigned short[]>> m_ownedIndices;
};

}  // namespace engine
