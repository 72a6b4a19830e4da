#pragma once

#include "engine/renderer/RenderBufferTarget.h"

namespace engine {
namespace experimental {

// One render buffer that holds depth (24 bits) and stencil (8 bits); a
// frame buffer attaches it as both.
class RenderTargetDepthStencil : public RenderBufferTarget {
public:
    // Autoreleased; null for an empty size. Needs a current GL context.
    static RenderTargetDepthStencil* create(unsigned int width, unsigned int height);

private:
    RenderTargetDepthStencil(unsigned int width, unsigned int height);
};

}  // namespace experimental
}  // namespace engine
