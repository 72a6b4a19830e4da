#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;
struct ActionTargetEntry;

// Runs every action of every node: one entry per node that has actions,
// walked in the order the nodes were first given an action. The manager
// retains each action it runs and each node with an entry, and drops a
// node's entry as soon as nothing else holds the node. An action's step may
// add or remove actions of any node, itself included. Main thread only.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    // Removes every action, without stopping any.
    ~ActionManager() override;

    // Files the action under the node and starts it there. The paused flag
    // counts only for the node's first action. Null arguments are ignored.
    void addAction(Action* action, Node* target, bool paused);

    // Removal never stops an action: only one that finishes in update is
    // stopped.
    void removeAction(Action* action);
    // The node's first action with the tag, and only that one.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The node's first action with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    // How many actions the node has filed.
    int getNumberOfRunningActionsInTarget(const Node* target) const;

    // The node's actions are not stepped while it is paused. A node without
    // actions is ignored.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action once, with the frame's seconds.
    void update(float dt);
    // Seconds during which every action of a node that is not paused only
    // waits: 0 while one moves something, infinity when there is none.
    float secondsOfRest() const;

private:
    ActionTargetEntry* findEntry(const Node* target) const;
    void removeActionAtIndex(int index, ActionTargetEntry* entry);
    // Deletes the entry now, or at the end of its turn while update steps it.
    void deleteEntryUnlessCurrent(ActionTargetEntry* entry);
    void deleteEntry(ActionTargetEntry* entry);

    // The table's head, which is also the first entry in walking order.
    ActionTargetEntry* m_targets = nullptr;
    // The entry being stepped, and whether it lost its last action meanwhile.
    ActionTargetEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    // The entry update visits next; an entry deleted from under the walk
    // passes it on to its successor.
    ActionTargetEntry* m_nextTarget = nullptr;
};

}  // namespace engine
