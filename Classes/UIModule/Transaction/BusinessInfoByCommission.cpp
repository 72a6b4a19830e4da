/*
 * Looks up one bank order by key and writes its fields into a twelve-cell detail grid. buildLayout
 * fixes the titles and the kind of each cell, and setRecord then fills the cells by index, so the
 * two must agree in order and the layout must exist first.
 */
#include "Classes/UIModule/Transaction/BusinessInfoByCommission.h"

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"

#include <cstdio>

namespace {

std::string number(long long value)
{
    return std::to_string(value);
}

}  // namespace

const BankOrderRecord* BusinessInfoByCommission::findRecord(const std::string& key)
{
    // Current lists come before the date-range lists, so a key found in both shows the current
    // order.
    for (int listType : {3, 2, 7, 6}) {
        if (const BankOrderRecord* order = BusinessCommissionManager::getTypeInstance(listType)->findOrder(key))
            return order;
    }
    return nullptr;
}

void BusinessInfoByCommission::buildLayout()
{
    // A cell's place here is its index in setValue. The kLangKey cells 1, 3, 5 and 6 are given
    // text keys, not finished text.
    buildGrid({{"BusinessInfoTitle_2_0", kPlain},
               {"BusinessInfoTitle_2_1", kLangKey},
               {"BusinessInfoTitle_2_2", kPlain},
               {"BusinessInfoTitle_2_3", kLangKey},
               {"BusinessInfoTitle_2_4", kDateTime},
               {"BusinessInfoTitle_2_5", kLangKey},
               {"BusinessInfoTitle_2_6", kLangKey},
               {"BusinessInfoTitle_2_7", kPlain},
               {"BusinessInfoTitle_2_8", kPlain},
               {"BusinessInfoTitle_2_9", kPlain},
               {"BusinessInfoTitle_2_10", kPlain},
               {"BusinessInfoTitle_2_11", kPlain}},
              kStandardGrid);
}

void BusinessInfoByCommission::setRecord(const BankOrderRecord& order)
{
    setKey(order.key);
    char key[48];
    setValue(0, order.contractId);
    setValue(1, "trading_type_" + number(order.tradingType));
    setValue(2, number(order.orderNo));
    setValue(3, bankOrderStatusKey(order.status));
    setValue(4, order.tradeDate + " " + order.declareTime);
    // Direction 1 with position flag 2 gives "bType_1_2". Two 32-bit numbers of full length need
    // 30 characters with the terminator, so 48 are enough.
    std::snprintf(key, sizeof key, "bType_%d_%d", order.businessDirection, order.positionFlag);
    setValue(5, key);
    setValueColour(5, riseOrFall(order.businessDirection == 1));
    setValue(6, "market_id_" + number(order.marketId));
    setValue(7, FormatDouble2(order.priceValue, true));
    // The price is always in the rise colour, whatever the direction.
    setValueColour(7, riseOrFall(true));
    setValue(8, number(order.entrustNumber));
    setValue(9, weightText(order.entrustWeight));
    setValue(10, number(order.remnantNumber));
    setValue(11, weightText(order.remnantWeight));
}
