#pragma once

#include "Classes/UIModule/PopuPanel/RemindTextPanel.h"

#include "engine/core/Color3B.h"

class LangLabelTTF;

namespace engine {
class EventListenerCustom;
}

// The notice of a lost gateway link: a header with "lostConnect", an icon
// over "reconnecting" that shows and turns only while a link is being made,
// and a "relogin" button that appears 20 seconds after the notice started
// waiting. The button opens the sign-in popup for a
// visitor and signs a member in again with the saved account.
class ReconnectPanel : public RemindTextPanel {
public:
    static constexpr float kButtonDelay = 20;

    // Autoreleased; null when it cannot be made.
    static ReconnectPanel* create(const engine::Color3B& colour, const engine::Size& size);

    virtual bool initReconnect(const engine::Color3B& colour, const engine::Size& size);
    // Visible, the icon turning while a link is being made, the button
    // hidden until its delay is over.
    void startWaiting();
    // Invisible and still; the button off.
    void stopWaiting();
    // The icon shows and turns while linking, else it is hidden and still
    // (nothing for the frame loop to do).
    void showLinking(bool linking);

    engine::Sprite* getIcon() const { return m_icon; }
    PanelButton* getButton() const { return m_button; }
    // Panel and header skin colour 17, "reconnecting" 5, "lostConnect" 1,
    // button images 0 with a white caption.
    void applySkin() override;

protected:
    ReconnectPanel() = default;
    ~ReconnectPanel() override;

private:
    void onButton(PanelButton* button);

    engine::Sprite* m_header = nullptr;
    LangLabelTTF* m_title = nullptr;
    LangLabelTTF* m_waitingText = nullptr;
    engine::Sprite* m_icon = nullptr;
    PanelButton* m_button = nullptr;
    LangLabelTTF* m_buttonCaption = nullptr;
    engine::EventListenerCustom* m_linkListener = nullptr;
};
