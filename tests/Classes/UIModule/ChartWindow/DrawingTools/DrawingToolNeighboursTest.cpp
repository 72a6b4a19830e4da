// What the drawing-tool manager asks of its neighbours: the pane's drawing
// tip, the highlighter mode and the alert lines, each
// faked here.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/WarnInfo.h"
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

// An alert line: a one-point segment under the alert type, counting the
// alerts its deletions would delete.
class AlertSegment : public DrawingLine {
public:
    AlertSegment() : DrawingLine(DRAW_PRICE_ALERT, 1) {}
    void onDelete() override { ++deletedAlerts; }

    static inline int deletedAlerts = 0;
};

class FakeAlertLines : public AlertLines {
public:
    DrawingBase* create(DrawingKLine&, const WarnInfo& alert) override
    {
        auto* line = new AlertSegment;
        line->setAlertId(alert.warnId);
        return line;
    }
    void update(DrawingBase& line, const WarnInfo&) override { updated.push_back(line.getAlertId()); }
    void markTriggered(DrawingBase& line) override { triggered.push_back(line.getAlertId()); }

    std::vector<uint32_t> updated;
    std::vector<uint32_t> triggered;
};

class DrawingToolNeighboursTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        DrawingToolNeighbours::setTip(&tip);
        DrawingToolNeighbours::setAlertLines(&alertLines);
        // A polygonal line and a highlighter that place like segments.
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, [] { return new PlainSegment; });
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, [] { return new HighlighterSegment; });
    }

    void TearDown() override
    {
        DrawingToolTypes::setMaker(DRAW_POLYGONAL_LINE, nullptr);
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, nullptr);
        DrawingToolNeighbours::setTip(nullptr);
        DrawingToolNeighbours::setAlertLines(nullptr);
        DrawingToolsTest::TearDown();
    }

    class HighlighterSegment : public DrawingLine {
    public:
        HighlighterSegment() : DrawingLine(DRAW_HIGHLIGHTER, 999) {}
    };

    static WarnInfo alert(uint32_t id)
    {
        WarnInfo record;
        record.warnId = id;
        return record;
    }
    size_t toolsOfType(int type) const
    {
        const std::vector<DrawingBase*> list = tools->getTools();
        return size_t(std::count_if(list.begin(), list.end(), [type](DrawingBase* t) { return t->getType() == type; }));
    }

    FakeTip tip;
    FakeAlertLines alertLines;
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

TEST_F(DrawingToolNeighboursTest, ClearingTheDrawingsKeepsTheAlertLines)
{
    drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    tools->updateWarn(alert(41));
    ASSERT_EQ(toolsOfType(DRAW_PRICE_ALERT), 1u);
    poster.names.clear();
    tools->removeAllDrawings();
    EXPECT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(toolsOfType(DRAW_PRICE_ALERT), 1u);
    EXPECT_TRUE(tools->getPendingUploads().empty());
    EXPECT_TRUE(tools->getPendingModifications().empty());
    EXPECT_TRUE(poster.names.empty()) << "the save deletes them on the service";
}

TEST_F(DrawingToolNeighboursTest, AlertLinesFollowTheirAlertsAndNeverWaitForUpload)
{
    AlertSegment::deletedAlerts = 0;
    tools->updateWarn(alert(7));
    tools->updateWarn(alert(7));
    tools->updateWarn(alert(8));
    EXPECT_EQ(toolsOfType(DRAW_PRICE_ALERT), 2u);
    EXPECT_EQ(alertLines.updated, std::vector<uint32_t>{7});
    EXPECT_TRUE(tools->getPendingUploads().empty());

    tools->triggerWarn(alert(8));
    tools->triggerWarn(alert(9));
    EXPECT_EQ(alertLines.triggered, std::vector<uint32_t>{8});
    tools->removeWarn(7);
    tools->removeWarn(99);
    EXPECT_EQ(toolsOfType(DRAW_PRICE_ALERT), 1u);
    poster.names.clear();
    tools->removeDrawToolByType(DRAW_PRICE_ALERT);
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_TRUE(poster.names.empty());
    EXPECT_EQ(AlertSegment::deletedAlerts, 0) << "a line removed with its alert leaves the alert alone";

    tools->updateWarn(alert(10));
    EXPECT_TRUE(tools->deleteTool(tools->getTools().front()));
    EXPECT_EQ(AlertSegment::deletedAlerts, 1) << "the user's deletion deletes the alert";
}
