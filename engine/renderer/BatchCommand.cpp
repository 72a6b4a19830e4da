/*
 * Records a draw of a whole atlas, describes it for frame comparison and issues it. init copies
 * the texture name, blend and matrix, while the quads stay in the atlas until describe or execute
 * asks for them. The two treat a missing program or atlas alike, so an empty description goes with
 * an empty draw.
 */
#include "engine/renderer/BatchCommand.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/Vertex.h"

#include <algorithm>

namespace engine {

void BatchCommand::init(GLView* view, float globalZOrder, GLProgram* program, BlendFunc blend,
                        TextureAtlas* textureAtlas, const Mat4& modelView, uint32_t flags)
{
    RenderCommand::init(globalZOrder, modelView, flags, view);
    Texture2D* texture = textureAtlas ? textureAtlas->getTexture() : nullptr;
    m_textureID = texture ? texture->getName() : 0;
    m_blendType = blend;
    m_textureAtlas = textureAtlas;
    m_program = program;
    m_modelView = modelView;
}

bool BatchCommand::describe(FrameRecord& record) const
{
    record.add(m_type);
    // Nothing is drawn without both, so the type alone describes the command.
    if (!m_program || !m_textureAtlas)
        return true;
    m_program->describe(record);
    record.addTexture(m_textureID);
    record.add(m_blendType);
    record.add(m_modelView);
    const int quads = m_textureAtlas->getTotalQuads();
    record.add(quads);
    if (quads > 0)
        record.add(m_textureAtlas->getQuads(), sizeof(Quad) * size_t(quads));
    // The count is held at 0 or above, so that a negative one cannot become a huge size_t.
    record.touch(m_modelView, m_textureAtlas->getQuads(), size_t(std::max(0, quads)) * 4, sizeof(Vertex), 3, 1);
    return true;
}

void BatchCommand::execute()
{
    if (!m_program || !m_textureAtlas)
        return;
    m_program->use();
    m_program->setUniformsForBuiltins(m_targetView, m_modelView);
    GL::bindTexture2D(m_textureID);
    GL::blendFunc(m_targetView, m_blendType.src, m_blendType.dst);
    m_textureAtlas->drawQuads();
}

}  // namespace engine
