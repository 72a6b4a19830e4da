#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A picker popup: a node of the asked size whose items are tagged nodes; a
// test chooses one with choose().
class FakePicker : public Node, public PickerPanel {
public:
    static FakePicker* create(const Size& size, const PickerPanels::Choice& choice, Log& log)
    {
        auto* picker = new FakePicker(choice, log);
        picker->setContentSize(size);
        picker->autorelease();
        return picker;
    }

    Node* getNode() override { return this; }
    void setOwnerButton(PanelButton* button) override { owner = button; }
    // As the popup kit's pickers do: showing holds the owner's hover look,
    // hiding lets it go.
    void showPanel() override
    {
        setVisible(true);
        log.push_back("show");
        owner->setHoverLocked(true);
    }
    void hidePanel() override
    {
        setVisible(false);
        log.push_back("hide");
        owner->setHoverLocked(false);
    }

    void choose(int tag)
    {
        Node* item = Node::create();
        item->setTag(tag);
        choice(item);
    }

    PanelButton* owner = nullptr;

private:
    FakePicker(PickerPanels::Choice choice, Log& log) : choice(std::move(choice)), log(log) {}

    PickerPanels::Choice choice;
    Log& log;
};

class FakePickers : public PickerPanels {
public:
    explicit FakePickers(Log& log) : log(log) {}

    PickerPanel* createColorPanel(const Color3B& colour, const Size& size, const Choice& choice) override
    {
        frameColour = colour;
        return last = FakePicker::create(size, choice, log);
    }
    PickerPanel* createLineWidthPanel(const Color3B& colour, const Size& size, const Choice& choice) override
    {
        frameColour = colour;
        return last = FakePicker::create(size, choice, log);
    }

    FakePicker* last = nullptr;
    Color3B frameColour;

private:
    Log& log;
};

class PickerButtonsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        WidgetNeighbours::setPickers(&pickers);
    }
    void TearDown() override
    {
        WidgetNeighbours::setPickers(nullptr);
        WidgetTest::TearDown();
    }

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

    Log log;
    FakePickers pickers{log};
};

TEST_F(PickerButtonsTest, TheColourButtonShowsTheCurrentColour)
{
    SelectColorNode* node = addColorNode(300);
    ASSERT_NE(node, nullptr);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(node->getNormalImage()->getColor() == skin[6]);
    EXPECT_TRUE(node->getSelectedImage()->getColor() == skin[8]);
    EXPECT_TRUE(pickers.frameColour == skin[7]);
    EXPECT_TRUE(pickers.last->getContentSize().equals(Size(140, 164)));
    EXPECT_EQ(pickers.last->getParent(), node);
    EXPECT_FALSE(pickers.last->isVisible());
    EXPECT_EQ(pickers.last->owner, node);
    EXPECT_EQ(node->getColorIndex(), 0);

    node->setColorIndex(12);
    EXPECT_EQ(node->getColorIndex(), 11);
    node->setColorIndex(-3);
    EXPECT_EQ(node->getColorIndex(), 0);
}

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
    FakePicker* picker = pickers.last;
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(node->isHoverLocked());
    EXPECT_EQ(node->getLocalZOrder(), 100);
    if (GetParam().upward) {
        EXPECT_TRUE(picker->getAnchorPoint().equals(Vec2::ZERO));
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
    log.clear();
    pickers.last->choose(4);
    EXPECT_EQ(log, (Log{"chosen 4", "hide"}));
    EXPECT_EQ(node->getColorIndex(), 4);
    EXPECT_EQ(static_cast<Sprite*>(node->getChildren().back())->getSpriteFrame(), frame("color_05.png"));
    EXPECT_FALSE(pickers.last->isVisible());
    EXPECT_FALSE(node->isHoverLocked());
    EXPECT_EQ(node->getLocalZOrder(), 1);
}

TEST_F(PickerButtonsTest, WithoutThePopupKitThereIsNothingToOpen)
{
    WidgetNeighbours::setPickers(nullptr);
    SelectColorNode* node = addColorNode(300);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPicker(), nullptr);
    click(110, 310);
    EXPECT_FALSE(node->isHoverLocked());
    EXPECT_NE(node->getLocalZOrder(), 100);
}

TEST_F(PickerButtonsTest, TheWidthPickerOpensBelowAndClampsTheChoice)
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
    PopuPanelBase::setDefaultTouchPriority(PopuPanelBase::kInitialTouchPriority);
    EXPECT_EQ(pickers.last->getLocalZOrder(), 110);
    EXPECT_TRUE(pickers.last->getContentSize().equals(Size(100, 164)));

    log.clear();
    click(110, 30);
    EXPECT_EQ(log, (Log{"show"}));
    EXPECT_TRUE(pickers.last->getPosition().equals(Vec2::ZERO));
    EXPECT_TRUE(node->isHoverLocked());
    pickers.last->choose(5);
    EXPECT_EQ(node->getLineWidth(), 2);
    EXPECT_EQ(log, (Log{"show", "chosen 2", "hide"}));
    node->setLineWidth(-1);
    EXPECT_EQ(node->getLineWidth(), 0);
}

}  // namespace
