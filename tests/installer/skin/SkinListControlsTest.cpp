// The list-style skinned controls: the combo box with its field and list,
// the list box, and the list control with its header.
#include "ControlFixture.h"

#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/CSkinListBox.h"
#include "installer/skin/CSkinListCtrl.h"

using namespace skintest;

namespace {

class SkinListControlsTest : public ControlTest {};

// Follows a drop-list combo through opening, closing, right clicks and picking an item. The items
// are written as pear, Apple, fig but end up as Apple, fig, pear, and the row numbers below refer
// to that sorted order.
TEST_F(SkinListControlsTest, DropListComboOpensOnAClickAndClosesOnTheNext)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ComBox id="21" pos="0,0,10,10,120,100" textcolor="#00ff00" droplist="true" boxheight="24"
                                    arrownormalimg=")" +
                       picture("arrow.png", 12, 8, RED) + R"(">
                              <item text="pear"/><item text="Apple"/><item text="fig"/>
                            </ComBox>
                          </Window>)");
    auto* combo = control<CSkinComboBox>(*dialog, 0);
    // The 100 in pos is the height of field and list together; boxheight alone sets the closed
    // height.
    EXPECT_EQ(combo->clientHeight(), 24) << "the selection field takes the box height";
    EXPECT_EQ(combo->list().itemText(0), "Apple") << "the items are sorted";
    EXPECT_EQ(combo->list().itemText(2), "pear");
    EXPECT_EQ(combo->field().textColor(), 0x000000u) << "textcolor before droplist set the normal colour only";
    EXPECT_EQ(combo->field().fontNormalColor, 0x00FF00u);
    // The arrow ends 2 pixels short of the 120-pixel right edge and is 17 wide, so it spans 101 to
    // 118. The 8-pixel picture is centred in the 24-pixel field: (24 - 8) / 2 = 8.
    EXPECT_EQ(combo->arrowRect(), (SkinRect{101, 8, 118, 16}));

    click(*combo, 10, 10);
    EXPECT_TRUE(combo->dropped());
    EXPECT_TRUE(combo->pressed());
    // The list starts at 10 + 24 = 34 and ends at 10 + 100 = 110, where pos puts the bottom of the
    // whole control.
    EXPECT_EQ(combo->list().window->rect(), (SkinRect{10, 34, 130, 110})) << "under the field, the rest of its place";
    click(*combo, 10, 10);
    EXPECT_FALSE(combo->dropped());
    EXPECT_FALSE(combo->pressed());
    EXPECT_FALSE(combo->field().window->hasFocus()) << "the field never keeps the focus";

    // A press on the field itself drops the list too.
    sendClick(*dialog, combo->field().window.get(), 4, 4);
    EXPECT_TRUE(combo->dropped());
    // Rows are 15 high, so y 33 is in the third row, index 2. Only the release is sent, as that is
    // what reports the right click, and the list stays open for the steps after it.
    sendButton(*dialog, combo->list().window.get(), false, Button3, 20, 2 * 15 + 3);
    EXPECT_EQ(dialog->messages,
              (std::vector<std::tuple<int, long, long>>{{CSkinComboBox::ITEM_RIGHT_CLICKED, 2, 0}}));
    // The three rows end at y 45, while the list is 76 high, so y 70 is inside the window but on
    // no item. The message is still sent, with -1 as the index.
    sendButton(*dialog, combo->list().window.get(), false, Button3, 20, 70);
    EXPECT_EQ(std::get<1>(dialog->messages.back()), -1) << "no item under the pointer";
    // A left click on row 1 does three things at once: it selects the item, copies its text to the
    // field and closes the list.
    sendClick(*dialog, combo->list().window.get(), 20, 15 + 3);
    EXPECT_FALSE(combo->dropped());
    EXPECT_EQ(combo->curSel(), 1);
    EXPECT_EQ(combo->field().text(), "fig");
}

// Without droplist the field can be typed in, so a press there must not open the list. The second
// control exists only to take the focus away.
TEST_F(SkinListControlsTest, EditableComboDropsOnlyFromItsArrowAndShowsItsPlaceholder)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ComBox pos="0,0,0,0,120,24" defaulttext="选择" arrowwidth="20"/>
                            <Edit pos="0,0,0,100,50,20"/>
                          </Window>)");
    auto* combo = control<CSkinComboBox>(*dialog, 0);
    combo->addString("one");
    EXPECT_TRUE(combo->field().placeholderShown());
    EXPECT_EQ(combo->field().textColor(), combo->field().fontDefaultColor);
    // The area is the arrowwidth of 20 plus the 2-pixel right margin, so it starts at 120 - 22 =
    // 98 and x 97 is the last pixel outside it.
    EXPECT_FALSE(combo->onArrowArea(97, 5));
    EXPECT_TRUE(combo->onArrowArea(98, 5)) << "without an arrow picture the area is still the rightmost 22 pixels";
    click(*combo, 50, 5);
    EXPECT_FALSE(combo->dropped());
    click(*combo, 110, 5);
    EXPECT_TRUE(combo->dropped());

    // Focusing the field has two effects: the open list closes, and the placeholder goes away so
    // that typing starts from an empty text.
    combo->field().window->setFocus();
    EXPECT_FALSE(combo->dropped()) << "the list closes when the focus moves away";
    EXPECT_FALSE(combo->field().placeholderShown());
    event(combo->field(), SkinEvent::CHAR, 0, 0, 0, "x");
    EXPECT_EQ(combo->field().text(), "x");
    // Losing the focus brings the placeholder back only for an empty field; typed text has to
    // survive.
    control<SkinControlWindow>(*dialog, 1)->window->setFocus();
    EXPECT_EQ(combo->field().text(), "x");
}

// The probes are in the list window's coordinates, with rows 20 high: y 5 is in row 0, not
// selected, and y 25 is in row 1, selected. The middle column, x 60, keeps them off the side frame
// and the short texts at the left.
TEST_F(SkinListControlsTest, ComboListPaintsSelectedRowsAndABlackFrame)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ComBox pos="0,0,0,0,120,80" droplist="true" boxheight="20" itemheight="20">
                              <item text="a"/><item text="b"/>
                            </ComBox>
                          </Window>)");
    auto* combo = control<CSkinComboBox>(*dialog, 0);
    combo->selectItem(1);
    combo->showDropDown(true);
    auto canvas = painted(combo->list());
    EXPECT_EQ(canvas->at(0, 10), (Pixel{0, 0, 0, 255})) << "frame";
    EXPECT_EQ(canvas->at(60, 0), (Pixel{0, 0, 0, 255})) << "frame";
    EXPECT_EQ(canvas->at(60, 5), (Pixel{255, 255, 255, 255}));
    // The bytes are in b, g, r order, so this is the colour 0x0A246A.
    EXPECT_EQ(canvas->at(60, 25), (Pixel{0x6A, 0x24, 0x0A, 255})) << "the selected row's ground";
}

// Shows that the selected and the hovered row are tracked apart and painted with their own
// pictures, and that the right click sends the command whether or not it hits an item.
TEST_F(SkinListControlsTest, ListBoxRightClickSelectsAndSendsItsCommand)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ListBox id="31" pos="0,0,0,0,100,100" bkcolor="#00ff00">
                              <hovenimage value=")" +
                       picture("hover.png", 4, 4, RED) + R"("/>
                              <selectimage value=")" +
                       picture("sel.png", 4, 4, BLUE) + R"("/>
                              <item text="a"/><item text="b"/><item text="c"/>
                            </ListBox>
                          </Window>)");
    auto* list = control<CSkinListBox>(*dialog, 0);
    ASSERT_EQ(list->count(), 3);
    event(*list, SkinEvent::RBUTTON_UP, 10, 25);
    EXPECT_EQ(list->curSel(), 1);
    EXPECT_EQ(dialog->commands, std::vector<int>{31});
    event(*list, SkinEvent::MOUSE_MOVE, 10, 45);
    EXPECT_EQ(list->hoveredItem(), 2);
    event(*list, SkinEvent::MOUSE_LEAVE);
    EXPECT_EQ(list->hoveredItem(), 2) << "leaving keeps the hovered row";
    // One paint covers the three states: row 0 shows the plain background, row 1 the selection and
    // row 2 the hover. x 99 is the last column, clear of the item texts.
    auto canvas = painted(*list);
    EXPECT_EQ(canvas->at(99, 5), GREEN);
    EXPECT_EQ(canvas->at(99, 25), BLUE);
    EXPECT_EQ(canvas->at(99, 45), RED);

    // A multiple-selection list: a right click on empty space clears
    // everything and still sends the command.
    list->setMultipleSelection(true);
    list->setSel(0, true);
    list->setSel(2, true);
    // y 90 is below the three rows, so the click finds no item and both selections made just above
    // must go.
    event(*list, SkinEvent::RBUTTON_UP, 10, 90);
    EXPECT_FALSE(list->isSelected(0));
    EXPECT_FALSE(list->isSelected(2));
    EXPECT_EQ(dialog->commands, (std::vector<int>{31, 31}));
}

// Uses two lists, each given just one of the two check pictures: value1 is the ticked one and
// value2 the unticked one. Checks can be toggled with the first alone but not with the second
// alone.
TEST_F(SkinListControlsTest, ListControlHeaderIsTwentyEightHighAndChecksToggleInTheirArea)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ListCtrl pos="0,0,0,0,200,150" itemheight="20">
                              <checkimage value1=")" +
                       picture("tick.png", 10, 10, GREEN) + R"("/>
                              <selectimage value=")" +
                       picture("sel.png", 4, 4, BLUE) + R"("/>
                            </ListCtrl>
                            <ListCtrl pos="0,0,0,150,200,50" itemheight="0">
                              <checkimage value2=")" +
                       picture("box.png", 10, 10, RED) + R"("/>
                            </ListCtrl>
                          </Window>)");
    auto* list = control<CSkinListCtrl>(*dialog, 0);
    EXPECT_EQ(list->header().window->rect(), (SkinRect{0, 0, 200, CSkinHeaderCtrl::HEIGHT}));
    list->insertColumn(0, "名称", 100);
    list->insertColumn(1, "大小", 80);
    list->insertItem(0, "a");
    list->insertItem(1, "b");
    list->setItemText(1, 1, "2 MB");
    EXPECT_EQ(list->itemText(1, 1), "2 MB");
    // Rows start under the 28-pixel header, so row 1 begins at 28 + 20 = 48.
    EXPECT_EQ(list->rowRect(1), (SkinRect{0, 48, 200, 68}));
    // The area has the size of the 10 by 10 picture and is centred in the row: 48 + (20 - 10) / 2
    // = 53.
    EXPECT_EQ(list->checkArea(1), (SkinRect{7, 53, 17, 63}));

    // The point is inside the check area, and the one click both ticks the row and selects it.
    click(*list, 10, 55);
    EXPECT_TRUE(list->getCheck(1));
    EXPECT_TRUE(list->isSelected(1));
    EXPECT_EQ(list->selectionMark(), 1);
    auto canvas = painted(*list);
    // The probe is the middle of the check area. The tick picture is green, so blue means that
    // only the selection fill was drawn there.
    EXPECT_EQ(canvas->at(12, 58), BLUE) << "with only the ticked picture no box is drawn";
    click(*list, 30, 55);
    EXPECT_TRUE(list->getCheck(1)) << "outside the check area";

    auto* other = control<CSkinListCtrl>(*dialog, 1);
    other->insertColumn(0, "x", 100);
    other->insertItem(0, "a");
    EXPECT_GT(other->rowHeight(), 0) << "itemheight 0 keeps the font's rows";
    // Three pixels under the header is in the first row, at an x where the first list has its
    // check area.
    click(*other, 10, CSkinHeaderCtrl::HEIGHT + 3);
    EXPECT_FALSE(other->getCheck(0)) << "with only the unticked picture nothing toggles";
}

// The titles are empty so that no glyph can cover a probed pixel. The columns span 0 to 100 and
// 100 to 150, so x 120 is in the second.
TEST_F(SkinListControlsTest, HeaderShowsThePressedColumnAndSeparators)
{
    auto dialog = open(R"(<Window size="300,200">
                            <ListCtrl pos="0,0,0,0,200,150">
                              <headbkimage value=")" +
                       picture("hb.png", 4, 4, GREEN) + R"("/>
                              <headpressimage value=")" +
                       picture("hp.png", 4, 4, BLUE) + R"("/>
                              <headgirdimage value=")" +
                       picture("hg.png", 2, 10, RED) + R"("/>
                            </ListCtrl>
                          </Window>)");
    auto* list = control<CSkinListCtrl>(*dialog, 0);
    list->insertColumn(0, "", 100);
    list->insertColumn(1, "", 50);
    CSkinHeaderCtrl& header = list->header();
    event(header, SkinEvent::LBUTTON_DOWN, 120, 5);
    EXPECT_EQ(header.pressedColumn(), 1);
    auto canvas = painted(header);
    EXPECT_EQ(canvas->at(50, 2), GREEN);
    EXPECT_EQ(canvas->at(120, 2), BLUE);
    // The first column ends at 100, exclusive, so x 99 is its last pixel; y 14 is half the
    // header's height of 28.
    EXPECT_EQ(canvas->at(99, 14), RED) << "the separator at the column's right edge";
    event(header, SkinEvent::LBUTTON_UP, 120, 5);
    // The pressed picture must last only as long as the button is held, so the same pixel goes
    // back to the background picture.
    EXPECT_EQ(painted(header)->at(120, 2), GREEN);
}

} // namespace
