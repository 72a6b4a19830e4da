#pragma once

namespace engine {

class GLView;
class Texture2D;

// The thin GL operations every piece of drawing code calls. Each window has
// its own context, and a context's enable flags and vertex-attribute arrays
// are its own: the operations that depend on them take the GL view whose
// context is current and mirror that view's state. A view's mirror exists
// from its set-up to its removal; without one these operations do nothing.
// Main thread only.
namespace GL {

// Vertex-attribute flags of enableVertexAttribs.
constexpr unsigned int VERTEX_ATTRIB_FLAG_NONE = 0;
constexpr unsigned int VERTEX_ATTRIB_FLAG_POSITION = 1 << 0;
constexpr unsigned int VERTEX_ATTRIB_FLAG_COLOR = 1 << 1;
constexpr unsigned int VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2;
constexpr unsigned int VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
    VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD;

// Makes the view's mirror (kept when it exists) with no array enabled.
void createStateCacheForView(GLView* view);
// Re-seeds the view's matrix stacks and drops its mirror.
void removeStateCacheForView(GLView* view);
// The program in use is no longer known.
void invalidateProgram(GLView* view);

// Switches on exactly the vertex-attribute arrays whose bits are set
// (arrays 0 to 15), calling GL only for the arrays that change.
void enableVertexAttribs(GLView* view, unsigned int flags);

// Sets the blend function on the view's context, every time; (ONE, ZERO)
// switches blending off. The view's default render state records it.
void blendFunc(GLView* view, unsigned int source, unsigned int destination);
// Additive blend equation and premultiplied-alpha blending.
void blendResetToCache(GLView* view);
void setBlending(GLView* view, unsigned int source, unsigned int destination);

// Texture and program operations of the current context; every call
// reaches GL.
void bindTexture2D(unsigned int textureName);
void bindTexture2DN(unsigned int textureUnit, unsigned int textureName);
// The texture on unit 0 (none for null) and, when it has one, its alpha
// texture on unit 1.
void bindTextureWithAlpha(Texture2D* texture);
void bindTextureN(unsigned int textureUnit, unsigned int textureName, unsigned int textureType);
void deleteTexture(unsigned int textureName);
void useProgram(unsigned int program);
void deleteProgram(unsigned int program);

}  // namespace GL
}  // namespace engine
