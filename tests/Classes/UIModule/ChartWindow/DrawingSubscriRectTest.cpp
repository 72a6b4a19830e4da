/*
 * Checks a two-sided bar chart by feeding it data and reading back its bar rectangles, its labels
 * and, in the last test, its drawn pixels. A call to setData takes two value lists and two label
 * lists: the first label list names the rows, the second places the right-hand values on them.
 * Bars grow outwards from the centre line, each side scaled to its own largest value. Later calls
 * on the same chart also check that nothing shown by an earlier, longer update stays visible.
 */
#include "ChartFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingSubscriRect.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Label.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A chart 200 wide and 100 high at scale 1: centre 100, longest bar
// 100 - 22.5 - 5 = 72.5, rows 16 apart from the top.
class DrawingSubscriRectTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        chart = DrawingSubscriRect::create(200, 100);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the chart without checking it again.
        ASSERT_NE(chart, nullptr);
        scene->addChild(chart);
    }

    DrawingSubscriRect* chart = nullptr;
};

TEST_F(DrawingSubscriRectTest, FirstSeriesFillsTheRowsFromItsLastValueWithBarsScaledToTheLargest)
{
    // Labels run forwards while the first series is read from its end: label 0, "b", gets the last
    // value 10 and label 1, "a", gets 5. With 10 as the largest, 5 makes a bar of 36.25.
    chart->setData({5, 10}, {4}, {"b", "a"}, {"b"});
    const auto& left = chart->getLeftBars();
    ASSERT_EQ(left.size(), 2u);
    // Row 0 is "b" (10, full length), row 1 "a" (5, half).
    EXPECT_FLOAT_EQ(left[0].x1, 100 - 72.5f);
    EXPECT_FLOAT_EQ(left[0].x2, 100);
    // A bar takes the upper 12 points of its 16-point row, which leaves a gap of 4 before the next
    // one at 84.
    EXPECT_FLOAT_EQ(left[0].y1, 100 - 12);
    EXPECT_FLOAT_EQ(left[0].y2, 100);
    EXPECT_FLOAT_EQ(left[1].x1, 100 - 72.5f / 2);
    EXPECT_FLOAT_EQ(left[1].y2, 100 - 16);
    EXPECT_EQ(chart->getCentreLabel(0)->getString(), "b");
    EXPECT_EQ(chart->getCentreLabel(1)->getString(), "a");
    EXPECT_EQ(chart->getLeftLabel(0)->getString(), "10");
    EXPECT_EQ(chart->getLeftLabel(1)->getString(), "5");
    EXPECT_FALSE(chart->getCentreLabel(2)->isVisible());
}

// A value of the second series belongs to the label at the same index: 8 to "a" (row 1), 2 to "c"
// (row 2) and 4 to "zz". Bars and value labels are numbered from the last value down, so an index
// on the right is not a row number.
TEST_F(DrawingSubscriRectTest, SecondSeriesValuesGoToTheRowsOfTheirLabels)
{
    // Rows: "b", "a" from the first list, then "c" of the second only.
    chart->setData({5, 10}, {8, 2, 4}, {"b", "a", "c"}, {"a", "c", "zz"});
    const auto& right = chart->getRightBars();
    ASSERT_EQ(right.size(), 3u);
    struct Case {
        size_t bar;
        int row;
        float length;
        const char* text;
    };
    // From the last value down: "zz" is no row label and goes to row 0.
    for (const Case& c : {Case{0, 0, 72.5f / 2, "4"}, Case{1, 2, 72.5f / 4, "2"}, Case{2, 1, 72.5f, "8"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(right[c.bar].x1, 100);
        EXPECT_FLOAT_EQ(right[c.bar].x2, 100 + c.length);
        EXPECT_FLOAT_EQ(right[c.bar].y2, 100 - 16.0f * float(c.row));
        EXPECT_EQ(chart->getRightLabel(int(c.bar))->getString(), c.text);
        // The label sits at the middle of its 12-point bar, hence the 6.
        EXPECT_FLOAT_EQ(chart->getRightLabel(int(c.bar))->getPositionY(), 100 - 6 - 16.0f * float(c.row));
    }
}

// Scaling divides by the largest value, so an all-zero series gets no bars, yet its labels still
// read "0". The other side is scaled by itself and must stay finite, whichever side holds the
// zeros.
TEST_F(DrawingSubscriRectTest, ASeriesWhoseLargestValueIsZeroDrawsNoBars)
{
    chart->setData({0, 0}, {3}, {"b", "a"}, {"a"});
    EXPECT_TRUE(chart->getLeftBars().empty());
    ASSERT_EQ(chart->getRightBars().size(), 1u);
    EXPECT_TRUE(std::isfinite(chart->getRightBars()[0].x2));
    EXPECT_EQ(chart->getLeftLabel(0)->getString(), "0");

    chart->setData({4}, {0}, {"a"}, {"a"});
    EXPECT_EQ(chart->getLeftBars().size(), 1u);
    EXPECT_TRUE(chart->getRightBars().empty());
}

TEST_F(DrawingSubscriRectTest, RowsPastTheLabelledOnesKeepTheirBarsAndClearEmptiesEverything)
{
    // Only kMaxRows rows have labels, so five more values show that the bars are not cut off at
    // that number.
    std::vector<int> values(DrawingSubscriRect::kMaxRows + 5, 1);
    std::vector<std::string> labels(values.size(), "x");
    chart->setData(values, {1}, labels, {"x"});
    EXPECT_EQ(chart->getLeftBars().size(), values.size());
    EXPECT_TRUE(chart->getLeftLabel(DrawingSubscriRect::kMaxRows - 1)->isVisible());

    chart->clear();
    EXPECT_TRUE(chart->getLeftBars().empty());
    EXPECT_TRUE(chart->getRightBars().empty());
    EXPECT_FALSE(chart->getLeftLabel(0)->isVisible());
    EXPECT_EQ(chart->getCentreLabel(0)->getString(), "");
}

TEST_F(DrawingSubscriRectTest, AShorterUpdateHidesEveryRowTheLongerOneLabelled)
{
    // The flags come in the order left, right, centre.
    const auto shown = [this](int row) {
        return std::vector<bool>{chart->getLeftLabel(row)->isVisible(), chart->getRightLabel(row)->isVisible(),
                                 chart->getCentreLabel(row)->isVisible()};
    };
    chart->setData({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {"a", "b", "c", "d", "e", "f"},
                   {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(shown(5), (std::vector<bool>{true, true, true}));

    // Two values each, four row labels: rows 2 and 3 keep only their centre.
    chart->setData({1, 2}, {1, 2}, {"a", "b", "c", "d"}, {"a", "b"});
    for (int row : {0, 1})
        EXPECT_EQ(shown(row), (std::vector<bool>{true, true, true})) << row;
    for (int row : {2, 3})
        EXPECT_EQ(shown(row), (std::vector<bool>{false, false, true})) << row;
    for (int row : {4, 5}) {
        EXPECT_EQ(shown(row), (std::vector<bool>{false, false, false})) << row;
        EXPECT_EQ(chart->getLeftLabel(row)->getString(), "") << row;
        EXPECT_EQ(chart->getCentreLabel(row)->getString(), "") << row;
    }

    // Row 1 had all its labels in the update before and row 3 only its centre one; both must go
    // when a single row is left.
    chart->setData({7}, {}, {"a"}, {});
    for (int row : {1, 3})
        EXPECT_EQ(shown(row), (std::vector<bool>{false, false, false})) << row;

    chart->setData({1, 2, 3}, {}, {"a", "b", "c"}, {});
    chart->clear();
    chart->setData({}, {}, {}, {});
    for (int row : {0, 2})
        EXPECT_EQ(shown(row), (std::vector<bool>{false, false, false})) << row;
}

TEST_F(DrawingSubscriRectTest, LongsDrawRedLeftOfTheCentreAndShortsGreenRightOfIt)
{
    // The window's 800 x 600 points land on 64 x 64 pixels; the top row's
    // bars span y 588 to 600, the left one x 27.5 to 400, the right one 400
    // to 772.5.
    engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
    DrawingSubscriRect* wide = DrawingSubscriRect::create(800, 600);
    ASSERT_NE(wide, nullptr);
    scene->addChild(wide, 1);
    wide->setData({10}, {10}, {"a"}, {"a"});
    director->drawScene();
    glFinish();
    struct Case {
        int x;
        unsigned char red, green, blue;
    };
    for (const Case& c : {Case{200, 237, 84, 69}, Case{600, 39, 188, 64}}) {
        unsigned char pixel[4] = {};
        // OpenGL counts pixel rows from the bottom, so 63 is the top one; its centre lies near y
        // 595, inside the bars. Point 200 falls on column 16 and point 600 on column 48, well
        // within the left and right bar.
        glReadPixels(c.x * 64 / 800, 63, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(pixel[0], c.red, 2) << c.x;
        EXPECT_NEAR(pixel[1], c.green, 2) << c.x;
        EXPECT_NEAR(pixel[2], c.blue, 2) << c.x;
    }
}

}  // namespace
