/*
 * Drives a single 200 x 30 ScrollViewItem in a widget scene and checks its highlight, hover hold,
 * press effect, clicks, sizing and skin colours. The tests call the row's mouse, press and click
 * methods directly and move time on with advance, then read visibility, opacity, scale or callback
 * counts. The hover hold also depends on the pointer position stored in the main view, so tests of
 * it set that position before entering the row. The current skin and the mini window flag live in
 * singletons that outlast a test, which is why teardown puts them back.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class ScrollViewItemTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before anything here touches the inherited scene.
        WidgetTest::SetUp();
        row = ScrollViewItem::create(Size(200, 30));
        ASSERT_NE(row, nullptr);
        row->setPosition(50, 50);
        scene->addChild(row);
    }

    void TearDown() override
    {
        // Tests in this fixture open the mini window and switch to skin 1. Without these resets a
        // later test would have its hover hold refused or would compare colours of the wrong skin.
        SettingData::getInstance()->miniWindowOpen.set(false);
        SkinDataBase::getInstance()->setCurSkin(0);
        WidgetTest::TearDown();
    }

    // The pointer as the window last saw it.
    void pointerAt(float x, float y) { mainView->setLastCursorPosition(Vec2(x, y)); }

    // Looked up again on each call, so an expectation written after a skin change compares with
    // the new table.
    const SkinColorRecord& skin() const { return SkinDataBase::getInstance()->getCurSkinColor(); }

    ScrollViewItem* row = nullptr;
};

TEST_F(ScrollViewItemTest, HoverShowsTheHighlightAndASelectionKeepsIt)
{
    Sprite* highlight = row->useSkinHighlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->isVisible());
    std::vector<std::string> log;
    row->setHoverEnterCallback([&](ScrollViewItem*) { log.push_back("enter"); });
    row->setHoverLeaveCallback([&](ScrollViewItem*) { log.push_back("leave"); });
    row->onMouseEnter();
    EXPECT_TRUE(row->isHovered());
    EXPECT_TRUE(highlight->isVisible());
    row->onMouseLeave();
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));

    // While the row is selected, a leave no longer hides the highlight, and 200 is the opacity the
    // selection asked for.
    row->setSelectedHighlight(true, 200);
    row->onMouseEnter();
    row->onMouseLeave();
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getOpacity(), 200);

    // With hover highlighting off and the selection dropped, entering has no reason left to show
    // the highlight.
    row->setHoverHighlight(false);
    row->setSelectedHighlight(false, 255);
    row->onMouseEnter();
    EXPECT_FALSE(highlight->isVisible());
}

TEST_F(ScrollViewItemTest, ATransparentHighlightShowsNoColourWhenSelected)
{
    Sprite* highlight = row->setHighlightColor(Color3B(9, 9, 9));
    // The flag is set before the selection, so the requested 255 is held back: the sprite is
    // visible at opacity 0. Clearing the flag brings out 255 without selecting again.
    row->setHighlightTransparent(true);
    row->setSelectedHighlight(true, 255);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getOpacity(), 0);
    row->setHighlightTransparent(false);
    EXPECT_EQ(highlight->getOpacity(), 255);
}

TEST_F(ScrollViewItemTest, RestingOneSecondOnARowRunsItsHoverHoldOnce)
{
    int holds = 0;
    row->setHoverHoldCallback([&](ScrollViewItem*) { ++holds; });
    // (60, 60) lies on the 200 x 30 row placed at (50, 50). The hold looks at this stored position
    // when its second is up, so entering alone would not be enough.
    pointerAt(60, 60);
    row->onMouseEnter();
    // 0.9 s falls short of the second and 0.9 + 0.2 = 1.1 s passes it. The further 2 s would raise
    // the count if the timer repeated.
    advance(0.9f);
    EXPECT_EQ(holds, 0);
    advance(0.2f);
    EXPECT_EQ(holds, 1);
    advance(2.0f);
    EXPECT_EQ(holds, 1);
}

TEST_F(ScrollViewItemTest, TheHoverHoldIsCancelledOrRefused)
{
    int holds = 0;
    row->setHoverHoldCallback([&](ScrollViewItem*) { ++holds; });
    pointerAt(60, 60);

    // Left before the second is up.
    row->onMouseEnter();
    advance(0.5f);
    row->onMouseLeave();
    advance(1.0f);
    EXPECT_EQ(holds, 0);

    // The pointer went elsewhere without a leave: the check leaves instead.
    row->onMouseEnter();
    pointerAt(500, 500);
    // When the second is up the pointer is far outside the row, so the callback is skipped and the
    // row ends its own hover.
    advance(1.1f);
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(row->isHovered());

    // Hover disabled, or the mini window open.
    pointerAt(60, 60);
    // The pointer is back over the row, so only the disabled hover can refuse the hold here.
    row->setHoverEnabled(false);
    row->onMouseEnter();
    advance(1.1f);
    // Hover is enabled again to leave the open mini window as the single cause of the second
    // refusal.
    row->setHoverEnabled(true);
    SettingData::getInstance()->miniWindowOpen.set(true);
    row->onMouseEnter();
    advance(1.1f);
    EXPECT_EQ(holds, 0);
}

TEST_F(ScrollViewItemTest, APressedTypeOneRowFadesInAndClearsAtOnce)
{
    row->setPressEffectType(1);
    // Effect type 1 works on the row's own opacity, so the row starts at 0 and the fade to 255 can
    // be measured.
    row->setOpacity(0);
    row->showPressEffect();
    EXPECT_TRUE(row->isPressEffectOn());
    advance(0.1f, 0.02f);
    EXPECT_EQ(row->getOpacity(), 255);
    // No time is advanced after this call, so the drop from 255 to 0 has to be immediate.
    row->clearHover();
    EXPECT_FALSE(row->isPressEffectOn());
    EXPECT_EQ(row->getOpacity(), 0);
}

TEST_F(ScrollViewItemTest, APressPulsesOtherRowsAndADisabledEffectDoesNothing)
{
    row->showPressEffect();
    // The pulse is back at scale 1 by the end, so the peak shows only in between. Ten steps of
    // 0.0125 s cover 0.125 s, and the largest sample must be 1.05.
    float largest = 1;
    for (int frame = 0; frame < 10; ++frame) {
        advance(0.0125f, 0.0125f);
        largest = std::max(largest, row->getScale());
    }
    EXPECT_FLOAT_EQ(largest, 1.05f);
    EXPECT_FLOAT_EQ(row->getScale(), 1.0f);

    // With the effect disabled a type 1 press leaves the opacity at 0 instead of 255, and
    // clearHover leaves 77 alone instead of forcing it to 0.
    row->setPressEffectEnabled(false);
    row->setPressEffectType(1);
    row->setOpacity(0);
    row->showPressEffect();
    advance(0.1f);
    EXPECT_EQ(row->getOpacity(), 0);
    row->setOpacity(77);
    row->clearHover();
    EXPECT_EQ(row->getOpacity(), 77);
}

TEST_F(ScrollViewItemTest, ARowThatIsNotClickableIgnoresClicksAndLongPresses)
{
    int clicks = 0;
    int holds = 0;
    row->setClickCallback([&](ScrollViewItem*) { ++clicks; });
    row->setLongPressCallback([&](ScrollViewItem*) { ++holds; });
    EXPECT_TRUE(row->performClick());
    row->performLongPress();
    // Both counts stay at the 1 they reached before this line, and performClick reports the
    // refusal by returning false.
    row->setClickable(false);
    EXPECT_FALSE(row->performClick());
    row->performLongPress();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds, 1);
    // A row that was given no click callback reports false as well.
    EXPECT_FALSE(ScrollViewItem::create(Size(1, 1))->performClick());
}

TEST_F(ScrollViewItemTest, AFillingHighlightFollowsTheRowsSize)
{
    Sprite* highlight = row->setHighlightColor(Color3B(1, 1, 1));
    // A filling highlight takes the row's size and is centred again: y = 40 / 2 = 20 here, then x
    // = 120 / 2 = 60 after the texture rectangle shrinks the row.
    row->setContentSize(Size(300, 40));
    EXPECT_FLOAT_EQ(highlight->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(highlight->getPositionY(), 20);
    row->setTextureRect(Rect(0, 0, 120, 10));
    EXPECT_FLOAT_EQ(highlight->getContentSize().width, 120);
    EXPECT_FLOAT_EQ(highlight->getPositionX(), 60);

    ScrollViewItem* other = ScrollViewItem::create(Size(100, 20));
    // A highlight made with its own rectangle keeps width 50 and position (5, 2) although the row
    // grows from 100 x 20 to 300 x 40.
    Sprite* framed = other->setHighlightRect(Color3B(1, 1, 1), Rect(5, 2, 50, 10));
    other->setContentSize(Size(300, 40));
    EXPECT_FLOAT_EQ(framed->getContentSize().width, 50);
    EXPECT_EQ(framed->getPosition(), Vec2(5, 2));
}

TEST_F(ScrollViewItemTest, ASkinChangeRecoloursTheBackgroundAndTheSkinHighlight)
{
    // The background uses slot 7 in both skins, while the highlight uses slot 8 at first and slot
    // 9 once skin 1 is current.
    Sprite* highlight = row->useSkinHighlight();
    EXPECT_TRUE(row->getColor() == skin()[7]);
    EXPECT_TRUE(highlight->getColor() == skin()[8]);
    ScrollViewItem* coloured = ScrollViewItem::createWithColor(Size(10, 10), Color3B(4, 5, 6));
    // Setting the skin changes which table is current; applySkinToAll then makes the live rows
    // take their colours from it. A row created with an explicit colour keeps that colour.
    SkinDataBase::getInstance()->setCurSkin(1);
    SkinNode::applySkinToAll();
    EXPECT_TRUE(row->getColor() == skin()[7]);
    EXPECT_TRUE(highlight->getColor() == skin()[9]);
    EXPECT_TRUE(coloured->getColor() == Color3B(4, 5, 6));
}

TEST_F(ScrollViewItemTest, AnUnderlineAndChildrenShowOnRequest)
{
    Sprite* line = row->setUnderline(true);
    ASSERT_NE(line, nullptr);
    // The line is 20 shorter than the 200 wide row. Turning it off returns the same sprite, hidden
    // rather than removed.
    EXPECT_FLOAT_EQ(line->getContentSize().width, 180);
    EXPECT_TRUE(line->getColor() == skin()[0]);
    EXPECT_EQ(row->setUnderline(false), line);
    EXPECT_FALSE(line->isVisible());
    Node* child = Node::create();
    row->addChild(child, 0, 42);
    row->setChildVisible(42, false);
    // No child has tag 43, so this call has nothing to act on.
    row->setChildVisible(43, false);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(ScrollViewItem::createWithImage("no such frame.png"), nullptr);
}

}  // namespace
