/*
 * Runs actions that do their work in a single step, calling functions or members, hiding, showing
 * and removing nodes, and checks the effect and what the actions keep alive. Some tests go through
 * the manager and frame(), others call startWithTarget() and update(1) by hand. Effects are mostly
 * read from the shared log, in the order they happened.
 */
#include "engine/scene/ActionProbe.h"
#include "engine/scene/CallFuncN.h"
#include "engine/scene/Hide.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Show.h"

using namespace engine;

namespace {

// A reference-counted object with a member to call; logs its end.
class Receiver : public Ref {
public:
    // The log is not owned and must outlive the receiver, whose destructor still writes to it.
    explicit Receiver(ActionLog* log) : m_log(log) {}
    ~Receiver() override { m_log->push_back("receiver freed"); }
    void ring() { m_log->push_back("ring"); }
    void ringFor(Node* node) { m_log->push_back("ring for " + node->getName()); }

private:
    ActionLog* m_log;
};

}  // namespace

TEST_F(ActionTest, InstantActionActsInItsFirstFrameAndIsRemovedThen)
{
    Node* n = node();
    manager->addAction(CallFunc::create([this] { log.push_back("called"); }), n, false);
    EXPECT_TRUE(log.empty());
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"called"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(n), 0);
}

// The object of a member call lives as long as the action, clones included.
TEST_F(ActionTest, CallFuncKeepsItsObjectAliveUntilItGoes)
{
    Node* n = node();
    auto* receiver = new Receiver(&log);
    auto* call = CallFunc::create(receiver, &Receiver::ring);
    CallFunc* copy = call->clone();
    // The test's own reference keeps the copy past the frame; the release() further down gives it
    // back.
    copy->retain();
    // From here on only the two actions hold the receiver. After the frame the log has no
    // "receiver freed", because the copy still needs it.
    receiver->release();
    manager->addAction(call, n, false);
    frame(0.1f);
    EXPECT_EQ(log, (ActionLog{"ring"}));

    copy->execute();
    copy->release();
    EXPECT_EQ(log, (ActionLog{"ring", "ring", "receiver freed"}));
}

TEST_F(ActionTest, CallFuncNPassesTheNodeItRunsOn)
{
    Node* n = node();
    Node* seen = nullptr;
    manager->addAction(CallFuncN::create([&seen](Node* target) { seen = target; }), n, false);
    frame(0.1f);
    EXPECT_EQ(seen, n);

    // The member form calls the member on its object with the node; a clone
    // does the same and keeps the object alive.
    n->setName("n");
    auto* receiver = new Receiver(&log);
    auto* call = CallFuncN::create(receiver, &Receiver::ringFor);
    ASSERT_NE(call, nullptr);
    // The cast gives the null pointer a member type from which create() can deduce its class.
    EXPECT_EQ(CallFuncN::create(receiver, static_cast<void (Receiver::*)(Node*)>(nullptr)), nullptr);
    CallFuncN* copy = call->clone();
    receiver->release();
    manager->addAction(call, n, false);
    manager->addAction(copy, n, false);
    frame(0.1f);
    // At least two, not exactly two, since the receiver's end may add a line; stopping here also
    // protects the indexing below.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "ring for n");
    EXPECT_EQ(log[1], "ring for n");
}

TEST_F(ActionTest, HideAndShowUndoEachOther)
{
    Node* n = node();
    ActionInstant* hide = Hide::create();
    ActionInstant* show = hide->reverse();
    hide->startWithTarget(n);
    hide->update(1);
    EXPECT_FALSE(n->isVisible());
    show->startWithTarget(n);
    show->update(1);
    EXPECT_TRUE(n->isVisible());
    ActionInstant* again = show->reverse();
    again->startWithTarget(n);
    again->update(1);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionTest, RemoveSelfWithoutCleanupLeavesTheNodesOtherActions)
{
    Node* parent = node();
    Node* child = node();
    parent->addChild(child);
    manager->addAction(RemoveSelf::create(false), child, false);
    manager->addAction(ProbeAction::create(1, &log, "other"), child, false);
    frame(0.1f);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // RemoveSelf has finished and gone; the one left is the probe, with 0.1 of its 1 second at
    // most behind it.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 1);
}
