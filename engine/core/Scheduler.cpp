/*
 * Keeps two registries, one of per-frame updates and one of interval timers, each a linked list in
 * running order plus a hash from target to list position. A step runs the updates, then the
 * timers, then sweeps out updates removed meanwhile, and last runs the functions queued by other
 * threads. Callbacks may schedule and unschedule during a step, so removals that would pull an
 * entry from under the running loops are put off by flags. Between steps, secondsUntilDue tells
 * the frame loop how long it may sleep. Only the function queue is guarded by a mutex.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/TimerTargetSelector.h"
#include "engine/core/ccArray.h"
#include "os/WakeSignal.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace engine {

namespace {

constexpr int kTimerArrayCapacity = 10;
constexpr size_t kFunctionsReserved = 30;

}  // namespace

Scheduler::Scheduler()
{
    m_functionsToPerform.reserve(kFunctionsReserved);
}

Scheduler::~Scheduler()
{
    // The timer arrays are raw pointers that destroying the list would not free, so they are
    // released through the normal removal.
    unscheduleAll();
}

Scheduler::TimerEntry* Scheduler::findTimerEntry(void* target)
{
    auto found = m_hashForTimers.find(target);
    // The address stays valid while other entries come and go, because list nodes do not move; it
    // ends with the removal of this entry.
    return found == m_hashForTimers.end() ? nullptr : &*found->second;
}

void Scheduler::schedule(ScheduleSelector selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    if (!selector || !target)
        return;

    TimerEntry* entry = findTimerEntry(target);
    if (!entry) {
        m_timers.push_back(TimerEntry{target, nullptr, 0, nullptr, false, paused});
        m_hashForTimers[target] = std::prev(m_timers.end());
        entry = &m_timers.back();
    }

    if (!entry->timers) {
        entry->timers = ccArrayNew(kTimerArrayCapacity);
    } else {
        for (int i = 0; i < entry->timers->num; ++i) {
            auto* timer = static_cast<TimerTargetSelector*>(entry->timers->arr[i]);
            if (timer->getSelector() == selector && timer->getInterval() != interval) {
                timer->setInterval(interval);
                return;
            }
        }
        ccArrayEnsureExtraCapacity(entry->timers, 1);
    }

    auto* timer = new TimerTargetSelector(this, target, selector);
    timer->setupTimerWithInterval(interval, repeat, delay);
    ccArrayAppendObject(entry->timers, timer);
    // Drops the reference from new, which leaves the array as the timer's holder.
    timer->release();
}

void Scheduler::scheduleForever(ScheduleSelector selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, kRepeatForever, 0, paused);
}

void Scheduler::schedulePoll(ScheduleSelector selector, Ref* target, float interval, bool paused)
{
    scheduleForever(selector, target, interval, paused);
    // The kind is set after scheduling because the timer has to be in the target's array to be
    // found.
    setTimerKind(selector, target, false);
}

void Scheduler::scheduleWatch(ScheduleSelector selector, Ref* target, bool paused)
{
    scheduleForever(selector, target, 0, paused);
    setTimerKind(selector, target, true);
}

void Scheduler::setTimerKind(ScheduleSelector selector, Ref* target, bool watch)
{
    TimerEntry* entry = findTimerEntry(target);
    if (!entry || !entry->timers)
        return;
    for (int i = 0; i < entry->timers->num; ++i) {
        auto* timer = static_cast<TimerTargetSelector*>(entry->timers->arr[i]);
        if (timer->getSelector() == selector) {
            timer->setQuiet(true);
            timer->setWatch(watch);
            // A poll fires on multiples of its interval; a watch runs at each step and so has no
            // grid to keep to.
            timer->setOnGrid(!watch);
        }
    }
}

void Scheduler::removeTimerEntry(void* target)
{
    auto found = m_hashForTimers.find(target);
    if (found == m_hashForTimers.end())
        return;
    ccArrayFree(found->second->timers);
    // The hash entry holds the list position, so it has to be erased last.
    m_timers.erase(found->second);
    m_hashForTimers.erase(found);
}

void Scheduler::removeTimerEntryUnlessProcessed(TimerEntry& entry)
{
    // The step still uses this entry after the callback returns, so it is only flagged here and
    // erased by update.
    if (m_currentTarget == &entry)
        m_currentTargetSalvaged = true;
    else
        removeTimerEntry(entry.target);
}

void Scheduler::removeTimerAt(TimerEntry& entry, int index)
{
    auto* timer = static_cast<Timer*>(entry.timers->arr[index]);
    timer->setAborted();
    // A timer may remove itself from inside its own callback. The extra reference keeps it alive
    // until its update returns, and the step then releases it once.
    if (timer == entry.currentTimer && !entry.currentTimerSalvaged) {
        timer->retain();
        entry.currentTimerSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(entry.timers, index, true);
    // Later timers move down one place. If timer 1 of three removes itself, timerIndex drops to 0
    // and the loop's increment brings it to 1, where the former timer 2 now is; without this, that
    // timer would miss the step.
    if (entry.timerIndex >= index)
        --entry.timerIndex;
}

void Scheduler::unscheduleSelector(ScheduleSelector selector, Ref* target)
{
    if (!selector || !target)
        return;
    TimerEntry* entry = findTimerEntry(target);
    if (!entry || !entry->timers)
        return;

    for (int i = 0; i < entry->timers->num; ++i) {
        auto* timer = static_cast<TimerTargetSelector*>(entry->timers->arr[i]);
        if (timer->getSelector() != selector)
            continue;
        removeTimerAt(*entry, i);
        if (entry->timers->num == 0)
            removeTimerEntryUnlessProcessed(*entry);
        // The entry may have been erased just above, so the loop must not look at it again.
        return;
    }
}

bool Scheduler::isScheduled(ScheduleSelector selector, Ref* target)
{
    TimerEntry* entry = selector && target ? findTimerEntry(target) : nullptr;
    if (!entry || !entry->timers)
        return false;
    for (int i = 0; i < entry->timers->num; ++i) {
        if (static_cast<TimerTargetSelector*>(entry->timers->arr[i])->getSelector() == selector)
            return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    if (!target)
        return;
    if (TimerEntry* entry = findTimerEntry(target)) {
        if (entry->timers) {
            // Taking the last timer each time means that no other timer has to move.
            while (entry->timers->num > 0)
                removeTimerAt(*entry, entry->timers->num - 1);
        }
        removeTimerEntryUnlessProcessed(*entry);
    }
    unscheduleUpdate(target);
}

void Scheduler::schedulePerFrame(const std::function<void(float)>& callback, void* target, int priority, bool paused)
{
    addPerFrame(UpdateEntry{callback, target, priority, paused, false, false, nullptr});
}

void Scheduler::scheduleQuietPerFrame(const std::function<void(float)>& callback, void* target, int priority,
                                      bool paused, const std::function<float()>& secondsUntilWork)
{
    addPerFrame(UpdateEntry{callback, target, priority, paused, false, true, secondsUntilWork});
}

void Scheduler::addPerFrame(const UpdateEntry& update)
{
    auto found = m_hashForUpdates.find(update.target);
    if (found != m_hashForUpdates.end()) {
        // The comparison is with the head of the entry's list, so a target
        // whose priority is not the list's lowest is registered anew.
        if (found->second.list->front().priority == update.priority || m_updateHashLocked) {
            // Scheduling again during the step that unscheduled the target clears the mark, so the
            // sweep at the end of the step leaves the entry in place.
            UpdateEntry& entry = *found->second.entry;
            entry.markedForDeletion = false;
            entry.paused = update.paused;
            entry.quiet = update.quiet;
            entry.secondsUntilWork = update.secondsUntilWork;
            return;
        }
        // Reached only outside the locked part of a step, so the old entry is gone at once and the
        // target cannot end up with two.
        unscheduleUpdate(update.target);
    }

    UpdateList& list = update.priority == 0 ? m_updates0List
                       : update.priority < 0 ? m_updatesNegList
                                             : m_updatesPosList;
    // Equal priorities run in order of registration.
    auto place = list.begin();
    // Passing equal priorities puts the newcomer behind them: a 5 added to 1, 5, 8 goes between 5
    // and 8.
    while (place != list.end() && place->priority <= update.priority)
        ++place;
    auto entry = list.insert(place, update);
    m_hashForUpdates[update.target] = UpdateRecord{&list, entry};
}

void Scheduler::removeUpdateFromHash(void* target)
{
    auto found = m_hashForUpdates.find(target);
    if (found == m_hashForUpdates.end())
        return;
    // Copied because erasing the hash entry destroys the record that says where the list entry is.
    UpdateRecord record = found->second;
    m_hashForUpdates.erase(found);
    record.list->erase(record.entry);
}

void Scheduler::unscheduleUpdate(void* target)
{
    auto found = m_hashForUpdates.find(target);
    if (found == m_hashForUpdates.end())
        return;
    // While locked, the entry stays in its list so that the iterators held by update remain valid;
    // the mark already keeps it from being called.
    if (m_updateHashLocked)
        found->second.entry->markedForDeletion = true;
    else
        removeUpdateFromHash(target);
}

void Scheduler::unscheduleUpdatesWithMinPriority(UpdateList& list, int minPriority)
{
    for (auto entry = list.begin(); entry != list.end();) {
        // Taken first, since unscheduling may erase the current entry.
        auto next = std::next(entry);
        if (entry->priority >= minPriority)
            unscheduleUpdate(entry->target);
        entry = next;
    }
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    for (auto entry = m_timers.begin(); entry != m_timers.end();) {
        auto next = std::next(entry);
        unscheduleAllForTarget(entry->target);
        entry = next;
    }
    // A list is skipped when its priorities all lie below the minimum: with 0, the negative list
    // is left alone.
    if (minPriority < 0)
        unscheduleUpdatesWithMinPriority(m_updatesNegList, minPriority);
    if (minPriority <= 0)
        unscheduleUpdatesWithMinPriority(m_updates0List, minPriority);
    unscheduleUpdatesWithMinPriority(m_updatesPosList, minPriority);
}

void Scheduler::unscheduleAll()
{
    // The lowest int value, so no priority falls below it.
    unscheduleAllWithMinPriority(kPrioritySystem);
}

void Scheduler::pauseTarget(void* target)
{
    if (TimerEntry* entry = findTimerEntry(target))
        entry->paused = true;
    auto found = m_hashForUpdates.find(target);
    if (found != m_hashForUpdates.end())
        found->second.entry->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (TimerEntry* entry = findTimerEntry(target))
        entry->paused = false;
    auto found = m_hashForUpdates.find(target);
    if (found != m_hashForUpdates.end())
        found->second.entry->paused = false;
}

void Scheduler::performFunctionInEngineThread(const std::function<void()>& function)
{
    {
        std::lock_guard<std::mutex> lock(m_performMutex);
        m_functionsToPerform.push_back(function);
    }
    // Raised after the function is queued, so a loop that wakes finds it there, and outside the
    // lock, so the main thread does not have to wait for this one.
    os::WakeSignal::ofMainLoop().raise();
}

float Scheduler::secondsUntilDue()
{
    {
        std::lock_guard<std::mutex> lock(m_performMutex);
        if (!m_functionsToPerform.empty())
            return 0;
    }
    // Stays infinite when nothing active asks for a step.
    float due = std::numeric_limits<float>::infinity();
    for (const UpdateList* list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (const UpdateEntry& entry : *list) {
            if (entry.paused || entry.markedForDeletion)
                continue;
            if (!entry.secondsUntilWork)
                return 0;
            due = std::min(due, entry.secondsUntilWork());
        }
    }
    // Timers count the scheduler's time, which runs timeScale times as fast.
    const float scale = m_timeScale > 0 ? m_timeScale : 1.0f;
    for (const TimerEntry& entry : m_timers) {
        if (entry.paused || !entry.timers)
            continue;
        // At a time scale of 2, a timer due in 1 second of scheduler time is due in 0.5 real
        // seconds.
        for (int i = 0; i < entry.timers->num; ++i)
            due = std::min(due, static_cast<Timer*>(entry.timers->arr[i])->secondsUntilDue() / scale);
    }
    return std::max(0.0f, due);
}

void Scheduler::update(float dt)
{
    // Held through the updates and the timers, so that a timer callback's removals of per-frame
    // updates are put off as well.
    m_updateHashLocked = true;
    if (m_timeScale != 1.0f)
        dt *= m_timeScale;
    m_time += dt;

    // Per-frame updates; a callback may remove its own entry (it is only
    // marked while the step runs).
    for (UpdateList* list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (auto entry = list->begin(); entry != list->end();) {
            // Safe to take before the callback because nothing is erased while locked. An update
            // inserted directly behind the current one is therefore passed over until the next
            // step.
            auto next = std::next(entry);
            if (!entry->paused && !entry->markedForDeletion) {
                // Marked before the call; a quiet update has to mark its own changes.
                if (!entry->quiet)
                    ChangeMark::mark();
                entry->callback(dt);
            }
            entry = next;
        }
    }

    // Timers, target by target in the order of their first timer.
    for (auto entry = m_timers.begin(); entry != m_timers.end();) {
        m_currentTarget = &*entry;
        m_currentTargetSalvaged = false;
        if (!entry->paused) {
            for (entry->timerIndex = 0; entry->timerIndex < entry->timers->num; ++entry->timerIndex) {
                entry->currentTimer = static_cast<Timer*>(entry->timers->arr[entry->timerIndex]);
                entry->currentTimerSalvaged = false;
                entry->currentTimer->update(dt);
                if (entry->currentTimerSalvaged)
                    entry->currentTimer->release();
                entry->currentTimer = nullptr;
            }
        }
        // Taken only after the timers have run, because a callback may erase the following entry
        // or append a new one, which then still runs in this step.
        auto next = std::next(entry);
        // The count is checked again because the callback may have scheduled a new timer for the
        // target after removing the last one; the entry is then kept.
        if (m_currentTargetSalvaged && entry->timers->num == 0)
            removeTimerEntry(entry->target);
        entry = next;
    }

    for (UpdateList* list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (auto entry = list->begin(); entry != list->end();) {
            auto next = std::next(entry);
            if (entry->markedForDeletion)
                removeUpdateFromHash(entry->target);
            entry = next;
        }
    }

    // Cleared before the queued functions run, so what they unschedule is removed immediately.
    m_updateHashLocked = false;
    m_currentTarget = nullptr;

    // What other threads queued before this point runs now; what they or
    // these functions queue meanwhile waits for the next step. The lock is
    // not held while the functions run.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_performMutex);
        // Empties the shared queue in one short step, so other threads are not held up while the
        // functions run.
        functions.swap(m_functionsToPerform);
        m_functionsToPerform.reserve(kFunctionsReserved);
    }
    if (!functions.empty())
        ChangeMark::mark();
    for (const auto& function : functions)
        function();
}

}  // namespace engine
