#pragma once

#include "engine/renderer/BlendFunc.h"

namespace engine {

// A drawn object whose blend function can be set.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;

    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

}  // namespace engine
