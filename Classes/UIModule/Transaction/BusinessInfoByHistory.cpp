/*
 * Looks up one matched bank trade by key and writes it into a twelve-cell detail grid. setRecord
 * fills by index the cells that buildLayout declared, turning the stored whole numbers into
 * display values on the way.
 */
#include "Classes/UIModule/Transaction/BusinessInfoByHistory.h"

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include <cstdio>

const BankTradeRecord* BusinessInfoByHistory::findRecord(const std::string& key)
{
    // The first list holding the key wins, so the getInstance5 list takes precedence.
    for (BusinessHistoryManager* list : {BusinessHistoryManager::getInstance5(), BusinessHistoryManager::getInstance4()}) {
        const auto found = list->trades().find(key);
        if (found != list->trades().end())
            return &found->second;
    }
    return nullptr;
}

void BusinessInfoByHistory::buildLayout()
{
    // The title numbers do not follow the cell order: cell 3 has title 3_10, cell 9 has 3_9 and
    // cell 10 has 3_12. setValue counts places in this list, not title numbers.
    buildGrid({{"BusinessInfoTitle_3_0", kPlain},
               {"BusinessInfoTitle_3_1", kLangKey},
               {"BusinessInfoTitle_3_2", kPlain},
               {"BusinessInfoTitle_3_10", kLangKey},
               {"BusinessInfoTitle_3_4", kDateTime},
               {"BusinessInfoTitle_3_5", kPlain},
               {"BusinessInfoTitle_3_6", kPlain},
               {"BusinessInfoTitle_3_7", kPlain},
               {"BusinessInfoTitle_3_8", kPlain},
               {"BusinessInfoTitle_3_9", kLangKey},
               {"BusinessInfoTitle_3_12", kPlain},
               {"BusinessInfoTitle_3_11", kPlain}},
              kStandardGrid);
}

void BusinessInfoByHistory::setRecord(const BankTradeRecord& trade)
{
    setKey(trade.key);
    const double priceStep = BusinessManager::getInstance()->getPriceStep(trade.contractId);
    setValue(0, trade.contractId);
    setValue(1, "trading_type_" + std::to_string(int(trade.tradingType)));
    setValue(2, std::to_string(trade.orderNo));
    setValue(3, trade.icbcCloseFlag == 1 ? "yesTrade" : "noTrade");
    setValue(4, trade.matchDate + " " + trade.matchTime);
    // The stored price is scaled by 0.01 and by the contract's price step: 45000 with a step of
    // 0.5 gives 225.
    setValue(5, FormatDouble2(double(trade.matchPrice) * 0.01 * priceStep, true));
    setValueColour(5, riseOrFall(true));
    setValue(6, weightText(trade.matchQuantity));
    setValue(7, std::to_string(trade.matchHand));
    // Amounts are stored in hundredths, so 12345 stands for 123.45.
    setValue(8, FormatDouble2(double(trade.amount) * 0.01, true));
    setValueColour(8, riseOrFall(true));
    char key[48];
    std::snprintf(key, sizeof key, "bType_%d_%d", trade.businessDirection, int(trade.positionFlag));
    setValue(9, key);
    setValueColour(9, riseOrFall(trade.businessDirection == 1));
    // The rate is scaled by 0.0001 before the percent sign is added: 80000 gives 8.
    setValue(10, FormatDouble2(double(trade.basicMarginRate) * 0.0001, true) + "%");
    setValue(11, FormatDouble2(double(trade.transactionFee) * 0.01, true));
}
