#pragma once

#include "Classes/UIModule/Login/InformationForm.h"

// The password form of the popup's third tab: old, new and repeated
// password, each masked with its own show/hide button, and Save. Main
// thread only.
class InformationPwdNode : public InformationForm {
public:
    static constexpr int kOldTag = 30001;
    static constexpr int kNewTag = 30002;
    static constexpr int kRepeatTag = 30003;
    static constexpr int kSaveTag = 4;
    static constexpr int kEyeTag = 1;

    static InformationPwdNode* create(InformationPanel* panel, const engine::Size& size);
    bool initForm(const engine::Size& size);

    bool validate();
    // The change sent; Save hidden, the fields emptied, the caret in the
    // first one.
    void submit();
    void focusFirst();
    // Save back after the wait.
    void showSave() { setButtonShown(m_save, true); }
    void onTabKey(CCCursorTextField* field);
    void onEyeButton(PanelButton* button);
    void setActive(bool on);
    void applySkin() override;

    PanelButton* getSaveButton() const { return m_save; }
    const std::vector<PanelButton*>& getEyeButtons() const { return m_eyes; }

private:
    using InformationForm::InformationForm;

    std::string text(int tag) const;

    PanelButton* m_save = nullptr;
    std::vector<PanelButton*> m_eyes;
};
