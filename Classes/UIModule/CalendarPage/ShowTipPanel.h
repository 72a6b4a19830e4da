#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>

class CaImageButton;

// A small notice of the calendar: a title, a message and an OK button that
// hides it; it removes itself shortly after hiding. Main thread only.
class ShowTipPanel : public PopuPanelBase {
public:
    static constexpr const char* kName = "ShowTipPanel";
    static constexpr float kRemoveDelay = 0.05f;

    // Autoreleased; null when it cannot be made.
    static ShowTipPanel* create(const engine::Color3B& colour, const engine::Size& size, const std::string& title,
                                const std::string& message);

    // Run with the tip when it hides.
    void setCloseFunction(std::function<void(ShowTipPanel*)> close) { m_close = std::move(close); }

    void showPanel() override;
    void hidePanel() override;
    // Every touch counts as on the tip.
    bool hitTestTouch(engine::Touch* touch) override;
    // The OK button lets go of the tip, which it holds as its target.
    void onExit() override;
    // It stays where its owner put it.
    void centerInWindow(int /*width*/, int /*height*/) override {}

    CaImageButton* getOkButton() const { return m_okButton; }
    const std::string& getMessage() const { return m_message; }

private:
    ShowTipPanel() = default;
    bool initTip(const engine::Color3B& colour, const engine::Size& size, const std::string& title,
                 const std::string& message);

    CaImageButton* m_okButton = nullptr;
    std::string m_message;
    std::function<void(ShowTipPanel*)> m_close;
};
