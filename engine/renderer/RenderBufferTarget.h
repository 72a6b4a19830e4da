#pragma once

#include "engine/renderer/RenderTargetBase.h"

namespace engine {
namespace experimental {

// A target kept by GL alone: one render buffer of an internal format, made
// with the target and deleted with it.
class RenderBufferTarget : public RenderTargetBase {
public:
    ~RenderBufferTarget() override;

    unsigned int getBuffer() const override { return m_buffer; }

protected:
    // Needs a current GL context.
    RenderBufferTarget(Type type, unsigned int internalFormat, unsigned int width, unsigned int height);

private:
    unsigned int m_buffer = 0;
};

}  // namespace experimental
}  // namespace engine
