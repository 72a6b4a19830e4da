/*
 * Checks where the tip frame puts its arrow, frame and text, and how the tips node ties the tip to
 * hovered buttons. The layout tests set a side or show the tip at a node, then compare positions
 * in window coordinates with values worked out by hand or taken from a second tip. They all use
 * the one tip made in the fixture's SetUp, so a test with several cases resets it between them.
 * The button tests also register the tips node globally, because buttons reach it there when the
 * mouse moves over them.
 */
#include "TipFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <string>

using namespace engine;

namespace {

class TipFrameLabelTest : public TipTest {
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it is in. Without this wrapper a null tip
        // would fail in the base SetUp and then be dereferenced on the next line.
        ASSERT_NO_FATAL_FAILURE(TipTest::SetUp());
        // Read from the arrow itself, so the expected positions follow the picture's size.
        arrow = tip->getArrow()->getContentSize().height;
    }

    // A node of the size whose anchor sits at (x, y).
    Node* addNode(float x, float y, const Size& size, const Vec2& anchor = Vec2(0.5f, 0.5f))
    {
        Node* node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint(anchor);
        node->setPosition(x, y);
        scene->addChild(node);
        return node;
    }

    // The frame's box in the window.
    Rect frameBox() const
    {
        // The bounding box is in the tip's coordinates, so the tip's position is added to reach
        // the window. The plain sum holds only while the tip is neither scaled nor rotated and its
        // parent lies at the origin.
        Rect box = tip->getFrame()->getBoundingBox();
        box.origin += tip->getPosition();
        return box;
    }

    float arrow = 0;
};

struct SideCase {
    int side;
    float rotation;
    Vec2 frameAnchor;
    // The frame's position in arrow heights and points: (ax * arrow + bx,
    // ay * arrow + by).
    float ax, bx, ay, by;
};

TEST_F(TipFrameLabelTest, EachSideLaysTheArrowAndTheFrameOut)
{
    // The frame starts one arrow height from the tip, less one point of overlap. With an arrow 8
    // high, side 2 puts it at (0, 7) and side 1 at (-7, 0). Sides 5 and 6 share the layout of side
    // 2.
    const SideCase cases[] = {
        {1, 270, Vec2(1, 0.5f), -1, 1, 0, 0},  {2, 0, Vec2(0.5f, 0), 0, 0, 1, -1},
        {3, 90, Vec2(0, 0.5f), 1, -1, 0, 0},   {4, 180, Vec2(0.5f, 1), 0, 0, -1, 1},
        {5, 0, Vec2(0.5f, 0), 0, 0, 1, -1},    {6, 0, Vec2(0.5f, 0), 0, 0, 1, -1},
    };
    EXPECT_EQ(tip->getArrowSide(), 2);
    EXPECT_TRUE(tip->getArrow()->getAnchorPoint().equals(Vec2(0.5f, 0)));
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.side);
        // Starts each case from another side, 4 for side 2 and 2 for the rest, so that the call
        // under test is a real change.
        tip->setArrowSide(c.side == 2 ? 4 : 2);
        tip->setArrowSide(c.side);
        EXPECT_EQ(tip->getArrowSide(), c.side);
        EXPECT_FLOAT_EQ(tip->getArrow()->getRotation(), c.rotation);
        EXPECT_TRUE(tip->getFrame()->getAnchorPoint().equals(c.frameAnchor));
        EXPECT_TRUE(tip->getFrame()->getPosition().equals(Vec2(c.ax * arrow + c.bx, c.ay * arrow + c.by)));
    }
    // Another side is only stored.
    tip->setArrowSide(9);
    EXPECT_EQ(tip->getArrowSide(), 9);
    // The rotation is still the 0 of side 6, the last case of the loop.
    EXPECT_FLOAT_EQ(tip->getArrow()->getRotation(), 0);
}

struct PointCase {
    int side;
    bool mirrored;
    Vec2 tip;
};

TEST_F(TipFrameLabelTest, TheTipPointsAtTheSideOfTheNode)
{
    // A 100 x 40 node whose anchor (0.25, 0.5) is at (400, 300): it spans
    // x 375..475 and y 280..320; mirrored it spans 325..425.
    Node* node = addNode(400, 300, Size(100, 40), Vec2(0.25f, 0.5f));
    const float frameHeight = tip->getFrame()->getContentSize().height;
    // Unmirrored, the middle is x = 400 + 0.25 * 100 = 425, so side 2 points at (425, 320) and
    // side 4 at (425, 280). Side 5 takes the centre. Side 6 starts from the top edge and goes down
    // by the frame, the arrow and 3 points. Side 7 has no rule of its own and gets the node's
    // position.
    const PointCase cases[] = {
        {1, false, Vec2(375, 300)}, {1, true, Vec2(275, 300)}, {2, false, Vec2(425, 320)},
        {3, false, Vec2(475, 300)}, {3, true, Vec2(575, 300)}, {4, false, Vec2(425, 280)},
        {5, false, Vec2(425, 300)}, {6, false, Vec2(425, 320 - frameHeight - arrow - 3)},
        {7, false, Vec2(400, 300)},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.side);
        node->setScaleX(c.mirrored ? -1.0f : 1.0f);
        // Hidden first, so that the visibility check below proves that showing the tip at the node
        // also makes it visible.
        tip->hideTips(false);
        tip->setArrowSide(2);
        // The text of the previous case has resized the frame, and the point for side 6 depends on
        // the frame's height, so each case starts from the same size.
        tip->getFrame()->setPreferredSize(Size(100, 20));
        tip->showAtNode(node, "Tip", c.side);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_TRUE(tip->getPosition().equals(c.tip)) << tip->getPosition().x << ", " << tip->getPosition().y;
        EXPECT_EQ(tip->getLabel()->getString(), "Tip");
    }
}

TEST_F(TipFrameLabelTest, ThePointIsTakenToTheWindowThroughTheParent)
{
    Node* panel = addNode(100, 50, Size(300, 300), Vec2::ZERO);
    Node* node = Node::create();
    node->setContentSize(Size(20, 20));
    node->setPosition(10, 10);
    panel->addChild(node);
    tip->showAtNode(node, "Tip", 4);
    // The panel's corner (100, 50) plus the node's (10, 10) gives (110, 60). Half the node's width
    // is added for the middle of its lower edge: (120, 60).
    EXPECT_TRUE(tip->getPosition().equals(Vec2(120, 60)));
}

struct EdgeCase {
    const char* name;
    int side;
    Vec2 at;
    // Whether the tip stays on the node (the frame slides beside it).
    bool tipStays;
};
// GoogleTest finds this overload by the argument's type and prints the name in failure messages
// instead of the raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class TipEdgeTest : public TipFrameLabelTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(TipEdgeTest, NearAnEdgeTheFrameStaysInsideTheWindow)
{
    const EdgeCase& c = GetParam();
    Node* node = addNode(c.at.x, c.at.y, Size(20, 20));
    tip->showAtNode(node, "A tooltip text long enough to reach past an edge", c.side);
    const Rect box = frameBox();
    // The 0.01 here and below allows for float rounding in the sums.
    EXPECT_GE(box.origin.x, -0.01f);
    EXPECT_GE(box.origin.y, -0.01f);
    EXPECT_LE(box.getMaxX(), kWidth + 0.01f);
    EXPECT_LE(box.getMaxY(), kHeight + 0.01f);
    // The frame touches the window's edge it was pushed from.
    const float gap = std::min({box.origin.x, box.origin.y, kWidth - box.getMaxX(), kHeight - box.getMaxY()});
    // The smallest of the four distances must be zero: the frame was moved just far enough to fit
    // and no further.
    EXPECT_NEAR(gap, 0, 0.01f);
    Node* probe = addNode(c.at.x, c.at.y, Size(20, 20));
    // A second tip whose small frame has room on all sides in the middle, so its position is the
    // point before any push.
    TipFrameLabel* reference = TipFrameLabel::createSimple("tipsArrow.png", "whiteFrame.png", Size(100, 20));
    scene->addChild(reference);
    reference->setArrowSide(c.side);
    // Where the tip would be without the window: the reference shows it at
    // a node in the middle, moved by the same offset.
    const Vec2 offset = Vec2(c.at.x, c.at.y) - Vec2(400, 300);
    probe->setPosition(400, 300);
    reference->showAtNode(probe, "x", c.side);
    // For the node at (790, 300) the offset is (390, 0). On side 2 the reference points at (400,
    // 310), so the unmoved tip would be at (790, 310).
    const Vec2 unmoved = reference->getPosition() + offset;
    EXPECT_EQ(tip->getPosition().equals(unmoved), c.tipStays)
        << tip->getPosition().x << ", " << tip->getPosition().y;
    // Shown again, the frame is back beside the arrow.
    tip->showText("x", c.side);
    // The reference's frame was never pushed, so it holds the plain layout of this side. Equality
    // shows that an earlier push does not carry over to the next text.
    EXPECT_TRUE(tip->getFrame()->getPosition().equals(reference->getFrame()->getPosition()));
}

// A push across the arrow slides just the frame, and the tip stays on the node. A push along the
// arrow has to move the whole tip, as for side 2 near the top or side 1 near the left edge. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, TipEdgeTest,
                         ::testing::Values(EdgeCase{"aboveNearTheRightEdge", 2, Vec2(790, 300), true},
                                           EdgeCase{"aboveNearTheTop", 2, Vec2(400, 595), false},
                                           EdgeCase{"belowNearTheLeftEdge", 4, Vec2(5, 300), true},
                                           EdgeCase{"belowNearTheBottom", 4, Vec2(400, 5), false},
                                           EdgeCase{"leftNearTheLeftEdge", 1, Vec2(30, 300), false},
                                           EdgeCase{"leftNearTheBottom", 1, Vec2(600, 2), true},
                                           EdgeCase{"rightNearTheRightEdge", 3, Vec2(780, 300), false},
                                           EdgeCase{"rightNearTheTop", 3, Vec2(300, 598), true},
                                           EdgeCase{"middleNearTheTop", 5, Vec2(400, 595), false},
                                           EdgeCase{"belowItselfNearTheRightEdge", 6, Vec2(795, 300), true}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

struct ClearCase {
    const char* name;
    // The tip's x, and the box to keep clear: its x range and whether it is
    // at the frame's height (else just below the frame).
    float tipX, clearLeft, clearRight;
    bool atFrameHeight;
    // Where the frame's left edge goes: 'R' right of the box, 'L' left of
    // it, '=' where it lies without a box to keep clear.
    char expected;
};
void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class TipKeepClearTest : public TipFrameLabelTest, public ::testing::WithParamInterface<ClearCase> {};

// The area spans x 100 to 500; a frame slides along its arrow inside it and
// off the box where a side has room, the arrow staying where it points.
TEST_P(TipKeepClearTest, TheFrameSlidesOffTheBoxWhereASideHasRoom)
{
    const ClearCase& c = GetParam();
    Node* area = addNode(100, 100, Size(400, 200), Vec2::ZERO);
    tip->showText("2345.67", 2);
    tip->setPosition(c.tipX, 250);
    // An empty box gives the position inside the area alone, the baseline for the '=' cases.
    tip->slideWithin(*area, Rect::ZERO);
    const Rect plain = frameBox();
    ASSERT_GE(plain.origin.x, 100 - 0.01f);
    ASSERT_LE(plain.getMaxX(), 500 + 0.01f);

    // The box is 10 high. Starting 2 above the frame's lower edge it overlaps the frame's height;
    // starting 12 below that edge it ends 2 points short of the frame.
    const float y = c.atFrameHeight ? plain.origin.y + 2 : plain.origin.y - 12;
    const Rect clear(c.clearLeft, y, c.clearRight - c.clearLeft, 10);
    // The frame has already been slid once. The '=' cases show that a second call does not add to
    // the first.
    tip->slideWithin(*area, clear);
    const Rect box = frameBox();
    EXPECT_FLOAT_EQ(tip->getPositionX(), c.tipX);
    EXPECT_GE(box.origin.x, 100 - 0.01f);
    EXPECT_LE(box.getMaxX(), 500 + 0.01f);
    switch (c.expected) {
    case 'R': EXPECT_NEAR(box.origin.x, c.clearRight, 0.01f); break;
    case 'L': EXPECT_NEAR(box.getMaxX(), c.clearLeft, 0.01f); break;
    default: EXPECT_NEAR(box.origin.x, plain.origin.x, 0.01f); break;
    }
}

// In the first case the frame moves right until it starts at 136. A box of 300 to 490 leaves just
// 10 points before the area's end at 500, so the frame goes left and ends at 300. A box across the
// whole area leaves no room on either side, and the frame keeps its place over it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TipKeepClearTest,
    ::testing::Values(ClearCase{"buttonsAtTheLeftCorner", 105, 110, 136, true, 'R'},
                      ClearCase{"buttonsAtTheRightCorner", 495, 470, 490, true, 'L'},
                      ClearCase{"noRoomRightOfTheBox", 480, 300, 490, true, 'L'},
                      ClearCase{"boxBelowTheFrame", 105, 110, 136, false, '='},
                      ClearCase{"boxBesideTheFrame", 300, 110, 136, true, '='},
                      ClearCase{"boxAcrossTheWholeArea", 105, 90, 510, true, '='}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

TEST_F(TipFrameLabelTest, TheFrameFollowsTheTextAndADetachedTipIgnoresTexts)
{
    tip->showText("Some text", 3);
    const Size text = tip->getLabel()->getContentSize();
    // The padding is 16 in width and 8 in height. The label's centre is cut to whole points: a
    // text 45 wide gives 61 / 2 = 30.5, placed at 30.
    EXPECT_TRUE(tip->getFrame()->getContentSize().equals(Size(text.width + 16, text.height + 8)));
    EXPECT_TRUE(tip->getLabel()->getPosition().equals(
        Vec2(float(int((text.width + 16) / 2)), float(int((text.height + 8) / 2)))));
    // A press inside the frame keeps it; one outside hides and detaches.
    const Rect box = frameBox();
    tip->hideIfOutside(Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2), true);
    EXPECT_TRUE(tip->isVisible());
    tip->hideIfOutside(Vec2(5, 5), true);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->getLabel(), nullptr);
    EXPECT_EQ(tip->getFrame()->getChildrenCount(), 0);
    // Showing a text does not make a new label after a detaching hide; the tip just becomes
    // visible again.
    tip->showText("ignored", 2);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getLabel(), nullptr);
}

TEST_F(TipFrameLabelTest, TheSkinColoursTheArrowFrameAndText)
{
    // A colour set beforehand, so the checks cannot pass on a colour the parts already had.
    tip->setColor(Color3B(1, 2, 3));
    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(tip->getArrow()->getColor() == skin[8]);
    EXPECT_TRUE(tip->getFrame()->getColor() == skin[8]);
    EXPECT_TRUE(tip->getLabel()->getColor() == skin[5]);
    EXPECT_EQ(tip->getLocalZOrder(), 9999);
    EXPECT_EQ(tip->getParent(), scene);
}

class ShowTipsNodeTest : public TipFrameLabelTest {
protected:
    void SetUp() override
    {
        TipFrameLabelTest::SetUp();
        WidgetNeighbours::setMainTips(&tips);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture and would dangle once the test
        // object is gone.
        WidgetNeighbours::setMainTips(nullptr);
        TipFrameLabelTest::TearDown();
    }

    PanelButton* addButton(float x, float y)
    {
        PanelButton* button =
            PanelButton::createColorFrame(Color3B(200, 0, 0), Color3B(0, 0, 200), Size(100, 40));
        // With the anchor in the corner the button covers x to x + 100 and y to y + 40.
        button->setAnchorPoint(Vec2::ZERO);
        button->setPosition(x, y);
        scene->addChild(button);
        return button;
    }
};

TEST_F(ShowTipsNodeTest, AHoveredButtonShowsItsTipsOnItsSide)
{
    PanelButton* button = addButton(300, 300);
    // With true the first argument is looked up as a key, and an unknown key falls back to the
    // text stored for "default". With false the argument is the text itself.
    button->setTipsInfo("noSuchTipsKey", true);
    button->setTipsMode(4);
    moveMouse(350, 320);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getLabel()->getString(), LanguageDataBase::getText("default"));
    EXPECT_EQ(tip->getArrowSide(), 4);
    // Side 4 points at the middle of the button's lower edge: 300 + 100 / 2 = 350, at y 300.
    EXPECT_TRUE(tip->getPosition().equals(Vec2(350, 300)));
    EXPECT_EQ(tips.getTipsOwner(), button);
    tips.showButtonTips(button, "Hint: ");
    EXPECT_EQ(tip->getLabel()->getString(), "Hint: " + LanguageDataBase::getText("default"));
    moveMouse(700, 100);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tips.getTipsOwner(), nullptr);
}

TEST_F(ShowTipsNodeTest, OnlyTheOwnerHidesTheTooltip)
{
    PanelButton* owner = addButton(100, 100);
    owner->setTipsInfo("a literal tip", false);
    PanelButton* other = addButton(400, 100);
    moveMouse(150, 120);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getLabel()->getString(), "a literal tip");
    // Neither call may take effect: the other button does not own the tooltip and is not hovered,
    // while the owner still is.
    tips.hideTipsFor(other);
    tips.showButtonTips(other, "");
    EXPECT_TRUE(tip->isVisible());
    // A button that is not hovered hides a tooltip whose owner is not
    // hovered either.
    owner->setHovered(false);
    tips.showButtonTips(other, "");
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ShowTipsNodeTest, TheOwnerStaysAliveWhileItOwnsTheTooltip)
{
    PanelButton* button = addButton(100, 100);
    button->setTipsInfo("a literal tip", false);
    moveMouse(150, 120);
    ASSERT_EQ(tips.getTipsOwner(), button);
    // The scene gives up its reference here, so the button lives on only if the tips node holds
    // one of its own.
    button->removeFromParent();
    // Still owned: this must not touch freed memory.
    EXPECT_TRUE(tips.getTipsOwner()->isHovered());
    // Gives up ownership, after which the button may be gone, so the pointer is not used again.
    tips.hideTipsFor(button);
    EXPECT_EQ(tips.getTipsOwner(), nullptr);
}

}  // namespace
