/*
 * Checks how panes are marked as selected: one SelectNode holds the selection for the whole
 * program, and a frame added to the pane as a child shows it. Tests select either directly or
 * through a click on a pane with touch selection on. Whether frames are shown, and in which style,
 * is static state shared by the panes, so teardown sets both back.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "engine/scene/DrawNode.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

// A pane: a node that is its own marked node.
class Pane : public Node, public SelectNode {
public:
    static Pane* create(const Rect& rect)
    {
        auto* pane = new Pane();
        pane->setPosition(rect.origin);
        pane->setContentSize(rect.size);
        // The scene keeps the pane alive once it is added, so callers hold a plain pointer and do
        // not delete it.
        pane->autorelease();
        return pane;
    }

private:
    // Node comes first in the list of bases, so it is already constructed when its pointer is
    // handed to SelectNode.
    Pane() : SelectNode(this) {}
};

class SelectNodeTest : public WidgetTest {
protected:
    void TearDown() override
    {
        SelectNode::setFramesShown(true);
        SelectNode::setFrameStyle(true);
        WidgetTest::TearDown();
    }

    // Panes are 200 x 200 at height 0. With x at 0 and 300 they do not overlap, and a click at
    // (100, 100) concerns only the first.
    Pane* addPane(float x)
    {
        Pane* pane = Pane::create(Rect(x, 0, 200, 200));
        scene->addChild(pane);
        return pane;
    }

    // A pane that has no frame yet counts as not shown.
    static bool frameShown(Pane* pane) { return pane->getFrame() && pane->getFrame()->isVisible(); }
};

TEST_F(SelectNodeTest, SelectingOneDeselectsTheOthers)
{
    Pane* left = addPane(0);
    Pane* right = addPane(300);
    left->setNodeSelected(true);
    EXPECT_EQ(SelectNode::getSelectedNode(), left);
    ASSERT_NE(left->getFrame(), nullptr);
    EXPECT_EQ(left->getFrame()->getParent(), left);
    EXPECT_EQ(left->getFrame()->getLocalZOrder(), SelectNode::kFrameZ);
    EXPECT_TRUE(frameShown(left));

    // Nothing deselects the left pane explicitly; selecting the right one has to hide the left
    // frame.
    right->setNodeSelected(true);
    EXPECT_EQ(SelectNode::getSelectedNode(), right);
    EXPECT_FALSE(frameShown(left));
    EXPECT_TRUE(frameShown(right));
}

TEST_F(SelectNodeTest, FramesOffHideEveryFrameButKeepTheSelection)
{
    Pane* left = addPane(0);
    addPane(300);
    left->setNodeSelected(true);
    SelectNode::setFramesShown(false);
    EXPECT_FALSE(frameShown(left));
    EXPECT_EQ(SelectNode::getSelectedNode(), left);
    // A style change while frames are off draws nothing.
    SelectNode::setFrameStyle(false);
    EXPECT_FALSE(frameShown(left));
    SelectNode::setFramesShown(true);
    SelectNode::setFrameStyle(true);
    EXPECT_TRUE(frameShown(left));
}

TEST_F(SelectNodeTest, APressSelectsThePaneAndStillReachesItsWidgets)
{
    Pane* pane = addPane(0);
    Pane* other = addPane(300);
    other->setNodeSelected(true);
    // The button stands where the click lands. One click must both select the pane and reach the
    // button, so the pane may not swallow the press.
    PanelButton* button = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, Size(50, 50));
    button->setPosition(100, 100);
    int clicks = 0;
    button->clickCallback = [&clicks](PanelButton*) { ++clicks; };
    pane->addChild(button);
    pane->setTouchSelect(true);

    click(100, 100);
    EXPECT_EQ(SelectNode::getSelectedNode(), pane);
    EXPECT_EQ(clicks, 1);
    // A hidden pane is not selected by a press.
    pane->setVisible(false);
    // The other pane takes the selection first, so a press wrongly accepted by the hidden pane
    // would show as a change.
    other->setTouchSelect(true);
    other->setNodeSelected(true);
    click(100, 100);
    EXPECT_EQ(SelectNode::getSelectedNode(), other);
    // The pane is visible again for the next click, which leaves the switched-off touch selection
    // as the only thing that stops it.
    pane->setTouchSelect(false);
    pane->setVisible(true);
    click(100, 100);
    EXPECT_EQ(SelectNode::getSelectedNode(), other);
}

TEST_F(SelectNodeTest, TheFrameComesBackToAPaneThatDroppedItsChildren)
{
    Pane* pane = addPane(0);
    pane->setNodeSelected(true);
    // The frame is a child and goes with the others. Selecting the pane again must restore it even
    // though the pane was already selected.
    pane->removeAllChildren();
    pane->setNodeSelected(true);
    ASSERT_NE(pane->getFrame(), nullptr);
    EXPECT_EQ(pane->getFrame()->getParent(), pane);
}

TEST_F(SelectNodeTest, ADestroyedSelectionIsForgotten)
{
    Pane* pane = addPane(0);
    pane->setTouchSelect(true);
    pane->setNodeSelected(true);
    // This drops the scene's hold on the pane, so the local pointer must not be used afterwards.
    pane->removeFromParent();
    clearFrame();
    EXPECT_EQ(SelectNode::getSelectedNode(), nullptr);
    // Its press listener went with it.
    click(100, 100);
    EXPECT_EQ(SelectNode::getSelectedNode(), nullptr);
}

}  // namespace
