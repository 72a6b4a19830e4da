/*
 * Checks how a layout component works out its owner's size and position from edges, margins and
 * percentages of the parent, then how layout parameters are cloned and what two helper functions
 * return. The component tests build a parent and an owner through owned(), set up the component
 * and read the result off the owner. Edge and margin settings are followed by refreshLayout(),
 * while a percent width in percent content size mode shows at once. The last three tests need no
 * nodes and use plain TEST.
 */
#include "engine/director/EngineFixture.h"

#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutComponentTest : public EngineTest {
protected:
    // A node of the size with the anchor, in a parent of the parent size,
    // carrying a layout component.
    LayoutComponent* owned(const Size& parentSize, const Size& size, const Vec2& anchor)
    {
        // Each call replaces both fields, so checks made after it look at the newest pair only.
        parent = Node::create();
        parent->setContentSize(parentSize);
        owner = Node::create();
        owner->setContentSize(size);
        owner->setAnchorPoint(anchor);
        // Edges and percentages are measured against the parent, so the owner has to be inside it
        // before a test refreshes.
        parent->addChild(owner);
        LayoutComponent* component = LayoutComponent::create();
        owner->addComponent(component);
        return component;
    }

    // Both are null until owned() has run; the fixture holds them as plain pointers and deletes
    // neither.
    Node* parent = nullptr;
    Node* owner = nullptr;
};

TEST_F(LayoutComponentTest, EdgesAndMarginsPlaceAndSizeTheOwner)
{
    using H = LayoutComponent::HorizontalEdge;
    struct Case {
        const char* what;
        float parentWidth;
        H edge;
        // With the centre edge a stretched width is what the two margins leave. With the left edge
        // or none it is the percentage of the parent: 0.25 * 200 = 50.
        bool stretch;
        // In a parent 100 wide the margins leave 100 - 10 - 10 = 80. In one 15 wide they would
        // leave -5, which is held at 0.
        float expectedWidth;
        // The position is that of the anchor, so half the final width is added to the left margin:
        // 10 + 20 = 30 for the plain left edge. The right edge counts back from the far side: 200
        // - 5 - 20 = 175.
        float expectedX;
    };
    // Owner 40 wide, anchor x 0.5, left margin 10, right margin 10 (5 for
    // the right edge), percent width 0.25 where the width follows it.
    const Case cases[] = {
        {"centre stretched", 100, H::Center, true, 80, 10 + 0.5f * 80},
        {"centre stretched, no room", 15, H::Center, true, 0, 10},
        {"right edge", 200, H::Right, false, 40, 175},
        {"left edge", 200, H::Left, false, 40, 10 + 20},
        {"left edge stretched by percent", 200, H::Left, true, 50, 10 + 25},
        {"no edge stretched by percent", 200, H::None, true, 50, 10 + 25},
    };
    for (const Case& c : cases) {
        // A refresh may resize the owner, so each row starts from a new one that is 40 wide.
        LayoutComponent* component = owned(Size(c.parentWidth, 50), Size(40, 20), Vec2(0.5f, 0));
        component->setHorizontalEdge(c.edge);
        component->setStretchWidthEnabled(c.stretch);
        component->setLeftMargin(10);
        component->setRightMargin(c.edge == H::Right ? 5 : 10);
        // Set on rows that do not stretch as well: those must stay 40 wide instead of turning 50.
        component->setPercentWidth(0.25f);
        component->refreshLayout();
        EXPECT_FLOAT_EQ(owner->getContentSize().width, c.expectedWidth) << c.what;
        EXPECT_FLOAT_EQ(owner->getPosition().x, c.expectedX) << c.what;
    }
}

TEST_F(LayoutComponentTest, TheVerticalEdgesMirrorTheHorizontalOnes)
{
    LayoutComponent* component = owned(Size(50, 200), Size(20, 40), Vec2(0, 0.5f));
    component->setVerticalEdge(LayoutComponent::VerticalEdge::Top);
    component->setTopMargin(5);
    component->refreshLayout();
    // Counted down from the top, since y grows upwards: 200 - 5 - 0.5 * 40.
    EXPECT_FLOAT_EQ(owner->getPosition().y, 175);

    component->setVerticalEdge(LayoutComponent::VerticalEdge::Center);
    component->setStretchHeightEnabled(true);
    component->setBottomMargin(30);
    component->refreshLayout();
    // The top margin of 5 set earlier still counts: 200 - 5 - 30 = 165. The position then builds
    // on the bottom margin.
    EXPECT_FLOAT_EQ(owner->getContentSize().height, 165);
    EXPECT_FLOAT_EQ(owner->getPosition().y, 30 + 0.5f * 165);
}

TEST_F(LayoutComponentTest, PercentOnlyIgnoresEdgesAndAppliesTheNoEdgeRules)
{
    LayoutComponent* component = owned(Size(200, 100), Size(40, 20), Vec2::ZERO);
    owner->setPosition(Vec2(7, 8));
    component->setPercentOnlyEnabled(true);
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Right);
    component->setRightMargin(5);
    component->setVerticalEdge(LayoutComponent::VerticalEdge::Top);
    component->refreshLayout();
    // Had the right edge been obeyed, x would be 200 - 5 - 40 = 155.
    EXPECT_EQ(owner->getPosition(), Vec2(7, 8));

    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::None);
    component->setPositionPercentXEnabled(true);
    component->setPositionPercentX(0.5f);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.1f);
    component->setStretchWidthEnabled(true);
    component->refreshLayout();
    // With the horizontal edge gone the percentages take over: x is 0.5 * 200 and the width 0.1 *
    // 200 = 20. The top edge is still set and still ignored, so y keeps its 8.
    EXPECT_EQ(owner->getPosition(), Vec2(100, 8));
    EXPECT_EQ(owner->getContentSize(), Size(20, 20));
}

TEST_F(LayoutComponentTest, APercentWidthResizesAtOnceAndTheMarginsFollowTheNewBox)
{
    LayoutComponent* component = owned(Size(200, 100), Size(40, 20), Vec2(0.5f, 0.5f));
    owner->setPosition(Vec2(60, 50));
    // This mode lets setPercentWidth() act without a refreshLayout(), so it is switched on first.
    component->setUsingPercentContentSize(true);
    component->setPercentWidth(0.5f);
    EXPECT_EQ(owner->getContentSize(), Size(100, 20));
    // The new box is 100 wide around x 60 and runs from 10 to 110, which leaves 200 - 110 = 90 on
    // the right.
    EXPECT_FLOAT_EQ(component->getLeftMargin(), 10);
    EXPECT_FLOAT_EQ(component->getRightMargin(), 90);

    // An owner without a parent keeps its size.
    owner->removeFromParentAndCleanup(false);
    component->setPercentWidth(0.25f);
    EXPECT_EQ(owner->getContentSize(), Size(100, 20));
}

TEST_F(LayoutComponentTest, ARefreshRunsDownTheComponentsOfTheSubtree)
{
    LayoutComponent* component = owned(Size(200, 100), Size(40, 20), Vec2::ZERO);
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Center);
    component->setStretchWidthEnabled(true);
    Node* child = Node::create();
    owner->addChild(child);
    LayoutComponent* childComponent = LayoutComponent::create();
    child->addComponent(childComponent);
    childComponent->setHorizontalEdge(LayoutComponent::HorizontalEdge::Right);
    childComponent->setPercentWidthEnabled(true);
    childComponent->setPercentWidth(0.5f);
    // Setting the percent took the margins from the box of that moment.
    childComponent->setRightMargin(0);

    component->refreshLayout();
    // The owner has to be sized before its child. Its margins are 0, so it fills the 200, the
    // child takes half of that and its x is 200 - 100. Sized from the old width of 40, the child
    // would be only 20 wide.
    EXPECT_EQ(owner->getContentSize().width, 200);
    EXPECT_EQ(child->getContentSize().width, 100);
    EXPECT_EQ(child->getPosition().x, 100);

    // Switched off, the layout system leaves the children alone.
    Helper::setLayoutSystemActive(false);
    component->setLeftMargin(50);
    component->refreshLayout();
    // The switch belongs to no single component, so it is turned on again before anything else
    // depends on it.
    Helper::setLayoutSystemActive(true);
    // The owner itself was still refreshed, to 200 - 50; a child that followed would now be 75
    // wide.
    EXPECT_EQ(owner->getContentSize().width, 150);
    EXPECT_EQ(child->getContentSize().width, 100);

    // An inactive component does nothing.
    component->setActiveEnabled(false);
    component->setLeftMargin(0);
    component->refreshLayout();
    // A refresh that ran would have widened the owner to 200 again.
    EXPECT_EQ(owner->getContentSize().width, 150);
}

TEST(LayoutParameter, ACloneCopiesTheSettingsOfItsKindButNotThePlacedMark)
{
    RelativeLayoutParameter* model = RelativeLayoutParameter::create();
    model->setMargin(Margin(1, 2, 3, 4));
    model->setAlign(RelativeLayoutParameter::RelativeAlign::BELOW_CENTER);
    model->setRelativeName("me");
    model->setRelativeToWidgetName("other");
    // Marks the model as placed, so that the false read from the copy cannot simply be a value
    // both share.
    model->setPut(true);
    // The cast doubles as the check that clone() made an object of the same kind.
    auto* copy = dynamic_cast<RelativeLayoutParameter*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMargin(), Margin(1, 2, 3, 4));
    EXPECT_EQ(copy->getAlign(), RelativeLayoutParameter::RelativeAlign::BELOW_CENTER);
    EXPECT_EQ(copy->getRelativeName(), "me");
    EXPECT_EQ(copy->getRelativeToWidgetName(), "other");
    EXPECT_FALSE(copy->isPut());
    EXPECT_EQ(copy->getLayoutType(), LayoutParameter::Type::RELATIVE);

    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setGravity(LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    auto* linearCopy = dynamic_cast<LinearLayoutParameter*>(linear->clone());
    ASSERT_NE(linearCopy, nullptr);
    EXPECT_EQ(linearCopy->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);

    // Across kinds only the margin goes over.
    linearCopy->copyProperties(model);
    EXPECT_EQ(linearCopy->getMargin(), Margin(1, 2, 3, 4));
    EXPECT_EQ(linearCopy->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    // There is no fixture around this test, so the current pool is emptied by hand, and only after
    // the last use of the objects above.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(Helper, CapInsetsWiderOrHigherThanTheSizeKeepAOneUnitStretch)
{
    struct Case {
        Rect insets;
        Size size;
        Rect expected;
    };
    // Only the side that is too long changes: it becomes 1 long and starts at half the size, so a
    // width of 14 in 10 turns into x 5, width 1. A size of 0 has no room even for that and gives
    // an empty rectangle.
    const Case cases[] = {
        {Rect(2, 3, 4, 5), Size(10, 10), Rect(2, 3, 4, 5)},
        {Rect(2, 3, 14, 5), Size(10, 10), Rect(5, 3, 1, 5)},
        {Rect(2, 3, 4, 15), Size(10, 10), Rect(2, 5, 4, 1)},
        {Rect(2, 3, 4, 5), Size(0, 0), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Helper::restrictCapInsetRect(c.insets, c.size).equals(c.expected))
            << c.insets.size.width << " in " << c.size.width;
}

TEST(Helper, SubstringsCountCharactersNotBytes)
{
    // Each of these characters takes three bytes, so an index in bytes would cut into the middle
    // of one.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("你好世界", 1, 2), "好世");
    // A length that runs past the end yields what is left.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("a你b", 1, 10), "你b");
    EXPECT_EQ(Helper::getSubStringOfUTF8String("你好", 2, 1), "");
    EXPECT_EQ(Helper::getSubStringOfUTF8String("你好", 3, 1), "");
    // The byte 0xff never occurs in UTF-8. It spoils the whole string, so even the valid "a"
    // before it is not returned.
    EXPECT_EQ(Helper::getSubStringOfUTF8String("ab\xff", 0, 1), "");
}

}  // namespace
