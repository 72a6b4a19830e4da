#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

class PanelButton;

// Says that the bank accepted the opening request and offers its status.
// One exists at a time; it goes in the next frame however it is hidden.
// Main thread only.
class BusinessOpenSuccess : public BusinessPanelBase {
public:
    enum Tag { kViewStatusTag = 1, kCloseTag = 2 };

    static void openPanel();
    static BusinessOpenSuccess* getInstance() { return s_instance; }

    void hide() override;
    void onButton(PanelButton* button);
    // Opens the status popup, then hides this one.
    void onViewStatus();

protected:
    template <class Popup>
    friend void openSinglePopup(Popup*& instance);

    BusinessOpenSuccess() = default;
    ~BusinessOpenSuccess() override;

    bool init() override;

private:
    static BusinessOpenSuccess* s_instance;

    bool m_removing = false;
};
