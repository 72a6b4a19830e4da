#pragma once

// The engine's process-wide GL objects (the compiled programs, their states
// and the primitives' program) belong to the contexts they were made in. A
// case's windows, and their contexts, go with the case: the next case's
// contexts share nothing with them, so a program kept across would draw
// nothing there. Fixtures that make windows drop them in their TearDown,
// while the case's context is still current.

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"

inline void dropGLContextObjects()
{
    engine::DrawPrimitives::free();
    engine::GLProgramStateCache::destroyInstance();
    engine::GLProgramCache::destroyInstance();
}
