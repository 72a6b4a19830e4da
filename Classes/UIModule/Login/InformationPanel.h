#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <vector>

namespace engine {
class Scale9Sprite;
}
class CCCursorTextField;
class InformationInfoNode;
class InformationNickNameNode;
class InformationPwdNode;
class LangLabelTTF;
class PanelButton;
class ScrollViewItem;
class SelectGenderPanel;
class TabBgControl;

// The personal-information popup: a strip of three tabs (the information
// form, the nick name, the password) over the forms. The popup layer makes
// it once and shows and hides it; it follows every profile message and
// every successful save while it exists, shown or not. Opening it shows the
// first tab with the stored values (in edit mode when it was left in it).
// Main thread only.
class InformationPanel : public PopuPanelBase {
public:
    static constexpr float kWidth = 430;
    static constexpr float kHeight = 500;
    static constexpr float kTitleHeight = 36;
    static constexpr float kStripHeight = 40;
    static constexpr float kFormsTop = 96;
    static constexpr int kCloseTag = 99;
    static constexpr int kFirstTabTag = 21;
    static constexpr float kTimerSeconds = 5;

    // Autoreleased; null when it cannot be made.
    static InformationPanel* create(const engine::Color3B& colour);
    static InformationPanel* getCurrent() { return s_current; }
    static bool exists() { return s_current != nullptr; }

    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;
    // A button of the popup or of one of its forms was pressed.
    virtual void menuCallback(PanelButton* button);
    // Enter in a field: the Save of the field's form.
    void onEnterKey(CCCursorTextField* field);
    // 0 information, 1 nick name, 2 (or any other) password.
    void showTab(int tab);
    void refreshShow();

    bool isEditing() const { return m_editing; }
    InformationInfoNode* getInfoNode() const { return m_info; }
    InformationNickNameNode* getNickNameNode() const { return m_nickName; }
    InformationPwdNode* getPwdNode() const { return m_password; }
    SelectGenderPanel* getGenderPicker() const { return m_genderPicker; }
    TabBgControl* getTabs() const { return m_tabs; }

protected:
    InformationPanel();
    ~InformationPanel() override;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour);

private:
    engine::Size panelSize() const;
    void relayout();
    void onSavedEvent();
    void openGenderPicker(PanelButton* button);
    void onGenderChosen(ScrollViewItem* row);
    void setPasswordFormActive(bool on);
    void onNickTimer(float elapsed);
    void onPasswordTimer(float elapsed);

    static InformationPanel* s_current;

    PanelButton* m_close = nullptr;
    TabBgControl* m_tabs = nullptr;
    LangLabelTTF* m_title = nullptr;
    std::vector<engine::Scale9Sprite*> m_stripBackgrounds;
    InformationInfoNode* m_info = nullptr;
    InformationNickNameNode* m_nickName = nullptr;
    InformationPwdNode* m_password = nullptr;
    bool m_editing = false;
    SelectGenderPanel* m_genderPicker = nullptr;
    SignInListeners m_listeners;
};
