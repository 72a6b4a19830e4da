// The rich edit, the tree, the tool bar and the movie place.
#include "ControlFixture.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CSkinFlashControl.h"
#include "installer/skin/CSkinRichEdit.h"
#include "installer/skin/CSkinToolBar.h"
#include "installer/skin/CSkinTreeCtrl.h"

using namespace skintest;

namespace {

class SkinOtherControlsTest : public ControlTest {};

// An address in the text is not a link by itself; only a marked range reacts to a click. The same
// point is clicked before and after marking, so the mark is the only difference.
TEST_F(SkinOtherControlsTest, RichEditOpensOnlyMarkedLinksAndSendsItsCommandOnARightPress)
{
    auto dialog = open(R"(<Window size="300,200">
                            <RichEdit id="50" pos="0,0,0,0,200,100" text="see https://example.com now"/>
                            <Edit pos="0,0,0,120,50,20"/>
                          </Window>)");
    auto* rich = control<CSkinRichEdit>(*dialog, 0);
    const int y = rich->textArea().top + 4;
    click(*rich, rich->textArea().left + 60, y);
    EXPECT_TRUE(opened.empty()) << "no link formatting, nothing opens";

    // The range is half open: "see " takes characters 0 to 3, and the 19 characters of the address
    // run from 4 up to 23.
    rich->markLink(4, 23);
    click(*rich, rich->textArea().left + 60, y);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com"});
    // Two pixels in is still on the word "see", so the count of opened links must stay at one.
    click(*rich, rich->textArea().left + 2, y);
    EXPECT_EQ(opened.size(), 1u) << "outside the link";

    // The focus is moved away first; otherwise the check after the right press could not show that
    // the press took it.
    control<SkinControlWindow>(*dialog, 1)->window->setFocus();
    event(*rich, SkinEvent::RBUTTON_DOWN, 10, 10);
    EXPECT_TRUE(rich->window->hasFocus());
    EXPECT_EQ(dialog->commands, std::vector<int>{50});
    event(*rich, SkinEvent::CHAR, 0, 0, 0, "x");
    EXPECT_TRUE(rich->links().empty()) << "typing drops the marks";
}

// Items are numbered from 0 in the order they are inserted, and a parent shows its children from
// the start, so all three rows are visible before the double click.
TEST_F(SkinOtherControlsTest, TreeFillsHoveredAndFocusedSelectedRows)
{
    auto dialog = open(R"(<Window size="300,200">
                            <TreeCtrl pos="0,0,0,0,200,150"/>
                            <Edit pos="0,0,0,160,50,20"/>
                          </Window>)");
    auto* tree = control<CSkinTreeCtrl>(*dialog, 0);
    const int root = tree->insertItem("行情");
    const int child = tree->insertItem("沪深", root);
    tree->insertItem("外汇");
    // An unknown parent is refused with -1 and adds nothing, as the list of visible items then
    // confirms.
    EXPECT_EQ(tree->insertItem("x", 99), -1);
    EXPECT_EQ(tree->visibleItems(), (std::vector<int>{0, 1, 2}));
    const int row = tree->rowHeight();

    click(*tree, 50, row + 2);
    EXPECT_EQ(tree->selectedItem(), child);
    // The pointer moves to the root's row while the child stays selected, so one paint shows both
    // fills. They are probed at x 199, the last column, away from the text.
    event(*tree, SkinEvent::MOUSE_MOVE, 150, 2);
    EXPECT_EQ(tree->hoveredItem(), root);
    auto canvas = painted(*tree);
    EXPECT_EQ(canvas->at(199, row + row / 2), (Pixel{0xA1, 0xE7, 0xFD, 255})) << "selected while focused";
    EXPECT_EQ(canvas->at(199, row / 2), RED) << "hovered";

    // The selection fill depends on the focus: with the focus on the edit, the same pixel turns
    // back to the white ground.
    control<SkinControlWindow>(*dialog, 1)->window->setFocus();
    EXPECT_EQ(painted(*tree)->at(199, row + row / 2), (Pixel{255, 255, 255, 255})) << "no focus, no selection fill";

    // The double click is on row 0, the root; closing it hides item 1, its child, and leaves 0 and
    // 2.
    event(*tree, SkinEvent::LBUTTON_DBLCLK, 50, 2);
    EXPECT_EQ(tree->visibleItems(), (std::vector<int>{0, 2})) << "a double click closes an item with children";
}

TEST_F(SkinOtherControlsTest, TreeDrawsItsIconLeftOfTheTextAndWhiteSelectedText)
{
    auto dialog = open(R"(<Window size="300,200"><TreeCtrl pos="0,0,0,0,200,150"/></Window>)");
    auto* tree = control<CSkinTreeCtrl>(*dialog, 0);
    CImageEx* icon = CSkinResourceManager::getInstance().loadImage(picture("icon.png", 8, 8, BLUE));
    CImageEx* selectedIcon = CSkinResourceManager::getInstance().loadImage(picture("sel.png", 8, 8, GREEN));
    tree->setImageList({icon, selectedIcon});
    // The last two arguments are indices into the image list: 0 for the normal icon and 1 for the
    // selected one.
    tree->insertItem("WWWW", CSkinTreeCtrl::ROOT, 0, 1);
    // The focus is essential here. An unfocused tree draws no selection fill, and its white ground
    // would satisfy the search for white text below.
    tree->window->setFocus();
    // The text starts after the 8-pixel icon and a gap of 3, so x 3 in the next check is well
    // inside the icon.
    EXPECT_EQ(tree->textLeft(0), 11);
    EXPECT_EQ(painted(*tree)->at(3, tree->rowHeight() / 2), BLUE);
    tree->selectItem(0);
    auto canvas = painted(*tree);
    EXPECT_EQ(canvas->at(3, tree->rowHeight() / 2), GREEN);
    bool whiteText = false;
    // Starting at 16 skips the icon, and one pure white pixel is enough, since antialiased glyph
    // edges mix with the fill.
    for (int x = 16; x < 60; ++x)
        for (int y = 0; y < tree->rowHeight(); ++y)
            whiteText = whiteText || canvas->at(x, y) == Pixel{255, 255, 255, 255};
    EXPECT_TRUE(whiteText) << "the default selected text colour is white on the light fill";
    // The test loaded the icons and releases them itself, after the last paint that uses them.
    CSkinResourceManager::getInstance().releaseImage(icon);
    CSkinResourceManager::getInstance().releaseImage(selectedIcon);
}

// Also covers the tool bar, which sends no command when clicked and lets the dialog's ground show
// through.
TEST_F(SkinOtherControlsTest, MoviePlaceIsAnEmptyWindowAtItsPositionAndPlaysNothing)
{
    auto dialog = open(R"(<Window size="300,200" bkcolor="#00ff00">
                            <Flash pos="3,0,100,50,80,40" path="C:\movies\intro.swf" transparent="true" trans="true"/>
                            <ToolBar pos="0,0,0,0,60,20" trans="true"/>
                          </Window>)");
    auto* movie = control<CSkinFlashControl>(*dialog, 0);
    // With 3 as the first number of pos, the offsets count back from the right and bottom edges:
    // 300 - 100 = 200 and 200 - 50 = 150, with the size still 80 by 40.
    EXPECT_EQ(movie->window->rect(), (SkinRect{200, 150, 280, 190}));
    // The backslashes, literal in the raw string, come out as forward slashes.
    EXPECT_EQ(movie->moviePath(), CSkinResourceManager::getModuleFolder() + "/C:/movies/intro.swf")
        << "the path is taken in the program's folder even when absolute";
    EXPECT_TRUE(movie->transparentMode());
    auto* bar = control<CSkinToolBar>(*dialog, 1);
    click(*bar, 5, 5);
    EXPECT_TRUE(dialog->commands.empty());
    EXPECT_EQ(painted(*bar)->at(30, 10), GREEN) << "the dialog's background through the bar";
}

} // namespace
