#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

#include <cstdint>

class PanelButton;

// The choice between a first-class account (bound to a bank card) and a
// second-class (electronic) one; confirming opens the host of the chosen
// form. Each opening starts on the first class. One exists at a time; it
// goes in the next frame however it is hidden. Main thread only.
class BusinessOpenSelect : public BusinessPanelBase {
public:
    enum Tag { kFirstClassTag = 1, kSecondClassTag = 2, kConfirmTag = 3, kCloseTag = 4 };

    static void openPanel();
    static BusinessOpenSelect* getInstance() { return s_instance; }

    void hide() override;
    void onButton(PanelButton* button);

    // 1 for the first class, 0 for the second.
    uint8_t getChoice() const { return m_choice; }
    PanelButton* getFirstClassButton() const { return m_firstClass; }
    PanelButton* getSecondClassButton() const { return m_secondClass; }

protected:
    template <class Popup>
    friend void openSinglePopup(Popup*& instance);

    BusinessOpenSelect() = default;
    ~BusinessOpenSelect() override;

    bool init() override;

private:
    static BusinessOpenSelect* s_instance;

    PanelButton* addChoice(const char* normal, const char* selected, int tag, float x);

    PanelButton* m_firstClass = nullptr;
    PanelButton* m_secondClass = nullptr;
    uint8_t m_choice = 1;
    bool m_removing = false;
};
