#pragma once

namespace engine {

class GLView;

// The GL calls through which the renderer sets state that belongs to one
// view's context. The per-view state cache replaces these bodies; until it
// exists they reach GL directly every time.
namespace viewgl {

// Vertex-attribute arrays 0 to 15 are enabled where the mask has a bit.
void enableVertexAttribs(GLView* view, unsigned int flags);
// (GL_ONE, GL_ZERO) switches blending off, any other pair on.
void blendFunc(GLView* view, unsigned int source, unsigned int destination);

// Texture and program calls are never cached.
void bindTexture2D(unsigned int name);
void bindTexture2DN(unsigned int unit, unsigned int name);
void bindTextureN(unsigned int unit, unsigned int name, unsigned int target);
void useProgram(unsigned int program);
void deleteProgram(unsigned int program);

}  // namespace viewgl

}  // namespace engine
