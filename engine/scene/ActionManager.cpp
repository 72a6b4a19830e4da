/*
 * Files running actions by node in a uthash table, one entry per node, and steps them once per
 * update. Actions may add or remove actions while being stepped, so a removal does not free what
 * the walk stands on: the current action is kept by an extra reference, the current entry is only
 * marked, and update settles both afterwards. Outside update nothing is current and an emptied
 * entry is deleted at once. An entry retains its node until deleteEntry.
 */
#include "engine/scene/ActionManager.h"

#include "engine/core/Log.h"
#include "engine/core/ccArray.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <uthash.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

struct ActionTargetEntry {
    // From the entry's creation to its deletion.
    ccArray* actions = nullptr;
    // Retained for as long as the entry exists.
    Node* target = nullptr;
    // Position of update's walk in the actions; a single removal at or before it moves it back by
    // one.
    int actionIndex = 0;
    Action* currentAction = nullptr;
    // The current action was removed during its own step; it holds one extra
    // reference until the step has returned.
    bool currentActionSalvaged = false;
    bool paused = false;
    UT_hash_handle hh;
};

namespace {

constexpr int kActionArrayCapacity = 4;

ActionTargetEntry* nextEntry(const ActionTargetEntry* entry)
{
    return static_cast<ActionTargetEntry*>(entry->hh.next);
}

}  // namespace

ActionManager::~ActionManager()
{
    removeAllActions();
}

ActionTargetEntry* ActionManager::findEntry(const Node* target) const
{
    ActionTargetEntry* entry = nullptr;
    HASH_FIND_PTR(m_targets, &target, entry);
    return entry;
}

void ActionManager::deleteEntry(ActionTargetEntry* entry)
{
    // update may be about to visit this entry next, so its cursor moves on before the entry is
    // freed.
    if (entry == m_nextTarget)
        m_nextTarget = nextEntry(entry);
    // Unlinked first: what the releases below set off no longer finds it.
    HASH_DEL(m_targets, entry);
    ccArrayFree(entry->actions);
    // Read out before the entry is freed; the release comes last because it may free the node.
    Node* target = entry->target;
    delete entry;
    target->release();
}

void ActionManager::deleteEntryUnlessCurrent(ActionTargetEntry* entry)
{
    // update still reads the entry it is walking, so that one is only marked, and update deletes
    // it after the walk if it is still empty.
    if (entry == m_currentTarget)
        m_currentTargetSalvaged = true;
    else
        deleteEntry(entry);
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;

    ActionTargetEntry* entry = findEntry(target);
    if (!entry) {
        ccArray* actions = ccArrayNew(kActionArrayCapacity);
        if (!actions) {
            log("ActionManager::addAction: out of memory, the action is not run");
            return;
        }
        entry = new ActionTargetEntry();
        entry->actions = actions;
        // The paused argument counts only for a new entry; a node already filed keeps its own
        // state.
        entry->paused = paused;
        entry->target = target;
        target->retain();
        // Hashes the target field, which must be set by now and must not change while the entry is
        // in the table.
        HASH_ADD_PTR(m_targets, target, entry);
    } else if (!ccArrayEnsureExtraCapacity(entry->actions, 1)) {
        log("ActionManager::addAction: out of memory, the action is not run");
        return;
    }
    ccArrayAppendObject(entry->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAtIndex(int index, ActionTargetEntry* entry)
{
    Action* action = static_cast<Action*>(entry->actions->arr[index]);
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        action->retain();
        entry->currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(entry->actions, index, true);
    // Removing index 0 or 1 while index 1 is being stepped sets this to 0; the loop's increment
    // then gives 1, where the action formerly at 2 now stands.
    if (entry->actionIndex >= index)
        --entry->actionIndex;
    if (entry->actions->num == 0)
        deleteEntryUnlessCurrent(entry);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    // Looked up by owner, which Action::stop leaves in place, so a stopped action is still found.
    ActionTargetEntry* entry = findEntry(action->getOwner());
    if (!entry)
        return;
    int index = ccArrayGetIndexOfObject(entry->actions, action);
    if (index != -1)
        removeActionAtIndex(index, entry);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (!target)
        return;
    ActionTargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    for (int i = 0; i < entry->actions->num; ++i) {
        auto* action = static_cast<Action*>(entry->actions->arr[i]);
        if (action->getTag() == tag && action->getOwner() == target) {
            // This call may delete the entry, so the loop must not go on.
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!target)
        return;
    ActionTargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    if (ccArrayContainsObject(entry->actions, entry->currentAction) && !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(entry->actions);
    deleteEntryUnlessCurrent(entry);
}

void ActionManager::removeAllActions()
{
    // The nodes are held for the walk: releasing one node's actions may free
    // other nodes, and with them their entries.
    std::vector<Node*> targets;
    for (ActionTargetEntry* entry = m_targets; entry; entry = nextEntry(entry)) {
        entry->target->retain();
        targets.push_back(entry->target);
    }
    // Each call looks its entry up again, so a node whose entry has gone meanwhile is passed over.
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
    for (Node* target : targets)
        target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    ActionTargetEntry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    for (int i = 0; i < entry->actions->num; ++i) {
        auto* action = static_cast<Action*>(entry->actions->arr[i]);
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    ActionTargetEntry* entry = findEntry(target);
    return entry ? entry->actions->num : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    // Without an entry nothing is remembered: an action added later follows addAction's own paused
    // argument.
    if (ActionTargetEntry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (ActionTargetEntry* entry = findEntry(target))
        entry->paused = false;
}

float ActionManager::secondsOfRest() const
{
    // Stays infinite when there is no unpaused action; with rests of 0.5 and 2 the result is 0.5.
    float rest = std::numeric_limits<float>::infinity();
    for (const ActionTargetEntry* entry = m_targets; entry; entry = nextEntry(entry)) {
        if (entry->paused)
            continue;
        for (int i = 0; i < entry->actions->num; ++i) {
            if (const auto* action = static_cast<const Action*>(entry->actions->arr[i]))
                rest = std::min(rest, action->secondsOfRest());
            if (rest == 0)
                return 0;
        }
    }
    return rest;
}

void ActionManager::update(float dt)
{
    for (ActionTargetEntry* entry = m_targets; entry; entry = m_nextTarget) {
        m_currentTarget = entry;
        m_currentTargetSalvaged = false;

        // Tested once per entry, so when a step pauses its own node, the node's remaining actions
        // still run in this frame.
        if (!entry->paused) {
            // The count is read anew each time: actions added by a step are
            // stepped in the same frame.
            for (entry->actionIndex = 0; entry->actionIndex < entry->actions->num; ++entry->actionIndex) {
                auto* action = static_cast<Action*>(entry->actions->arr[entry->actionIndex]);
                entry->currentAction = action;
                if (!action)
                    continue;
                entry->currentActionSalvaged = false;
                action->step(dt);

                // Gives back the extra reference; an action removed in its own step is not asked
                // isDone and not stopped here.
                if (entry->currentActionSalvaged) {
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    // Cleared so that removeAction below takes no extra reference, which would not
                    // be given back.
                    entry->currentAction = nullptr;
                    // Its stop may have removed it already (a delayed call
                    // that stops its node's actions).
                    if (entry->currentActionSalvaged)
                        action->release();
                    else
                        removeAction(action);
                }
                entry->currentAction = nullptr;
            }
        }

        // Read after the walk, so that entries added meanwhile are visited in
        // this frame.
        m_nextTarget = nextEntry(entry);

        // A marked entry may have got new actions since, hence the count. A reference count of 1
        // is the manager's own: with no other holder, the node is let go together with its
        // actions.
        if (m_currentTargetSalvaged && entry->actions->num == 0)
            deleteEntry(entry);
        else if (entry->target->getReferenceCount() == 1)
            deleteEntry(entry);
    }
    m_currentTarget = nullptr;
    m_nextTarget = nullptr;
}

}  // namespace engine
