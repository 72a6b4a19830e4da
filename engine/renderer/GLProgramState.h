#pragma once

#include "engine/core/Ref.h"
#include "engine/renderer/UniformValue.h"
#include "engine/renderer/VertexAttribValue.h"

#include <string>
#include <unordered_map>

namespace engine {

class FrameRecord;
class GLProgram;
class GLView;
class Mat4;
class Node;
class Texture2D;

// A program with values for its user uniforms and vertex attributes, applied
// together before a draw. There is one state per program, kept by a
// process-wide cache: a value set on it reaches every node that draws with
// that program, in every window. Main thread only.
class GLProgramState : public Ref {
public:
    // The program's shared state, made on first request.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // Null when the program cache has no program of that name.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // For a texture with a separate alpha texture the colour programs are
    // replaced by their two-texture forms.
    static GLProgramState* getOrCreateWithGLProgramNameForTexture(const std::string& name, Texture2D* texture);

    // Program, built-in uniforms for the view, attributes, user uniforms.
    void apply(GLView* view, const Mat4& modelView);
    void applyGLProgram(GLView* view, const Mat4& modelView);
    // Nothing without enabled attributes; applyFlags also switches the
    // attribute arrays of the view to exactly the enabled ones.
    void applyAttributes(GLView* view, bool applyFlags = true);
    void applyUniforms();

    // Null when the program has no such user uniform or attribute.
    UniformValue* getUniformValue(const std::string& name);
    VertexAttribValue* getVertexAttribValue(const std::string& name);
    // Ignored for a uniform the program does not have.
    void setUniformFloat(const std::string& name, float value);
    // Feeds the attribute from client memory; ignored for an attribute the
    // program does not have.
    void setVertexAttribPointer(const std::string& name, int size, unsigned int type, bool normalized, int stride,
                                const void* pointer);

    // The program and every value it would apply now, for a frame's record;
    // values from callbacks or client memory make the record incomparable.
    void describe(FrameRecord& record);

    GLProgram* getGLProgram() const { return m_program; }
    unsigned int getVertexAttribsFlags();

    // The node that draws with the state; not owned.
    void setNodeBinding(Node* node) { m_nodeBinding = node; }
    Node* getNodeBinding() const { return m_nodeBinding; }

private:
    friend class GLProgramStateCache;

    GLProgramState() = default;
    ~GLProgramState() override;

    bool init(GLProgram* program);
    // Looks the uniform and attribute records up in the program again and
    // rebuilds the attribute mask, when marked dirty.
    void updateUniformsAndAttributes();

    bool m_valuesDirty = true;
    std::unordered_map<std::string, int> m_uniformsByName;
    std::unordered_map<int, UniformValue> m_uniforms;
    std::unordered_map<std::string, VertexAttribValue> m_attributes;
    unsigned int m_vertexAttribsFlags = 0;
    GLProgram* m_program = nullptr;
    Node* m_nodeBinding = nullptr;
};

}  // namespace engine
