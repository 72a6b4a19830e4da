#pragma once

#include "engine/scene/BlendProtocol.h"

namespace engine {

class Texture2D;

// A drawn object that draws one texture.
class TextureProtocol : public BlendProtocol {
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

}  // namespace engine
