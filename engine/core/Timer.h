#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Scheduler;

// One repeating timer of the scheduler. It counts the seconds it is given
// and fires once per whole interval that has passed, so one long step can
// fire it several times in a row.
class Timer : public Ref {
public:
    // The repeat count that never runs out.
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;

    // A repeat count of n fires n + 1 times. A delay above 0 holds back the
    // first firing until that many seconds have passed.
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);

    // One scheduler step: the first call only starts the clock.
    void update(float dt);

    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;

    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }

    // A quiet timer's firing alone does not count as a change of what the
    // windows show (ChangeMark): its callback marks one when it makes one.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool isQuiet() const { return m_quiet; }

    // A watch fires at every step the frame loop takes but never asks for
    // one: what fills the thing it watches wakes the loop.
    void setWatch(bool watch) { m_watch = watch; }

    // A timer that needs no phase of its own fires on whole multiples of
    // its interval of the scheduler's time (Scheduler::getTime), so that
    // every such timer of the same interval, or of a multiple of it, fires
    // in the same step and the frame loop wakes once for all of them.
    void setOnGrid(bool onGrid) { m_onGrid = onGrid; }

    // Seconds of the scheduler's time until the next update would fire it:
    // 0 when the next one would (its clock not yet started, an interval of
    // 0), infinity for a watch.
    float secondsUntilDue() const;

    // Set by the scheduler when it drops the timer, so that a timer removed
    // from its own callback fires no more in the step that removed it.
    void setAborted() { m_aborted = true; }
    bool isAborted() const { return m_aborted; }

protected:
    explicit Timer(Scheduler* scheduler) : m_scheduler(scheduler) {}

    Scheduler* m_scheduler;

private:
    // Counts one firing; true when the timer has fired as often as asked.
    bool countExecution();
    void fire(float dt);
    // How far the scheduler's time is past the grid line before it, the
    // lines near enough to count as reached.
    float phaseOnGrid() const;

    float m_elapsed = -1;
    bool m_runForever = false;
    bool m_useDelay = false;
    bool m_aborted = false;
    bool m_quiet = false;
    bool m_watch = false;
    bool m_onGrid = false;
    unsigned int m_timesExecuted = 0;
    unsigned int m_repeat = 0;
    float m_delay = 0;
    float m_interval = 0;
};

}  // namespace engine
