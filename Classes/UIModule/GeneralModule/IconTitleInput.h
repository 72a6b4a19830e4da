#pragma once

#include "engine/scene/Sprite.h"

#include <string>

class CCCursorTextField;
class LangLabelTTF;
class PanelButton;

// A form row of the sign-in, user-centre and bank forms: an optional icon,
// an optional title and a text field; a click anywhere on the row starts
// editing. Main thread only.
class IconTitleInput : public engine::Sprite {
public:
    static constexpr int kIconTag = 33;
    static constexpr int kTitleTag = 1;
    static constexpr int kButtonTag = 10;
    static constexpr int kFieldTag = 111;

    // An empty title key or icon name leaves that part out; a title width
    // of 0 keeps 86 points. Autoreleased; null when it cannot be made.
    static IconTitleInput* create(const std::string& titleKey, const std::string& placeholderKey,
                                  const engine::Size& size, float unused, float maxLength, float titleWidth,
                                  const std::string& iconFrame, int inputMode);

    virtual bool initRow(const std::string& titleKey, const std::string& placeholderKey, const engine::Size& size,
                         int maxLength, float titleWidth, const std::string& iconFrame, int inputMode);
    // Empties the field and ends its editing.
    virtual void clearInput();
    // Lays the row out for a new size.
    virtual void setRowSize(float width, float height);

    std::string getText() const;
    void setText(const std::string& text);
    // The row's click and the field's touch together.
    void setEnabled(bool enabled);
    void applySkin();

    CCCursorTextField* getTextField() const { return m_textField; }
    engine::Sprite* getIcon() const { return m_icon; }
    LangLabelTTF* getTitle() const { return m_title; }
    PanelButton* getButton() const { return m_button; }
    float getTitleWidth() const { return m_titleWidth; }

protected:
    IconTitleInput();

private:
    // Room of the icon and of the title before the field.
    float iconSpace() const;
    float titleSpace() const { return m_title ? m_titleWidth : 0; }

    engine::Sprite* m_icon = nullptr;
    LangLabelTTF* m_title = nullptr;
    CCCursorTextField* m_textField = nullptr;
    PanelButton* m_button = nullptr;
    float m_titleWidth;
};
