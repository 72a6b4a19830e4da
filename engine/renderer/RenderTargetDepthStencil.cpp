/*
 * Creates a target whose single render buffer packs depth and stencil together; a zero width or
 * height is turned away before a GL buffer is asked for.
 */
#include "engine/renderer/RenderTargetDepthStencil.h"

#include <GL/gl.h>

namespace engine {
namespace experimental {

RenderTargetDepthStencil* RenderTargetDepthStencil::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
        return nullptr;
    return autoreleasedIf(new RenderTargetDepthStencil(width, height), true);
}

RenderTargetDepthStencil::RenderTargetDepthStencil(unsigned int width, unsigned int height)
    : RenderBufferTarget(Type::DepthStencilBuffer, GL_DEPTH24_STENCIL8, width, height)
{
}

}  // namespace experimental
}  // namespace engine
