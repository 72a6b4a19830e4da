/*
 * Shows a demo ticket's stored display texts in the standard grid, with no price or profit worked
 * out here. The titles in buildLayout and the entries of kTexts run in the same grid order, and
 * setRecord writes text k to position k, so a change to one list needs the same change in the
 * other. The shared record manager finds the ticket by its key.
 */
#include "Classes/UIModule/Transaction/OrderInfoByHistory.h"

#include "Classes/UIModule/Transaction/OrderRecordManager.h"

#include <algorithm>

namespace {

// The display text of each value, in grid order.
constexpr DemoOrderDetail::Text kTexts[] = {
    DemoOrderDetail::kNameText,      DemoOrderDetail::kCodeText,      DemoOrderDetail::kClosePriceText,
    DemoOrderDetail::kProfitText,    DemoOrderDetail::kSideText,      DemoOrderDetail::kOpenTimeText,
    DemoOrderDetail::kHandsText,     DemoOrderDetail::kCloseTimeText, DemoOrderDetail::kFillPriceText,
    DemoOrderDetail::kPriceKindText, DemoOrderDetail::kIdText,
};

}  // namespace

DemoOrderRecord* OrderInfoByHistory::findRecord(const std::string& key)
{
    return OrderRecordManager::getInstance()->findRecord(key);
}

void OrderInfoByHistory::buildLayout()
{
    buildGrid({{"recordTitle_1_1", kPlain},
               {"recordTitle_1_2", kPlain},
               {"recordTitle_1_9", kPlain},
               {"recordTitle_1_10", kPlain},
               {"recordTitle_1_3", kLangKey},
               {"recordTitle_1_4", kPlain},
               {"recordTitle_1_5", kPlain},
               {"recordTitle_1_8", kPlain},
               {"recordTitle_1_7", kPlain},
               {"recordTitle_1_6", kLangKey},
               {"recordTitle_1_0", kPlain}},
              kStandardGrid);
    limitFirstValue();
}

void OrderInfoByHistory::setRecord(DemoOrderRecord& record)
{
    const DemoOrderDetail& detail = record.detail;
    // A detail with no text at all hides the view before the key changes, so getKey still gives
    // the ticket shown before.
    if (std::all_of(detail.texts.begin(), detail.texts.end(), [](const std::string& text) { return text.empty(); })) {
        hidePanel();
        return;
    }
    setKey(record.id);
    for (int k = 0; k < int(std::size(kTexts)); ++k)
        setValue(k, detail.texts[kTexts[k]]);
    // Position 3 holds the profit and 4 the side; a profit of exactly 0 takes the rise colour.
    setValueColour(3, riseOrFall(detail.profit >= 0));
    setValueColour(4, riseOrFall(detail.isBuy != 0));
}
