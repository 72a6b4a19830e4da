// What the drawing-tool manager asks of its neighbours: the pane's drawing
// tip and the highlighter mode, each faked here.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolNeighbours.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"

#include <algorithm>

using namespace engine;

namespace {

class FakeTip : public DrawingTip {
public:
    void show(DrawingKLine&) override { calls.push_back("show"); }
    void setTag(DrawingKLine&, int tag) override { calls.push_back("tag " + std::to_string(tag)); }
    void hide(DrawingKLine&) override { calls.push_back("hide"); }
    void moveTo(DrawingKLine&, const Vec2& point) override
    {
        calls.push_back("move");
        lastMove = point;
    }
    Vec2 lastMove;

    std::vector<std::string> calls;
};

class DrawingToolNeighboursTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        DrawingToolNeighbours::setTip(&tip);
        // A polygonal line and a highlighter that place like segments.
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, [] { return new PlainSegment; });
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, [] { return new HighlighterSegment; });
    }

    void TearDown() override
    {
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, nullptr);
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, nullptr);
        DrawingToolNeighbours::setTip(nullptr);
        DrawingToolsTest::TearDown();
    }

    class HighlighterSegment : public DrawingLine {
    public:
        HighlighterSegment() : DrawingLine(DRAW_HIGHLIGHTER, 999) {}
    };

    FakeTip tip;
};

}  // namespace

TEST_F(DrawingToolNeighboursTest, TheTipEndsAToolOfManyPointsAndAnUnfinishedOneGoesWhenDeselected)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_POLYGONAL_LINE));
    EXPECT_EQ(tip.calls, std::vector<std::string>{"show"});
    DrawingBase* line = tools->getCurrentTool();
    tools->onMouseDown(at(4, 104));
    tools->onPropertyAction(1);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getCurrentTool(), line) << "the ended tool is selected";
    EXPECT_EQ(tip.calls.back(), "hide");

    tools->onMouseDown(at(30, 300));
    EXPECT_TRUE(tools->getTools().empty()) << "an unfinished tool does not outlive its selection";
}

TEST_F(DrawingToolNeighboursTest, ChoosingTheHighlighterAgainOrEscapeEndsItsMode)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_EQ(tip.calls, (std::vector<std::string>{"show", "move"}));
    EXPECT_EQ(tip.lastMove, Vec2(1000 - 30, 500 - 20)) << "to the view's upper right";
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

    EXPECT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getTools(), std::vector<DrawingBase*>{first}) << "the empty pending stroke goes";

    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    tools->onKey(DrawingToolManager::kEscapeKey);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor);
}
