// One layout with every control element, on an X server of its own, driven
// by presses and keys sent through the server.
#include "ControlFixture.h"

#include "installer/skin/CMultiSkinEdit.h"
#include "installer/skin/CSkinButton.h"
#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/CSkinEdit.h"
#include "installer/skin/CSkinFlashControl.h"
#include "installer/skin/CSkinListBox.h"
#include "installer/skin/CSkinListCtrl.h"
#include "installer/skin/CSkinProgressCtrl.h"
#include "installer/skin/CSkinRichEdit.h"
#include "installer/skin/CSkinSliderCtrl.h"
#include "installer/skin/CSkinTabCtrl.h"
#include "installer/skin/CSkinToolBar.h"
#include "installer/skin/CSkinTreeCtrl.h"

#include <typeinfo>

using namespace skintest;

namespace {

// The fixture holds one layout shared by both tests, so a control's place in that layout fixes
// both its index and its id.
class SkinControlsDemoTest : public ControlTest {
protected:
    // Opens a dialog with one or more of every control element. The ids run from 1 in document
    // order, so the control at index i has id i + 1; both tests rely on this, and a new element
    // has to go at the end or shift the numbers they use.
    std::unique_ptr<NoticeDialog> everything()
    {
        // The pictures have to be on disk before the layout is opened, because the layout names
        // them by bare file name.
        picture("btn.png", 4, 4, GREEN);
        picture("thumb.png", 10, 20, RED);
        picture("step.png", 4, 4, BLUE);
        return open(R"(<Window size="600,400" bkcolor="#ffffff">
            <Button id="1" pos="0,0,10,10,80,24" text="安装" normalimage="btn.png"/>
            <Button id="2" pos="0,0,100,10,120,24" type="check" text="桌面快捷方式"/>
            <ComBox id="3" pos="0,0,230,10,120,100" droplist="true"><item text="a"/><item text="b"/></ComBox>
            <Edit id="4" pos="0,0,10,50,150,24" defaulttext="路径"/>
            <MulitiEdit id="5" pos="0,0,10,80,150,60"/>
            <ListBox id="6" pos="0,0,170,50,100,80"><item text="x"/><item text="y"/></ListBox>
            <ListCtrl id="7" pos="0,0,280,120,200,100" itemheight="20"/>
            <Progress id="8" pos="0,0,10,150,200,12" range="0,100" value="30" stepimage="step.png"/>
            <RichEdit id="9" pos="0,0,10,170,200,60"/>
            <Slider id="10" pos="0,0,10,240,110,20" range="0,10" thumimage="thumb.png"/>
            <TabCtrl id="11" pos="0,0,130,240,200,30"><item text="一"/><item text="二"/><itemsize size="60,24"/></TabCtrl>
            <ToolBar id="12" pos="0,0,10,280,200,20"/>
            <TreeCtrl id="13" pos="0,0,350,240,150,100"/>
            <Flash id="14" pos="3,0,90,50,80,40"/>
          </Window>)");
    }
};

// Compares the dynamic class and window id of each control with a table in layout order. The two
// buttons come first because type="check" still makes a CSkinButton.
TEST_F(SkinControlsDemoTest, EveryElementMakesItsControlInDocumentOrder)
{
    auto dialog = everything();
    const std::vector<const std::type_info*> classes = {
        &typeid(CSkinButton),   &typeid(CSkinButton),       &typeid(CSkinComboBox),   &typeid(CSkinEdit),
        &typeid(CMultiSkinEdit), &typeid(CSkinListBox),     &typeid(CSkinListCtrl),   &typeid(CSkinProgressCtrl),
        &typeid(CSkinRichEdit), &typeid(CSkinSliderCtrl),   &typeid(CSkinTabCtrl),    &typeid(CSkinToolBar),
        &typeid(CSkinTreeCtrl), &typeid(CSkinFlashControl),
    };
    // This has to be an ASSERT: the loop below indexes controls() by the table's size and would
    // run past the end if an element had made no control.
    ASSERT_EQ(dialog->controls().size(), classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
        // typeid gives the dynamic class only through a reference to the object; applied to the
        // pointer it would give ISkinControl for each one.
        ISkinControl& made = *dialog->controls()[i];
        EXPECT_EQ(typeid(made), *classes[i]) << "control " << i;
        EXPECT_EQ(made.window->id(), int(i) + 1);
    }
}

// Works through the controls of one open dialog in turn. What they send piles up in the dialog's
// commands and notices, so later steps look at the last entry or count on earlier steps having
// sent nothing of that kind.
TEST_F(SkinControlsDemoTest, PressesAndKeysThroughTheServerDriveTheControls)
{
    auto dialog = everything();
    auto* install = control<CSkinButton>(*dialog, 0);
    sendClick(*dialog, install->window.get(), 10, 10);
    EXPECT_EQ(dialog->commands, std::vector<int>{1});

    auto* shortcut = control<CSkinButton>(*dialog, 1);
    sendClick(*dialog, shortcut->window.get(), 5, 12);
    EXPECT_TRUE(shortcut->checked());

    auto* combo = control<CSkinComboBox>(*dialog, 2);
    sendClick(*dialog, combo->window.get(), 60, 10);
    EXPECT_TRUE(combo->dropped());
    // Coordinates are those of the list's own window. Its rows are 15 pixels high, so y 18 falls
    // in the second row, which holds "b".
    sendClick(*dialog, combo->list().window.get(), 20, 15 + 3);
    EXPECT_EQ(combo->field().text(), "b");

    auto* edit = control<CSkinEdit>(*dialog, 3);
    // The click comes first so that the edit has the focus when the keys arrive.
    sendClick(*dialog, edit->window.get(), 40, 12);
    // The trailing x is there to be removed: d, colon, slash and x give "d:/x", and the backspace
    // leaves "d:/".
    for (KeySym key : {XK_d, XK_colon, XK_slash, XK_x, XK_BackSpace})
        sendKey(*dialog, edit->window.get(), key, key == XK_colon);
    EXPECT_EQ(edit->text(), "d:/");

    auto* list = control<CSkinListBox>(*dialog, 5);
    sendClick(*dialog, list->window.get(), 20, 25, Button3);
    EXPECT_EQ(list->curSel(), 1);
    EXPECT_EQ(dialog->commands.back(), 6);

    auto* slider = control<CSkinSliderCtrl>(*dialog, 9);
    // Pressing at x 5, the middle of the 10-pixel thumb when it stands at the left end, must not
    // move the value.
    sendButton(*dialog, slider->window.get(), true, Button1, 5, 10);
    sendButton(*dialog, slider->window.get(), false, Button1, 5, 10);
    EXPECT_EQ(slider->value(), 0);
    // The 110-pixel slider less its thumb leaves 100 pixels for 10 steps, so x 55 gives (55 - 5) /
    // 10 = 5.
    sendClick(*dialog, slider->window.get(), 55, 10);
    EXPECT_EQ(slider->value(), 5);

    auto* tabs = control<CSkinTabCtrl>(*dialog, 10);
    // Tabs are 60 wide, so x 70 is in the second one. Comparing the whole notice list also shows
    // that no earlier step sent a notice.
    sendClick(*dialog, tabs->window.get(), 70, 10);
    EXPECT_EQ(dialog->notices, (std::vector<std::pair<int, int>>{{11, CSkinTabCtrl::SELECTION_CHANGED}}));

    auto* rich = control<CSkinRichEdit>(*dialog, 8);
    // The press alone sends the command, with no release needed, and also gives the rich edit the
    // focus that the two keys depend on.
    sendButton(*dialog, rich->window.get(), true, Button3, 10, 10);
    EXPECT_EQ(dialog->commands.back(), 9);
    for (KeySym key : {XK_h, XK_i})
        sendKey(*dialog, rich->window.get(), key);
    EXPECT_EQ(rich->text(), "hi");
}

} // namespace
