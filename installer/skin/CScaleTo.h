#pragma once

#include "installer/skin/BaseAction.h"

#include <functional>

// Changes a layout picture's display size from what it is at the start to
// the end size; the completion runs when the action is deleted.
class CScaleTo : public BaseAction {
public:
    CScaleTo(CImageEx* target, std::function<void()> completion, float duration, float width, float height);
    ~CScaleTo() override;

    void update(float t) override;
    // Deleting the action then runs nothing.
    void dropCompletion() { m_completion = nullptr; }

private:
    float m_endWidth;
    float m_endHeight;
    float m_startWidth;
    float m_startHeight;
    float m_deltaWidth;
    float m_deltaHeight;
    std::function<void()> m_completion;
};
