#pragma once

#include "Classes/UIModule/GeneralModule/TradeFieldPanel.h"

#include <functional>
#include <string>

namespace engine {
class Scale9Sprite;
}  // namespace engine
class LangLabelTTF;
class PanelButton;

// The order quantity of the quick-order box: a titled number field between
// "-" and "+" buttons. It neither steps nor checks the number: the owner
// does, through the step callback and the text. Main thread only.
class TradeInputPanel : public TradeFieldPanel {
public:
    static constexpr int kAddTag = 1;
    static constexpr int kSubtractTag = 2;

    // Autoreleased; null when a frame is missing.
    static TradeInputPanel* create(const std::string& titleKey, const std::string& placeholder,
                                   const engine::Size& size);

    // The field's touch and both buttons together.
    void setEnabled(bool enabled);
    // A faint cover over the field, made on first use.
    void showCover();
    void applySkin() override;

    LangLabelTTF* getTitle() const { return m_title; }
    PanelButton* getAddButton() const { return m_addButton; }
    PanelButton* getSubtractButton() const { return m_subtractButton; }
    engine::Scale9Sprite* getBodyFrame() const { return m_fieldFrame; }
    engine::Scale9Sprite* getTitleBar() const { return m_titleBar; }

    // Called with true for "+", false for "-"; the owner sets it.
    std::function<void(bool up)> stepCallback;

protected:
    TradeInputPanel() = default;
    bool initPanel(const std::string& titleKey, const std::string& placeholder, const engine::Size& size);

private:
    PanelButton* makeButton(const char* caption, int tag);
    void onButtonClick(PanelButton* sender);

    LangLabelTTF* m_title = nullptr;
    PanelButton* m_addButton = nullptr;
    PanelButton* m_subtractButton = nullptr;
    engine::Scale9Sprite* m_titleBar = nullptr;
};
