#pragma once

#include <functional>
#include <string>

namespace engine {
class Size;
class Vec2;
}  // namespace engine
class LangLabelTTF;
class PanelButton;
class PopuPanelBase;

// The buttons of the popups' answers: a stretched white frame with a white
// caption of a language key in its middle, added to the popup, whose showing
// and hiding switch its input.
class InputPopupButtons {
public:
    // The input popups' OK and Cancel, 90 x 32 points. Null when a frame is
    // missing; the caption is handed out when asked.
    static PanelButton* create(PopuPanelBase* popup, int tag, const engine::Vec2& position,
                               const std::string& captionKey, const std::function<void(PanelButton*)>& onClick,
                               LangLabelTTF** caption = nullptr);
    // The same at a size of the caller's.
    static PanelButton* createSized(PopuPanelBase* popup, int tag, const engine::Vec2& position,
                                    const engine::Size& size, const std::string& captionKey,
                                    const std::function<void(PanelButton*)>& onClick, LangLabelTTF** caption);
};
