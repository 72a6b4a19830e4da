#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

namespace engine {
class Sprite;
}

// The full-window sign-in layer: the picture "res/bg/login_bg.png" scaled to
// cover the window, and over it everything of the sign-in flow as children
// (the tabbed sign-in panel, the password-reset page, the QR-code view
// through the tabbed panel, the visitor dialog). The main scene opens it
// whenever the user has to sign in; it stays until the gateway sign-in
// succeeds and goes with all its children. It never joins the open-popup
// stack and plays no animation. At most one exists. Main thread only.
class LoginPanel : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr const char* kBackgroundFile = "res/bg/login_bg.png";

    // Made on first use (not added to any parent); null when it cannot be
    // made.
    static LoginPanel* getInstance();
    static bool exists();
    // The tabbed panel (unless it exists), then showPanel.
    static void show();
    // Hidden, removed with every child, forgotten.
    static void close();
    // Registers the layer as the world scene's sign-in popup.
    static void install();
    // r = max(window width / picture width, window height / picture
    // height), rounded up to the hundredth, raised by one hundredth.
    static float coverScale(const engine::Size& window, const engine::Size& picture);

    bool init() override;
    // The main scene's sign-in flag set, the tabbed panel shown.
    void showPanel() override;
    // The flag cleared.
    void hidePanel() override;
    void onWindowResized(float width, float height) override;

    engine::Sprite* getBackground() const { return m_background; }

protected:
    LoginPanel() = default;
    ~LoginPanel() override;

private:
    // The background centred and scaled to cover the window's size.
    void addBackground(const engine::Size& window);

    static LoginPanel* s_instance;

    engine::Sprite* m_background = nullptr;
};
