/*
 * Checks two tab strips, one of plain labels and one of framed buttons: where their tabs stand,
 * which tab looks selected, and what a language switch does to them. Both are filled from the same
 * three keys and report a press as the tab's tag, which the fixture collects. The expected places
 * are worked out from the measured caption widths, so the tests do not depend on a font's exact
 * metrics. The strips cut places to whole numbers, and the expectations have to cut at the same
 * steps.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Keys into the language table, not captions. Much of the arithmetic below counts on there being
// three: two separators, four gaps and 2 as the last valid index.
const std::vector<std::string> kKeys = {"ok", "cancel", "openFolder"};

// Gives each kind of strip its own range of tags, from 100 for labels and from 10 for framed tabs,
// so a recorded press tells which strip it came from.
class TabControlsTest : public WidgetTest {
protected:
    void TearDown() override
    {
        // The current language is shared by all tests of the process, and one test here switches
        // it, so it is set back before the next one starts.
        LanguageDataBase::setCurLanguage(1);
        WidgetTest::TearDown();
    }

    LabelTabControl* addLabelTabs()
    {
        LabelTabControl* strip = LabelTabControl::create();
        strip->setPosition(50, 300);
        scene->addChild(strip);
        strip->addTabs(kKeys, 100, [this](LangLabelButton* tab) { clicked.push_back(tab->getTag()); }, 0);
        return strip;
    }

    // Sets the size before the tabs are added, but leaves the call of layout() to the test, as the
    // width to lay out for is what most of them vary.
    TabBgControl* addFramedTabs(const Size& size)
    {
        TabBgControl* strip = TabBgControl::create();
        strip->setContentSize(size);
        strip->setPosition(0, 100);
        scene->addChild(strip);
        strip->addTabs(kKeys, 10, [this](PanelButton* tab) { clicked.push_back(tab->getTag()); }, 0);
        return strip;
    }

    // Looks the record up on each call, so a comparison uses the skin that is current at that
    // moment.
    static const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }

    std::vector<int> clicked;
};

TEST_F(TabControlsTest, LabelTabsStandTheStartAndTheGapApart)
{
    LabelTabControl* strip = addLabelTabs();
    EXPECT_EQ(strip->getOpacity(), 0);
    const std::vector<LangLabelButton*>& tabs = strip->getTabs();
    ASSERT_EQ(tabs.size(), 3u);
    // The 20 serves as the start and is also added for each further tab, on top of the 5 after the
    // caption, and the sum is cut to a whole number. With captions 40 wide the tabs would stand at
    // 20, 85 and 150.
    float x = 20;
    for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i]->getTag(), 100 + int(i));
        EXPECT_TRUE(tabs[i]->getPosition().equals(Vec2(x, 10)));
        EXPECT_TRUE(tabs[i]->getIndicator()->getContentSize().equals(Size(50, 2)));
        EXPECT_TRUE(tabs[i]->getCaption()->getColor() == skin()[5]);
        x = float(20 + int(x + tabs[i]->getContentSize().width + 5));
    }
    // Tab 1 at 20 + (20 + width of tab 0 + 5).
    EXPECT_FLOAT_EQ(tabs[1]->getPositionX(), float(20 + int(20 + tabs[0]->getContentSize().width + 5)));
    // The tabs carry the owner's callback.
    const Vec2 middle = tabs[2]->convertToWorldSpace(Vec2(tabs[2]->getContentSize().width / 2, 5));
    // The click takes scene coordinates, so a point inside the tab is converted first. The third
    // tab must report 100 + 2.
    click(middle.x, middle.y);
    EXPECT_EQ(clicked, (std::vector<int>{102}));
}

TEST_F(TabControlsTest, SelectingALabelTabMovesTheCheckedLook)
{
    LabelTabControl* strip = addLabelTabs();
    const std::vector<LangLabelButton*>& tabs = strip->getTabs();
    // One below and one above the valid range of 0 to 2: both must leave the strip with no
    // selection.
    for (int index : {-1, 3}) {
        strip->selectTab(index);
        EXPECT_EQ(strip->getSelectedTab(), -1);
    }
    // Selecting the same tab twice must leave it checked. A selection that toggled would fail
    // here.
    strip->selectTab(1);
    strip->selectTab(1);
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_TRUE(tabs[1]->getCaption()->getColor() == skin()[0]);
    EXPECT_TRUE(tabs[1]->getIndicator()->isVisible());
    strip->selectTab(2);
    EXPECT_FALSE(tabs[1]->isChecked());
    EXPECT_TRUE(tabs[1]->getCaption()->getColor() == skin()[5]);
    EXPECT_FALSE(tabs[1]->getIndicator()->isVisible());
    EXPECT_TRUE(tabs[2]->isChecked());
    // An index out of range keeps the existing selection and does not clear it.
    strip->selectTab(7);
    EXPECT_EQ(strip->getSelectedTab(), 2);
}

// Puts one strip through three layouts in turn. Each has to undo what the one before set, such as
// the anchors and the indicators.
TEST_F(TabControlsTest, LabelTabsShareAWidthWithSeparatorsBetween)
{
    LabelTabControl* strip = addLabelTabs();
    strip->setSeparatorsVisible(true);
    const std::vector<Sprite*>& separators = strip->getSeparators();
    ASSERT_EQ(separators.size(), 2u);
    const std::vector<LangLabelButton*>& tabs = strip->getTabs();

    // 301 / 3 = 100 a share.
    strip->layoutEvenlySized(301);
    // Tabs are anchored at the middle of their share here, so they stand at 50, 150 and 250, while
    // the separators stand on the borders at 100 and 200.
    for (size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_TRUE(tabs[i]->getAnchorPoint().equals(Vec2(0.5f, 0)));
        EXPECT_TRUE(tabs[i]->getPosition().equals(Vec2(100.0f * i + 50, 10)));
        EXPECT_TRUE(tabs[i]->getIndicator()->isVisible());
        EXPECT_FLOAT_EQ(tabs[i]->getIndicator()->getContentSize().width, 100);
    }
    const float height = tabs[0]->getBoundingBox().size.height;
    for (size_t i = 0; i < separators.size(); ++i) {
        EXPECT_TRUE(separators[i]->getPosition().equals(Vec2(100.0f * (i + 1), 10)));
        EXPECT_TRUE(separators[i]->getContentSize().equals(Size(1, height)));
        EXPECT_TRUE(separators[i]->getColor() == skin()[11]);
    }

    // The width of 300 is again shared by three, but counted from 30 and with the tabs anchored at
    // their left edge: 30, 130 and 230. This layout also switches the indicators off.
    strip->layoutFrom(30, 300);
    for (size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_TRUE(tabs[i]->getAnchorPoint().equals(Vec2::ZERO));
        EXPECT_TRUE(tabs[i]->getPosition().equals(Vec2(30 + 100.0f * i, 10)));
        EXPECT_FALSE(tabs[i]->isIndicatorEnabled());
        EXPECT_FALSE(tabs[i]->getIndicator()->isVisible());
    }
    // Laid out from a start, the separators stand at the ends of the tabs.
    strip->layoutTabs(0, 8);
    EXPECT_FLOAT_EQ(separators[0]->getPositionX(), tabs[0]->getPositionX() + tabs[0]->getContentSize().width);
    // Hiding keeps the separators in the list, so they can still be asked for their state.
    strip->setSeparatorsVisible(false);
    EXPECT_FALSE(separators[1]->isVisible());
}

// Three tabs leave four equal gaps, the outer two included. With widths of 120, 130 and 150 the
// gap is (700 - 400) / 4 = 75 and the centres fall at 135, 335 and 550, which leaves 75 at the
// right end too.
TEST_F(TabControlsTest, FramedTabsSpreadWithEqualGaps)
{
    TabBgControl* strip = addFramedTabs(Size(700, 36));
    const std::vector<PanelButton*>& buttons = strip->getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    strip->layout(Size(700, 36));
    float sum = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->getTag(), 10 + int(i));
        // A tab is its caption plus 70, rounded up. Its background has to get the same size, or
        // the frame would not match the area that takes the press.
        const float width = std::ceil(70 + strip->getCaptions()[i]->getContentSize().width);
        EXPECT_TRUE(buttons[i]->getContentSize().equals(Size(width, 36)));
        EXPECT_TRUE(strip->getBackgrounds()[i]->getContentSize().equals(Size(width, 36)));
        sum += width;
    }
    const float gap = float(int((700 - sum) / 4));
    float x = gap;
    for (PanelButton* button : buttons) {
        const float width = button->getContentSize().width;
        // A button's position is its centre, so half its width is added to reach it and again to
        // reach its right edge. Both results are cut to whole numbers, as a rounding left to the
        // end could differ by one.
        EXPECT_FLOAT_EQ(button->getPositionX(), float(int(x + width / 2)));
        EXPECT_FLOAT_EQ(button->getPositionY(), 18);
        x = float(int(button->getPositionX() + width / 2 + gap));
    }
}

// A width of 100 is too little for three tabs, so there is no gap to share out. The first tab
// starts at 0 and each next one 5 after the end of the one before. The widths are read from the
// buttons, since the room beside the captions may have been reduced.
TEST_F(TabControlsTest, ANarrowStripPlacesFramedTabsFromItsLeftEdge)
{
    TabBgControl* strip = addFramedTabs(Size(100, 30));
    strip->layout(Size(100, 30));
    const std::vector<PanelButton*>& buttons = strip->getButtons();
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), float(int(buttons[0]->getContentSize().width / 2)));
    const float firstEnd = float(int(buttons[0]->getPositionX() + buttons[0]->getContentSize().width / 2 + 5));
    EXPECT_FLOAT_EQ(buttons[1]->getPositionX(), float(int(firstEnd + buttons[1]->getContentSize().width / 2)));
}

// Captions too long for the full room beside them (an English strip in a
// narrow popup) take less of it and keep inside the strip, spread evenly.
TEST_F(TabControlsTest, FramedTabsTooWideForTheStripNarrowTheRoomBesideTheirCaptions)
{
    TabBgControl* strip = addFramedTabs(Size(700, 30));
    float captions = 0;
    for (const LangLabelTTF* caption : strip->getCaptions())
        captions += caption->getContentSize().width;
    // Room for 40 beside each caption, not 70.
    const float width = std::ceil(captions + 3 * 40 + 4 * 5);
    // With the full 70 beside each caption the tabs alone would need the captions plus 210, but
    // this strip is only the captions plus 140 wide.
    strip->layout(Size(width, 30));
    const std::vector<PanelButton*>& buttons = strip->getButtons();
    // Holds the right edge of the tab before, or the strip's own edge at first, so the check in
    // the loop rules out both an overlap and a start left of the strip.
    float right = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float left = buttons[i]->getPositionX() - buttons[i]->getContentSize().width / 2;
        EXPECT_GE(left, right) << i;
        right = buttons[i]->getPositionX() + buttons[i]->getContentSize().width / 2;
        EXPECT_GE(buttons[i]->getContentSize().width, strip->getCaptions()[i]->getContentSize().width + 24) << i;
    }
    // The width was planned with gaps of 5; the limit of 4 leaves a point for the cutting to whole
    // numbers.
    EXPECT_GE(buttons[0]->getPositionX() - buttons[0]->getContentSize().width / 2, 4);
    EXPECT_LE(right, width);
    // Room enough again: the full margin.
    strip->layout(Size(700, 30));
    EXPECT_FLOAT_EQ(buttons[0]->getContentSize().width,
                    std::ceil(70 + strip->getCaptions()[0]->getContentSize().width));
}

TEST_F(TabControlsTest, ASelectedFramedTabKeepsItsHoverLookAndCaptionColour)
{
    TabBgControl* strip = addFramedTabs(Size(600, 30));
    strip->layout(Size(600, 30));
    // Tab 0 is selected first so that the move to tab 2 has a look to take back; a strip that only
    // set the new look would leave both locked.
    strip->selectTab(0);
    strip->selectTab(2);
    const std::vector<PanelButton*>& buttons = strip->getButtons();
    EXPECT_FALSE(buttons[0]->isHoverLocked());
    EXPECT_TRUE(buttons[2]->isHoverLocked());
    EXPECT_TRUE(strip->getCaptions()[0]->getColor() == skin()[10]);
    EXPECT_TRUE(strip->getCaptions()[2]->getColor() == skin()[5]);
    EXPECT_TRUE(buttons[1]->getNormalImage()->getColor() == skin()[8]);
    EXPECT_TRUE(buttons[1]->getSelectedImage()->getColor() == skin()[7]);
    // Index 3 is just past the last tab, so tab 2 must stay selected.
    strip->selectTab(3);
    EXPECT_EQ(strip->getSelectedTab(), 2);
    const Vec2 middle = buttons[1]->convertToWorldSpace(Vec2(10, 10));
    click(middle.x, middle.y);
    EXPECT_EQ(clicked, (std::vector<int>{11}));
}

TEST_F(TabControlsTest, SwitchingTheLanguageRelabelsAndRelaysTheRows)
{
    TabBgControl* framed = addFramedTabs(Size(700, 36));
    framed->layout(Size(700, 36));
    LabelTabControl* labels = addLabelTabs();
    // Noted before the switch, because the label strip is expected to keep its places even though
    // its captions change width.
    const float labelTabX = labels->getTabs()[1]->getPositionX();
    changeLanguage(0);

    // Every caption shows the new language.
    for (size_t i = 0; i < kKeys.size(); ++i) {
        EXPECT_EQ(framed->getCaptions()[i]->getString(), LanguageDataBase::getTextByIndex(kKeys[i], 0));
        EXPECT_EQ(labels->getTabs()[i]->getCaption()->getString(), LanguageDataBase::getTextByIndex(kKeys[i], 0));
    }
    // The framed row is laid out for the new widths at once.
    float sum = 0;
    // No layout() is called by the test after the switch, so the new widths and gaps must come
    // from the strip reacting by itself, for the width it was last given.
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const float width = std::ceil(70 + framed->getCaptions()[i]->getContentSize().width);
        EXPECT_TRUE(framed->getButtons()[i]->getContentSize().equals(Size(width, 36)));
        sum += width;
    }
    const float gap = float(int((700 - sum) / 4));
    PanelButton* first = framed->getButtons()[0];
    EXPECT_FLOAT_EQ(first->getPositionX(), float(int(gap + first->getContentSize().width / 2)));
    // The label tabs take the new captions' sizes and keep their places
    // until the owner lays them out again.
    LangLabelButton* tab = labels->getTabs()[1];
    // The tab's own size must follow its caption even though its place does not, as the next
    // layout builds on that size.
    EXPECT_TRUE(tab->getContentSize().equals(tab->getCaption()->getContentSize()));
    EXPECT_FLOAT_EQ(tab->getPositionX(), labelTabX);
}

}  // namespace
