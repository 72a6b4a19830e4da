#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/core/Timer.h"

#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

struct ccArray;

// Drives what happens once per frame besides drawing: per-frame updates in
// order of priority, interval timers bound to a target, and a queue of
// functions that other threads hand to the main thread. Everything but
// performFunctionInEngineThread runs on the main thread.
class Scheduler : public Ref {
public:
    // Runs before every other per-frame update (the action manager's).
    static constexpr int kPrioritySystem = -2147483647 - 1;
    // The lowest priority meant for every other per-frame update.
    static constexpr int kPriorityNonSystemMin = kPrioritySystem + 1;
    static constexpr unsigned int kRepeatForever = Timer::kRepeatForever;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float timeScale) { m_timeScale = timeScale; }

    // Adds a timer that calls the selector on the target every interval
    // seconds (every step for 0), repeat + 1 times, the first after the
    // delay. A selector that the target has already scheduled with another
    // interval only gets the new interval. The paused flag counts only for
    // the target's first timer.
    void schedule(ScheduleSelector selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void scheduleForever(ScheduleSelector selector, Ref* target, float interval, bool paused);
    // A timer (every interval seconds, every step for 0) that looks for
    // work that mostly is not there (a queue another thread fills, a clock
    // text that may not have changed): its firing is no change of what the
    // windows show; the callback calls ChangeMark::mark() when it changes
    // something. Every other timer, per-frame update and handed-over
    // function marks a change each time it runs. A poll keeps no phase of
    // its own: it fires on whole multiples of its interval of the
    // scheduler's time (its first firing may come early), so polls of
    // equal or multiple intervals wake the frame loop once between them.
    void schedulePoll(ScheduleSelector selector, Ref* target, float interval, bool paused);
    // A quiet poll that runs at every step the frame loop takes but never
    // makes the loop take one: it looks at a queue that another thread
    // fills, and that thread wakes the loop (os::WakeSignal::ofMainLoop)
    // when it adds to it.
    void scheduleWatch(ScheduleSelector selector, Ref* target, bool paused);

    // The target's one per-frame update; lower priorities run first, equal
    // ones in order of registration.
    void schedulePerFrame(const std::function<void(float)>& callback, void* target, int priority, bool paused);
    // A per-frame update that mostly finds nothing to do (an animation at
    // rest, a queue to look at): quiet like schedulePoll's timers. Given
    // secondsUntilWork, the frame loop asks it how long the update will
    // find nothing to do (infinity: until something else gives it work, a
    // step the loop takes for another reason) and sleeps meanwhile; without
    // it the update wants every frame.
    void scheduleQuietPerFrame(const std::function<void(float)>& callback, void* target, int priority,
                               bool paused, const std::function<float()>& secondsUntilWork = nullptr);
    // A per-frame update that calls target->update(dt).
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }

    // Removes the target's first timer with the selector.
    void unscheduleSelector(ScheduleSelector selector, Ref* target);
    // Whether the target has a timer for the selector.
    bool isScheduled(ScheduleSelector selector, Ref* target);
    // Removes every timer of the target and its per-frame update.
    void unscheduleAllForTarget(void* target);
    void unscheduleUpdate(void* target);
    // Every timer, and the per-frame updates whose priority is at least the
    // minimum.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    // Stops and restarts the target's timers and per-frame update; paused
    // time is not counted.
    void pauseTarget(void* target);
    void resumeTarget(void* target);

    // Callable from any thread: the function runs on the main thread at the
    // end of the next step.
    void performFunctionInEngineThread(const std::function<void()>& function);

    // One step of dt seconds; main thread only.
    void update(float dt);
    // The seconds of the scheduler's time its steps have made so far (in
    // its time scale).
    double getTime() const { return m_time; }

    // Real seconds until a step has something to do: 0 when the next frame
    // should step (a per-frame update that wants every frame, a timer whose
    // clock has not started, a handed-over function), infinity when only
    // outside input or another thread can give it work.
    float secondsUntilDue();

private:
    struct UpdateEntry {
        std::function<void(float)> callback;
        void* target;
        int priority;
        bool paused;
        bool markedForDeletion;
        bool quiet;
        std::function<float()> secondsUntilWork;
    };
    using UpdateList = std::list<UpdateEntry>;
    struct UpdateRecord {
        UpdateList* list;
        UpdateList::iterator entry;
    };

    struct TimerEntry {
        void* target;
        ccArray* timers;
        int timerIndex;
        Timer* currentTimer;
        bool currentTimerSalvaged;
        bool paused;
    };
    using TimerList = std::list<TimerEntry>;

    TimerEntry* findTimerEntry(void* target);
    void removeTimerEntry(void* target);
    // Drops one timer from its array, keeping the running one alive.
    void removeTimerAt(TimerEntry& entry, int index);
    // Removes the entry, or leaves it to the step when it is being processed.
    void removeTimerEntryUnlessProcessed(TimerEntry& entry);

    void addPerFrame(const UpdateEntry& update);
    void setTimerKind(ScheduleSelector selector, Ref* target, bool watch);
    void removeUpdateFromHash(void* target);
    void unscheduleUpdatesWithMinPriority(UpdateList& list, int minPriority);

    float m_timeScale = 1;
    double m_time = 0;

    UpdateList m_updatesNegList;
    UpdateList m_updates0List;
    UpdateList m_updatesPosList;
    std::unordered_map<void*, UpdateRecord> m_hashForUpdates;

    TimerList m_timers;
    std::unordered_map<void*, TimerList::iterator> m_hashForTimers;
    TimerEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    bool m_updateHashLocked = false;

    std::vector<std::function<void()>> m_functionsToPerform;
    std::mutex m_performMutex;
};

}  // namespace engine
