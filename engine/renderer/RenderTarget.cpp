/*
 * Builds a colour target around a texture made without pixel data. The target takes over the
 * texture's first reference and gives it up in its destructor.
 */
#include "engine/renderer/RenderTarget.h"

#include "engine/renderer/Texture2D.h"

namespace engine {
namespace experimental {

RenderTarget* RenderTarget::create(unsigned int width, unsigned int height)
{
    if (width == 0 || height == 0)
        return nullptr;
    auto* target = new RenderTarget(width, height);
    auto* texture = new Texture2D();
    if (!texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, int(width), int(height),
                               Size(float(width), float(height)))) {
        // The target does not hold the texture yet, so its destructor will not release it and both
        // references are dropped here.
        texture->release();
        target->release();
        return nullptr;
    }
    target->m_texture = texture;
    target->autorelease();
    return target;
}

RenderTarget::RenderTarget(unsigned int width, unsigned int height)
    : RenderTargetBase(Type::RenderTarget, width, height)
{
}

RenderTarget::~RenderTarget()
{
    if (m_texture)
        m_texture->release();
}

}  // namespace experimental
}  // namespace engine
