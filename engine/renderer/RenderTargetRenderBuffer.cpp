/*
 * Creates a colour target backed by a render buffer instead of a texture; a zero width or height
 * is turned away before a GL buffer is asked for.
 */
#include "engine/renderer/RenderTargetRenderBuffer.h"

#include <GL/gl.h>

namespace engine {
namespace experimental {

RenderTargetRenderBuffer* RenderTargetRenderBuffer::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
        return nullptr;
    return autoreleasedIf(new RenderTargetRenderBuffer(width, height), true);
}

RenderTargetRenderBuffer::RenderTargetRenderBuffer(unsigned int width, unsigned int height)
    : RenderBufferTarget(Type::RenderBuffer, GL_RGBA8, width, height)
{
}

}  // namespace experimental
}  // namespace engine
