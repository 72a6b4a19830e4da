#include "Classes/UIModule/ChartWindow/Indicator/AxisFigureLayout.h"

#include <algorithm>

using namespace engine;

namespace {

bool spansMeet(float lowA, float highA, float lowB, float highB, float gap)
{
    return lowA < highB + gap && lowB < highA + gap;
}

}  // namespace

std::vector<AxisFigureLayout::Place> AxisFigureLayout::place(const std::vector<Figure>& figures, float right,
                                                             const Rect& header, float gap)
{
    std::vector<Place> places(figures.size());
    const bool hasHeader = header.size.width > 0 && header.size.height > 0;
    // Top first: the largest value is what a reader looks for beside the
    // title; then the smallest; the middle one only where room is left.
    std::vector<size_t> order;
    if (!figures.empty()) {
        order.push_back(figures.size() - 1);
        if (figures.size() > 1)
            order.push_back(0);
        for (size_t i = 1; i + 1 < figures.size(); ++i)
            order.push_back(i);
    }
    std::vector<size_t> placed;
    for (size_t i : order) {
        const Figure& figure = figures[i];
        if (!figure.wanted)
            continue;
        const float half = figure.size.height / 2;
        const float left = right - figure.size.width;
        // Under the title row where it would stand beside it. A figure asked
        // beyond the pane's edge marks a level line out there and stays.
        float y = figure.y;
        if (hasHeader && spansMeet(left, right, header.origin.x, header.getMaxX(), gap))
            y = std::min(y, header.origin.y - gap - half);
        if (y - half < 0)
            continue;
        const bool meets = std::any_of(placed.begin(), placed.end(), [&](size_t j) {
            const float otherHalf = figures[j].size.height / 2;
            return spansMeet(y - half, y + half, places[j].y - otherHalf, places[j].y + otherHalf, gap);
        });
        if (meets)
            continue;
        places[i] = Place{y, true};
        placed.push_back(i);
    }
    // A hidden figure keeps the place the pane gave it.
    for (size_t i = 0; i < figures.size(); ++i)
        if (!places[i].shown)
            places[i].y = figures[i].y;
    return places;
}
