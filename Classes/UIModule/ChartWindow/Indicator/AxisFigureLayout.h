#pragma once

#include "engine/core/Rect.h"

#include <vector>

// Where a sub-pane's axis figures stand so that none lies over another or
// over the pane's title row (its buttons, title and values), whatever the
// pane's size: a short pane (nine panes at a large interface scale) has
// room for fewer figures than its levels. Figures stand right-aligned at
// one x and are centred on their y, bottom figure first.
class AxisFigureLayout {
public:
    struct Figure {
        // Where the pane would put the figure, and its size.
        float y = 0;
        engine::Size size;
        // The figure has a text to show (a hidden level has none).
        bool wanted = false;
    };
    struct Place {
        float y = 0;
        bool shown = false;
    };

    // The figures' places in a pane whose figures end at x `right`, under a
    // title row in the box `header` (empty for none), with at least `gap`
    // between anything. The top figure comes first, then the bottom one,
    // then those between; a figure that would meet one already placed, or
    // has no room between the header and the pane's foot, hides.
    static std::vector<Place> place(const std::vector<Figure>& figures, float right, const engine::Rect& header,
                                    float gap);
};
