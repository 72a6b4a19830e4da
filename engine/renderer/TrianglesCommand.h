#pragma once

#include "engine/core/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"

namespace engine {

class GLProgramState;
class Texture2D;
struct Vertex;

// Triangles in the shared vertex format, drawn through the renderer's batch.
// Consecutive commands of one material (texture, blend function and program
// state; plain pictures, text and colour of any texture share one, see
// TextureSlots) become one draw call; their vertices are moved into world space by
// the renderer, so their programs take the projection only.
class TrianglesCommand : public RenderCommand {
public:
    // Not owned: the arrays must live until the frame is drawn.
    struct Triangles {
        Vertex* verts = nullptr;
        unsigned short* indices = nullptr;
        int vertCount = 0;
        int indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}

    // An index count that is not a multiple of 3 is lowered to one. The
    // material id is computed again only when texture, blend function or
    // program state changed.
    void init(float globalZOrder, unsigned int textureName, GLProgramState* programState, BlendFunc blend,
              const Triangles& triangles, const Mat4& modelView, uint32_t flags, GLView* view);

    // The same with the texture's GL name; its alpha texture, when it has
    // one, is bound on unit 1 as well.
    void initWithTexture(float globalZOrder, Texture2D* texture, GLProgramState* programState, BlendFunc blend,
                         const Triangles& triangles, const Mat4& modelView, uint32_t flags, GLView* view);

    // Binds the texture (and alpha texture), sets the blend function on the
    // target view and applies the program state.
    void useMaterial() const;

    bool describe(FrameRecord& record) const override;

    uint32_t getMaterialID() const { return m_materialID; }
    unsigned int getTextureID() const { return m_textureID; }
    GLProgramState* getGLProgramState() const { return m_programState; }
    BlendFunc getBlendType() const { return m_blendType; }
    const Triangles& getTriangles() const { return m_triangles; }
    int getVertexCount() const { return m_triangles.vertCount; }
    int getIndexCount() const { return m_triangles.indexCount; }
    const Vertex* getVertices() const { return m_triangles.verts; }
    const unsigned short* getIndices() const { return m_triangles.indices; }
    const Mat4& getModelView() const { return m_modelView; }
    // A node that moved alone draws the same triangles elsewhere.
    void setModelView(const Mat4& modelView) { m_modelView = modelView; }
    unsigned int getAlphaTextureID() const { return m_alphaTextureID; }

protected:
    void generateMaterialID();

    uint32_t m_materialID = 0;
    unsigned int m_textureID = 0;
    GLProgramState* m_programState = nullptr;
    BlendFunc m_blendType = {1, 0};
    Triangles m_triangles;
    Mat4 m_modelView;
    unsigned int m_alphaTextureID = 0;
};

}  // namespace engine
