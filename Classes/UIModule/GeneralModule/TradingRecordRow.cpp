#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"

std::string tradingRecordKey(const std::string& symbolKey, const std::string& identifier)
{
    // A symbol key never holds a line feed, so no two pairs join alike.
    return symbolKey + '\n' + identifier;
}

std::string formatExpectedProfit(double value, const std::string& symbolKey)
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(symbolKey);
    return symbol ? FormatDoubleDigits(value, symbol->getPriceFormat().c_str(), symbol->getDecimals())
                  : FormatDoubleDigits(value, "%.2f", 2);
}
