#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessTransferPanel.h"

// The funds page's tab that moves money from the bank card into the bank trading account (direction 0 of 4014).
class BusinessDeposit : public BusinessTransferPanel {
    friend class BusinessTransferPanel;

public:
    static BusinessDeposit* create(const engine::Color3B& colour, const engine::Size& size);

protected:
    BusinessDeposit();
};
