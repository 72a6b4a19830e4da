// What the drawing-tool manager asks of its neighbours: the pane's drawing
// tip (a real pane's), the highlighter mode, the drawing file and the alert
// lines, the last two faked here.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolNeighbours.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"

#include <algorithm>

using namespace engine;

namespace {

class FakeStorage : public DrawingStorage {
public:
    void save(DrawingToolManager& tools, bool upload) override
    {
        saves.push_back(upload);
        tools.setChanged(false);
    }
    void beginLoad(DrawingToolManager&) override {}
    void loadLocalFile(DrawingToolManager&) override {}
    void loadServerList(DrawingToolManager&, uint32_t, const std::map<uint64_t, std::string>&) override {}
    void onServerFileResponse(DrawingToolManager&, const std::string&) override {}
    int writeTools(DrawingToolManager&, std::string&) override { return 0; }

    std::vector<bool> saves;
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
        pane = ChartWindow::create("", "", Size(1000, 536));
        ASSERT_NE(pane, nullptr);
        scene->addChild(pane);
        tools.reset(DrawingToolManager::create(view, pane));
        tools->setPeriodKey(kMinutes);
        tools->resize(1000, 500);
        DrawingToolNeighbours::setStorage(&storage);
        DrawingToolNeighbours::setAlertLines(&alertLines);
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
        DrawingToolNeighbours::setStorage(nullptr);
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

    PanelButton* tip() const { return pane->getDrawingTip(); }

    ChartWindow* pane = nullptr;
    FakeStorage storage;
    FakeAlertLines alertLines;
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
    tools->onPropertyAction(1);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getCurrentTool(), line) << "the ended tool is selected";
    EXPECT_FALSE(tip()->isVisible());

    tools->onMouseDown(at(30, 300));
    EXPECT_TRUE(tools->getTools().empty()) << "an unfinished tool does not outlive its selection";
}

TEST_F(DrawingToolNeighboursTest, ChoosingTheHighlighterAgainOrEscapeEndsItsMode)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_TRUE(tip()->isVisible());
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

    EXPECT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getTools(), std::vector<DrawingBase*>{first}) << "the empty pending stroke goes";

    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    tools->onKey(DrawingToolManager::kEscapeKey);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor);
}

TEST_F(DrawingToolNeighboursTest, ClearingTheDrawingsKeepsTheAlertLinesAndSavesWithUpload)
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
    EXPECT_EQ(storage.saves, std::vector<bool>{true});
    EXPECT_TRUE(poster.names.empty()) << "the save deletes them on the service";

    // A new version from the service is saved locally only.
    tools->onUploadReply(5);
    tools->onUploadReply(5);
    EXPECT_EQ(storage.saves, (std::vector<bool>{true, false}));
    tools->onDeleteReply(6);
    EXPECT_EQ(storage.saves.size(), 2u);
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
