// The picker of the main window's chart layouts over the world scene, with
// the chart layouts a fake that notes what it is asked.

#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/LayoutPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// Puts a new picker under the world scene for each test. The tests then select, show or click, and
// read the outcome from the buttons and from the calls noted in fakes.layouts.
class LayoutPanelTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure inside a helper only returns from that helper; the macro makes SetUp
        // stop too, before anything is built without the sheet or the font.
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        SettingData::getInstance()->initItems();
        ASSERT_TRUE(loadTexts({{"chart", "Layout"},
                               {"1chart", "1 chart"},
                               {"2chart", "2 charts"},
                               {"3chart", "3 charts"},
                               {"4chart", "4 charts"},
                               {"otherChart", "More"}}));
        // The scene whose layout the picker sets; it need not be shown.
        world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        // Six rows of 50 under a title line of 30 make the height 330, from which the tests reckon
        // their distances from the top.
        picker = LayoutPanel::create(SkinDataBase::getCurColor(7), Size(350, 6 * 50 + 30));
        ASSERT_NE(picker, nullptr);
        picker->setAnchorPoint(Vec2(0, 1));
        world->addChild(picker);
        // Drops whatever was noted while the scene and the picker were built, so that a test can
        // compare the whole list.
        fakes.layouts.calls.clear();
    }

    // The button's centre, measured from the picker's top left (y down).
    Vec2 fromTopLeft(int id) const
    {
        // Positions count y upwards, so the distance from the top is the height less y: 55 for a
        // button at 275.
        const PanelButton* button = picker->getChoiceButton(id);
        return Vec2(button->getPositionX(), picker->getContentSize().height - button->getPositionY());
    }

    // Ids of the buttons that show their caption, which is how a selected button gets its frame.
    // The whole list is returned so that a second frame left behind shows up too.
    std::vector<int> framed() const
    {
        std::vector<int> ids;
        for (PanelButton* button : picker->getChoiceButtons())
            if (button->isCaptionShown())
                ids.push_back(button->getTag());
        return ids;
    }

    WorldFakes later;
    WorldScene* world = nullptr;
    LayoutPanel* picker = nullptr;
};

TEST_F(LayoutPanelTest, TwentyThreeLayoutsInRowsByTheirPaneCount)
{
    ASSERT_EQ(picker->getChoiceButtons().size(), 23u);
    // These are the first and last icons of rows. x grows by 50 a column from 120, y by 50 a row
    // from 55, which is the title's 30 and half a row. Ids 3 and 7 share y 155 at x 120 and 320,
    // so that row holds five.
    const struct {
        int id;
        float x;
        float y;
    } places[] = {{0, 120, 55},  {1, 120, 105}, {2, 170, 105}, {3, 120, 155}, {7, 320, 155},
                  {8, 120, 205}, {12, 320, 205}, {13, 120, 255}, {18, 120, 305}, {22, 320, 305}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.id);
        EXPECT_EQ(fromTopLeft(place.id), Vec2(place.x, place.y));
        const PanelButton* button = picker->getChoiceButton(place.id);
        EXPECT_EQ(button->getContentSize(), Size(50, 50));
        char frame[32];
        // Ids count from 0 and the frames' names from 1: id 0 shows icon_layout_01.png, id 22
        // icon_layout_23.png.
        std::snprintf(frame, sizeof frame, "icon_layout_%02d.png", place.id + 1);
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    const char* const rows[] = {"1 chart", "2 charts", "3 charts", "4 charts", "More"};
    ASSERT_EQ(picker->getLabels().size(), 5u);
    // The fifth label stands 280 from the top, halfway between the last two rows' centres at 255
    // and 305, so its y is 50.
    for (int row = 0; row < 5; ++row) {
        auto* label = static_cast<LangLabelTTF*>(picker->getLabels()[size_t(row)]);
        EXPECT_EQ(label->getString(), rows[row]);
        // "More" stands for the last two rows.
        EXPECT_EQ(label->getPosition(), Vec2(45, 330 - (row * 50 + 55 + (row == 4 ? 25 : 0))));
    }
    // The separators lie between the labels' rows, from the top (the title
    // has a line of its own at 30).
    std::vector<float> separators;
    for (engine::Node* child : picker->getChildren()) {
        auto* line = dynamic_cast<engine::Sprite*>(child);
        if (line != nullptr && line->getContentSize().height == 1 && line->getContentSize().width == 350)
            separators.push_back(330 - line->getPositionY());
    }
    std::sort(separators.begin(), separators.end());
    // There is none at 280, because the last two rows belong to one label.
    EXPECT_EQ(separators, (std::vector<float>{30, 80, 130, 180, 230}));
}

// What the user sees is what the pointer hits: the middle of every drawn
// icon lies in its own button's hit area and in no other, and every icon
// lies wholly inside the popup.
TEST_F(LayoutPanelTest, EveryDrawnIconIsItsOwnButtonsHitAreaAndInsideThePopup)
{
    picker->setPosition(20, 580);
    picker->showPanel();
    const engine::Rect popup(picker->convertToWorldSpace(Vec2::ZERO), picker->getContentSize());
    for (PanelButton* button : picker->getChoiceButtons()) {
        const int id = button->getTag();
        SCOPED_TRACE(id);
        engine::Node* image = button->getNormalImage();
        ASSERT_NE(image, nullptr);
        const Size size = image->getContentSize();
        const Vec2 low = image->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = image->convertToWorldSpace(Vec2(size.width, size.height));
        const Vec2 middle = (low + high) / 2;
        std::vector<int> hit;
        // Asking every button, not just the icon's own, also catches hit areas that overlap.
        for (PanelButton* other : picker->getChoiceButtons())
            if (other->hitTest(int(middle.x), int(middle.y)))
                hit.push_back(other->getTag());
        EXPECT_EQ(hit, std::vector<int>{id});
        EXPECT_TRUE(popup.containsPoint(low) && popup.containsPoint(high))
            << "icon from " << low.x << "," << low.y << " to " << high.x << "," << high.y;
    }
}

TEST_F(LayoutPanelTest, SelectingFramesOneButtonAndIgnoresTheSameIdAndIdsOutOfRange)
{
    EXPECT_EQ(picker->getSelectedIndex(), -1);
    EXPECT_TRUE(framed().empty());
    // Id 4 is chosen twice, then -1 and 23, just outside the range 0 to 22, leave it selected; 22
    // and 0 are the range's ends. Each step starts from the selection the one before left.
    const struct {
        int index;
        int selected;
    } steps[] = {{4, 4}, {4, 4}, {-1, 4}, {23, 4}, {22, 22}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        picker->selectItem(step.index);
        EXPECT_EQ(picker->getSelectedIndex(), step.selected);
        EXPECT_EQ(framed(), std::vector<int>{step.selected});
    }
}

TEST_F(LayoutPanelTest, AnotherLayoutClosesAndApplies)
{
    picker->selectItem(3);
    picker->showPanel();
    picker->getChoiceButton(9)->performClick();
    EXPECT_FALSE(picker->isVisible());
    // The single entry also shows that selectItem and showPanel asked nothing of the layouts; only
    // the click did.
    EXPECT_EQ(fakes.layouts.calls, std::vector<std::string>{"setLayout 9 create"});
}

TEST_F(LayoutPanelTest, TheCurrentLayoutAgainDoesNothingUnlessAPaneIsFullScreen)
{
    picker->selectItem(3);
    picker->showPanel();
    picker->getChoiceButton(3)->performClick();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(fakes.layouts.calls.empty());

    // With a pane in full screen the selected layout is applied again, so the same click now
    // closes the picker and sets layout 3.
    world->setFullScreen(true);
    picker->getChoiceButton(3)->performClick();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(fakes.layouts.calls, std::vector<std::string>{"setLayout 3 create"});
}

}  // namespace
