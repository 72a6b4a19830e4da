#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingText.h"

// A note: a pin at the point whose text box stands centred above it and
// shows only while the pin is hovered or the note is selected. Pressed and
// hovered within 20 points of the pin. Its lines are fixed to the text's
// width up to 360 points.
class DrawingNote : public DrawingText {
public:
    DrawingNote();

    bool hitTest(const engine::Vec2& point) const override;
    void setText(const std::string& text) override;
    // Refused above 11 or before the pin exists; the pin follows the skin's
    // text colour at index 7.
    bool setColorIndex(int index) override;
    void showHoverLook(bool on) override;
    void showSelectedLook(bool on, bool pressed) override;
    void applyTextSkin() override;
    void createMarker() override;

protected:
    explicit DrawingNote(int type);
};
