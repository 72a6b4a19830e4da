#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

#include <string>

namespace engine {
class Node;
}

// The base of the electronic account's popups: a framed popup with a title
// and a close button over a dark mask, shown and hidden as a plain popup
// (its rows stay as they are), gone in the next frame once hidden, and
// closed by every window resize. Main thread only.
class ElectronicPopup : public BusinessPanelBase {
public:
    // Every button of the popup, by its tag.
    virtual void onButton(engine::Node* sender) = 0;

    void show() override { showPanel(); }
    void hide() override { hidePanel(); }
    // The plain popup hide; then the popup goes in the next frame.
    void hidePanel() override;
    void onWindowResized(float width, float height) override;

protected:
    // The popup, its title and its close button (tagged), which hides it.
    bool initPopup(const engine::Color3B& colour, const engine::Size& size, const std::string& titleKey,
                   int closeTag);
    // Added to the popup layer, centred in the window and shown; null (and
    // nothing shown) for a popup that was not made.
    template <class Popup>
    static Popup* showCentred(Popup* popup)
    {
        if (popup == nullptr || !hostOnPopupLayer(popup))
            return nullptr;
        popup->BusinessPanelBase::centerInWindow();
        // The popup's own show, which its static opener's name hides.
        static_cast<PopuPanelBase*>(popup)->showPanel();
        return popup;
    }

private:
    static bool hostOnPopupLayer(engine::Node* popup);

    bool m_removing = false;
};
