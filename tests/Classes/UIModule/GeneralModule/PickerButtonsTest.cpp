/*
 * Opens the colour and line-width pickers from their buttons, chooses in them and checks that the
 * choice reaches the owner. Each button owns its picker: a click shows it and locks the button's
 * hover look, and a choice stores the index, runs the owner's callback and closes the picker
 * again. A parameterised suite covers the side on which the colour picker opens, depending on the
 * room below the button.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthPanel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class PickerButtonsTest : public WidgetTest {
protected:
    // The node is added at z order 1, a value the tests rely on: opening the picker raises the
    // node to 100, and closing it has to bring the 1 back.
    SelectColorNode* addColorNode(float y)
    {
        SelectColorNode* node = SelectColorNode::create(Size(80, 24), [this](int index) {
            log.push_back("chosen " + std::to_string(index));
        });
        node->setAnchorPoint(Vec2::ZERO);
        node->setPosition(100, y);
        scene->addChild(node, 1);
        return node;
    }

    static SpriteFrame* frame(const std::string& name)
    {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    // A swatch or width of the node's picker pressed.
    static void choose(SelectColorPanel* picker, int value)
    {
        PanelButton* button = picker->getChoiceButton(value);
        // A failed ASSERT returns from this helper alone, so the button is not used when null, but
        // the calling test runs on to its own checks.
        ASSERT_NE(button, nullptr);
        button->performClick();
    }

    Log log;
};

TEST_F(PickerButtonsTest, TheColourButtonShowsTheCurrentColour)
{
    SelectColorNode* node = addColorNode(300);
    ASSERT_NE(node, nullptr);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(node->getNormalImage()->getColor() == skin[6]);
    EXPECT_TRUE(node->getSelectedImage()->getColor() == skin[8]);
    SelectColorPanel* picker = node->getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->getBgColor() == skin[7]);
    EXPECT_TRUE(picker->getContentSize().equals(Size(140, 164)));
    EXPECT_EQ(picker->getParent(), node);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getOwnerButton(), node);
    EXPECT_EQ(picker->getOwnerView(), nullptr);
    EXPECT_EQ(node->getColorIndex(), 0);

    // Indices out of range are clamped and not refused: 12 becomes 11, the highest, and -3 becomes
    // 0.
    node->setColorIndex(12);
    EXPECT_EQ(node->getColorIndex(), 11);
    node->setColorIndex(-3);
    EXPECT_EQ(node->getColorIndex(), 0);
}

// A button height and the side its picker must open on. Below needs room for the whole picker, and
// an exact fit is enough: at scale 1, y 163 opens upward and 164 downward; at 1.5 the height is
// 246, so 200 opens upward and 246 downward.
struct OpeningCase {
    float scale;
    float y;
    bool upward;
};
void PrintTo(const OpeningCase& c, std::ostream* out) { *out << "scale " << c.scale << " at y " << c.y; }

class PickerOpeningTest : public PickerButtonsTest, public testing::WithParamInterface<OpeningCase> {
protected:
    float uiScale() const override { return GetParam().scale; }
};

TEST_P(PickerOpeningTest, ThePickerOpensUpwardWhereItDoesNotFitBelow)
{
    SelectColorNode* node = addColorNode(GetParam().y);
    click(110, GetParam().y + 10);
    SelectColorPanel* picker = node->getPicker();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(node->isHoverLocked());
    EXPECT_EQ(node->getLocalZOrder(), 100);
    if (GetParam().upward) {
        EXPECT_TRUE(picker->getAnchorPoint().equals(Vec2::ZERO));
        // Upward, the picker's lower-left corner sits on the top edge of the 24-point-high button.
        // Downward, its top-left corner sits on the button's bottom edge.
        EXPECT_TRUE(picker->getPosition().equals(Vec2(0, 24)));
    } else {
        EXPECT_TRUE(picker->getAnchorPoint().equals(Vec2(0, 1)));
        EXPECT_TRUE(picker->getPosition().equals(Vec2::ZERO));
    }
}

// The picker is 164 x the scale high.
INSTANTIATE_TEST_SUITE_P(NearTheBottomOfTheWindow, PickerOpeningTest,
                         testing::Values(OpeningCase{1.0f, 20, true}, OpeningCase{1.0f, 163, true},
                                         OpeningCase{1.0f, 164, false}, OpeningCase{1.0f, 400, false},
                                         OpeningCase{1.5f, 200, true}, OpeningCase{1.5f, 246, false}));

TEST_F(PickerButtonsTest, AChoiceGoesToTheOwnerAndClosesThePicker)
{
    SelectColorNode* node = addColorNode(300);
    click(110, 310);
    ASSERT_TRUE(node->getPicker()->isVisible());
    choose(node->getPicker(), 4);
    EXPECT_EQ(log, (Log{"chosen 4"}));
    EXPECT_EQ(node->getColorIndex(), 4);
    // The image names count from one and the indices from zero, so choice 4 shows color_05.png.
    // The swatch is found as the node's last child.
    EXPECT_EQ(static_cast<Sprite*>(node->getChildren().back())->getSpriteFrame(), frame("color_05.png"));
    EXPECT_FALSE(node->getPicker()->isVisible());
    EXPECT_FALSE(node->isHoverLocked());
    EXPECT_EQ(node->getLocalZOrder(), 1);
}

TEST_F(PickerButtonsTest, TheWidthPickerOpensBelowAndItsChoiceGoesToTheOwner)
{
    SelectLineWidthNode* node = SelectLineWidthNode::create(Size(80, 24), [this](int index) {
        log.push_back("chosen " + std::to_string(index));
    });
    ASSERT_NE(node, nullptr);
    node->setAnchorPoint(Vec2::ZERO);
    node->setPosition(100, 20);
    scene->addChild(node);
    // Its picker's buttons come before the button itself.
    EXPECT_EQ(PopuPanelBase::getDefaultTouchPriority(), node->getTouchPriority() - 1);
    // Making the node lowered the shared default priority. It is put back here, or popups made
    // later in the program would start from the lowered value.
    PopuPanelBase::setDefaultTouchPriority(PopuPanelBase::kInitialTouchPriority);
    SelectLineWidthPanel* picker = node->getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getLocalZOrder(), 110);
    EXPECT_TRUE(picker->getContentSize().equals(Size(100, 164)));

    click(110, 30);
    EXPECT_TRUE(picker->isVisible());
    // The button stands at y 20, far less than the picker's height of 164, and still the picker
    // opens below: this one does not turn upward as the colour picker does.
    EXPECT_TRUE(picker->getPosition().equals(Vec2::ZERO));
    EXPECT_TRUE(node->isHoverLocked());
    choose(picker, 2);
    EXPECT_EQ(node->getLineWidth(), 2);
    EXPECT_EQ(log, (Log{"chosen 2"}));
    EXPECT_FALSE(picker->isVisible()) << "the button closes its picker";
    EXPECT_FALSE(node->isHoverLocked());
    node->setLineWidth(-1);
    EXPECT_EQ(node->getLineWidth(), 0);
}

}  // namespace
