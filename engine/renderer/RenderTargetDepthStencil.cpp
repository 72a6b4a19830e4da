#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/RenderTargetDepthStencil.h"

#include "engine/renderer/RenderBufferStorage.h"

#include <GL/gl.h>

namespace engine {
namespace experimental {

RenderTargetDepthStencil* RenderTargetDepthStencil::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
        return nullptr;
    auto* target = new RenderTargetDepthStencil(width, height);
    target->m_buffer = createRenderBuffer(GL_DEPTH24_STENCIL8, width, height);
    target->autorelease();
    return target;
}

RenderTargetDepthStencil::RenderTargetDepthStencil(unsigned int width, unsigned int height)
    : RenderTargetBase(Type::DepthStencilBuffer, width, height)
{
}

RenderTargetDepthStencil::~RenderTargetDepthStencil()
{
    deleteRenderBuffer(m_buffer);
}

}  // namespace experimental
}  // namespace engine
