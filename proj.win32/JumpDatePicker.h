#pragma once

#include "Classes/UIModule/Calendar/DateShowPanel.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"

// The month picker inside the chart's jump-to-time popup: no separator, no
// closing of its own, no input beyond its cells and header, a clear
// background; it stays open after a day is chosen and hands the day to the
// popup.
class JumpDatePicker : public DateShowPanel, public ChartDatePicker {
public:
    // Registers the picker with the chart windows.
    static void install();
    // Autoreleased; null when it cannot be made.
    static JumpDatePicker* create(const engine::Size& size, const ChartDatePicker::Chosen& chosen);

    engine::Node* getNode() override { return this; }
    void show() override { showPanel(); }

private:
    JumpDatePicker() = default;

    bool initPicker(const engine::Size& size, const ChartDatePicker::Chosen& chosen);
};
