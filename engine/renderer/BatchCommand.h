#pragma once

#include "engine/core/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"

namespace engine {

class GLProgram;
class TextureAtlas;

// Draws all quads of a texture atlas with one program and blend function;
// the renderer draws its pending batch first.
class BatchCommand : public RenderCommand {
public:
    BatchCommand() : RenderCommand(Type::BATCH_COMMAND) {}

    // Neither the program nor the atlas is owned: both must live until the
    // frame is drawn. Without either the command draws nothing.
    void init(GLView* view, float globalZOrder, GLProgram* program, BlendFunc blend, TextureAtlas* textureAtlas,
              const Mat4& modelView, uint32_t flags);

    void execute();

    bool describe(FrameRecord& record) const override;

private:
    unsigned int m_textureID = 0;
    GLProgram* m_program = nullptr;
    BlendFunc m_blendType = {1, 0};
    TextureAtlas* m_textureAtlas = nullptr;
    Mat4 m_modelView;
};

}  // namespace engine
