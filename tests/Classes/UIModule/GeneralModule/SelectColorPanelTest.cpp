// The colour and line-width pickers of drawings: where their buttons stand,
// what a press does bound to a view or with a callback, and how they sit on
// the button they were opened from.

#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthPanel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the picker tests. chosen collects the indices passed to the callable from record(),
// which tells a press that was handed on from one that was not.
class SelectColorPanelTest : public WidgetTest {
protected:
    // Shown in the scene at (100, 100).
    template <class Picker>
    Picker* shown(Picker* picker)
    {
        EXPECT_NE(picker, nullptr);
        picker->setPosition(100, 100);
        scene->addChild(picker);
        picker->showPanel();
        return picker;
    }

    // The returned callable captures the fixture, so it must not be called after the test has
    // ended.
    SelectColorPanel::IndexChoice record()
    {
        return [this](int index) { chosen.push_back(index); };
    }

    // Compares the button's frame with the cached one by pointer, so it holds only if the button
    // took that very frame from the cache. A missing image, or one that is not a Sprite, gives
    // false.
    static bool shows(PanelButton* button, const std::string& frame)
    {
        auto* image = dynamic_cast<Sprite*>(button->getNormalImage());
        return image != nullptr && image->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    std::vector<int> chosen;
};

// One swatch and the place it should have. x and y are unscaled and the test multiplies them, so
// the same numbers serve scale 1 and 1.5.
struct SwatchCase {
    float scale;
    int index;
    // The swatch's centre from the picker's top left, y downwards, in points
    // of scale 1.
    float x;
    float y;
};
// GoogleTest finds this overload through the argument's type and uses it to name the case in
// failure messages instead of dumping bytes.
void PrintTo(const SwatchCase& c, std::ostream* out) { *out << "swatch " << c.index << " at scale " << c.scale; }

class SwatchPlaceTest : public SelectColorPanelTest, public testing::WithParamInterface<SwatchCase> {
protected:
    // The scale comes from the test parameter, so the widgets are built at the scale the expected
    // values are multiplied by.
    float uiScale() const override { return GetParam().scale; }
};

TEST_P(SwatchPlaceTest, SwatchesStandInThreeColumnsOfFour)
{
    const SwatchCase& c = GetParam();
    const float s = c.scale;
    SelectColorPanel* picker = SelectColorPanel::createWithCallback(Color3B::GRAY, Size(140 * s, 164 * s), nullptr);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getChoiceButtons().size(), 12u);
    PanelButton* swatch = picker->getChoiceButton(c.index);
    ASSERT_NE(swatch, nullptr);
    // The table measures y downwards while node positions run upwards from the bottom, hence the
    // subtraction. Swatch 5 at scale 1.5 stands at x = 70 * 1.5 = 105 and y = 246 - 96 = 150.
    EXPECT_EQ(swatch->getPosition(), Vec2(c.x * s, 164 * s - c.y * s));
    EXPECT_EQ(swatch->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(swatch->getContentSize(), Size(32 * s, 32 * s));
    char frame[32];
    // Frame names count from 1 with two digits: index 0 uses color_01.png and index 11 uses
    // color_12.png.
    std::snprintf(frame, sizeof frame, "color_%02d.png", c.index + 1);
    EXPECT_TRUE(shows(swatch, frame));
}

// Indices run down a column before moving right: x = 30 + 40 * (index / 4) and y = 28 + 36 *
// (index % 4). Index 7 is in column 1, row 3, which gives (70, 136).
INSTANTIATE_TEST_SUITE_P(ByPaletteIndex, SwatchPlaceTest,
                         testing::Values(SwatchCase{1, 0, 30, 28}, SwatchCase{1, 3, 30, 136},
                                         // Index 4 heads the second column.
                                         SwatchCase{1, 4, 70, 28}, SwatchCase{1, 7, 70, 136},
                                         SwatchCase{1, 11, 110, 136}, SwatchCase{1.5f, 5, 70, 64}));

TEST_F(SelectColorPanelTest, TheWidthsStandOneUnderAnotherInTheMiddle)
{
    SelectLineWidthPanel* picker = SelectLineWidthPanel::createWithCallback(Color3B::GRAY, Size(70, 138), nullptr);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getChoiceButtons().size(), 3u);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        PanelButton* width = picker->getChoiceButton(index);
        ASSERT_NE(width, nullptr);
        // x is half of the width 70. The rows are 36 high below a margin of 10, so the centres lie
        // at y = 110, 74 and 38.
        EXPECT_EQ(width->getPosition(), Vec2(35, 138 - (index + 0.5f) * 36 - 10));
        EXPECT_EQ(width->getContentSize(), Size(60, 32));
        EXPECT_TRUE(shows(width, "lineWidth_" + std::to_string(index + 1) + ".png"));
    }
}

// One press on one kind of picker, with the indices it should hand on and whether the picker
// should still be visible afterwards.
struct BoundCase {
    bool width;
    bool withView;
    // What the press leaves.
    std::vector<int> chosen;
    bool open;
};
void PrintTo(const BoundCase& c, std::ostream* out)
{
    *out << (c.width ? "width" : "colour") << (c.withView ? " with its view" : " without a view");
}

class BoundPressTest : public SelectColorPanelTest, public testing::WithParamInterface<BoundCase> {};

TEST_P(BoundPressTest, APressHandsTheIndexToTheViewsToolsAndOnlyTheWidthPickerStaysOpen)
{
    const BoundCase& c = GetParam();
    Node* view = c.withView ? Node::create() : nullptr;
    // The width picker is handled through a SelectColorPanel pointer, so one test body covers both
    // kinds.
    SelectColorPanel* picker = c.width ? SelectLineWidthPanel::create(view, Color3B::GRAY, Size(70, 138), record())
                                       : SelectColorPanel::create(view, Color3B::GRAY, Size(140, 164), record());
    shown(picker);
    EXPECT_EQ(picker->getOwnerView(), view);
    // Index 2 exists in both pickers: it is the last of the three widths and one of the twelve
    // colours.
    picker->getChoiceButton(2)->performClick();
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(picker->isVisible(), c.open);
}

// With a view both pickers hand on index 2, but only the colour picker closes. Without one the
// callable from record() is not run although it was passed in, and both pickers stay open.
INSTANTIATE_TEST_SUITE_P(ColourAndWidth, BoundPressTest,
                         testing::Values(BoundCase{false, true, {2}, false}, BoundCase{true, true, {2}, true},
                                         // Without a view a press only sounds.
                                         BoundCase{false, false, {}, true}, BoundCase{true, false, {}, true}));

TEST_F(SelectColorPanelTest, WithACallbackThePressedButtonGoesToItAndThePickerStaysForItToClose)
{
    std::vector<Node*> pressed;
    // This callback receives the button itself and not an index. The button's tag carries the
    // index, so pressing button 9 delivers a node with tag 9.
    SelectColorPanel* picker =
        shown(SelectColorPanel::createWithCallback(Color3B::GRAY, Size(140, 164), [&](Node* item) { pressed.push_back(item); }));
    picker->getChoiceButton(9)->performClick();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], picker->getChoiceButton(9));
    EXPECT_EQ(pressed[0]->getTag(), 9);
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(SelectColorPanelTest, ItOpensOnTopOfItsButtonAndHoldsTheButtonsLookWhileShown)
{
    Node* bar = Node::create();
    bar->setPosition(200, 50);
    scene->addChild(bar);
    PanelButton* owner = PanelButton::createColorFrame(Color3B::GRAY, Color3B::WHITE, Size(46, 32));
    ASSERT_NE(owner, nullptr);
    // With a centred anchor the 46 x 32 button reaches 23 to the left of its position and 16 above
    // it, which the expected corner below uses.
    owner->setAnchorPoint(Vec2(0.5f, 0.5f));
    owner->setPosition(40, 20);
    bar->addChild(owner);
    // The picker lives in another node, as the property bar's do.
    Node* view = Node::create();
    view->setPosition(30, 10);
    scene->addChild(view);
    SelectLineWidthPanel* picker = SelectLineWidthPanel::create(view, Color3B::GRAY, Size(70, 138), record());
    ASSERT_NE(picker, nullptr);
    view->addChild(picker);
    // The owner button has to be set before placeAtOwnerButton, which takes the place from it.
    picker->setOwnerButton(owner);

    // Button and picker have different parents, so the corner must be converted into the view's
    // space. With the view at (30, 10), the scene point (217, 86) becomes the picker position
    // (187, 76).
    picker->placeAtOwnerButton();
    EXPECT_EQ(picker->getAnchorPoint(), Vec2::ZERO);
    // The button's top left: (200 + 40 - 23, 50 + 20 + 16) in the scene.
    EXPECT_EQ(view->convertToWorldSpace(picker->getPosition()), Vec2(217, 86));

    // The lock lasts as long as the picker is shown: showPanel takes it, a press that leaves the
    // picker open keeps it, and hidePanel releases it.
    picker->showPanel();
    EXPECT_TRUE(owner->isHoverLocked());
    picker->getChoiceButton(1)->performClick();
    EXPECT_TRUE(owner->isHoverLocked()) << "the width picker stays open";
    picker->hidePanel();
    EXPECT_FALSE(owner->isHoverLocked());
    EXPECT_EQ(chosen, std::vector<int>{1});
}

}  // namespace
