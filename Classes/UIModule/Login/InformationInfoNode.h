#pragma once

#include "Classes/UIModule/Login/InformationForm.h"

class InformationPanel;
struct InformationRecord;

// The personal-information form of the popup's first tab: name, phone
// (never editable), e-mail, gender (through the drop button), country
// (fixed), city and address, with Edit, Cancel and Save. Read mode shows the
// store; edit mode takes input. Main thread only.
class InformationInfoNode : public InformationForm {
public:
    static constexpr int kNameTag = 10001;
    static constexpr int kPhoneTag = 10002;
    static constexpr int kEmailTag = 10003;
    static constexpr int kCountryTag = 10004;
    static constexpr int kCityTag = 10005;
    static constexpr int kAddressTag = 10006;
    static constexpr int kEditSaveTag = 3;
    static constexpr int kCancelTag = 9;
    static constexpr int kGenderTag = 5;
    static constexpr int kMaxNameCharacters = 10;

    // Autoreleased; null when it cannot be made.
    static InformationInfoNode* create(InformationPanel* panel, const engine::Size& size);
    bool initForm(const engine::Size& size);

    void fillFromStore();
    // 0 "Male" or 1 "Female"; other values are ignored.
    void setGender(int index);
    int getGender() const { return m_gender; }
    // The checks in order, each failure a tip; whether saving may go on.
    bool validate();
    void save();
    void storeToManager();
    void setEditMode(bool on);
    void setActive(bool on, bool edit);
    void focusFirst();
    void onTabKey(CCCursorTextField* field);
    void applySkin() override;

    PanelButton* getGenderButton() const { return m_genderButton; }
    PanelButton* getEditButton() const { return m_edit; }
    PanelButton* getSaveButton() const { return m_save; }
    PanelButton* getCancelButton() const { return m_cancel; }
    std::string getGenderText() const;

private:
    using InformationForm::InformationForm;

    InformationRecord toRecord() const;
    bool addGenderRow(float y);
    std::string fieldText(int tag) const;

    int m_gender = 0;
    LangLabelTTF* m_genderLabel = nullptr;
    PanelButton* m_genderButton = nullptr;
    PanelButton* m_edit = nullptr;
    PanelButton* m_cancel = nullptr;
    PanelButton* m_save = nullptr;
    engine::Node* m_separator = nullptr;
};
