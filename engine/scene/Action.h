#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Node;

// A small object that changes a node over time. The action manager files it
// under the node it was last started on (its owner), starts it, steps it once
// a frame and stops it when it is done. Main thread only.
class Action : public Ref, public Clonable {
public:
    static constexpr int INVALID_TAG = -1;

    // "<Action | Tag = %d", without a closing bracket.
    virtual std::string getDescription() const;
    // The action that undoes this one, autoreleased; null when there is none.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    // Owner and target become the node.
    virtual void startWithTarget(Node* target);
    // The target becomes null; the owner stays.
    virtual void stop() { m_target = nullptr; }
    // Called once a frame with the frame's seconds.
    virtual void step(float /*dt*/) {}
    // Progress from 0 to 1.
    virtual void update(float /*time*/) {}
    // Seconds from now during which its steps only wait and change nothing,
    // so the frame loop may sleep; 0 when the next step may change
    // something.
    virtual float secondsOfRest() const { return 0; }
    // A fresh, autoreleased action with the same parameters; null for the
    // base classes.
    Action* clone() const override { return nullptr; }

    // The node acted on while running; null once stopped.
    Node* getTarget() const { return m_target; }
    // The node the action was last started on, also after it stopped.
    Node* getOwner() const { return m_owner; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_owner = nullptr;
    Node* m_target = nullptr;
    int m_tag = INVALID_TAG;
};

}  // namespace engine
