/*
 * Shows a demo ticket from its stored display texts, adding a price and profit worked out from the
 * symbol's quote each time setRecord runs. Positions 2, 3, 4 and 6 are missing from kTexts because
 * setRecord composes them itself. A refresh comes back through findRecord with the key that
 * setRecord stored.
 */
#include "Classes/UIModule/Transaction/OrderInfoByOrder.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"

#include <algorithm>

namespace {

using D = DemoOrderDetail;

// The display texts of the values that show one unchanged.
constexpr std::pair<int, D::Text> kTexts[] = {
    {0, D::kNameText},     {1, D::kCodeText},   {5, D::kOpenTimeText},  {7, D::kOrderPriceText},
    {8, D::kFillPriceText}, {9, D::kPriceKindText}, {10, D::kStopLossText}, {11, D::kTakeProfitText},
};

}  // namespace

DemoOrderRecord* OrderInfoByOrder::findRecord(const std::string& key)
{
    return OrderRecordManager::getInstance()->findRecord(key);
}

void OrderInfoByOrder::buildLayout()
{
    buildGrid({{"recordTitle_2_4", kPlain},
               {"recordTitle_2_5", kPlain},
               {"recordTitle_2_2", kPlain},
               {"recordTitle_2_3", kPlain},
               {"recordTitle_2_6", kPlain},
               {"recordTitle_2_7", kPlain},
               {"recordTitle_0_0", kPlain},
               {"recordTitle_2_9", kPlain},
               {"recordTitle_2_11", kPlain},
               {"recordTitle_2_10", kLangKey},
               {"recordTitle_2_12", kPlain},
               {"recordTitle_2_13", kPlain}},
              kStandardGrid);
    limitFirstValue();
}

// The early returns for an unshown ticket or an unknown symbol leave the old key and values in
// place; only a detail without any text hides the view.
void OrderInfoByOrder::setRecord(DemoOrderRecord& record)
{
    // A ticket no row has shown yet.
    if (record.rowIndex == -1)
        return;
    DemoOrderDetail& detail = record.detail;
    if (std::all_of(detail.texts.begin(), detail.texts.end(), [](const std::string& text) { return text.empty(); })) {
        hidePanel();
        return;
    }
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(detail.key);
    if (symbol == nullptr)
        return;
    setKey(record.id);
    setSymbolKey(detail.key);
    std::string price = "0";
    std::string profit = "0";
    bool gain = true;
    // Only status '2' is priced from the quote. Any other ticket shows "0" for both price and
    // profit, in the rise colour, since gain starts out true.
    if (detail.status == '2') {
        gain = OrderRecordManager::getInstance()->formatPositionProfit(profit, price, symbol->quote, detail);
        // The result is written back into the manager's record, so showing a ticket also updates
        // its gain flag.
        detail.isGain = gain ? 1 : 0;
    }
    for (const auto& [k, text] : kTexts)
        setValue(k, detail.texts[text]);
    setValue(2, price);
    setValue(3, profit);
    setValueColour(3, riseOrFall(gain));
    const std::string& side = detail.texts[D::kSideText];
    // The side text is a language key, looked up before it is translated; one without an entry
    // shows as "null", followed by a space and the hands.
    const std::string sideText = LanguageDataBase::getLangData(side, false) != nullptr ? LanguageDataBase::getText(side)
                                                                                       : std::string("null");
    setValue(4, sideText + " " + detail.texts[D::kHandsText]);
    setValueColour(4, riseOrFall(detail.isBuy != 0));
    setValue(6, symbol->typeName);
}
