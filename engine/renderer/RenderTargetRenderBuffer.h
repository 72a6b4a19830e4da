#pragma once

#include "engine/renderer/RenderBufferTarget.h"

namespace engine {
namespace experimental {

// A colour target kept by GL alone (RGBA, 8 bits a channel).
class RenderTargetRenderBuffer : public RenderBufferTarget {
public:
    // Autoreleased; null for an empty size. Needs a current GL context.
    static RenderTargetRenderBuffer* create(unsigned int width, unsigned int height);

private:
    RenderTargetRenderBuffer(unsigned int width, unsigned int height);
};

}  // namespace experimental
}  // namespace engine
