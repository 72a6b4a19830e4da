// The shape, range and level tools through the drawing file: saved by the
// manager, loaded again by a fresh view's manager, the same drawings.

#include "DrawingFileFixture.h"
#include "ShapeToolsFixture.h"

#include <algorithm>

using namespace engine;

namespace {

// Derives from the file fixture and not from ShapeToolsTest, so it has to install and remove the
// shape tools itself.
class ShapeFileTest : public DrawingFileTest {
protected:
    void SetUp() override
    {
        DrawingFileTest::SetUp();
        DrawingShapeTools::install();
    }

    void TearDown() override
    {
        // The Shift state is static and would outlive this fixture, so it is cleared here for the
        // next test.
        DrawingBase::SetShiftKeyDown(false);
        removeShapeTools();
        DrawingFileTest::TearDown();
    }

    // The stored form of every tool, in order.
    std::vector<std::string> storedTools() const
    {
        std::vector<std::string> all;
        for (const DrawingBase* tool : tools->getTools())
            all.push_back(serialized(*tool));
        // Sorting makes the comparison independent of the order in which the manager holds the
        // tools. It also puts an empty stored form first, which the round trip below relies on.
        std::sort(all.begin(), all.end());
        return all;
    }

    void click(const Vec2& point)
    {
        tools->onHover(point);
        tools->onMouseDown(point);
        tools->onMouseUp(point);
    }

    void place(int type, const std::vector<Vec2>& points)
    {
        // The assertions need a void function, so this helper returns no tool. A failure leaves
        // only the helper, and the test goes on.
        ASSERT_TRUE(tools->startDrawing(type)) << type;
        for (const Vec2& point : points)
            click(point);
        ASSERT_EQ(tools->getState(), DrawingToolManager::kIdle) << type;
    }
};

}  // namespace

TEST_F(ShapeFileTest, EveryShapeComesBackFromTheFileAsItWasSaved)
{
    tools->beginLoad();
    place(DRAW_CIRCLE, {at(4, 110), at(12, 114), at(8, 126)});
    ASSERT_NE(placeCircle(*tools, at(14, 110), at(20, 112)), nullptr);
    place(DRAW_RECT, {at(2, 100), at(6, 108)});
    place(DRAW_NO_SIDE_RECT, {at(3, 101), at(7, 109)});
    // The fourth click lies on the first point and closes the polygon; without it the tool would
    // still be placing and the idle check would fail.
    place(DRAW_POLYGON, {at(10, 100), at(16, 100), at(13, 112), at(10, 100)});
    place(DRAW_DATA_RANGE, {at(20, 105), at(26, 112)});
    place(DRAW_PRICE_RANGE, {at(21, 105), at(27, 112)});
    place(DRAW_DATA_PRICE_RANGE, {at(22, 105), at(28, 112)});
    place(DRAW_FIB_RETRACEMENT, {at(24, 120), at(30, 110)});
    place(DRAW_GANN_FAN, {at(25, 100), at(32, 118)});
    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    tools->onMouseDown(Vec2(100, 100));
    for (int i = 1; i <= 4; ++i)
        tools->onDrag(Vec2(100.0f + 10 * float(i), 100));
    tools->onMouseUp(Vec2(140, 100));
    // A released stroke is followed at once by a new one. Escape ends that one, leaving a single
    // highlighter beside the ten other tools.
    tools->onKey(DrawingToolManager::kEscapeKey);
    ASSERT_EQ(tools->getTools().size(), 11u);
    const std::vector<std::string> saved = storedTools();
    tools->saveDrawingTools(false);
    ASSERT_TRUE(std::filesystem::exists(path()));

    tools->resetState();
    tools->beginLoad();
    tools->loadLocalFile();
    ASSERT_EQ(tools->getTools().size(), 10u) << "the highlighter is never saved";
    // The highlighter's stored form is an empty string, which sorts first, so skipping one entry
    // leaves exactly the ten tools that the file holds.
    EXPECT_EQ(storedTools(), std::vector<std::string>(saved.begin() + 1, saved.end()))
        << "the same bytes, the ellipse's ratio and the circle's byte included";
}
