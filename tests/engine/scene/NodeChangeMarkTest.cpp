/*
 * Checks that whatever alters the look of a node raises the global change count, and that reads
 * and repeated values do not. marks() runs one change and compares the count before and after it.
 * One test walks through a table of setters, the other steps a sequence of actions by hand.
 */
#include "engine/director/EngineFixture.h"

#include "engine/core/ChangeMark.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <functional>

namespace {

using namespace engine;

class NodeChangeMarkTest : public EngineTest {
protected:
    // Whether doing it marked a change of what the windows show.
    static bool marks(const std::function<void()>& change)
    {
        // Only whether the count moved matters, not by how much, so a change may mark more than
        // once.
        const uint64_t before = ChangeMark::count();
        change();
        return ChangeMark::count() != before;
    }
};

// What a node shows changes only through these: each marks a change, so a
// window at rest is drawn again; setting what a node already has does not.
TEST_F(NodeChangeMarkTest, EveryChangeOfWhatANodeShowsMarksOne)
{
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    Sprite* sprite = Sprite::create();
    DrawNode* shapes = DrawNode::create();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool marks;
    };
    // The order of the cases matters, as they share their nodes: the repeated position needs the
    // one set before it, the removal needs the child added before it, and the node must still have
    // its parent for the last case that uses it to change something.
    const Case cases[] = {
        {"position", [node] { node->setPosition(5, 6); }, true},
        {"the same position", [node] { node->setPosition(5, 6); }, false},
        {"scale x", [node] { node->setScaleX(2); }, true},
        {"rotation", [node] { node->setRotation(30); }, true},
        {"skew", [node] { node->setSkewX(10); }, true},
        {"content size", [node] { node->setContentSize(Size(10, 10)); }, true},
        {"visibility", [node] { node->setVisible(false); }, true},
        {"opacity", [node] { node->setOpacity(10); }, true},
        {"colour", [node] { node->setColor(Color3B(1, 2, 3)); }, true},
        {"z order", [node] { node->setLocalZOrder(4); }, true},
        {"a child added", [node] { node->addChild(Node::create()); }, true},
        {"a child removed", [node] { node->removeAllChildren(); }, true},
        {"taken from its parent", [node] { node->removeFromParent(); }, true},
        {"sprite rectangle", [sprite] { sprite->setTextureRect(Rect(0, 0, 4, 4)); }, true},
        {"shapes drawn", [shapes] { shapes->drawLine(Vec2(0, 0), Vec2(4, 4), Color4F(1, 0, 0, 1)); }, true},
        {"shapes cleared", [shapes] { shapes->clear(); }, true},
        {"reading", [node] { (void)node->getPosition(); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks(c.change), c.marks) << c.name;
}

// A rotation marks each step it turns the node; the delay after it marks
// nothing until the call at its end runs.
TEST_F(NodeChangeMarkTest, AnActionMarksOnlyTheStepsThatChangeSomething)
{
    Node* node = Node::create();
    // The node is in no scene, so it is entered by hand; otherwise its actions would stay paused.
    // The onExit() at the end matches it.
    node->onEnter();
    bool called = false;
    node->runAction(Sequence::create(RotateBy::create(0.2f, 90), DelayTime::create(1),
                                     CallFunc::create([&called] { called = true; }), nullptr));
    ActionManager* actions = director->getActionManager();
    // Uses up the first step, which only starts the sequence, so that the times below count from
    // 0.
    actions->update(0);
    EXPECT_TRUE(marks([actions] { actions->update(0.1f); })) << "turning";
    // Reaches 0.25 seconds, past the rotation's 0.2, so this step finishes the turn and begins the
    // delay.
    EXPECT_TRUE(marks([actions] { actions->update(0.15f); })) << "the last turn";
    EXPECT_FALSE(marks([actions] { actions->update(0.3f); })) << "waiting";
    EXPECT_FALSE(marks([actions] { actions->update(0.3f); })) << "waiting";
    EXPECT_FALSE(called);
    // The two waiting steps reach 0.85 seconds; this one reaches 1.45 and passes the delay's end
    // at 1.2, so the call runs.
    EXPECT_TRUE(marks([actions] { actions->update(0.6f); })) << "the call";
    EXPECT_TRUE(called);
    node->onExit();
}

}  // namespace
