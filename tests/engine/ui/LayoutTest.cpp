/*
 * Checks how a layout arranges its child widgets in each of its modes, and its clipping
 * rectangles, backgrounds, focus handling and cloning. The arranging tests add children first,
 * since joining a typed layout gives a child its layout parameter, then set margins, gravity or
 * alignment on that parameter and call forceDoLayout(). That call does something only while a
 * change is pending, so later edits to a parameter are followed by requestDoLayout(). Positions
 * are those of the widget's anchor, with y growing upwards, and Margin takes left, top, right,
 * bottom.
 */
#include "engine/ui/WidgetFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

// With the default anchor an expected position is the widget's lower left corner; with (0.5, 0.5)
// it is its centre.
Widget* box(float width, float height, const Vec2& anchor = Vec2::ZERO, const std::string& name = "")
{
    Widget* widget = Widget::create();
    widget->setContentSize(Size(width, height));
    widget->setAnchorPoint(anchor);
    widget->setName(name);
    return widget;
}

// The type is set before there are children, so each one gets the matching parameter as it is
// added.
Layout* layoutOf(Layout::Type type, float width, float height)
{
    Layout* layout = Layout::create();
    layout->setLayoutType(type);
    layout->setContentSize(Size(width, height));
    return layout;
}

// Null if the widget has no parameter yet or one of another kind, so it can be used only after the
// widget has joined a vertical or horizontal layout.
LinearLayoutParameter* linearOf(Widget* widget) { return dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter()); }

RelativeLayoutParameter* relativeOf(Widget* widget)
{
    return dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
}

class LayoutTest : public WidgetTest {};

TEST_F(LayoutTest, AVerticalLayoutStacksFromTheTopWithTopAndBottomMargins)
{
    Layout* layout = layoutOf(Layout::Type::VERTICAL, 100, 100);
    Widget* first = box(40, 40);
    Widget* second = box(40, 40);
    layout->addChild(first);
    layout->addChild(second);
    layout->forceDoLayout();
    // The first box hangs from the top, 100 - 40 = 60, and the second directly below it, 60 - 40 =
    // 20.
    EXPECT_EQ(first->getPosition(), Vec2(0, 60));
    EXPECT_EQ(second->getPosition(), Vec2(0, 20));

    linearOf(second)->setMargin(Margin(0, 5, 0, 0));
    // The earlier forceDoLayout() used up the pending change; without a new request the next one
    // would leave the boxes where they are.
    layout->requestDoLayout();
    layout->forceDoLayout();
    EXPECT_EQ(second->getPosition(), Vec2(0, 15));

    // The first one's bottom margin pushes the next down too; the right
    // margin plays no part.
    linearOf(first)->setMargin(Margin(0, 0, 30, 10));
    layout->requestDoLayout();
    layout->forceDoLayout();
    EXPECT_EQ(first->getPosition(), Vec2(0, 60));
    // The two margins between the boxes add up: 60 - 10 - 5 - 40 = 5.
    EXPECT_EQ(second->getPosition(), Vec2(0, 5));
}

TEST_F(LayoutTest, TheGravityPlacesAcrossTheDirection)
{
    struct Case {
        Layout::Type type;
        // NONE acts like LEFT in a vertical layout and like TOP in a horizontal one.
        Gravity gravity;
        // The left margin always shifts to the right and the top margin down, whichever side the
        // gravity picks. RIGHT therefore gives 100 - 10 + 3 = 93, three units past the edge, and
        // BOTTOM gives 5 - 2 = 3.
        Vec2 expected;
    };
    // A 20 x 10 child, anchor (0.5, 0.5), left margin 3 and top margin 2, in
    // a 100 x 50 layout.
    const Case cases[] = {
        {Layout::Type::VERTICAL, Gravity::NONE, Vec2(10 + 3, 45 - 2)},
        {Layout::Type::VERTICAL, Gravity::LEFT, Vec2(10 + 3, 45 - 2)},
        {Layout::Type::VERTICAL, Gravity::RIGHT, Vec2(90 + 3, 45 - 2)},
        {Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL, Vec2(50 + 3, 45 - 2)},
        {Layout::Type::HORIZONTAL, Gravity::NONE, Vec2(10 + 3, 45 - 2)},
        {Layout::Type::HORIZONTAL, Gravity::TOP, Vec2(10 + 3, 45 - 2)},
        {Layout::Type::HORIZONTAL, Gravity::BOTTOM, Vec2(10 + 3, 5 - 2)},
        {Layout::Type::HORIZONTAL, Gravity::CENTER_VERTICAL, Vec2(10 + 3, 25 - 2)},
    };
    for (const Case& c : cases) {
        Layout* layout = layoutOf(c.type, 100, 50);
        Widget* child = box(20, 10, Vec2(0.5f, 0.5f));
        layout->addChild(child);
        linearOf(child)->setGravity(c.gravity);
        linearOf(child)->setMargin(Margin(3, 2, 0, 0));
        layout->forceDoLayout();
        EXPECT_EQ(child->getPosition(), c.expected) << int(c.type) << " gravity " << int(c.gravity);
    }
}

TEST_F(LayoutTest, AHorizontalLayoutLinesUpFromTheLeftSpacedByTheRightMargins)
{
    Layout* layout = layoutOf(Layout::Type::HORIZONTAL, 200, 50);
    Widget* first = box(30, 10);
    Widget* second = box(40, 10, Vec2(0.5f, 0));
    layout->addChild(first);
    layout->addChild(second);
    // The bottom margin of 100 is larger than the layout's height, so it would show clearly if it
    // had any effect.
    linearOf(first)->setMargin(Margin(5, 0, 7, 100));
    layout->forceDoLayout();
    EXPECT_EQ(first->getPosition(), Vec2(5, 40));
    // Left margin, first width and right margin lead to 42; half of the second width is added for
    // its anchor, which makes 62.
    EXPECT_EQ(second->getPosition(), Vec2(5 + 30 + 7 + 20, 40));
}

TEST_F(LayoutTest, TheLayoutArrangesOnlyAfterAChange)
{
    Layout* layout = layoutOf(Layout::Type::VERTICAL, 100, 100);
    Widget* child = box(40, 40);
    layout->addChild(child);
    layout->forceDoLayout();
    // A position the layout would never choose, so it survives only if the next call arranges
    // nothing.
    child->setPosition(Vec2(7, 7));
    layout->forceDoLayout();
    EXPECT_EQ(child->getPosition(), Vec2(7, 7));
    // A new size counts as a change: the child returns to x 0 and hangs from the new top, 120 - 40
    // = 80.
    layout->setContentSize(Size(100, 120));
    layout->forceDoLayout();
    EXPECT_EQ(child->getPosition(), Vec2(0, 80));
}

TEST_F(LayoutTest, TheLayoutTypeGivesItsChildrenParametersOfItsKind)
{
    Layout* layout = Layout::create();
    Widget* child = box(10, 10);
    layout->addChild(child);
    // A layout whose type was never set hands out no parameter.
    EXPECT_EQ(child->getLayoutParameter(), nullptr);
    layout->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(relativeOf(child), nullptr);
    // The child already holds a relative parameter here, which has to be replaced by a linear one.
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_NE(linearOf(child), nullptr);
    Widget* added = box(10, 10);
    // The overload with a z order and a name must hand out the parameter too.
    layout->addChild(added, 0, "added");
    EXPECT_NE(linearOf(added), nullptr);
}

TEST_F(LayoutTest, RelativeWidgetsWaitForTheSiblingTheyArePlacedAgainst)
{
    Layout* layout = layoutOf(Layout::Type::RELATIVE, 200, 100);
    // "follower" comes first but sits right of "leader".
    Widget* follower = box(20, 10);
    Widget* leader = box(30, 40);
    Widget* lost = box(20, 10);
    layout->addChild(follower);
    layout->addChild(leader);
    layout->addChild(lost);
    // Siblings are found by this name in the parameter; the widget's own name stays empty here.
    relativeOf(leader)->setRelativeName("leader");
    relativeOf(leader)->setAlign(Align::CENTER_IN_PARENT);
    relativeOf(follower)->setRelativeToWidgetName("leader");
    relativeOf(follower)->setAlign(Align::RIGHT_OF_CENTER);
    relativeOf(follower)->setMargin(Margin(4, 0, 0, 0));
    // No widget has this name, and the layout still has to finish instead of waiting for it.
    relativeOf(lost)->setRelativeToWidgetName("nobody");
    relativeOf(lost)->setAlign(Align::BELOW_RIGHT_ALIGN);
    relativeOf(lost)->setMargin(Margin(1, 2, 3, 4));
    layout->forceDoLayout();

    // Centred by its size: (200 - 30) / 2 = 85 and (100 - 40) / 2 = 30.
    EXPECT_EQ(leader->getPosition(), Vec2(85, 30));
    // Right of the leader (x 115), centred on it: 30 + 20 - 5.
    EXPECT_EQ(follower->getPosition(), Vec2(115 + 4, 45));
    // No such sibling: the origin shifted as its alignment says.
    EXPECT_EQ(lost->getPosition(), Vec2(-3, -2));
    // The mark shows that the follower was placed although its leader comes after it in the list.
    EXPECT_TRUE(relativeOf(follower)->isPut());
}

TEST_F(LayoutTest, RelativeAlignmentsAgainstTheLayoutAndASibling)
{
    struct Case {
        Align align;
        // On an axis that is centred the margins play no part. Elsewhere the margin on the side
        // that touches counts, together with half the widget's size: the top right corner of the
        // parent gives 200 - 10 - 3 = 187 and 100 - 5 - 2 = 93. Above the sibling, y is 60 + 5 + 4
        // = 69; to its left, x is 80 - 10 - 3 = 67.
        Vec2 expected;
    };
    // A 20 x 10 widget (anchor 0.5, 0.5) with margins left 1, top 2, right 3,
    // bottom 4 in a 200 x 100 layout; the sibling, 40 x 20, is centred: its
    // box runs from (80, 40) to (120, 60).
    const Case cases[] = {
        {Align::PARENT_TOP_LEFT, Vec2(11, 93)},
        {Align::PARENT_TOP_CENTER_HORIZONTAL, Vec2(100, 93)},
        {Align::PARENT_TOP_RIGHT, Vec2(187, 93)},
        {Align::PARENT_LEFT_CENTER_VERTICAL, Vec2(11, 50)},
        {Align::CENTER_IN_PARENT, Vec2(100, 50)},
        {Align::PARENT_RIGHT_CENTER_VERTICAL, Vec2(187, 50)},
        {Align::PARENT_LEFT_BOTTOM, Vec2(11, 9)},
        {Align::PARENT_BOTTOM_CENTER_HORIZONTAL, Vec2(100, 9)},
        {Align::PARENT_RIGHT_BOTTOM, Vec2(187, 9)},
        {Align::ABOVE_LEFT_ALIGN, Vec2(91, 69)},
        {Align::ABOVE_CENTER, Vec2(100, 69)},
        {Align::ABOVE_RIGHT_ALIGN, Vec2(107, 69)},
        {Align::LEFT_OF_TOP_ALIGN, Vec2(67, 53)},
        {Align::LEFT_OF_CENTER, Vec2(67, 50)},
        {Align::LEFT_OF_BOTTOM_ALIGN, Vec2(67, 49)},
        {Align::RIGHT_OF_TOP_ALIGN, Vec2(131, 53)},
        {Align::RIGHT_OF_CENTER, Vec2(131, 50)},
        {Align::RIGHT_OF_BOTTOM_ALIGN, Vec2(131, 49)},
        {Align::BELOW_LEFT_ALIGN, Vec2(91, 33)},
        {Align::BELOW_CENTER, Vec2(100, 33)},
        {Align::BELOW_RIGHT_ALIGN, Vec2(107, 33)},
        // Beyond the table: the origin, unshifted.
        {Align(22), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        Layout* layout = layoutOf(Layout::Type::RELATIVE, 200, 100);
        // Placed after the sibling it names, so it is placed in the second pass.
        Widget* widget = box(20, 10, Vec2(0.5f, 0.5f));
        layout->addChild(widget);
        relativeOf(widget)->setAlign(c.align);
        // The name is set for every row, also for the alignments to the parent, whose results do
        // not depend on the sibling.
        relativeOf(widget)->setRelativeToWidgetName("sibling");
        relativeOf(widget)->setMargin(Margin(1, 2, 3, 4));
        Widget* sibling = box(40, 20);
        layout->addChild(sibling);
        relativeOf(sibling)->setRelativeName("sibling");
        relativeOf(sibling)->setAlign(Align::CENTER_IN_PARENT);
        layout->forceDoLayout();
        EXPECT_EQ(widget->getPosition(), c.expected) << int(c.align);
    }
}

TEST_F(LayoutTest, NestedClippingRectanglesStayInsideTheOuterOne)
{
    Layout* outer = Layout::create();
    outer->setContentSize(Size(100, 100));
    outer->setPosition(Vec2(50, 50));
    outer->setClippingEnabled(true);
    outer->setClippingType(Layout::ClippingType::SCISSOR);
    // Only the outer layout is added to the scene directly; the others hang below it, so their
    // rectangles include its offset of (50, 50).
    scene->addChild(outer);

    Layout* inner = Layout::create();
    inner->setContentSize(Size(100, 100));
    inner->setPosition(Vec2(-20, 60));
    inner->setClippingEnabled(true);
    outer->addChild(inner);
    EXPECT_TRUE(outer->getClippingRect().equals(Rect(50, 50, 100, 100)));
    // Unclipped, the inner box would run from (30, 110) to (130, 210). The outer one ends at 50 on
    // the left and 150 at the top, which leaves 80 x 40.
    EXPECT_TRUE(inner->getClippingRect().equals(Rect(50, 110, 80, 40)));

    Layout* outside = Layout::create();
    outside->setContentSize(Size(30, 30));
    outside->setPosition(Vec2(150, 10));
    outside->setClippingEnabled(true);
    outer->addChild(outside);
    // This box begins at x 200, beyond the outer edge at 150, so the overlap is empty and its
    // width is 0 instead of negative.
    EXPECT_EQ(outside->getClippingRect().size.width, 0);

    // A plain node between them cuts the chain of clipping layouts.
    Node* between = Node::create();
    outer->addChild(between);
    // It has the size and position of the layout above, so only the node in between explains the
    // different result.
    Layout* loose = Layout::create();
    loose->setContentSize(Size(30, 30));
    loose->setPosition(Vec2(150, 10));
    loose->setClippingEnabled(true);
    between->addChild(loose);
    EXPECT_TRUE(loose->getClippingRect().equals(Rect(200, 60, 30, 30)));
}

TEST_F(LayoutTest, BackgroundColoursAreProtectedLayersOfTheLayoutsSize)
{
    Layout* layout = layoutOf(Layout::Type::ABSOLUTE, 40, 30);
    // Opacity and colour are set while there is no layer yet; the layer made by the choice of type
    // has to pick them up.
    layout->setBackGroundColorOpacity(128);
    layout->setBackGroundColor(Color3B(1, 2, 3));
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    auto* solid = dynamic_cast<LayerColor*>(layout->getProtectedChildren().at(0));
    ASSERT_NE(solid, nullptr);
    // Below the background image, which sits at -1.
    EXPECT_EQ(solid->getLocalZOrder(), -2);
    EXPECT_EQ(solid->getContentSize(), Size(40, 30));
    EXPECT_EQ(solid->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(solid->getOpacity(), 128);
    // The existing layer is resized along with the layout.
    layout->setContentSize(Size(50, 60));
    EXPECT_EQ(solid->getContentSize(), Size(50, 60));

    layout->setBackGroundColor(Color3B(9, 9, 9), Color3B(200, 0, 0));
    layout->setBackGroundColorVector(Vec2(1, 0));
    // The change of type swaps the layer, so the pointer to the solid one is not used from here
    // on. The gradient takes the current size, 50 x 60, along with the colours and vector set
    // before it existed.
    layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    auto* gradient = dynamic_cast<LayerGradient*>(layout->getProtectedChildren().at(0));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), Color3B(9, 9, 9));
    EXPECT_EQ(gradient->getEndColor(), Color3B(200, 0, 0));
    EXPECT_EQ(gradient->getVector(), Vec2(1, 0));
    EXPECT_EQ(gradient->getContentSize(), Size(50, 60));

    layout->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    EXPECT_TRUE(layout->getProtectedChildren().empty());
}

TEST_F(LayoutTest, TheBackgroundImageKeepsItsSizeUnlessItIsSliced)
{
    const std::string file = pictureFile("back.png", 8, 6, 0xff0000);
    Layout* layout = layoutOf(Layout::Type::ABSOLUTE, 40, 30);
    // An empty file name makes no image at all.
    layout->setBackGroundImage("");
    EXPECT_EQ(layout->getBackGroundImage(), nullptr);
    layout->setBackGroundImage(file);
    // The same sprite serves for the rest of the test: slicing and resizing change it in place.
    Scale9Sprite* image = layout->getBackGroundImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLocalZOrder(), -1);
    EXPECT_EQ(layout->getBackGroundImageTextureSize(), Size(8, 6));
    EXPECT_EQ(image->getContentSize(), Size(8, 6));
    // The picture keeps its 8 x 6 and is centred in the 40 x 30 layout.
    EXPECT_EQ(image->getPosition(), Vec2(20, 15));

    // Sliced, the image stretches to the layout and then follows each new size, staying centred.
    layout->setBackGroundImageScale9Enabled(true);
    EXPECT_EQ(image->getContentSize(), Size(40, 30));
    layout->setContentSize(Size(60, 50));
    EXPECT_EQ(image->getContentSize(), Size(60, 50));
    EXPECT_EQ(image->getPosition(), Vec2(30, 25));
}

TEST_F(LayoutTest, AccumulatedSizeSumsAlongTheDirectionWithMargins)
{
    Layout* layout = layoutOf(Layout::Type::VERTICAL, 10, 10);
    layout->addChild(box(30, 10));
    Widget* second = box(20, 15);
    layout->addChild(second);
    linearOf(second)->setMargin(Margin(1, 2, 3, 4));
    // The sizes given to the layouts themselves, here 1 x 1, do not enter the sum; a nested layout
    // counts with what its own children add up to.
    Layout* nested = layoutOf(Layout::Type::HORIZONTAL, 1, 1);
    nested->addChild(box(5, 5));
    // Across the row the larger value counts, so the nested height is 7, not 5 + 7.
    nested->addChild(box(6, 7));
    layout->addChild(nested);
    // Widths: 30, 24, 11 (nested: 5 + 6); heights: 10 + 21 + 7.
    EXPECT_EQ(layout->getLayoutAccumulatedSize(), Size(30, 38));
}

TEST_F(LayoutTest, TheFocusMovesAlongTheLayoutsDirectionAndWrapsOnlyWithLoopFocus)
{
    Layout* row = layoutOf(Layout::Type::HORIZONTAL, 300, 50);
    scene->addChild(row);
    Widget* a = box(50, 50, Vec2::ZERO, "a");
    Widget* b = box(50, 50, Vec2::ZERO, "b");
    Widget* c = box(50, 50, Vec2::ZERO, "c");
    row->addChild(a);
    row->addChild(b);
    row->addChild(c);
    row->forceDoLayout();
    // Each search below starts from the widget where the previous one left the focus, so the order
    // of these checks matters.
    a->requestFocus();

    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::RIGHT, a), b);
    // The search does not just return the next widget, it moves the focus there.
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), b);
    EXPECT_EQ(b->findNextFocusedWidget(Widget::FocusDirection::LEFT, b), a);
    // Across the direction, and at the end without loop focus, it stays.
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::UP, a), a);
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::LEFT, a), a);
    row->setLoopFocus(true);
    // Backwards from the first child the loop leads to the last one.
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::LEFT, a), c);
    // A child that takes no focus is passed over.
    b->setFocusEnabled(false);
    // This step wraps forward from the last child to the first, which also needs the loop.
    EXPECT_EQ(c->findNextFocusedWidget(Widget::FocusDirection::RIGHT, c), a);
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::RIGHT, a), c);
}

TEST_F(LayoutTest, AFocusedLayoutPassesTheFocusToTheChildNearestToWhereItCameFrom)
{
    Layout* column = layoutOf(Layout::Type::VERTICAL, 50, 300);
    // The column stands to the right of the outside widget, which matches the direction RIGHT used
    // in the search.
    column->setPosition(Vec2(400, 0));
    scene->addChild(column);
    Widget* top = box(50, 100, Vec2::ZERO, "top");
    Widget* middle = box(50, 100, Vec2::ZERO, "middle");
    Widget* bottom = box(50, 100, Vec2::ZERO, "bottom");
    column->addChild(top);
    column->addChild(middle);
    column->addChild(bottom);
    column->forceDoLayout();
    Widget* outside = box(10, 10, Vec2::ZERO, "outside");
    // Its centre is at height 25. The children's centres, from top to bottom, are at 250, 150 and
    // 50, so the bottom one is nearest although it was added last.
    outside->setPosition(Vec2(0, 20));
    scene->addChild(outside);

    outside->requestFocus();
    // The layout itself has to hold the focus before it can hand it on to a child.
    column->setFocused(true);
    // The second argument is the widget the focus came from, and the distances are measured from
    // it.
    EXPECT_EQ(column->findNextFocusedWidget(Widget::FocusDirection::RIGHT, outside), bottom);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), bottom);
}

TEST_F(LayoutTest, ACloneCarriesTheBackgroundTypeClippingAndChildren)
{
    Layout* model = layoutOf(Layout::Type::VERTICAL, 40, 30);
    model->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    model->setBackGroundColor(Color3B(5, 6, 7));
    model->setClippingType(Layout::ClippingType::SCISSOR);
    model->setClippingEnabled(true);
    model->setLoopFocus(true);
    // The name is there to recognise the child's copy by.
    model->addChild(box(10, 10, Vec2::ZERO, "child"));

    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "Layout");
    EXPECT_EQ(copy->getLayoutType(), Layout::Type::VERTICAL);
    EXPECT_EQ(copy->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(copy->getBackGroundColor(), Color3B(5, 6, 7));
    EXPECT_EQ(copy->getClippingType(), Layout::ClippingType::SCISSOR);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_TRUE(copy->isLoopFocus());
    EXPECT_EQ(copy->getContentSize(), Size(40, 30));
    // Stops the test here if the child is missing, as the lines below read the first entry.
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren().at(0)->getName(), "child");
    // The copied child must have a linear parameter as well, or the copy could not arrange it like
    // the model does.
    EXPECT_NE(linearOf(static_cast<Widget*>(copy->getChildren().at(0))), nullptr);
}

}  // namespace
