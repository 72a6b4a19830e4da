#pragma once

#include "engine/renderer/RenderTargetBase.h"

namespace engine {
namespace experimental {

// A colour target that is a texture of its own (RGBA8888, no pixels at
// first), so that what was drawn can be shown again.
class RenderTarget : public RenderTargetBase {
public:
    // Autoreleased; null for an empty size or when the texture cannot be
    // made.
    static RenderTarget* create(unsigned int width, unsigned int height);
    ~RenderTarget() override;

    Texture2D* getTexture() const override { return m_texture; }

private:
    RenderTarget(unsigned int width, unsigned int height);

    Texture2D* m_texture = nullptr;
};

}  // namespace experimental
}  // namespace engine
