#pragma once

struct ChartLayoutTemplate;

// A chart window as the layout records see it; the chart windows implement it.
class ChartLayoutSource {
public:
    virtual ~ChartLayoutSource() = default;
    // Fills the record from the window's state.
    virtual void fillLayoutTemplate(ChartLayoutTemplate& record) = 0;
    // Whether the window is the selected one of the layout.
    virtual bool isSelectedWindow() const = 0;
};
