#pragma once

#include "Classes/UIModule/Login/InformationForm.h"

// The nick-name form of the popup's second tab: the field with Change, then
// Cancel and Save while editing. Main thread only.
class InformationNickNameNode : public InformationForm {
public:
    static constexpr int kFieldTag = 10002;
    static constexpr int kChangeTag = 11;
    static constexpr int kCancelTag = 12;
    static constexpr int kSaveTag = 13;
    static constexpr int kMaxCharacters = 10;

    static InformationNickNameNode* create(InformationPanel* panel, const engine::Size& size);
    bool initForm(const engine::Size& size);

    void setNickName(const std::string& text);
    std::string getNickName() const;
    void beginEdit();
    void endEdit();
    void setButtonsShown(bool shown);
    void setActive(bool on);
    // Save: the checks, then the change sent and the buttons hidden; true
    // when it was sent.
    bool submit();
    bool isEditing() const;
    void applySkin() override;

    PanelButton* getChangeButton() const { return m_change; }
    PanelButton* getCancelButton() const { return m_cancel; }
    PanelButton* getSaveButton() const { return m_save; }

private:
    using InformationForm::InformationForm;

    CCCursorTextField* m_field = nullptr;
    PanelButton* m_change = nullptr;
    PanelButton* m_cancel = nullptr;
    PanelButton* m_save = nullptr;
};
