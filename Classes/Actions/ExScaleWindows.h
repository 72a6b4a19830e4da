#pragma once

#include "Classes/Actions/ExScaleTween.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>

// Moves and resizes a window or panel linearly: hands the position and size
// of each step to the callable, which applies them.
class ExScaleWindows : public ExScaleTween {
public:
    using Callback = std::function<void(const engine::Vec2& position, const engine::Size& size)>;

    // Null for an empty callable.
    static ExScaleWindows* create(float duration, const engine::Vec2& positionFrom, const engine::Vec2& positionTo,
                                  const engine::Size& sizeFrom, const engine::Size& sizeTo,
                                  const Callback& callback);

    void update(float time) override;

private:
    ExScaleWindows() = default;

    engine::Vec2 m_positionFrom;
    engine::Vec2 m_positionTo;
    engine::Size m_sizeFrom;
    engine::Size m_sizeTo;
    Callback m_callback;
};
