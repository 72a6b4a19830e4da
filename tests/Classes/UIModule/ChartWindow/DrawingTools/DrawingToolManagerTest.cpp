// The drawing-tool manager: starting and placing tools, selection and the
// property bar, deleting, the per-view flags, the tool ids and the lists of
// tools waiting for upload and modification.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"
#include "Classes/WorldNeighbours.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// Drives the manager the way a chart view does, with presses, hovers, keys and elapsed time, and
// checks what it leaves behind: tools, selection, cursor, flags and pending lists. Requests are
// caught by the fixture's poster, and usage events are read from the session's queue. Both collect
// over a whole test, so tests clear them before the step they are about. The helpers below turn
// events, tool lists and request bodies into values that can be compared directly.
class DrawingToolManagerTest : public DrawingToolsTest {
protected:
    // The usage events queued so far, as type and JSON.
    std::vector<std::pair<int, std::string>> events() const
    {
        // Pairs compare and print as a whole, so a test can check the queue's content and order in
        // one expectation.
        std::vector<std::pair<int, std::string>> list;
        for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents())
            list.emplace_back(event.type, event.json);
        return list;
    }
    bool holds(const DrawingBase* tool) const
    {
        const std::vector<DrawingBase*> list = tools->getTools();
        // Looks for the address and never follows it, so it may be asked about a tool that has
        // been deleted.
        return std::find(list.begin(), list.end(), tool) != list.end();
    }
    // The count field of an upload or modification body: after the user id
    // (8), the code (2 + its bytes) and the period key (4).
    static uint32_t countIn(const std::string& body)
    {
        uint32_t count = 0;
        // 8 + 2 + 4 = 14 is right because the code is empty in these tests; a code with letters
        // would move the field. The bytes are copied, since the position in the body need not be
        // aligned for a 32-bit read.
        std::copy_n(body.data() + 14, 4, reinterpret_cast<char*>(&count));
        return count;
    }
};

}  // namespace

TEST_F(DrawingToolManagerTest, ASegmentIsPlacedByTwoPressesWithARubberBandBetween)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing);
    EXPECT_EQ(world.shape, DrawingToolManager::kCrosshairCursor);
    DrawingBase* segment = tools->getCurrentTool();
    ASSERT_NE(segment, nullptr);
    // The id is given when drawing starts, before the tool has a point.
    EXPECT_EQ(segment->getId(), DrawingToolManager::kFirstToolId);
    EXPECT_EQ(events(), (std::vector<std::pair<int, std::string>>{{10, R"({"code": "", "type": 4})"}}));

    tools->onHover(at(3, 104));
    EXPECT_TRUE(segment->getPoints().empty()) << "nothing follows the pointer before the first press";
    EXPECT_TRUE(tools->onMouseDown(at(3, 104)));
    ASSERT_EQ(segment->getPoints().size(), 1u);
    // The second hover moves the loose end and adds no third point. The tool stays invalid until a
    // press fixes that end.
    for (float bar : {6.0f, 9.0f}) {
        tools->onHover(at(bar, 112));
        ASSERT_EQ(segment->getPoints().size(), 2u);
        EXPECT_EQ(segment->getPoints()[1].time, timeOfBar(int(bar)));
        EXPECT_FALSE(segment->isValid());
    }
    EXPECT_TRUE(tools->onMouseDown(at(12, 108)));
    EXPECT_TRUE(segment->isValid());
    EXPECT_EQ(segment->getPoints()[1].time, timeOfBar(12));
    // The price went through a screen position and back, so it is compared with a tolerance, while
    // times are exact bars.
    EXPECT_NEAR(segment->getPoints()[1].price, 108, 0.01f);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(tools->getCurrentTool(), segment) << "a finished tool is selected";
    EXPECT_TRUE(tools->getPropertyBar()->isVisible());
    EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor);
    EXPECT_TRUE(tools->isChanged());
}

TEST_F(DrawingToolManagerTest, OnlyKnownInstalledTypesStartAndOnlyOneAtATime)
{
    // A refused type must leave no trace: no tool, no event, and the state and cursor as they
    // were.
    for (int type : {0, int(DRAW_POLYGON), int(DRAW_PRICE_ALERT), 31, -1}) {
        EXPECT_FALSE(tools->startDrawing(type)) << type;
        EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle) << type;
        EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor) << type;
    }
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_TRUE(events().empty());

    ASSERT_TRUE(tools->startDrawing(DRAW_RAY));
    EXPECT_FALSE(tools->startDrawing(DRAW_ARROW)) << "the first tool is not finished";
    EXPECT_EQ(tools->getTools().size(), 1u);
}

// Installed, the tools take the main scene's Shift state, which snaps their
// points.
TEST_F(DrawingToolManagerTest, TheMainScenesShiftStateReachesTheTools)
{
    // Fills the hooks through which the main scene reaches the tools; the test then calls those
    // hooks as the scene would.
    DrawingToolManager::install();
    ASSERT_TRUE(WorldNeighbours::shiftKeyDown);
    WorldNeighbours::shiftKeyDown(true);
    EXPECT_TRUE(DrawingBase::isShiftKeyDown());
    WorldNeighbours::shiftKeyDown(false);
    EXPECT_FALSE(DrawingBase::isShiftKeyDown());
    // So does the colour that a restored layout gives new drawings.
    ASSERT_TRUE(WorldNeighbours::drawingColourIndex);
    WorldNeighbours::drawingColourIndex(3);
    EXPECT_EQ(DrawingBase::getCurrentColorIndex(), 3);
    DrawingBase::resetCurrentColorIndex();
    // The hooks are static and outlive the test, so they are emptied here to keep later tests from
    // calling into the tools.
    WorldNeighbours::shiftKeyDown = nullptr;
    WorldNeighbours::drawingColourIndex = nullptr;
    ChartNeighbours::drawingTools = nullptr;
}

TEST_F(DrawingToolManagerTest, APointIsNeverPlacedBelowFivePoints)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    // The press is at a height of 2 and is raised to 5. The expected price comes from the view's
    // own conversion of 5, which allows an exact comparison.
    tools->onMouseDown(Vec2(at(4, 0).x, 2));
    ASSERT_EQ(tools->getCurrentTool()->getPoints().size(), 1u);
    EXPECT_EQ(tools->getCurrentTool()->getPoints()[0].price, view->yToPrice(5));
}

TEST_F(DrawingToolManagerTest, PressingEmptyChartDeselectsAndAnUnfinishedSelectedToolGoes)
{
    DrawingBase* kept = drawSegment(DRAW_RAY, at(5, 110), at(15, 120));
    ASSERT_EQ(tools->getCurrentTool(), kept);
    // False says that the press was not taken by a tool, though it has cleared the selection.
    EXPECT_FALSE(tools->onMouseDown(at(30, 300))) << "the view scrolls as usual";
    EXPECT_EQ(tools->getCurrentTool(), nullptr);
    EXPECT_FALSE(tools->getPropertyBar()->isVisible());
    EXPECT_FALSE(kept->isSelectedLookShown());
    EXPECT_TRUE(holds(kept));

    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    DrawingBase* unfinished = tools->getCurrentTool();
    tools->onMouseDown(at(4, 104));
    // Drops earlier requests, so the list checked below holds just what deselecting the unfinished
    // tool posts.
    poster.names.clear();
    tools->selectTool(nullptr, false);
    EXPECT_FALSE(holds(unfinished));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(poster.names, std::vector<std::string>{"drawing-delete"});
}

TEST_F(DrawingToolManagerTest, NewToolsTakeTheNextIdOfTheirRange)
{
    struct Case {
        std::vector<uint64_t> ids;
        uint64_t next;
    };
    // The next id is one above the highest within the range, and gaps are not filled: 10000005 and
    // 10000002 give 10000006. Ids from 20000000 up and those below 10000000 are passed over, so
    // 19999998 beside 20000001 gives 19999999.
    const Case cases[] = {
        {{}, 10000000},
        {{9999999, 20000000, 25000000}, 10000000},
        {{10000005, 10000002}, 10000006},
        {{19999998, 20000001}, 19999999},
    };
    for (const Case& c : cases) {
        // Without this the ids of the previous row would still count.
        tools->resetState();
        for (size_t i = 0; i < c.ids.size(); ++i) {
            DrawingBase* tool = drawSegment(DRAW_ARROW, at(2 + float(i), 104), at(4 + float(i), 106));
            ASSERT_NE(tool, nullptr);
            // Replaces the id given at the start of drawing.
            tool->setId(c.ids[i]);
        }
        EXPECT_EQ(tools->nextToolId(), c.next);
    }
}

TEST_F(DrawingToolManagerTest, AToolMadeAndDeletedBeforeTheUploadOnlyPostsItsDeletion)
{
    DrawingBase* segment = drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    // Copied now, because the tool is gone once the delete key has been handled.
    const uint64_t id = segment->getId();
    EXPECT_EQ(tools->getPendingUploads().count(id), 1u);
    EXPECT_EQ(tools->getPendingModifications().count(id), 1u) << "placing is a change too";
    SessionMgr::getInstance()->clearEvents();

    tools->onKey(DrawingToolManager::kDeleteKey);
    EXPECT_FALSE(holds(segment));
    EXPECT_TRUE(tools->getPendingUploads().empty());
    EXPECT_TRUE(tools->getPendingModifications().empty());
    EXPECT_EQ(events(), (std::vector<std::pair<int, std::string>>{{11, R"({"code": "", "type": 4})"}}));
    // A whole interval passes and still nothing but the deletion has been posted, as both pending
    // lists were emptied with the tool.
    tools->update(DrawingToolManager::kUploadInterval);
    EXPECT_EQ(poster.names, std::vector<std::string>{"drawing-delete"});
}

TEST_F(DrawingToolManagerTest, EveryThirtySecondsTheFinishedPendingToolsAreSent)
{
    DrawingBase* first = drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    // One press leaves this tool half placed while the interval runs out.
    tools->onMouseDown(at(20, 110));

    // Elapsed times add up over the calls, so 29.9 is just short and the next 0.1 completes the
    // thirty seconds.
    tools->update(29.9f);
    EXPECT_TRUE(poster.names.empty());
    tools->update(0.1f);
    ASSERT_EQ(poster.names, (std::vector<std::string>{"drawing-upload", "drawing-modify"}));
    EXPECT_EQ(countIn(poster.bodies[0]), 1u) << "the tool being placed is not sent";
    EXPECT_EQ(countIn(poster.bodies[1]), 1u);
    // The upload's entry: the 32-bit id, the length and the serialised tool.
    const std::string tool = serialized(*first);
    // The entries begin after the 14 bytes before the count and its own 4. The id and the length
    // take 8 more, and the rest is the tool.
    const std::string entries = poster.bodies[0].substr(18);
    ASSERT_EQ(entries.size(), 8 + tool.size());
    EXPECT_EQ(entries.substr(8), tool);

    // The number in a reply is the server's version, which the manager keeps.
    tools->onUploadReply(3);
    EXPECT_TRUE(tools->getPendingUploads().empty());
    EXPECT_FALSE(tools->getPendingModifications().empty()) << "only its own reply empties a list";
    EXPECT_EQ(tools->getServerVersion(), 3u);
    tools->onModifyDone(4);
    EXPECT_TRUE(tools->getPendingModifications().empty());
}

TEST_F(DrawingToolManagerTest, TheFirstShowAllAndLockAllChangeNothingTheSecondHideAndLock)
{
    DrawingBase* first = drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    DrawingBase* second = drawSegment(DRAW_RAY, at(6, 110), at(16, 120));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The call returns the new value of a flag that starts as not shown, although the tools are
    // visible. The first call turns it to shown and so changes nothing. The lock flag starts as
    // locked in the same way, so its first call returns false.
    EXPECT_TRUE(tools->toggleAllVisible());
    EXPECT_FALSE(tools->toggleAllLocked());
    for (const DrawingBase* tool : {first, second}) {
        EXPECT_TRUE(tool->isVisible());
        EXPECT_FALSE(tool->isLocked());
    }
    EXPECT_FALSE(tools->toggleAllVisible());
    EXPECT_TRUE(tools->toggleAllLocked());
    for (const DrawingBase* tool : {first, second}) {
        EXPECT_FALSE(tool->isVisible());
        EXPECT_TRUE(tool->isLocked());
    }
}

TEST_F(DrawingToolManagerTest, RemovingByTypeTouchesTheChangedFlagOnlyWhenSomethingGoes)
{
    // Tries both values with no alert in the view, as the call must neither set nor clear the
    // flag.
    for (bool changed : {false, true}) {
        tools->setChanged(changed);
        tools->removeDrawToolByType(DRAW_PRICE_ALERT);
        EXPECT_EQ(tools->isChanged(), changed);
    }
    DrawingBase* ray = drawSegment(DRAW_RAY, at(5, 110), at(15, 120));
    // Drawn last and therefore selected, so its removal must clear the selection too.
    DrawingBase* arrow = drawSegment(DRAW_ARROW, at(6, 110), at(16, 120));
    ASSERT_EQ(tools->getCurrentTool(), arrow);
    tools->setChanged(false);
    // Finishing and selecting the tools may have posted requests; from here on, removal by type
    // must post none, unlike a deletion by the user.
    poster.names.clear();
    tools->removeDrawToolByType(DRAW_ARROW);
    EXPECT_TRUE(tools->isChanged());
    EXPECT_EQ(tools->getCurrentTool(), nullptr);
    EXPECT_EQ(tools->getTools(), std::vector<DrawingBase*>{ray});
    EXPECT_TRUE(poster.names.empty()) << "no deletion is posted";
}

TEST_F(DrawingToolManagerTest, ThePropertyBarRecoloursAndRewidthsTheSelectedTool)
{
    DrawingBase* segment = drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    tools->setSelectedColor(12);
    EXPECT_EQ(segment->getColorIndex(), 7) << "index 12 is refused";
    // The colour for new drawings reads 11 after the call with 12, although the segment itself
    // keeps 7.
    EXPECT_EQ(DrawingBase::getCurrentColorIndex(), 11);
    tools->setSelectedColor(2);
    EXPECT_EQ(segment->getColorIndex(), 2);
    // The argument is an index. 3 comes out as index 2, whose width is 3.
    tools->setSelectedLineWidth(3);
    EXPECT_EQ(segment->getLineWidth(), 3.0f);
    EXPECT_EQ(segment->getLineWidthIndex(), 2);

    // Button 4 hides the selected tool without deselecting it, so button 5 can still delete it.
    tools->onPropertyBarButton(4);
    EXPECT_FALSE(segment->isVisible());
    tools->onPropertyBarButton(5);
    EXPECT_FALSE(holds(segment));
    EXPECT_FALSE(tools->getPropertyBar()->isVisible());
}

TEST_F(DrawingToolManagerTest, ThePickersOpenOnTheirButtonsAndOnlyTheWidthPickerStaysOpenAfterAChoice)
{
    DrawingBase* segment = drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    SelectColorPanel* colours = tools->getColorPicker();
    SelectColorPanel* widths = tools->getWidthPicker();
    ASSERT_TRUE(colours != nullptr && widths != nullptr);
    for (SelectColorPanel* picker : {colours, widths}) {
        // The pickers are children of the view and not of the property bar, so their place has to
        // be worked out from the button when they open.
        EXPECT_EQ(picker->getParent(), view);
        EXPECT_EQ(picker->getOwnerView(), view);
        EXPECT_EQ(picker->getLocalZOrder(), 110);
        EXPECT_FALSE(picker->isVisible());
    }
    EXPECT_EQ(colours->getContentSize(), Size(140, 164));
    EXPECT_EQ(widths->getContentSize(), Size(70, 138));

    // Buttons are numbered from 1 in the callback and items from 0 in the bar, so button 1 is item
    // 0 and button 2 is item 1.
    PanelButton* colourButton = tools->getPropertyBar()->getItem(0);
    tools->onPropertyBarButton(1);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_EQ(colours->getOwnerButton(), colourButton);
    EXPECT_TRUE(colourButton->isHoverLocked());
    // The picker and the button have different parents, so both places are compared in world
    // space. The picker's position falls on the button's upper left corner.
    EXPECT_EQ(view->convertToWorldSpace(colours->getPosition()),
              colourButton->convertToWorldSpace(Vec2(0, colourButton->getContentSize().height)))
        << "just above its button";
    // A colour choice recolours the tool, closes the picker and releases the button's held hover
    // look.
    colours->getChoiceButton(4)->performClick();
    EXPECT_EQ(segment->getColorIndex(), 4);
    EXPECT_FALSE(colours->isVisible());
    EXPECT_FALSE(colourButton->isHoverLocked());

    tools->onPropertyBarButton(2);
    EXPECT_EQ(widths->getOwnerButton(), tools->getPropertyBar()->getItem(1));
    widths->getChoiceButton(1)->performClick();
    EXPECT_EQ(segment->getLineWidthIndex(), 1);
    EXPECT_TRUE(widths->isVisible()) << "the user sees the drawing change and may choose again";
    widths->getChoiceButton(2)->performClick();
    EXPECT_EQ(segment->getLineWidthIndex(), 2);

    // An open picker must go with the bar, since its button is no longer there to close it.
    tools->hidePropertyBar();
    EXPECT_FALSE(widths->isVisible());
}

TEST_F(DrawingToolManagerTest, TheCursorShowsWhatAPressWouldDo)
{
    tools->onHover(at(10, 110));
    EXPECT_EQ(world.shape, DrawingToolManager::kArrowCursor);
    tools->onHover(Vec2(990, 250));
    EXPECT_EQ(world.shape, DrawingToolManager::kResizeCursor) << "the price axis";
    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    // The same place gives another cursor now: while a tool is being placed, the crosshair wins
    // over the price axis.
    tools->onHover(Vec2(990, 250));
    EXPECT_EQ(world.shape, DrawingToolManager::kCrosshairCursor);
}

TEST_F(DrawingToolManagerTest, AnotherChartActionDropsOnlyAnUntouchedTool)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    // The question has an effect of its own: a tool without points is removed, the state returns
    // to idle and the answer is true.
    EXPECT_TRUE(tools->canStartAction());
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);

    ASSERT_TRUE(tools->startDrawing(DRAW_ARROW));
    tools->onMouseDown(at(4, 104));
    // One placed point is enough to refuse, and the tool stays in the view.
    EXPECT_FALSE(tools->canStartAction()) << "a half-placed tool must be finished first";
    EXPECT_EQ(tools->getTools().size(), 1u);
}

TEST_F(DrawingToolManagerTest, AResetEmptiesTheViewAndItsFlags)
{
    drawSegment(DRAW_ARROW, at(5, 110), at(15, 120));
    // These two calls move the flags away from their starting values, to shown and not locked, so
    // the checks below prove that the reset puts them back.
    tools->toggleAllVisible();
    tools->toggleAllLocked();
    tools->resetState();
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_EQ(tools->getCurrentTool(), nullptr);
    EXPECT_FALSE(tools->isAllShown());
    EXPECT_TRUE(tools->isAllLocked());
    EXPECT_FALSE(tools->isChanged());
    EXPECT_TRUE(tools->getPendingUploads().empty());
    EXPECT_TRUE(tools->getPendingModifications().empty());
}
