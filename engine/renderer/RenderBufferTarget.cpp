/*
 * Ties one GL render buffer to the lifetime of a target; if GL gave none, the name is 0 and
 * deleteRenderBuffer skips it.
 */
#include "engine/renderer/RenderBufferTarget.h"

#include "engine/renderer/RenderBufferStorage.h"

namespace engine {
namespace experimental {

RenderBufferTarget::RenderBufferTarget(Type type, unsigned int internalFormat, unsigned int width,
                                       unsigned int height)
    : RenderTargetBase(type, width, height), m_buffer(createRenderBuffer(internalFormat, width, height))
{
}

RenderBufferTarget::~RenderBufferTarget() { deleteRenderBuffer(m_buffer); }

}  // namespace experimental
}  // namespace engine
