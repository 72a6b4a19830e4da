#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessTransferPanel.h"

// The funds page's tab that moves money out of the bank trading account to
// the bank card, with a note on when the bank pays out (direction 1 of
// 4014).
class BusinessWithdrawal : public BusinessTransferPanel {
    friend class BusinessTransferPanel;

public:
    static BusinessWithdrawal* create(const engine::Color3B& colour, const engine::Size& size);

protected:
    BusinessWithdrawal();
};
