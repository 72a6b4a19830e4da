#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

// The base of the popups that cover the watch-list panel (add, edit, group
// editor): the panel's background, a close button in the top band that runs
// onClose, and a header band below it. They stay where the panel put them,
// without the dark mask, and close only by their own buttons. Main thread
// only.
class FavoriteBasePanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 1;

    // Background, close button and header band; false when the panel cannot
    // be made.
    virtual bool initPopup(const engine::Size& size);
    // The close button: each popup closes itself.
    virtual void onClose() {}
    virtual void setPanelSize(float width, float height);

    // Stays where the owner placed it.
    void centerInWindow(int, int) override {}
    void applySkin() override;

    // A confirmation dialog at the parent's centre (in whole points), at z
    // 8880, without the dark mask, shown; null when it cannot be made.
    static MessagePanel* showConfirm(engine::Node* parent, const engine::Color3B& colour, const engine::Size& size,
                                     const std::string& messageKey, const std::string& leftKey,
                                     const std::string& rightKey, engine::Ref* owner,
                                     const MessagePanel::Callback& handler);

    engine::Sprite* getHeader() const { return m_header; }

protected:
    FavoriteBasePanel();

private:
    engine::Sprite* m_header = nullptr;
};
