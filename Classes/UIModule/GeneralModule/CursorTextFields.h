#pragma once

#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

// The cursor text fields as the widgets below them ask for them (the number
// node): registered with the widget registry once at start-up.
class CursorTextFields : public WidgetTextFields {
public:
    WidgetTextField* createField(const std::string& placeholder, const std::string& fontName, float fontSize,
                                 const engine::Size& dimensions) override;
    int getFieldCount() const override;

    // Registers the one instance with WidgetNeighbours.
    static void install();
};
