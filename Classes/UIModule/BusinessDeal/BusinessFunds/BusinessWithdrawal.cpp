/*
 * Supplies the shared transfer page with the withdrawal's icon, text keys and direction 1; layout,
 * confirmation and sending are all inherited.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessWithdrawal.h"

namespace {

const BusinessTransferPanel::Kind kKind{"ic_withdrawal.png", "maxWithdrawal", "WithdrawalTitle", "whetherMoney_0", 1};

} // namespace

BusinessWithdrawal* BusinessWithdrawal::create(const engine::Color3B& colour, const engine::Size& size)
{
    return createPage<BusinessWithdrawal>(colour, size);
}

BusinessWithdrawal::BusinessWithdrawal() : BusinessTransferPanel(kKind) {}
