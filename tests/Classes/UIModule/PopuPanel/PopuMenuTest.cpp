/*
 * Checks a pop-up menu from its layout to its closing, with simulated pointer moves and clicks in
 * an 800 by 600 window. SetUp builds a parent menu and its sub-menu afresh for each test, and one
 * shared callback records the tags of the items that run. A test shows the menu with showAt(),
 * turns a row number into a window point with row(), sends the pointer there and reads the state
 * the menu is left in. Fades take time, so a test that waits for a menu to fade away calls
 * advance() before it expects the menu hidden.
 */
#include "NoticeFixture.h"

#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A 200-wide menu of 30-high rows: "chartWindow" (1), "addToOptional" (2)
// with a line under it, "editSort" (3), and "moreMenu" opening a sub-menu of
// "moveToTop" (4) and "moveToBottom" (5).
class PopuMenuTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        menu = PopuMenu::create(Size(200, 30));
        sub = PopuMenu::create(Size(150, 30));
        ASSERT_TRUE(menu && sub);
        // One callback serves all the items, so choices holds the tags in the order the items ran,
        // and stays empty when a click runs nothing.
        const auto chosen = [this](PopuMenuItem* item) { choices.push_back(item->getTag()); };
        menu->addItem("", "chartWindow", chosen, 1);
        menu->addItem("", "addToOptional", chosen, 2);
        // The line goes to the item added last, so this call has to stand right after
        // "addToOptional"; moved down, it would mark another row.
        menu->addLine();
        menu->addItem("", "editSort", chosen, 3);
        sub->addItem("", "moveToTop", chosen, 4);
        sub->addItem("", "moveToBottom", chosen, 5);
        // The sub-menu takes up a row of its own, which makes four rows and a height of 4 * 30 =
        // 120.
        menu->addSubMenu("", "moreMenu", sub);
        scene->addChild(menu, 10);
    }

    // The menu at the point, kept in the window, and shown.
    void showAt(const Vec2& point)
    {
        // The clamp works from the menu's present size, so the rows must be in before this call.
        // At (100, 100) the 200 by 120 menu fits and stays at that point, which is why the tests
        // can count on it as the origin.
        menu->setPosition(menu->clampToWindow(point));
        menu->showMenu();
    }

    // The window point in the middle of a row of the menu.
    static Vec2 row(PopuMenu* of, int index)
    {
        const Size& item = of->getItemSize();
        // Rows count from 0 at the top while y grows upward, so the offset is taken from the
        // height: row 2 of the 120-high menu has its middle at 120 - 2.5 * 30 = 45. The conversion
        // does not depend on the menu being visible, so a test can also click where a hidden row
        // would be.
        return of->convertToWorldSpace(
            Vec2(item.width / 2, of->getContentSize().height - (float(index) + 0.5f) * item.height));
    }
    void clickRow(PopuMenu* of, int index)
    {
        const Vec2 point = row(of, index);
        click(point.x, point.y);
    }
    void hoverRow(PopuMenu* of, int index, float dx = 0)
    {
        const Vec2 point = row(of, index);
        // With a dx the pointer gets a new point in the same row, as long as dx stays under half
        // the row's width.
        moveMouse(point.x + dx, point.y);
    }

    PopuMenu* menu = nullptr;
    PopuMenu* sub = nullptr;
    std::vector<int> choices;
};

TEST_F(PopuMenuTest, RowsAreLaidOutFromTheTopWithTheirCaptionsArrowsAndLines)
{
    EXPECT_EQ(menu->getContentSize(), Size(200, 120));
    EXPECT_EQ(menu->getBackground()->getContentSize(), Size(200, 120));
    const std::vector<PopuMenuItem*>& items = menu->getItems();
    ASSERT_EQ(items.size(), 4u);
    // The captions' middles come out at 105, 75, 45 and 15, all 36 in from the left.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->getCaption()->getPosition(), Vec2(36, 120 - (float(i) + 0.5f) * 30)) << i;
    EXPECT_EQ(items[0]->getCaption()->getString(), text("chartWindow"));
    ASSERT_NE(items[3]->getArrow(), nullptr);
    // 20 in from the right edge of the 200-wide menu, at the middle of the last row: 120 - 3.5 *
    // 30 = 15.
    EXPECT_EQ(items[3]->getArrow()->getPosition(), Vec2(180, 15));
    EXPECT_EQ(items[3]->getArrow()->getRotation(), 90);
    EXPECT_EQ(items[3]->getType(), PopuMenuItem::kSubMenu);
    // For a sub-menu's key this gives the sub-menu itself and not its row; findItem() is the call
    // that gives a row.
    EXPECT_EQ(menu->getItemByName("moreMenu"), sub);
    EXPECT_EQ(sub->getParentMenu(), menu);
    EXPECT_EQ(menu->findItem("editSort"), items[2]);
    EXPECT_EQ(menu->findItem("nothing"), nullptr);

    // The line runs along the bottom of its row, the menu's full width.
    Node* line = items[1]->getLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getName(), "line");
    // The line is 1 high, so 0.5 is its middle. The menu has not been moved from the origin, so
    // window and menu coordinates agree here, and the bottom of row 1 is at 120 - 2 * 30 = 60.
    const Vec2 start = line->convertToWorldSpace(Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(start.x, 0);
    EXPECT_NEAR(start.y, 60, 0.01);
    EXPECT_EQ(line->getContentSize(), Size(200, 1));
    EXPECT_EQ(line->getColor(), skin()[7]);
    EXPECT_EQ(menu->getHighlight()->getColor(), skin()[8]);
    EXPECT_EQ(items[0]->getCaption()->getColor(), skin()[5]);
}

TEST_F(PopuMenuTest, ALineOnAnEmptyMenuIsRefusedWithAWarning)
{
    // The capture has to exist before addLine() is called, or the warning would be written without
    // being caught.
    LogCapture log;
    PopuMenu* empty = PopuMenu::create(Size(100, 20));
    ASSERT_NE(empty, nullptr);
    empty->addLine();
    EXPECT_NE(log.text().find("menu item number is 0"), std::string::npos);
    EXPECT_TRUE(empty->getItems().empty());
    // With no rows the menu still measures one row and not zero.
    EXPECT_EQ(empty->getContentSize(), Size(100, 20));
}

TEST_F(PopuMenuTest, ClickingAnItemRunsItAndClosesTheMenu)
{
    showAt(Vec2(100, 100));
    // Row 2 is "editSort", whose tag is 3: tags start at 1 and rows at 0.
    clickRow(menu, 2);
    EXPECT_EQ(choices, std::vector<int>{3});
    EXPECT_FALSE(menu->isVisible());
    // Hidden, it takes no more clicks.
    clickRow(menu, 0);
    EXPECT_EQ(choices, std::vector<int>{3});
}

TEST_F(PopuMenuTest, AMenuShownAgainTakesThePointerWhereTheLastOneLeftIt)
{
    showAt(Vec2(100, 100));
    hoverRow(menu, 1);
    ASSERT_EQ(menu->getHoverIndex(), 1);
    // Hidden with the pointer still over row 1, so the menu has a hovered row to forget.
    menu->hideMenu(false);
    showAt(Vec2(100, 100));
    EXPECT_EQ(menu->getHoverIndex(), -1);
    // The pointer moves to where it last was: for this menu it is a move.
    hoverRow(menu, 1);
    // The pointer is sent to the very point it was at before, so this fails if a menu keeps its
    // last pointer position through a hide and drops the move as no change.
    EXPECT_EQ(menu->getHoverIndex(), 1);
    EXPECT_TRUE(menu->getHighlight()->isVisible());
}

TEST_F(PopuMenuTest, ADisabledItemNeitherRunsNorClosesTheMenu)
{
    menu->setItemEnabled("addToOptional", false);
    showAt(Vec2(100, 100));
    // A disabled item is dimmed to 70 rather than hidden, so its row keeps its place and the
    // others do not shift.
    EXPECT_EQ(menu->findItem("addToOptional")->getCaption()->getOpacity(), 70);
    clickRow(menu, 1);
    EXPECT_TRUE(choices.empty());
    EXPECT_TRUE(menu->isVisible());
    // Its row is not highlighted either.
    hoverRow(menu, 1);
    EXPECT_FALSE(menu->getHighlight()->isVisible());
    // The row still counts as hovered; just the highlight is withheld. Code that reads the hover
    // index must therefore check for itself whether the item is enabled.
    EXPECT_EQ(menu->getHoverIndex(), 1);
    menu->setItemEnabled("addToOptional", true);
    EXPECT_EQ(menu->findItem("addToOptional")->getCaption()->getOpacity(), 255);
    clickRow(menu, 1);
    EXPECT_EQ(choices, std::vector<int>{2});
}

TEST_F(PopuMenuTest, APressOutsideFadesTheMenuOutAndAShowBringsItBack)
{
    showAt(Vec2(100, 100));
    // The menu covers x 100 to 300 and y 100 to 220, so this point is well clear of it.
    click(700, 500);
    EXPECT_TRUE(menu->isVisible());
    // Right after the press the menu is still visible, with a fade running on the menu and another
    // on its background. Both carry the same tag, and stopping the fade means stopping the two of
    // them.
    ASSERT_NE(menu->getActionByTag(PopuMenu::kFadeActionTag), nullptr);
    ASSERT_NE(menu->getBackground()->getActionByTag(PopuMenu::kFadeActionTag), nullptr);
    advance(0.4f);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->getBackground()->getOpacity(), 0);
    EXPECT_TRUE(choices.empty());

    showAt(Vec2(100, 100));
    EXPECT_TRUE(menu->isVisible());
    // The fade left the background at 0, so showing has to set the opacities again: 240 for the
    // background, 255 for the captions.
    EXPECT_EQ(menu->getBackground()->getOpacity(), 240);
    EXPECT_EQ(menu->getItems()[0]->getCaption()->getOpacity(), 255);
    // Shown again in the middle of a fade, the fade stops.
    click(700, 500);
    advance(0.1f);
    showAt(Vec2(100, 100));
    // Added to the 0.1 s already run, this is longer than the whole fade, so a fade that had not
    // been stopped would have hidden the menu by now.
    advance(0.4f);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getActionByTag(PopuMenu::kFadeActionTag), nullptr);
}

TEST_F(PopuMenuTest, HoverHighlightsARowAndOpensItsSubMenuBesideIt)
{
    showAt(Vec2(100, 100));
    hoverRow(menu, 0);
    EXPECT_EQ(menu->getHoverIndex(), 0);
    EXPECT_TRUE(menu->getHighlight()->isVisible());
    // The highlight is placed by the middle of its row: 120 - 0.5 * 30 = 105.
    EXPECT_EQ(menu->getHighlight()->getPosition(), Vec2(0, 105));
    EXPECT_FALSE(sub->isVisible());

    hoverRow(menu, 3);
    ASSERT_TRUE(sub->isVisible());
    // Its bottom at the bottom of the row, overlapping the menu by 8.
    EXPECT_EQ(sub->convertToWorldSpace(Vec2::ZERO), Vec2(100 + 192, 100));
    // Moving within the row changes nothing, nor does a move to the same
    // point.
    hoverRow(menu, 3, 20);
    hoverRow(menu, 3, 20);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(menu->getHoverIndex(), 3);
    // Another row closes it.
    hoverRow(menu, 2);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(menu->getHoverIndex(), 2);
}

TEST_F(PopuMenuTest, AShownMenuKeepsThePointerFromWhatLiesUnderIt)
{
    PanelButton* below = PanelButton::createColorFrame(Color3B::RED, Color3B::BLUE, Size(300, 300));
    scene->addChild(below, 1);
    showAt(Vec2(100, 100));
    // The pointer first goes away to a point outside both, so that the next line is a real move
    // onto the place where menu and button overlap. The menu, at z-order 10 over the button's 1,
    // has to take it.
    moveMouse(700, 500);
    moveMouse(150, 150);
    EXPECT_FALSE(below->isHovered());
    menu->hideMenu(false);
    moveMouse(150, 150);
    EXPECT_TRUE(below->isHovered());
}

TEST_F(PopuMenuTest, AnItemOfASubMenuClosesTheWholeChain)
{
    int hidden = 0;
    // The comparison is worked out before the addition, so this adds 1 for a call about the parent
    // menu and 0 for one about another menu.
    menu->setHideCallback([&](PopuMenu* which) { hidden += which == menu; });
    showAt(Vec2(100, 100));
    // Clicking the row opens the sub-menu and keeps the menu.
    clickRow(menu, 3);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(choices.empty());

    // Row 1 of the sub-menu is "moveToBottom" with tag 5. The parent is hidden at once and reports
    // it one time, while the sub-menu is given time before it is expected to be gone.
    clickRow(sub, 1);
    EXPECT_EQ(choices, std::vector<int>{5});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(hidden, 1);
    advance(0.4f);
    EXPECT_FALSE(sub->isVisible());
}

TEST_F(PopuMenuTest, MenusStayInsideTheWindow)
{
    struct Case {
        Vec2 point;
        Vec2 place;
    };
    // The menu is 200 x 120; the window 800 x 600.
    const Case cases[] = {
        {Vec2(100, 100), Vec2(100, 100)},
        {Vec2(700, 100), Vec2(500, 100)},
        {Vec2(100, 550), Vec2(100, 430)},
        {Vec2(700, 550), Vec2(500, 430)},
        {Vec2(150, 550), Vec2(150, 430)},
    };
    // The two axes are settled apart. Where the menu would cross the far edge it goes to the other
    // side of the point: 700 + 200 is over 800, so x becomes 700 - 200 = 500, and 550 + 120 is
    // over 600, so y becomes 550 - 120 = 430.
    for (const Case& c : cases)
        EXPECT_EQ(menu->clampToWindow(c.point), c.place) << c.point.x << "," << c.point.y;
    // Too wide to go left of the point: 5 from the edge.
    PopuMenu* wide = PopuMenu::create(Size(790, 30));
    ASSERT_NE(wide, nullptr);
    wide->addItem("", "editSort", nullptr, 1);
    // Neither side fits: 100 + 790 passes 800 and 100 - 790 is below 0.
    EXPECT_EQ(wide->clampToWindow(Vec2(100, 100)), Vec2(5, 100));
    PopuMenu* tall = PopuMenu::create(Size(100, 700));
    ASSERT_NE(tall, nullptr);
    tall->addItem("", "editSort", nullptr, 1);
    // The same on the other axis: the single row is 700 high, more than the window's 600, so y
    // falls back to 5 while x stays.
    EXPECT_EQ(tall->clampToWindow(Vec2(100, 100)), Vec2(100, 5));
}

TEST_F(PopuMenuTest, ASubMenuNearTheRightEdgeOpensToTheLeftOfItsParent)
{
    // The menu at x 560 to 760: the sub-menu's 150 do not fit right of it.
    showAt(Vec2(560, 100));
    hoverRow(menu, 3);
    ASSERT_TRUE(sub->isVisible());
    // At the hover point (752) less its width and the parent's, plus 16:
    // its right edge 8 inside the parent's left edge.
    const Vec2 origin = sub->convertToWorldSpace(Vec2::ZERO);
    // Opening to the right would start at 560 + 192 = 752 and end at 902, past 800. To the left it
    // starts at 418 and ends at 568.
    EXPECT_EQ(origin, Vec2(752 - 150 - 200 + 16, 100));
    EXPECT_EQ(origin.x + 150, 560 + 8);
}

TEST_F(PopuMenuTest, ChecksAreMadeOnceAndTakeTheirColour)
{
    menu->setItemChecked("editSort", true);
    PopuMenuItem* item = menu->findItem("editSort");
    Sprite* mark = item->getCheckMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getColor(), Color3B::WHITE);
    EXPECT_EQ(mark->getPosition(), Vec2(-18, item->getCaption()->getContentSize().height / 2));
    // Checking twice must not add a second mark, so the number of the caption's children is
    // compared before and after.
    const size_t children = item->getCaption()->getChildrenCount();
    menu->setItemChecked("editSort", true);
    EXPECT_EQ(item->getCaption()->getChildrenCount(), children);
    menu->setItemChecked("editSort", false);
    EXPECT_FALSE(mark->isVisible());
    menu->setItemChecked("editSort", true);
    // Unchecking hides the mark and keeps it; checking again shows the same sprite.
    EXPECT_EQ(item->getCheckMark(), mark);
    EXPECT_TRUE(mark->isVisible());
    item->setWhiteCheckMark(false);
    // The mark's colour is read after the skin is applied again; with white turned off it comes
    // from the skin's table.
    menu->applySkin();
    EXPECT_EQ(mark->getColor(), skin()[3]);
    // Keys no item has change nothing.
    menu->setItemChecked("nothing", true);
    menu->setItemEnabled("nothing", false);
    menu->setItemText("nothing", "editSort");
}

TEST_F(PopuMenuTest, AnItemsTextChangesButItIsStillFoundByItsKey)
{
    menu->setItemText("editSort", "moveToTop");
    // The lookup goes by the key the item was added with, not by the key of the text it shows now.
    EXPECT_EQ(menu->findItem("editSort")->getCaption()->getString(), text("moveToTop"));
    menu->setItemText("editSort", "editSort");
    EXPECT_EQ(menu->findItem("editSort")->getCaption()->getString(), text("editSort"));
}

}  // namespace
