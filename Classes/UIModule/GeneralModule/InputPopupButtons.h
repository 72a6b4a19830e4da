#pragma once

#include <functional>
#include <string>

namespace engine {
class Vec2;
}  // namespace engine
class LangLabelTTF;
class PanelButton;
class PopuPanelBase;

// The OK and Cancel buttons of the input popups: a stretched white frame of
// 90 x 32 points with a white caption of a language key in its middle, added
// to the popup, whose showing and hiding switch its input.
class InputPopupButtons {
public:
    // Null when a frame is missing; the caption is handed out when asked.
    static PanelButton* create(PopuPanelBase* popup, int tag, const engine::Vec2& position,
                               const std::string& captionKey, const std::function<void(PanelButton*)>& onClick,
                               LangLabelTTF** caption = nullptr);
};
