// What the drawing-tool manager asks of its pane: the drawing tip (a real
// pane's) and the highlighter mode.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/GeneralModule/ToolsBar.h"

#include <algorithm>

using namespace engine;

namespace {

// Drives the manager with presses, drags, releases and keys, then reads back its state, its tool
// list and the pane's tip button. The base fixture's manager has no pane, so set-up replaces it
// with one on the same view that also knows a real pane. Starting either tool shows the tip;
// confirming the tip, choosing the highlighter again or pressing Escape brings the manager back to
// idle. Teardown drops the manager before the pane it was given.
class DrawingToolNeighboursTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        pane = ChartWindow::create("", "", Size(1000, 536));
        ASSERT_NE(pane, nullptr);
        scene->addChild(pane);
        tools.reset(DrawingToolManager::create(view, pane));
        tools->setPeriodKey(kMinutes);
        tools->resize(1000, 500);
        // A polygonal line and a highlighter that place like segments.
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, [] { return new PlainSegment; });
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, [] { return new HighlighterSegment; });
    }

    void TearDown() override
    {
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, nullptr);
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, nullptr);
        tools.reset();
        pane->removeFromParent();
        DrawingToolsTest::TearDown();
    }

    class HighlighterSegment : public DrawingLine {
    public:
        HighlighterSegment() : DrawingLine(DRAW_HIGHLIGHTER, 999) {}
    };

    PanelButton* tip() const { return pane->getDrawingTip(); }

    ChartWindow* pane = nullptr;
};

}  // namespace

TEST_F(DrawingToolNeighboursTest, TheTipEndsAToolOfManyPointsAndAnUnfinishedOneGoesWhenDeselected)
{
    ASSERT_NE(tip(), nullptr);
    ASSERT_TRUE(tools->startDrawing(DRAW_POLYGONAL_LINE));
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_EQ(tip()->getTag(), 1) << "it ends the tool";
    DrawingBase* line = tools->getCurrentTool();
    tools->onMouseDown(at(4, 104));
    tools->onTipConfirm();
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getCurrentTool(), line) << "the ended tool is selected";
    EXPECT_FALSE(tip()->isVisible());

    // The line has only the point pressed at bar 4, so this press, far away from it, deselects the
    // line and the manager drops it from its list.
    tools->onMouseDown(at(30, 300));
    EXPECT_TRUE(tools->getTools().empty()) << "an unfinished tool does not outlive its selection";
}

TEST_F(DrawingToolNeighboursTest, ChoosingTheHighlighterAgainOrEscapeEndsItsMode)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_TRUE(tip()->isVisible());
    // The tip sits 30 left of and 20 below the upper right corner of the 1000 x 500 area: (970,
    // 480) from the view's position.
    EXPECT_EQ(tip()->getPosition(), pane->getKLineView()->getPosition() + Vec2(1000 - 30, 500 - 20))
        << "to the view's upper right";
    DrawingBase* first = tools->getCurrentTool();
    tools->onMouseDown(at(4, 104));
    tools->onDrag(at(5, 106));
    EXPECT_EQ(first->getPoints().size(), 2u) << "a drag adds the stroke's points";
    EXPECT_TRUE(tools->onMouseUp(at(5, 106)));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing) << "a release starts the next stroke";
    DrawingBase* second = tools->getCurrentTool();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->getPoints().empty());

    // The call returns true although no new stroke begins: with the highlighter already active it
    // leaves the mode.
    EXPECT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getTools(), std::vector<DrawingBase*>{first}) << "the empty pending stroke goes";

    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    tools->onKey(DrawingToolManager::kEscapeKey);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    // The stroke made by this second start has no points, so Escape drops it and the finished
    // first stroke is the one left.
    EXPECT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor);
}
