#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/RenderTargetRenderBuffer.h"

#include "engine/renderer/RenderBufferStorage.h"

#include <GL/gl.h>

namespace engine {
namespace experimental {

RenderTargetRenderBuffer* RenderTargetRenderBuffer::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
        return nullptr;
    auto* target = new RenderTargetRenderBuffer(width, height);
    target->m_buffer = createRenderBuffer(GL_RGBA8, width, height);
    target->autorelease();
    return target;
}

RenderTargetRenderBuffer::RenderTargetRenderBuffer(unsigned int width, unsigned int height)
    : RenderTargetBase(Type::RenderBuffer, width, height)
{
}

RenderTargetRenderBuffer::~RenderTargetRenderBuffer()
{
    deleteRenderBuffer(m_buffer);
}

}  // namespace experimental
}  // namespace engine
