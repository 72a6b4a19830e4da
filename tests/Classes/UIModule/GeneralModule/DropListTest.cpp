/*
 * Drives DropList with clicks at fixed window coordinates and checks what the user sees and what
 * the owner is told. Choices, removals and the panel's shown and hidden reports go into one log,
 * so comparing it proves the order of events as well as their content. The coordinates come from
 * constants and row helpers that hold only for a list placed by watch, so that call comes before a
 * row can be hit. Derived fixtures bring in the full form of the list and a larger interface
 * scale.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kEnglish = 1;
constexpr int kChinese = 0;

// Positions come out of float arithmetic, so they are compared within a hundredth of a point
// instead of with ==.
bool near(float a, float b)
{
    return std::abs(a - b) < 0.01f;
}

std::string captionOf(PanelButton* row)
{
    auto* caption = dynamic_cast<Label*>(row->getChildByTag(DropListPanel::kCaptionTag));
    return caption ? caption->getString() : "<none>";
}

class DropListTest : public WidgetTest {
protected:
    // The button spans x 340 to 460 and y 385 to 415; the list hangs 5
    // points under it, its rows 36 points high: row i's middle is at
    // (400, 380 - (i + 0.5) x 36).
    static constexpr float kCentreX = 400;
    static constexpr float kCentreY = 400;
    static constexpr float kListTop = 380;
    static constexpr float kRow = 36;

    // The current language is static state that outlives the test, so a test that switched to
    // Chinese must not leave it so. The lists go first, while the log their callbacks write to
    // still exists.
    void TearDown() override
    {
        scene->removeAllChildren();
        LanguageDataBase::setCurLanguage(kEnglish);
        WidgetTest::TearDown();
    }

    // A list of the texts "a", "b", "c" in the scene; choices and panel
    // states go into the log.
    DropList* addList(int rows = 3)
    {
        DropList* list = DropList::create(Color3B(1, 2, 3), Size(120, 30),
                                          [this](int index) { log.push_back("select " + std::to_string(index)); });
        EXPECT_NE(list, nullptr);
        watch(list);
        // With rows 0 the list comes back empty, for tests that add rows of another kind.
        for (int i = 0; i < rows; ++i)
            list->addTextItem(std::string(1, char('a' + i)));
        return list;
    }

    // Hooks the panel reports before the list can open, so the first "shown" is not missed, and
    // centres the list at (400, 400), the place rowY is worked out for.
    void watch(DropList* list)
    {
        list->onPanelShown = [this](int state) { log.push_back(state == 0 ? "shown" : "hidden"); };
        list->setPosition(kCentreX, kCentreY);
        scene->addChild(list);
    }

    // Clicks the button and lets the show animation end.
    void open()
    {
        // A row is at the height rowY gives only after the animation, so a test that clicks a row
        // opens the list through here.
        click(kCentreX, kCentreY);
        advance(0.3f);
    }

    // Row 0 has its middle at 380 - 18 = 362 and row 2 at 380 - 90 = 290; y grows upwards, so
    // later rows have smaller values.
    static float rowY(int i) { return kListTop - (float(i) + 0.5f) * kRow; }

    std::vector<std::string> log;
};

TEST_F(DropListTest, ChoosingARowClosesTheListShowsItsCaptionAndReportsItsPosition)
{
    // The first and the last of the three rows, where a position counted wrongly would show.
    for (int chosen : {0, 2}) {
        SCOPED_TRACE(chosen);
        log.clear();
        DropList* list = addList();
        list->setShowText("pick", DropList::kAlignLeft, "");
        open();
        ASSERT_TRUE(list->getListPanel()->isVisible());
        click(kCentreX, rowY(chosen));
        // The panel reports its close before the choice is reported, so an owner handling the
        // choice finds the list already shut.
        EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden", "select " + std::to_string(chosen)}));
        EXPECT_FALSE(list->getListPanel()->isVisible());
        EXPECT_EQ(list->getSelectedIndex(), chosen);
        EXPECT_EQ(list->getCaptionLabel()->getString(), std::string(1, char('a' + chosen)));
        // Without this the second pass would have two lists at the same place competing for its
        // clicks.
        list->removeFromParent();
    }
}

TEST_F(DropListTest, AClosedListTakesNoClicksWhereItsRowsWouldBe)
{
    DropList* list = addList();
    click(kCentreX, rowY(1));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(list->getListPanel()->isVisible());
}

TEST_F(DropListTest, AListMadeWithOwnerReportsThroughTheExtendedCallbackWithItsValue)
{
    // The 77 given here comes back unchanged as the second argument, beside the position of the
    // chosen row.
    DropList* list = DropList::createWithOwner(Color3B(1, 2, 3), Size(120, 30), 77, [this](int index, int extra) {
        log.push_back("ex " + std::to_string(index) + " " + std::to_string(extra));
    });
    ASSERT_NE(list, nullptr);
    watch(list);
    list->addTextItem("a");
    list->addTextItem("b");
    open();
    click(kCentreX, rowY(1));
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden", "ex 1 77"}));
}

TEST_F(DropListTest, TheOwnerMayTakeTheListAwayWhenTold)
{
    const auto childrenBefore = scene->getChildrenCount();
    DropList* list = nullptr;
    // The callback takes list by reference because the variable is filled only when create
    // returns; a copy would hold the null it starts with.
    list = DropList::create(Color3B(1, 2, 3), Size(120, 30), [&](int index) {
        log.push_back("select " + std::to_string(index));
        list->removeFromParent();
    });
    ASSERT_NE(list, nullptr);
    watch(list);
    list->addTextItem("a");
    open();
    click(kCentreX, rowY(0));
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden", "select 0"}));
    // The count is back to its start, so neither the list nor anything it brought along stays in
    // the scene.
    EXPECT_EQ(scene->getChildrenCount(), childrenBefore);
}

TEST_F(DropListTest, AKeyCaptionFollowsTheLanguageALiteralOneDoesNot)
{
    DropList* keyed = addList(0);
    keyed->addItem("ok");
    keyed->addItem("cancel");
    keyed->setShowItem("ok", DropList::kAlignLeft, "");
    open();
    click(kCentreX, rowY(1));
    ASSERT_EQ(keyed->getSelectedIndex(), 1);
    // Choosing a key row writes to the key label, with the text of the current language.
    EXPECT_EQ(keyed->getCaptionKeyLabel()->getString(), LanguageDataBase::getText("cancel"));

    DropList* literal = DropList::create(Color3B(1, 2, 3), Size(120, 30), nullptr);
    ASSERT_NE(literal, nullptr);
    scene->addChild(literal);
    literal->addItem("cancel");
    literal->setShowText("as typed", DropList::kAlignLeft, "");

    changeLanguage(kChinese);
    const std::string chinese = LanguageDataBase::getText("cancel");
    // If both languages had the same text, the comparisons below would pass without the caption
    // having followed the switch.
    ASSERT_NE(chinese, "Cancel");
    EXPECT_EQ(keyed->getCaptionKeyLabel()->getString(), chinese);
    // The rows follow the language too, here the "ok" row that was not chosen.
    EXPECT_EQ(captionOf(keyed->getListPanel()->getItems()[0]), LanguageDataBase::getText("ok"));
    EXPECT_EQ(literal->getCaptionLabel()->getString(), "as typed");
}

TEST_F(DropListTest, ChoosingALiteralRowDetachesAKeyCaptionFromTheLanguage)
{
    DropList* list = addList();
    list->setShowItem("ok", DropList::kAlignLeft, "");
    open();
    click(kCentreX, rowY(1));
    // The literal "b" goes into the label that showed the key "ok" until now. It must lose that
    // key on the way, or the language switch below would bring the text of "ok" back.
    EXPECT_EQ(list->getCaptionKeyLabel()->getString(), "b");
    changeLanguage(kChinese);
    EXPECT_EQ(list->getCaptionKeyLabel()->getString(), "b");
}

TEST_F(DropListTest, DisablingTheListClosesAnOpenListAndLeavesAClosedOneQuiet)
{
    DropList* list = addList();
    open();
    list->setEventsEnabled(false);
    EXPECT_FALSE(list->getListPanel()->isVisible());
    // Closing by disabling counts as an ordinary close and is reported once, with no choice.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));

    // Disabled, the button does not open it; switching off again tells no
    // one of a close.
    click(kCentreX, kCentreY);
    list->setEventsEnabled(false);
    EXPECT_FALSE(list->getListPanel()->isVisible());
    EXPECT_EQ(log.size(), 2u);

    list->setEventsEnabled(true);
    open();
    EXPECT_TRUE(list->getListPanel()->isVisible());
}

// Anywhere else, the button included (which must not open it again).
TEST_F(DropListTest, APressOutsideTheListClosesItWithoutAChoice)
{
    for (const Vec2& point : {Vec2(100, 100), Vec2(kCentreX, kCentreY)}) {
        SCOPED_TRACE(std::to_string(point.x));
        log.clear();
        DropList* list = addList();
        open();
        // The click follows without a pause, and at the button's own place it must only close the
        // list; opening again would add a second "shown" to the log.
        click(point.x, point.y);
        EXPECT_FALSE(list->getListPanel()->isVisible());
        EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
        // The set of open popups is static, so a closed list left in it would still be there for
        // the next pass and for later tests.
        EXPECT_TRUE(PopuPanelBase::getOpenPopups().empty());
        list->removeFromParent();
    }
}

TEST_F(DropListTest, RowsStackDownFromTheTopUnderTheButton)
{
    DropList* list = addList();
    DropListPanel* panel = list->getListPanel();
    EXPECT_TRUE(near(panel->getContentSize().width, 120));
    // The panel has its full height, 3 x 36 = 108, before it is ever opened.
    EXPECT_TRUE(near(panel->getContentSize().height, 3 * kRow));
    open();
    for (int i = 0; i < 3; ++i) {
        PanelButton* row = panel->getItems()[size_t(i)];
        EXPECT_EQ(row->getTag(), i);
        // The middle of a row in its own coordinates is (60, 18); for row 0 it must land at (400,
        // 362) in the window.
        const Vec2 middle = row->convertToWorldSpace(Vec2(60, kRow / 2));
        EXPECT_TRUE(near(middle.x, kCentreX) && near(middle.y, rowY(i))) << i << ": " << middle.x << ", " << middle.y;
    }
    // The centring of popups after a resize leaves the list where it is.
    const Vec2 before = panel->getPosition();
    PopuPanelBase::centerAllInWindow(mainView, 1000, 700);
    EXPECT_EQ(panel->getPosition(), before);
}

TEST_F(DropListTest, SeparatorsGoUnderTheRowsAddedAfterTheyAreSwitchedOn)
{
    DropList* list = addList(1);
    // The switch is looked at when a row is added, so the row made by addList stays without a line
    // and only "b" gets one.
    list->getListPanel()->setShowSeparators(true);
    list->addTextItem("b");
    const auto& rows = list->getListPanel()->getItems();
    EXPECT_EQ(rows[0]->getChildByTag(DropListPanel::kSeparatorTag), nullptr);
    Node* line = rows[1]->getChildByTag(DropListPanel::kSeparatorTag);
    ASSERT_NE(line, nullptr);
    // The line sits at the row's own origin, along its bottom edge, as wide as the row and one
    // point high.
    EXPECT_EQ(line->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(near(line->getContentSize().width, 120));
    EXPECT_TRUE(near(line->getContentSize().height, 1));
}

TEST_F(DropListTest, RemovingAllItemsEmptiesTheListAndNewRowsCountFromZero)
{
    DropList* list = addList();
    list->removeAllItems();
    EXPECT_TRUE(list->getListPanel()->getItems().empty());
    EXPECT_TRUE(near(list->getListPanel()->getContentSize().height, 0));
    list->addTextItem("x");
    open();
    click(kCentreX, rowY(0));
    // Had the count gone on from the three rows removed, this would read "select 3".
    EXPECT_EQ(log.back(), "select 0");
    // No caption was set beforehand, and choosing a row does not make one.
    EXPECT_EQ(list->getCaptionLabel(), nullptr);
}

class DropListFullTest : public DropListTest {
protected:
    // A 120 x 30 button over a list of 200 x 24 rows whose right edge is
    // under the button's (x 260 to 460), its top at the button's bottom.
    DropList* addFull(bool skinned)
    {
        // The first callback hears of a chosen row, the second of a pressed close button.
        DropList* list = DropList::createFull(
            Color3B(1, 2, 3), Size(120, 30), Size(200, 24), skinned,
            [this](int index) { log.push_back("select " + std::to_string(index)); },
            [this](int index) {
                log.push_back("remove " + std::to_string(index));
                // The owner rebuilds the rows from inside the callback.
                if (rebuild) {
                    lastList->removeAllItems();
                    lastList->addClosableItem("again");
                }
            });
        EXPECT_NE(list, nullptr);
        watch(list);
        lastList = list;
        return list;
    }

    // The list touches the button's bottom at 400 - 15 = 385, without the 5 point gap of the plain
    // list: row 0 is at 373, row 1 at 349.
    static float fullRowY(int i) { return 385 - (float(i) + 0.5f) * 24; }

    // The list made last, for the removal callback to reach. It is not owned here and is valid
    // only while the scene holds the list.
    DropList* lastList = nullptr;
    bool rebuild = false;
};

TEST_F(DropListFullTest, PressingACloseButtonReportsItsRowAndKeepsIt)
{
    DropList* list = addFull(true);
    list->addClosableItem("first");
    list->addClosableItem("second");
    list->getListPanel()->showPanel();
    // The close buttons sit at the rows' right ends (x 448).
    click(448, fullRowY(1));
    // A close button neither closes the list nor chooses the row, and the row stays: taking it out
    // is left to the owner.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "remove 1"}));
    EXPECT_TRUE(list->getListPanel()->isVisible());
    ASSERT_EQ(list->getListPanel()->getItems().size(), 2u);
    EXPECT_EQ(captionOf(list->getListPanel()->getItems()[1]), "second");

    // Left of the close button the same kind of row is chosen as usual.
    click(300, fullRowY(0));
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "remove 1", "hidden", "select 0"}));
    EXPECT_EQ(list->getSelectedIndex(), 0);
}

TEST_F(DropListFullTest, TheOwnerMayRebuildTheRowsFromTheRemovalCallback)
{
    rebuild = true;
    DropList* list = addFull(true);
    list->addClosableItem("first");
    list->addClosableItem("second");
    list->getListPanel()->showPanel();
    click(448, fullRowY(0));
    // Fetched after the click, when the callback has already replaced both rows by the single
    // "again".
    const auto& rows = list->getListPanel()->getItems();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(captionOf(rows[0]), "again");
    // The new row and its close button take input while the list shows.
    click(448, fullRowY(0));
    // No "hidden" shows up, so rebuilding leaves the list open. The second press rebuilds the rows
    // once more from inside the callback.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "remove 0", "remove 0"}));
}

TEST_F(DropListFullTest, TheListHangsUnderTheRightEdgeAndShowsAtOnce)
{
    DropList* list = addFull(true);
    list->addTextItem("a");
    DropListPanel* panel = list->getListPanel();
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(1, 1));
    // With its anchor at the top right corner, the panel meets the button's bottom right corner:
    // it spans x 460 - 200 = 260 to 460.
    EXPECT_EQ(panel->getPosition(), Vec2(120, 0));
    EXPECT_EQ(panel->getShowType(), 0);
    // The triangle keeps the middle of the button.
    EXPECT_EQ(list->getNormalImage()->getPosition(), Vec2(60, 15));
    // No animation: a row is at its place as soon as the list opens.
    click(kCentreX, kCentreY);
    // No time is advanced between the two clicks. At x 270 the click is on the list but left of
    // the button, which begins at 340.
    click(270, fullRowY(0));
    EXPECT_EQ(log.back(), "select 0");
}

TEST_F(DropListFullTest, OnlyASkinnedListTakesTheSkinsColours)
{
    DropList* skinned = addFull(true);
    skinned->addTextItem("a");
    DropList* plain = DropList::createFull(Color3B(1, 2, 3), Size(120, 30), Size(200, 24), false, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    scene->addChild(plain);
    plain->addTextItem("a");

    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // If these two entries were equal, the caption checks could not tell a skinned list from a
    // plain one.
    ASSERT_NE(skin[5], skin[10]);
    Node* skinnedCaption = skinned->getListPanel()->getItems()[0]->getChildByTag(DropListPanel::kCaptionTag);
    Node* plainCaption = plain->getListPanel()->getItems()[0]->getChildByTag(DropListPanel::kCaptionTag);
    EXPECT_EQ(skinnedCaption->getColor(), skin[10]);
    EXPECT_EQ(plainCaption->getColor(), skin[5]);
    EXPECT_EQ(skinned->getNormalImage()->getColor(), skin[12]);
    EXPECT_EQ(skinned->getSelectedImage()->getColor(), skin[13]);
    // White leaves the image untinted, so the plain list keeps its own look on the button while
    // its row captions still take a skin entry.
    EXPECT_EQ(plain->getNormalImage()->getColor(), Color3B::WHITE);
}

// The shown item on a 200 x 30 button: icon and caption stand 5 points
// apart; left they start at the margin, centred they share the middle of
// the width left of the triangle's 30 points, right they end at the margin
// before those 30 points.
TEST_F(DropListTest, TheShownItemIsLaidOutByItsAlignment)
{
    struct Case {
        int alignment;
        bool icon;
    };
    const float w = 200;
    const float m = 10;
    // Alignment 7 is none of the known values and must be laid out like 0, which is why the switch
    // below checks both in its default branch.
    for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}, Case{2, false},
                          Case{2, true}, Case{7, true}}) {
        SCOPED_TRACE(std::to_string(c.alignment) + (c.icon ? " with icon" : " without icon"));
        DropList* list = DropList::create(Color3B(1, 2, 3), Size(w, 30), nullptr);
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        list->setShowText("caption", c.alignment, c.icon ? "search.png" : "");
        const Rect text = list->getCaptionLabel()->getBoundingBox();
        // The caption stands two points above the button's middle at 15, where the icon is
        // centred.
        EXPECT_TRUE(near((text.origin.y + text.size.height / 2), 17));
        // The left edge of the whole group: the caption's own edge, or the icon's when there is
        // one.
        float left = text.origin.x;
        if (c.icon) {
            ASSERT_NE(list->getIconSprite(), nullptr);
            const Rect icon = list->getIconSprite()->getBoundingBox();
            EXPECT_TRUE(near(text.origin.x - icon.getMaxX(), 5)) << text.origin.x << " " << icon.getMaxX();
            EXPECT_TRUE(near((icon.origin.y + icon.size.height / 2), 15));
            left = icon.origin.x;
        } else {
            EXPECT_EQ(list->getIconSprite(), nullptr);
        }
        switch (c.alignment) {
        case 1:
            // For the centred case the group's middle is at (200 - 30) / 2 = 85.
            EXPECT_TRUE(near((left + text.getMaxX()) / 2, (w - 30) / 2)) << left << " " << text.getMaxX();
            break;
        case 2:
            // For the right case the caption ends at 200 - 30 - 10 = 160.
            EXPECT_TRUE(near(text.getMaxX(), w - 30 - m)) << text.getMaxX();
            break;
        default:
            EXPECT_TRUE(near(left, m)) << left;
            break;
        }
        list->removeFromParent();
    }
}

TEST_F(DropListTest, AnUnknownIconKeepsTheIconShownBefore)
{
    DropList* list = DropList::create(Color3B(1, 2, 3), Size(200, 30), nullptr);
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    list->setShowItem("ok", DropList::kAlignLeft, "search.png");
    Sprite* icon = list->getIconSprite();
    ASSERT_NE(icon, nullptr);
    SpriteFrame* frame = icon->getSpriteFrame();
    // Moving the margin from 10 to 20 shows that the second call lays the kept icon out anew, even
    // though it finds no new picture.
    list->setTextMargin(20);
    list->setShowItem("cancel", DropList::kAlignLeft, "no-such-icon.png");
    EXPECT_EQ(list->getIconSprite(), icon);
    EXPECT_EQ(icon->getSpriteFrame(), frame);
    EXPECT_TRUE(near(icon->getBoundingBox().origin.x, 20));
    EXPECT_EQ(list->getCaptionKeyLabel()->getString(), LanguageDataBase::getText("cancel"));
}

TEST_F(DropListTest, TextColourAppliesToTheKeyCaptionOnly)
{
    DropList* list = addList();
    // Set once before either caption exists and once after both do, so the literal caption has to
    // ignore the colour both ways.
    list->setTextColor(Color3B(9, 8, 7));
    list->setShowItem("ok", DropList::kAlignLeft, "");
    list->setShowText("plain", DropList::kAlignLeft, "");
    list->setTextColor(Color3B(9, 8, 7));
    EXPECT_EQ(list->getCaptionKeyLabel()->getColor(), Color3B(9, 8, 7));
    EXPECT_NE(list->getCaptionLabel()->getColor(), Color3B(9, 8, 7));
}

class ScaledDropListTest : public DropListTest {
protected:
    float uiScale() const override { return 1.5f; }
};

// At scale 1.5 the triangle's 15 points from the right edge become 22.5, the 5 point gap 7.5, the
// row height 36 becomes 54 and the margin 10 becomes 15. The size given to create is not scaled:
// the width stays 120.
TEST_F(ScaledDropListTest, SizesFollowTheInterfaceScale)
{
    DropList* list = DropList::create(Color3B(1, 2, 3), Size(120, 30), nullptr);
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    list->addTextItem("a");
    EXPECT_TRUE(near(list->getNormalImage()->getPositionX(), 120 - 22.5f));
    EXPECT_TRUE(near(list->getListPanel()->getPositionY(), -7.5f));
    EXPECT_TRUE(near(list->getListPanel()->getContentSize().height, 54));
    EXPECT_TRUE(near(list->getTextMargin(), 15));
}

}  // namespace
