#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Texture2D;

namespace experimental {

// What a frame buffer draws into: a texture or a render buffer of a size.
class RenderTargetBase : public Ref {
public:
    enum class Type {
        RenderTarget,        // a texture; its GL name is attached
        RenderBuffer,        // a colour render buffer
        DepthStencilBuffer,  // one render buffer for depth and stencil
    };

    Type getType() const { return m_type; }
    unsigned int getWidth() const { return m_width; }
    unsigned int getHeight() const { return m_height; }
    // The texture of a texture target, else null.
    virtual Texture2D* getTexture() const { return nullptr; }
    // The GL render buffer of a render-buffer target, else 0.
    virtual unsigned int getBuffer() const { return 0; }

protected:
    RenderTargetBase(Type type, unsigned int width, unsigned int height)
        : m_type(type), m_width(width), m_height(height)
    {
    }

private:
    Type m_type;
    unsigned int m_width;
    unsigned int m_height;
};

}  // namespace experimental
}  // namespace engine
