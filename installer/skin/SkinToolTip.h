#pragma once

#include "installer/skin/SkinValues.h"
#include "installer/skin/SkinWindow.h"

#include <memory>
#include <string>

class SkinFont;

// The tip a control shows under one of its parts while the pointer rests
// there: a pale box with a black line around the text, made on first use
// in the control's dialog.
class SkinToolTip : public SkinControlListener {
public:
    static constexpr int MAX_WIDTH = 200;

    // Shows the text under the part (in the control's client coordinates).
    void activate(SkinWindow* control, const std::string& text, const SkinRect& part, SkinFont* font);
    void hide();
    bool shown() const { return m_window && m_window->isVisible(); }
    const std::string& text() const { return m_text; }

    void onControlPaint(cairo_t* target) override;
    void onControlEvent(const SkinEvent&) override {}

private:
    std::unique_ptr<SkinWindow> m_window;
    std::string m_text;
    SkinFont* m_font = nullptr;
};
