// Where a sub-pane's axis figures stand beside its title row: a table of
// panes from roomy to too short for any figure.

#include "Classes/UIModule/ChartWindow/Indicator/AxisFigureLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Three figures 40 x 14 ending at x 390, as a pane of 400 asks for them:
// 8 above its foot margin, in the middle, 8 under its top.
std::vector<AxisFigureLayout::Figure> threeFigures(float height, bool middle = true)
{
    const Size size(40, 14);
    return {{10, size, true}, {height / 2, size, middle}, {height - 10, size, true}};
}

}  // namespace

TEST(AxisFigureLayout, FiguresGiveWayToTheTitleRowAndEachOther)
{
    // The title row of a MACD pane: its buttons and title at the left, or
    // its values reaching to the figures' column.
    const Rect title(30, 0, 150, 20);
    const Rect values(30, 0, 340, 20);
    const struct {
        const char* name;
        float height;
        Rect headerAtTop;  // y counted from the pane's top
        bool middle;
        std::vector<bool> shown;
        std::vector<float> y;
    } cases[] = {
        {"a tall pane, the title far from the figures", 150, title, true, {true, true, true}, {10, 75, 140}},
        {"a tall pane, the values over the top figure", 150, values, true, {true, true, true}, {10, 75, 120}},
        {"a hidden middle level", 150, values, false, {true, false, true}, {10, 75, 120}},
        {"a short pane: the top figure under the values", 60, values, true, {true, false, true}, {10, 30, 30}},
        {"a short pane, the title clear of the figures", 60, title, true, {true, true, true}, {10, 30, 50}},
        {"no room under the values", 30, values, true, {false, false, false}, {10, 15, 20}},
        {"a pane too short for two figures", 26, Rect(), true, {false, false, true}, {10, 13, 16}},
        {"a level beyond the pane's top keeps its figure there", 20, Rect(), false, {true, false, true}, {10, 10, 40}},
    };
    for (const auto& c : cases) {
        const Rect header = c.headerAtTop.size.width > 0
                                ? Rect(c.headerAtTop.origin.x, c.height - c.headerAtTop.size.height,
                                       c.headerAtTop.size.width, c.headerAtTop.size.height)
                                : Rect();
        std::vector<AxisFigureLayout::Figure> figures = threeFigures(c.height, c.middle);
        if (c.height == 20)
            figures[2].y = 40;
        const std::vector<AxisFigureLayout::Place> places = AxisFigureLayout::place(figures, 390, header, 3);
        ASSERT_EQ(places.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(places[i].shown, c.shown[i]) << c.name << " " << i;
            EXPECT_FLOAT_EQ(places[i].y, c.y[i]) << c.name << " " << i;
        }
    }
}

TEST(AxisFigureLayout, NoFiguresGiveNoPlaces)
{
    EXPECT_TRUE(AxisFigureLayout::place({}, 390, Rect(), 3).empty());
}
