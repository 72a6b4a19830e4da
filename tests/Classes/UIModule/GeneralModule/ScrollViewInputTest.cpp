/*
 * Tests how a scroll list turns wheel, touch, mouse and edit-mode input into scrolling, clicks,
 * long presses, hovering and reordering. Input is simulated at window points, mostly taken from a
 * row's current place, and the outcome is read from the content offset and from the row names
 * collected in clicks and longPresses. A vertical list shows its start at the negative minimum
 * offset and its end at 0, so scrolling towards the start makes the offset smaller. Anything that
 * depends on time, such as long presses, edge scrolling and settling rows, needs the clock to be
 * advanced explicitly.
 */
#include "ListFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using Direction = engine::extension::ScrollView::Direction;

namespace {

class ScrollViewInputTest : public ListTest {
protected:
    // A list of 50 rows listening to touches and the mouse, showing its top.
    ProbeList* makeListeningList(int rows = 50)
    {
        ProbeList* list = makeList(rows);
        list->setTouchEnabled(true);
        list->setMouseEnabled(true);
        showTop(list);
        director->drawScene();
        return list;
    }

    // A drag from one point to another in steps, then released there.
    void dragFromTo(const Vec2& from, const Vec2& to, int steps = 5)
    {
        press(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            // The last step lands exactly on the target, so the release adds no movement of its
            // own. A drag of 60 points in five steps moves 12 points at a time.
            const Vec2 at = from + (to - from) * (float(i) / float(steps));
            drag(at.x, at.y);
        }
        release(to.x, to.y);
    }
};

// ---------------------------------------------------------------- wheel

TEST_F(ScrollViewInputTest, TheWheelScrollsByWholeRowsWithinTheContent)
{
    ProbeList* list = makeListeningList();
    // The smallest offset allowed, negative for content taller than the view. It shows row 0 at
    // the upper edge.
    const float top = list->minContainerOffset().y;
    struct Case {
        float from;
        float wheel;  // as the window reports it: negative away from the user
        float to;
    };
    const Case cases[] = {
        {0, -3, -60},          // towards the start: three rows
        {-60, 1, -40},         // back one row
        {-20, 3, 0},           // clamped at the end
        {top + 20, -3, top},   // clamped at the start
        {top, 2, top + 40},
    };
    for (const Case& c : cases) {
        // The offset is set anew for each case, so the cases do not depend on each other. Only the
        // last one leaves a trace: its end position, top + 40, is what the check after the loop
        // expects to find unchanged.
        list->setContentOffset(Vec2(0, c.from), false);
        scroll(kLeft + 50, kBottom + 50, c.wheel);
        EXPECT_FLOAT_EQ(list->getContentOffset().y, c.to) << c.from << " " << c.wheel;
        EXPECT_FLOAT_EQ(list->getContentOffset().x, 0);
    }
    // Outside the list nothing moves.
    scroll(kLeft - 50, kBottom + 50, -3);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top + 40);
}

TEST_F(ScrollViewInputTest, AListShorterThanItsViewIgnoresTheWheel)
{
    ProbeList* list = makeListeningList(5);
    const Vec2 before = list->getContentOffset();
    // False tells the caller that the list had no use for the wheel. The direct call and the
    // simulated wheel event are both tried, and neither may move the content.
    EXPECT_FALSE(list->scrollByWheel(0, 3, int(kLeft + 50), int(kBottom + 50)));
    scroll(kLeft + 50, kBottom + 50, -3);
    EXPECT_EQ(list->getContentOffset(), before);
}

TEST_F(ScrollViewInputTest, AHorizontalListTakesTheWheelAlongItsWidth)
{
    ProbeList* list = makeList(0, Direction::HORIZONTAL);
    for (int i = 0; i < 20; ++i)
        addRow(list, "c", Size(50, kRowHeight));
    list->relayout(false);
    list->setContentOffset(Vec2(-200, 0), false);
    // The vertical wheel movement is applied to x. Two notches move the content by 40, from -200
    // to -240, so the step is 20 as in a vertical list and not the 50 point width of a cell.
    EXPECT_TRUE(list->scrollByWheel(0, 2, int(kLeft + 50), int(kBottom + 50)));
    EXPECT_EQ(list->getContentOffset(), Vec2(-240, 0));
}

// ---------------------------------------------------------------- clicks

TEST_F(ScrollViewInputTest, AReleasedPressClicksTheRowUnderIt)
{
    ProbeList* list = makeListeningList();
    const Vec2 at = rowPoint(list, 2);
    click(at.x, at.y);
    EXPECT_EQ(clicks, (std::vector<std::string>{"row2"}));
    EXPECT_EQ(list->getHoverItem(), nullptr);
    // Pressed on one row and released on another: no click.
    const Vec2 other = rowPoint(list, 3);
    ProbeList* still = list;
    // With drag scrolling off, the move from one row to the other cannot count as a drag, so the
    // missing click can only come from releasing on a different row.
    still->setDragScrollEnabled(false);
    press(at.x, at.y);
    release(other.x, other.y);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollViewInputTest, HoldingARowLongPressesItInsteadOfClicking)
{
    ProbeList* list = makeListeningList();
    const Vec2 at = rowPoint(list, 1);
    press(at.x, at.y);
    // Three half-second ticks.
    advance(1.4f);
    EXPECT_TRUE(longPresses.empty());
    advance(0.2f);
    EXPECT_EQ(longPresses, (std::vector<std::string>{"row1"}));
    // The release after a long press must not click as well, and the long press must not repeat
    // while time goes on.
    release(at.x, at.y);
    EXPECT_TRUE(clicks.empty());
    advance(2.0f, 0.5f);
    EXPECT_EQ(longPresses.size(), 1u);
    // The next short press clicks again.
    click(at.x, at.y);
    EXPECT_EQ(clicks, (std::vector<std::string>{"row1"}));
}

TEST_F(ScrollViewInputTest, APressThatDragsTheListNeitherClicksNorLongPresses)
{
    ProbeList* list = makeListeningList();
    const Vec2 at = rowPoint(list, 1);
    const float before = list->getContentOffset().y;
    // The row is already released when the time passes, so a long-press timer that outlived the
    // drag would be noticed here.
    dragFromTo(at, at + Vec2(0, 60));
    advance(2.0f, 0.5f);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(longPresses.empty());
    EXPECT_GT(list->getContentOffset().y, before);
}

TEST_F(ScrollViewInputTest, InDoubleClickModeOnlyADoubleClickActivatesARow)
{
    ProbeList* list = makeListeningList();
    list->setDoubleClickMode(true);
    const Vec2 at = rowPoint(list, 4);
    click(at.x, at.y);
    EXPECT_TRUE(clicks.empty());
    // The single click before left no trace, so one entry here means that the double-click
    // activated the row exactly once.
    doubleClick(at.x, at.y);
    EXPECT_EQ(clicks, (std::vector<std::string>{"row4"}));
    // Without the mode a double-click does nothing more.
    list->setDoubleClickMode(false);
    doubleClick(at.x, at.y);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollViewInputTest, TheRightButtonNeverScrollsOrClicksButReportsTheRow)
{
    // Five rows do not fill the view, which leaves an empty area at the bottom for the second
    // press.
    ProbeList* list = makeListeningList(5);
    std::vector<std::string> reported;
    list->setRightClickCallback(
        [&](Touch*, ScrollViewItem* row) { reported.push_back(row ? row->getText() : "none"); });
    const Vec2 at = rowPoint(list, 2);
    const Vec2 before = list->getContentOffset();
    press(at.x, at.y, EventMouse::kButtonRight);
    drag(at.x, at.y - 40);
    release(at.x, at.y - 40, EventMouse::kButtonRight);
    press(kLeft + 50, kBottom + 10, EventMouse::kButtonRight);
    release(kLeft + 50, kBottom + 10, EventMouse::kButtonRight);
    // The row is the one under the release point: pressed on row 2 and moved down by 40, two rows
    // of 20, it reports row 4. Over the empty area the callback still runs, with a null row.
    EXPECT_EQ(reported, (std::vector<std::string>{"row4", "none"}));
    EXPECT_EQ(list->getContentOffset(), before);
    EXPECT_TRUE(clicks.empty());
}

// ---------------------------------------------------------------- bar

TEST_F(ScrollViewInputTest, APressInTheBarStripDragsTheBarNotTheContent)
{
    ProbeList* list = makeListeningList();
    list->setScrollBarWanted(true);
    list->createScrollBar("slider.png", Size(6, 0));
    const float top = list->minContainerOffset().y;
    // 18 points wide at the right edge.
    press(kLeft + kViewWidth - 10, kBottom + kViewHeight / 2);
    // The bar maps the pointer's height in the view directly to the offset: half-way up gives half
    // of the minimum offset, a quarter of the way up gives a quarter. The press alone already
    // jumps there. Dragging the content instead would have moved it the other way, with the
    // pointer.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top / 2);
    drag(kLeft + kViewWidth - 10, kBottom + kViewHeight / 4);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top / 4);
    release(kLeft + kViewWidth - 10, kBottom + kViewHeight / 4);
    // Time passes after the release to show that the content neither glides on nor springs back.
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top / 4);
    EXPECT_TRUE(clicks.empty());
}

// ---------------------------------------------------------------- hover

TEST_F(ScrollViewInputTest, HoverMovesFromRowToRowAndLeavesWithThePointer)
{
    ProbeList* list = makeListeningList();
    std::vector<std::string> log;
    for (ScrollViewItem* row : list->getItems()) {
        row->setHoverEnterCallback([&](ScrollViewItem* r) { log.push_back("enter " + r->getText()); });
        row->setHoverLeaveCallback([&](ScrollViewItem* r) { log.push_back("leave " + r->getText()); });
    }
    int hovers = 0;
    list->setHoverCallback([&](MyScrollView*) { ++hovers; });
    Vec2 at = rowPoint(list, 0);
    moveMouse(at.x, at.y);
    // A move within the same row must not produce another enter, and on a change of row the old
    // one is left before the new one is entered. The log below checks both.
    moveMouse(at.x + 5, at.y);
    at = rowPoint(list, 1);
    moveMouse(at.x, at.y);
    moveMouse(kLeft - 20, at.y);
    EXPECT_EQ(log, (std::vector<std::string>{"enter row0", "leave row0", "enter row1", "leave row1"}));
    EXPECT_EQ(list->getHoverItem(), nullptr);
    EXPECT_EQ(hovers, 3);
    EXPECT_EQ(EventBaseNode::getHoveredNode(), list);

    // Locked hover or edit mode: rows are not hovered.
    list->setHoverLocked(true);
    moveMouse(at.x, at.y);
    // The lock is lifted before edit mode starts, so each of the two conditions is tested alone.
    // The log keeps its four entries from above.
    list->setHoverLocked(false);
    list->enterEditMode(false);
    moveMouse(at.x, at.y + 3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ScrollViewInputTest, OnlyRowsInsideTheViewAreHovered)
{
    ProbeList* list = makeListeningList();
    // Row 10 lies just below the view: its rectangle is under the pointer
    // only outside the list.
    const Vec2 below = rowPoint(list, 10);
    EXPECT_EQ(list->hoverItemAt(below.x, below.y), nullptr);
    const Vec2 inside = rowPoint(list, 9);
    EXPECT_EQ(list->hoverItemAt(inside.x, inside.y), list->getItems()[9]);
}

// ---------------------------------------------------------------- edit mode

class EditModeTest : public ScrollViewInputTest {
protected:
    // The window point on row i's move button.
    Vec2 moveButtonPoint(ProbeList* list, int i)
    {
        Node* button = list->getItems()[size_t(i)]->getChildByTag(RowTag::MoveButton);
        // The centre of the button, converted from its own coordinates to the window, so the point
        // stays right wherever the list has scrolled.
        return button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    }
};

TEST_F(EditModeTest, EditModeGivesEveryRowAMoveButtonAndTakesItBack)
{
    ProbeList* list = makeListeningList(5);
    // Carries the flash tag, which edit mode looks for: such a child is hidden on entering and
    // shown again on leaving, while the move buttons are added and removed.
    Node* hidden = Node::create();
    list->getItems()[0]->addChild(hidden, 0, RowTag::Flash);
    list->enterEditMode(false);
    EXPECT_TRUE(list->isEditing());
    for (ScrollViewItem* row : list->getItems())
        EXPECT_NE(row->getChildByTag(RowTag::MoveButton), nullptr);
    EXPECT_FALSE(hidden->isVisible());
    list->exitEditMode(false);
    EXPECT_FALSE(list->isEditing());
    for (ScrollViewItem* row : list->getItems())
        EXPECT_EQ(row->getChildByTag(RowTag::MoveButton), nullptr);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(EditModeTest, DraggingARowByItsMoveButtonReordersTheList)
{
    ProbeList* list = makeListeningList(6);
    list->enterEditMode(false);
    const Vec2 from = moveButtonPoint(list, 0);
    press(from.x, from.y);
    // Pressing the move button builds one extra row, a half-transparent copy that follows the
    // pointer as the hover item. Its user data points to the original, which stays in the list
    // until the drop.
    ASSERT_EQ(list->builtRows, 1);
    ScrollViewItem* copy = list->getHoverItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getUserData(), list->getItems()[0]);
    EXPECT_EQ(copy->getOpacity(), 180);
    EXPECT_EQ(copy->getLocalZOrder(), MyScrollView::kDraggedCopyZOrder);
    // Down by two and a half rows: between row 2 and row 3.
    for (int step = 1; step <= 5; ++step)
        drag(from.x, from.y - 10 * float(step));
    release(from.x, from.y - 50);
    EXPECT_EQ(order(list), (std::vector<std::string>{"row1", "row2", "row0", "row3", "row4", "row5"}));
    EXPECT_TRUE(clicks.empty());
    // Gives the rows time to settle. At index 2 a row's middle is 2.5 rows of 20, or 50 points,
    // below the top of the content.
    advance(0.3f);
    EXPECT_FLOAT_EQ(list->getItems()[2]->getPositionY(), list->getContentSize().height - 50);
}

TEST_F(EditModeTest, ARowDroppedBelowEveryOtherGoesToTheEnd)
{
    ProbeList* list = makeList(4);
    ScrollViewItem* copy = list->makeDraggedCopy(list->getItems()[1]);
    // No press takes place here, so the test itself links the copy to the row it stands for. The
    // drop compares the copy's height with the other rows, and -100 is below them all.
    copy->setUserData(list->getItems()[1]);
    copy->setPositionY(-100);
    list->dropDraggedItem(copy);
    EXPECT_EQ(order(list), (std::vector<std::string>{"row0", "row2", "row3", "row1"}));
    // Fewer than two rows, or no copy: nothing moves.
    list->dropDraggedItem(nullptr);
    EXPECT_EQ(order(list).size(), 4u);
}

TEST_F(EditModeTest, ThePointerRestingAtTheTopEdgeScrollsARowEveryFifthOfASecond)
{
    ProbeList* list = makeListeningList(50);
    list->enterEditMode(false);
    const float top = list->minContainerOffset().y;
    // Three rows are hidden above the view, so there is room for exactly three edge steps. Row 5
    // is then the third visible row, and its move button can be pressed.
    list->setContentOffset(Vec2(0, top + 3 * kRowHeight), false);
    director->drawScene();
    const Vec2 from = moveButtonPoint(list, 5);
    press(from.x, from.y);
    ASSERT_NE(list->getHoverItem(), nullptr);
    // Within half a row of the view's upper edge.
    drag(from.x, kBottom + kViewHeight - 4);
    // The first row is scrolled within 0.19 seconds and the second within the next 0.2. The full
    // second afterwards would be enough for several more, but only one is left before the minimum
    // offset.
    advance(0.19f, 0.01f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top + 2 * kRowHeight);
    advance(0.2f, 0.01f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top + kRowHeight);
    advance(1.0f, 0.01f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);
    // At the start nothing more is scheduled.
    EXPECT_FALSE(list->isEditAnimating());
    // The copy stays inside the visible part of the list.
    ScrollViewItem* copy = list->getHoverItem();
    EXPECT_LE(copy->getPositionY() + list->getContentOffset().y, kViewHeight);
    release(from.x, kBottom + kViewHeight - 4);
}

// An order list that notes how a linked list asks it to lay out.
class LayoutLog : public OrderScrollView {
public:
    // The list is initialised before it is used and handed to the autorelease pool, so the caller
    // has to add it to a parent to keep it alive.
    static LayoutLog* create()
    {
        auto* list = new LayoutLog();
        list->initWithViewSize(Size(100, 100), 20);
        list->autorelease();
        return list;
    }
    // Records the request without calling the base class, so the linked list never lays out
    // anything itself. The flag is false when the drag was locked sideways and true when it was
    // locked vertically.
    void layoutRows(bool flag) override { calls.push_back(flag); }

    std::vector<bool> calls;
};

TEST_F(ScrollViewInputTest, ALinkedDragPicksItsAxisBeforeAnythingScrolls)
{
    ProbeList* list = makeListeningList();
    LayoutLog* linked = LayoutLog::create();
    scene->addChild(linked);
    list->setLinkedView(linked);
    const Vec2 at = rowPoint(list, 3);
    const float before = list->getContentOffset().y;

    // Small moves decide nothing; a sideways one locks the horizontal axis:
    // the linked list follows, this one stays.
    press(at.x, at.y);
    drag(at.x + 2, at.y + 1);
    EXPECT_TRUE(linked->calls.empty());
    drag(at.x + 12, at.y + 2);
    // This point is further down than across, 30 against 20, yet the axis chosen by the move
    // before it holds until the release. That gives two calls with false: the first small move
    // made none and the release adds none.
    drag(at.x + 20, at.y + 30);
    release(at.x + 20, at.y + 30);
    EXPECT_EQ(linked->calls, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(list->getContentOffset().y, before);
    EXPECT_TRUE(clicks.empty());

    // A vertical one moves both.
    linked->calls.clear();
    press(at.x, at.y);
    drag(at.x, at.y + 10);
    drag(at.x, at.y + 40);
    release(at.x, at.y + 40);
    EXPECT_EQ(linked->calls, (std::vector<bool>{true, true}));
    EXPECT_GT(list->getContentOffset().y, before);
    list->setLinkedView(nullptr);
}

TEST_F(EditModeTest, EditModeCanSwapTheRowButtonForARemoveButtonAndBack)
{
    ProbeList* list = makeListeningList(2);
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "metal", 0);
    ScrollViewItem* row = list->getItems()[0];
    // The row only points to the symbol, which is a local variable here and has to live as long as
    // the row is used in this test.
    row->setItemData(&symbol);
    PanelButton* button = PanelButton::create("whiteFrame.png", "whiteFrame.png");
    ASSERT_NE(button, nullptr);
    row->addChild(button, 5, RowTag::RowButton);
    // Switched off first, so that listening after enterEditMode(true) can only come from edit
    // mode. Leaving must switch it off again.
    button->setTouchEnabled(false);
    list->enterEditMode(true);
    EXPECT_EQ(list->getEditMode(), 1);
    EXPECT_TRUE(button->isTouchListening());
    list->exitEditMode(true);
    EXPECT_FALSE(button->isTouchListening());
    // Entering twice changes nothing the second time.
    list->enterEditMode(false);
    list->enterEditMode(true);
    // The argument selects the mode, 0 for false and 1 for true, but only on entering: the second
    // call neither changes the mode nor adds a button. The two children are the row button and a
    // single move button.
    EXPECT_EQ(list->getEditMode(), 0);
    EXPECT_EQ(row->getChildrenCount(), 2u);
}

}  // namespace
