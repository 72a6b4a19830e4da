#pragma once

#include "Classes/Actions/ExScaleTween.h"

#include <functional>

struct KLineScaleTween;

// Steps the K-line view's zoom record over the record's duration and hands
// it to the callable after each step. The record must outlive the action.
class ExScaleKLine : public ExScaleTween {
public:
    using Callback = std::function<void(KLineScaleTween* tween)>;

    // Null for a null record or an empty callable.
    static ExScaleKLine* create(KLineScaleTween* tween, const Callback& callback);

    void update(float time) override;

private:
    ExScaleKLine() = default;

    KLineScaleTween* m_tween = nullptr;
    Callback m_callback;
};
