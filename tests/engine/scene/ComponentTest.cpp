/*
 * Checks how a node takes on, steps and drops its components. A logging component writes each
 * hook, with whether it has an owner at that moment, into the fixture's log, and the tests compare
 * that log after adding, entering, stepping and removing. Scheduler ticks are given by hand, and
 * clearing the frame drops the autoreleased references. A "freed" line therefore marks the moment
 * the last holder let go.
 */
#include "engine/director/EngineFixture.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A component that logs its hooks with the owner it has at that moment
// ("owned" or "unowned"), and its destruction.
class LoggingComponent : public Component {
public:
    static LoggingComponent* create(const std::string& name, Log* log)
    {
        auto* component = new LoggingComponent();
        component->setName(name);
        // note writes through this pointer without a check, even from the destructor, so it is set
        // before the component is handed out. The log must outlive the component.
        component->m_log = log;
        component->autorelease();
        return component;
    }
    // The base part is still alive while this body runs, so the name and the owner can still be
    // read.
    ~LoggingComponent() override { note("freed"); }

    void update(float) override
    {
        note("update");
        // The hook is called through a copy, so the callable stays alive even if the call removes
        // this component or replaces onUpdate.
        if (auto hook = onUpdate)
            hook();
    }
    void onEnter() override { note("enter"); }
    void onExit() override { note("exit"); }
    void onAdd() override { note("add"); }
    void onRemove() override { note("remove"); }

    std::function<void()> onUpdate;

private:
    void note(const std::string& what)
    {
        // The owner is asked for at the time of the call, which shows whether it is set before
        // onAdd and cleared after onRemove.
        m_log->push_back(getName() + " " + what + (getOwner() ? " owned" : " unowned"));
    }

    Log* m_log = nullptr;
};

// A node that counts its per-frame updates.
class SteppedNode : public Node {
public:
    static SteppedNode* create()
    {
        auto* node = new SteppedNode();
        node->autorelease();
        return node;
    }
    void update(float delta) override
    {
        ++updates;
        // The tick is passed on, so that counting does not replace what a node does in its own
        // update.
        Node::update(delta);
    }
    int updates = 0;
};

class ComponentTest : public EngineTest {
protected:
    // Goes straight to the scheduler without a main loop round, so a step by itself neither draws
    // nor clears the frame.
    void step() { director->getScheduler()->update(0.1f); }

    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        // The scene runs from here on, so nodes added to it enter at once.
        director->setNextScene();
        return scene;
    }

    Log log;
};

TEST_F(ComponentTest, ASecondComponentOfTheSameNameIsRefused)
{
    Node* node = Node::create();
    LoggingComponent* first = LoggingComponent::create("layout", &log);
    LoggingComponent* second = LoggingComponent::create("layout", &log);
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent("layout"), first);
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent("other"), nullptr);
    // The refused component never heard onAdd and got no owner; only the first one left a line.
    EXPECT_EQ(log, (Log{"layout add owned"}));
}

TEST_F(ComponentTest, ARemovedComponentLosesItsOwnerBeforeItIsReleased)
{
    Node* node = Node::create();
    // clearFrame below would otherwise free the node together with its component.
    node->retain();
    node->addComponent(LoggingComponent::create("a", &log));
    clearFrame();  // only the node holds the component now
    log.clear();

    EXPECT_TRUE(node->removeComponent("a"));
    // onRemove still sees the owner; it is cleared before the reference is dropped. The node was
    // the last holder, so the component is freed within the call.
    EXPECT_EQ(log, (Log{"a remove owned", "a freed unowned"}));
    EXPECT_FALSE(node->removeComponent("a"));
    // A node that never had a component answers false as well.
    EXPECT_FALSE(Node::create()->removeComponent("a"));
    node->release();
}

TEST_F(ComponentTest, ComponentsAreSteppedAndHearTheEnterAndExitOfTheirNode)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    node->addComponent(LoggingComponent::create("a", &log));
    step();  // not running: the update waits
    scene->addChild(node);
    step();
    node->removeFromParent();
    // Two steps but one update, as the first came before the node entered. There is no "remove"
    // line: leaving the scene keeps the component attached.
    EXPECT_EQ(log, (Log{"a add owned", "a enter owned", "a update owned", "a exit owned"}));
}

TEST_F(ComponentTest, WithAllComponentsRemovedTheNodeIsNoLongerStepped)
{
    Scene* scene = runMainScene();
    SteppedNode* node = SteppedNode::create();
    scene->addChild(node);
    node->addComponent(LoggingComponent::create("a", &log));
    node->addComponent(LoggingComponent::create("b", &log));
    step();
    // One tick counts once, although two components share it.
    EXPECT_EQ(node->updates, 1);
    node->removeAllComponents();
    EXPECT_EQ(node->getComponent("a"), nullptr);
    log.clear();
    step();
    // The count stays at 1, so the node itself left the scheduler; it is not merely ticked with
    // nothing to step.
    EXPECT_EQ(node->updates, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ComponentTest, AComponentMayRemoveItselfAndOthersWhileStepped)
{
    Scene* scene = runMainScene();
    Node* node = Node::create();
    scene->addChild(node);
    LoggingComponent* a = LoggingComponent::create("a", &log);
    LoggingComponent* b = LoggingComponent::create("b", &log);
    node->addComponent(a);
    node->addComponent(b);
    // From here only the node holds the components, so a removal inside an update drops the last
    // lasting reference to the one being stepped.
    clearFrame();
    const auto removeBoth = [node] {
        node->removeComponent("a");
        node->removeComponent("b");
    };
    // Both get the same hook, so the test does not depend on which is stepped first.
    a->onUpdate = removeBoth;
    b->onUpdate = removeBoth;
    log.clear();
    step();
    // Whichever went first removed both; the other was not stepped and both
    // were freed once the step was over.
    ASSERT_EQ(log.size(), 5u) << ::testing::PrintToString(log);
    // substr(1) cuts off the one-letter name, so either order passes. The five lines are one
    // update, two removals and two destructions.
    EXPECT_EQ(log[0].substr(1), " update owned");
    EXPECT_EQ(std::count(log.begin(), log.end(), "a freed unowned"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b freed unowned"), 1);
    EXPECT_EQ(log.back().substr(1), " freed unowned");
}

TEST_F(ComponentTest, ANodeFreesItsComponentsWithItself)
{
    Node* node = Node::create();
    node->addComponent(LoggingComponent::create("a", &log));
    clearFrame();
    // The frame held the only reference to the node. While the node is being destroyed, onRemove
    // still finds it as the owner.
    EXPECT_EQ(log, (Log{"a add owned", "a remove owned", "a freed unowned"}));
    (void)node;
}

}  // namespace
