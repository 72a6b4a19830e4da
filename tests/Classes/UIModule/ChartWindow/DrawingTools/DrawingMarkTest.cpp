// The arrow marks and the flag: one click places a picture at a bar and
// price, coloured by its index, found only through its point, stored as
// one point and rebuilt from one.

#include "MarkToolsFixture.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// All five marks are expected to share one class. The cast is dynamic, so a tool of another class
// becomes null and stops the test at its assertion.
class DrawingMarkTest : public MarkToolsTest {
protected:
    static DrawingLeftArrow* mark(DrawingBase* tool) { return dynamic_cast<DrawingLeftArrow*>(tool); }
};

}  // namespace

TEST_F(DrawingMarkTest, OneClickPlacesEachMarkWithItsPictureAndSelectsIt)
{
    const std::pair<int, const char*> marks[] = {{DRAW_LEFT_ARROW, "arrow_left.png"},
                                                 {DRAW_UP_ARROW, "arrow_up.png"},
                                                 {DRAW_RIGHT_ARROW, "arrow_right.png"},
                                                 {DRAW_DOWN_ARROW, "arrow_down.png"},
                                                 {DRAW_FLAG, "icon_location.png"}};
    for (const auto& [type, frame] : marks) {
        DrawingLeftArrow* placed = mark(place(type, 12, 110));
        ASSERT_NE(placed, nullptr) << type;
        EXPECT_TRUE(placed->isValid()) << type;
        EXPECT_EQ(placed->getPointCount(), 1) << type;
        EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle) << type;
        EXPECT_EQ(tools->getCurrentTool(), placed) << "the manager selects it at once";
        ASSERT_NE(placed->getMarker(), nullptr) << type;
        Sprite* expected = Sprite::createWithSpriteFrameName(frame);
        ASSERT_NE(expected, nullptr) << frame;
        // Compared with a sprite freshly made from the expected name, so a mark carrying another
        // type's picture fails.
        EXPECT_EQ(placed->getMarker()->getSpriteFrame(), expected->getSpriteFrame()) << frame;
        EXPECT_EQ(placed->getMarker()->getParent(), view);
        // The expected place uses the price stored in the point, not the 110 that was clicked, so
        // the picture is checked against the mark's own data.
        EXPECT_EQ(placed->getMarker()->getPosition(), at(12, placed->getPoints()[0].price)) << "centred on the point";
        EXPECT_FALSE(placed->isTouched()) << "a mark is never touched";
    }
}

TEST_F(DrawingMarkTest, TheMarkFollowsItsPointAndIsFoundOnlyThroughIt)
{
    DrawingLeftArrow* placed = mark(place(DRAW_DOWN_ARROW, 10, 108));
    ASSERT_NE(placed, nullptr);
    // Placing leaves the mark selected, so it is deselected first; otherwise the later check of
    // the current tool would prove nothing about the press.
    tools->selectTool(nullptr, false);
    const Vec2 point = placed->getPoints()[0].position;
    EXPECT_FALSE(placed->hitTest(point)) << "no shape to hit";
    EXPECT_EQ(tools->hoverTool(point), nullptr);
    // Hovering finds nothing even exactly on the point, yet a press 15 to its right selects the
    // mark, because a press also looks for points within reach.
    EXPECT_TRUE(tools->onMouseDown(point + Vec2(15, 0))) << "the point's reach picks it";
    ASSERT_EQ(tools->getCurrentTool(), placed);
    // The press above has picked the point, so this drag moves it to bar 20, and the picture must
    // move with it.
    tools->onDrag(at(20, 112));
    EXPECT_EQ(placed->getPoints()[0].time, timeOfBar(20));
    EXPECT_EQ(placed->getMarker()->getPosition(), placed->getPoints()[0].position);
}

TEST_F(DrawingMarkTest, IndexSevenFollowsTheSkinAndOthersKeepTheirPaletteColour)
{
    DrawingLeftArrow* placed = mark(place(DRAW_FLAG, 8, 104));
    ASSERT_NE(placed, nullptr);
    // A new mark starts with index 7, whose colour comes from the skin's entry 5 and not from the
    // palette.
    ASSERT_EQ(placed->getColorIndex(), 7);
    EXPECT_EQ(placed->getMarker()->getColor(), SkinDataBase::getCurColor(5));

    // A refused index returns false and changes nothing.
    EXPECT_FALSE(placed->setColorIndex(12));
    EXPECT_EQ(placed->getColorIndex(), 7) << "index 12 is refused";
    EXPECT_TRUE(placed->setColorIndex(2));
    const Color3B palette = Color3B::fromColor4F(indicatorPaletteColor(2));
    EXPECT_EQ(placed->getMarker()->getColor(), palette);
    // Applying the skin recolours only a mark of index 7; this one now has index 2 and must keep
    // its colour.
    placed->applySkin();
    EXPECT_EQ(placed->getMarker()->getColor(), palette) << "a palette colour stays through a skin step";

    // A mark that was never placed has no picture to colour, so even a valid index is refused.
    DrawingLeftArrow unplaced;
    EXPECT_FALSE(unplaced.setColorIndex(3)) << "no picture yet";
}

TEST_F(DrawingMarkTest, HidingTheMarkHidesItsPicture)
{
    DrawingLeftArrow* placed = mark(place(DRAW_RIGHT_ARROW, 8, 104));
    ASSERT_NE(placed, nullptr);
    // The button acts on the selected tool, which is the mark just placed. Both the tool's own
    // flag and its picture have to change.
    tools->onPropertyBarButton(4);
    EXPECT_FALSE(placed->isVisible());
    EXPECT_FALSE(placed->getMarker()->isVisible());
    // With the only mark hidden, the toggle must show the drawings again and return true.
    ASSERT_TRUE(tools->toggleAllVisible());
    EXPECT_TRUE(placed->getMarker()->isVisible()) << "showing every drawing shows it again";
}

TEST_F(DrawingMarkTest, AMarkIsStoredAsOnePointAndRebuiltFromOne)
{
    DrawingBase* placed = place(DRAW_UP_ARROW, 14, 111);
    ASSERT_NE(placed, nullptr);
    // Set to a value other than the initial 7, so the rebuilt mark can only have it from the
    // record.
    placed->setColorIndex(4);
    placed->setLineWidthIndex(1);
    const std::string bytes = serialized(*placed);
    ASSERT_EQ(bytes.size(), 8u + 8u) << "the header and one point, nothing after it";
    EXPECT_EQ(uint8_t(bytes[0]), DRAW_UP_ARROW);
    // The whole byte is compared, so besides the count of 1 its upper bits must be clear.
    EXPECT_EQ(uint8_t(bytes[7]), 1);

    // The id is handed over separately from the bytes, and the rebuilt mark must report it.
    const DrawingToolRecord record = readRecord(bytes, 10000007);
    std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getType(), DRAW_UP_ARROW);
    EXPECT_EQ(rebuilt->getId(), 10000007u);
    EXPECT_EQ(rebuilt->getColorIndex(), 4);
    EXPECT_EQ(serialized(*rebuilt), bytes);

    // Exactly one point is required: two are refused, here with another mark's type, and so is an
    // empty list.
    DrawingToolRecord twoPoints = record;
    twoPoints.type = DRAW_DOWN_ARROW;
    twoPoints.points.push_back(record.points[0]);
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, twoPoints), nullptr) << "a record of two points stays a record";
    DrawingToolRecord noPoint = record;
    noPoint.points.clear();
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, noPoint), nullptr);
}
