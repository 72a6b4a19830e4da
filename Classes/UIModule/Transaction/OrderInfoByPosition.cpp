/*
 * Shows a demo position's display texts in the position grid, coloured by profit and side. kTexts
 * pairs each grid position with an index into the record's texts, and the two orders differ:
 * position 4 shows text 3, for example. Position 6 is the symbol's type name, so it comes from the
 * stock data instead.
 */
#include "Classes/UIModule/Transaction/OrderInfoByPosition.h"

#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"

#include <utility>

namespace {

// The display text of each value but the category (position 6).
constexpr std::pair<int, size_t> kTexts[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 3}, {5, 6}, {7, 7}};

}  // namespace

OrderRecordManager::PositionValue* OrderInfoByPosition::findRecord(const std::string& key)
{
    return OrderRecordManager::getInstance()->findPosition(key);
}

void OrderInfoByPosition::buildLayout()
{
    buildGrid({{"recordTitle_0_1", kPlain},
               {"recordTitle_0_2", kPlain},
               {"recordTitle_0_4", kPlain},
               {"recordTitle_0_5", kPlain},
               {"recordTitle_0_3", kLangKey},
               {"recordTitle_0_6", kPlain},
               {"recordTitle_0_0", kPlain},
               {"recordTitle_0_7", kPlain}},
              kPositionGrid);
    limitFirstValue();
}

void OrderInfoByPosition::setRecord(OrderRecordManager::PositionValue& position)
{
    const DemoPositionRecord& record = position.record;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(record.symbolKey);
    if (symbol == nullptr)
        return;
    setKey(position.key);
    // An index past the end of the texts blanks its value: with only five texts, positions 3, 5
    // and 7 would show nothing.
    for (const auto& [k, text] : kTexts)
        setValue(k, text < record.texts.size() ? record.texts[text] : std::string());
    setValueColour(3, riseOrFall(!record.profitNegative));
    setValueColour(4, riseOrFall(record.isLong));
    setValue(6, symbol->typeName);
}
