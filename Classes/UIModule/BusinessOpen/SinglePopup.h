#pragma once

#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "engine/core/Ref.h"

// Opens the account opening's popup of that kind, centred on the popup
// layer, unless one is open: `instance` points at it while it lives (the
// popup's destructor clears it). A popup grants this its constructor.
template <class Popup>
void openSinglePopup(Popup*& instance)
{
    if (instance != nullptr)
        return;
    auto* popup = new Popup();
    instance = popup;
    if (engine::autoreleasedIf(popup, popup->init()) == nullptr)
        return;
    if (!BankPanelKit::hostPopup(popup)) {
        instance = nullptr;
        return;
    }
    popup->centerInWindow();
    popup->show();
}
