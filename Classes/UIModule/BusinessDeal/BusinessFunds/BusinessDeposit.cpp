/*
 * Makes the deposit tab by giving BusinessTransferPanel a fixed Kind; everything else the tab does
 * comes from that base class.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessDeposit.h"

namespace {

const BusinessTransferPanel::Kind kKind{"ic_deposit.png", "maxDepositable", nullptr, "whetherMoney_1", 0};

} // namespace

BusinessDeposit* BusinessDeposit::create(const engine::Color3B& colour, const engine::Size& size)
{
    return createPage<BusinessDeposit>(colour, size);
}

BusinessDeposit::BusinessDeposit() : BusinessTransferPanel(kKind) {}
