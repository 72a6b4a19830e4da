#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <functional>
#include <string>

namespace engine {
class Scale9Sprite;
}  // namespace engine
class CCCursorTextField;
class LangLabelTTF;

// The search box at the top of the symbol pickers: a magnifier, a one-line
// field of at most 16 characters and a grey placeholder inside a thin frame.
// It searches nothing itself: every change of the text goes to the owner's
// callback. Shown, it keeps the focus in its field until it is hidden. Main
// thread only.
class SearchStockBar : public CPanelBase {
public:
    static constexpr int kMaxLength = 16;

    // Autoreleased; null when it cannot be made.
    static SearchStockBar* create(const engine::Color3B& colour, float width, float height);

    bool initPanel(const engine::Color3B& colour, float width, float height) override;
    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void applySkin() override;

    // Empties the field and shows the placeholder.
    void clearText();
    void setPlaceholderKey(const std::string& key);
    // Moves the field to that fraction of the bar's height.
    void setTextFieldPosition(float fraction);

    CCCursorTextField* getTextField() const { return m_textField; }
    LangLabelTTF* getPlaceholder() const { return m_placeholder; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }
    engine::Sprite* getIcon() const { return m_icon; }
    float getTextFieldFraction() const { return m_fieldFraction; }

    // Called with the field after every change of its text; the owner sets
    // it.
    std::function<void(CCCursorTextField* field)> textCallback;

protected:
    SearchStockBar() = default;

private:
    void onTextChanged(CCCursorTextField* field);

    CCCursorTextField* m_textField = nullptr;
    LangLabelTTF* m_placeholder = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    engine::Sprite* m_icon = nullptr;
    float m_fieldFraction = 0.22f;
};
