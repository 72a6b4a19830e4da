#pragma once

#include <functional>
#include <string>

namespace engine {
class Size;
}
class LangLabelTTF;
class PanelButton;

// A check button of the chart panes' popups: a transparent button of the
// size with the empty box "btnOK.png" at its left and, when ticked, the mark
// "btn_check.png" over it; an optional caption of a language key beside the
// box (child "name"). The ticked state is the button's user flag.
class TickBox {
public:
    static constexpr const char* kMarkName = "check";
    static constexpr const char* kCaptionName = "name";

    // Autoreleased, unticked; null when a picture is missing. No caption for
    // an empty key.
    static PanelButton* create(const engine::Size& size, const std::string& captionKey, float fontSize,
                               const std::function<void(PanelButton*)>& onClick);
    static void setTicked(PanelButton* box, bool ticked);
    static bool isTicked(const PanelButton* box);
    static LangLabelTTF* caption(const PanelButton* box);
};
