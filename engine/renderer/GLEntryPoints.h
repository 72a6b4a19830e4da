#pragma once

namespace engine {

// The engine calls GL through the entry points the system's GL library
// exports, in the window code and the renderer alike. Once a view's context
// is current, this tells (in the engine log) what the driver offers and
// answers whether frame buffer objects can be used: through GL 3.0 or
// ARB_framebuffer_object, whose entry points carry the core names.
bool checkGLEntryPoints();
// The same answer without a word in the log (a context must be current).
bool hasFrameBufferObjects();

}  // namespace engine
