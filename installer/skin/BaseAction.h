#pragma once

class CImageEx;

// A change of a picture over time, moved on by a clock in steps.
class BaseAction {
public:
    BaseAction(CImageEx* target, float duration) : m_target(target), m_duration(duration) {}
    virtual ~BaseAction() = default;
    BaseAction(const BaseAction&) = delete;
    BaseAction& operator=(const BaseAction&) = delete;

    // Progress t from 0 to 1.
    virtual void update(float t) = 0;
    // Forgets the target: nothing changes any more.
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const { return m_elapsed >= m_duration; }
    // The first step starts the clock at 0 without moving it; later steps
    // add dt.
    virtual void step(float dt);

    float elapsed() const { return m_elapsed; }

protected:
    CImageEx* m_target;
    float m_elapsed = 0.f;
    float m_duration;
    bool m_firstStep = true;
};
