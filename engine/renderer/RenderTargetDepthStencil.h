#pragma once

#include "engine/renderer/RenderTargetBase.h"

namespace engine {
namespace experimental {

// One render buffer that holds depth (24 bits) and stencil (8 bits); a
// frame buffer attaches it as both.
class RenderTargetDepthStencil : public RenderTargetBase {
public:
    // Autoreleased; null for an empty size. Needs a current GL context.
    static RenderTargetDepthStencil* create(unsigned int width, unsigned int height);
    ~RenderTargetDepthStencil() override;

    unsigned int getBuffer() const override { return m_buffer; }

private:
    RenderTargetDepthStencil(unsigned int width, unsigned int height);

    unsigned int m_buffer = 0;
};

}  // namespace experimental
}  // namespace engine
