#pragma once

#include "Classes/Actions/ExScaleTween.h"

#include <functional>

// Animates a number from one value to another, handing the value and the
// progress to the callable at each step.
class ExScaleNumber : public ExScaleTween {
public:
    using Callback = std::function<void(float value, float progress)>;

    // Null for an empty callable.
    static ExScaleNumber* create(float duration, float from, float to, const Callback& callback);

    void update(float time) override;

private:
    ExScaleNumber() = default;

    float m_from = 0;
    float m_span = 0;
    Callback m_callback;
};
