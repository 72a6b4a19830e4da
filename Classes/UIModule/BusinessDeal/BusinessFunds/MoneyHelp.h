#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

// The funds page's help on the electronic account: a title, a close button
// and the help text. It goes in the next frame once hidden, and closes on
// every window resize. Main thread only.
class MoneyHelp : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr int kCloseTag = 1;

    // Autoreleased; null when it cannot be made.
    static MoneyHelp* create(const engine::Color3B& colour, const engine::Size& size);

    void hidePanel() override;
    void onWindowResized(float width, float height) override;

protected:
    MoneyHelp() = default;

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    bool m_removing = false;
};
