#pragma once

#include "Classes/UIModule/Calendar/DateShowPanel.h"

// The month calendar inside the order filters' date picker: the calendar's
// own day grid and header lists, with every mouse move going straight to its
// point handler, the day cells dropped when it hides and the header lists
// opened just over the middle of the header. Main thread only.
class OrderRecorRili2View : public DateShowPanel {
public:
    // Unframed, of the colour and size (already scaled); autoreleased, null
    // when it cannot be made.
    static OrderRecorRili2View* create(const engine::Color3B& colour, const engine::Size& size);

    void onMouseMove(engine::EventMouse* event) override;
    void hidePanel() override;
    void showMonthYearList(DateShowItem* headerCell) override;

protected:
    OrderRecorRili2View() = default;
};
