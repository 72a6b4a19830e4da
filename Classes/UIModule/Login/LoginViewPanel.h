#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <vector>

namespace engine {
class EventCustom;
class Sprite;
}  // namespace engine
class LangLabelButton;
class LoginPanelBase;
class TabBgControl;

// The panel that the user meets when the sign-in layer opens: the title
// "openTrading", the tabs "Login" (the log-in page, 410 high) and
// "registered" (the registration page, 540 high), and three links:
// "quickLogin" (visitor sign-in; absent while the version file withholds
// visitors), "QRCodeLogin" (the QR-code view over the panel) and "forget"
// (the password-reset page in its place). Its anchor is its top centre, so a
// change of height moves only its bottom edge. It takes every touch and has
// no close button. At most one exists, a child of the sign-in layer.
// Main thread only.
class LoginViewPanel : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr float kWidth = 520;
    static constexpr float kLoginHeight = 410;
    static constexpr float kRegisterHeight = 540;
    static constexpr float kTopMargin = 4;
    static constexpr int kZOrder = 8880;
    static constexpr int kQrZOrder = 100;
    enum Tag { kLoginTab = 10, kRegisterTab = 11, kQuickTag = 12, kQrTag = 13, kForgetTag = 14 };

    // Autoreleased; null when it cannot be made.
    static LoginViewPanel* create(const engine::Color3B& colour, const engine::Size& size);
    // The panel that exists, or null.
    static LoginViewPanel* getInstance() { return s_instance; }
    // Where the top centre goes in a window of the size.
    static engine::Vec2 placeInWindow(const engine::Size& window);

    // 0: 410 high, 1: 540 high; the strip and both pages follow, the top
    // edge stays.
    virtual void layoutForPage(int index);
    // Shows that page (the other hidden, its rows off) and selects its tab.
    virtual void selectPage(int index);
    virtual void addPages();
    // Every tab's and link's click, by tag.
    virtual void bottonCallback(engine::Node* sender);

    // Hidden, then out of its parent in the next frame.
    void hidePanel() override;
    void addEventListeners() override;
    void removeEventListeners() override;
    void onWindowResized(float width, float height) override;
    void onRegisterResult(engine::EventCustom* event);

    int getCurrentPage() const { return m_currentPage; }
    LoginPanelBase* getPage(size_t index) const { return index < m_pages.size() ? m_pages[index] : nullptr; }
    TabBgControl* getTabs() const { return m_tabs; }
    engine::Sprite* getTabStrip() const { return m_tabStrip; }
    LangLabelButton* getForgetLink() const { return m_forgetLink; }
    LangLabelButton* getQuickLink() const { return m_quickLink; }
    LangLabelButton* getQrLink() const { return m_qrLink; }

protected:
    LoginViewPanel();
    ~LoginViewPanel() override;

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    LangLabelButton* addLink(const char* key, int tag, const engine::Vec2& anchor, float x);
    // The quick-login and forget links shown with their events on.
    void showLinks();
    void openQrCodeView();
    void openResetPage();

    static LoginViewPanel* s_instance;

    std::vector<LoginPanelBase*> m_pages;
    int m_currentPage = -1;
    engine::Sprite* m_tabStrip = nullptr;
    TabBgControl* m_tabs = nullptr;
    LangLabelButton* m_forgetLink = nullptr;
    LangLabelButton* m_quickLink = nullptr;
    LangLabelButton* m_qrLink = nullptr;
    SignInListeners m_listeners;
    bool m_removing = false;
};

// Opens the tabbed panel in the sign-in layer unless it exists: 520 x 540,
// its top where a 540-high panel centred in the window has its top, but at
// least 4 below the window's top.
void showLoginViewPanel();
// Hides the panel that exists.
void closeLoginViewPanel();
