#pragma once

#include "installer/skin/SkinControlWindow.h"

// A tool bar strip: it shows its dialog's background where it is
// transparent. Nothing gives it buttons, so presses and moves change
// nothing.
class CSkinToolBar : public SkinControlWindow {
public:
    void paint(cairo_t*) override {}
};
