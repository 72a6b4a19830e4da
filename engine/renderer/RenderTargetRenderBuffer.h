#pragma once

#include "engine/renderer/RenderTargetBase.h"

namespace engine {
namespace experimental {

// A colour target kept by GL alone (RGBA, 8 bits a channel).
class RenderTargetRenderBuffer : public RenderTargetBase {
public:
    // Autoreleased; null for an empty size. Needs a current GL context.
    static RenderTargetRenderBuffer* create(unsigned int width, unsigned int height);
    ~RenderTargetRenderBuffer() override;

    unsigned int getBuffer() const override { return m_buffer; }

private:
    RenderTargetRenderBuffer(unsigned int width, unsigned int height);

    unsigned int m_buffer = 0;
};

}  // namespace experimental
}  // namespace engine
