#include "floater/data/QuotesManager.h"

#include "floater/data/JsonRead.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesDelegate.h"
#include "floater/data/SkinBase.h"
#include "floater/util/FileUtilsWin32.h"
#include "floater/util/FloaterLog.h"
#include "floater/util/TextFormat.h"
#include "os/Folders.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<QuotesManager>& instanceSlot()
{
    static std::unique_ptr<QuotesManager> instance;
    return instance;
}

} // namespace

QuotesManager* QuotesManager::getInstance()
{
    std::unique_ptr<QuotesManager>& instance = instanceSlot();
    if (instance == nullptr)
        instance.reset(new QuotesManager());
    return instance.get();
}

void QuotesManager::destroyInstance()
{
    instanceSlot().reset();
}

bool QuotesManager::loadSymbolSources()
{
    const bool chart = loadChartWindowSymbols();
    const bool favorites = loadFavorites();
    return m_mode == 1 ? chart : favorites;
}

cJSON* QuotesManager::loadSource(const std::string& fileName, Source& source, bool listInMember)
{
    bool ready = false;
    const Data bytes = FileUtilsWin32::getInstance()->getDataFromFile(os::writableFolder(&ready) + fileName);
    source.keys.clear();
    source.symbols.clear();
    cJSON* document = jsonParse(reinterpret_cast<const char*>(bytes.getBytes()), bytes.getSize());
    if (document == nullptr) {
        floaterLog("parse symble list error>>>");
        return nullptr;
    }
    const cJSON* list = listInMember ? cJSON_GetObjectItemCaseSensitive(document, "favorite") : document;
    int position = 0;
    const cJSON* element = nullptr;
    cJSON_ArrayForEach(element, list)
    {
        const std::string code = jsonGetString(element, "code");
        const std::string exchange = jsonGetString(element, "exchange");
        const std::string key = code + "." + exchange;
        const int index = position++;
        if (source.symbols.count(key) != 0)
            continue;
        auto symbol = std::make_unique<floater::StockInfo>(exchange, jsonGetString(element, "cn"), code, index);
        symbol->setDecimals(uint8_t(jsonGetInt(element, "decimal")));
        symbol->setKey(key);
        source.keys.push_back(key);
        source.symbols[key] = std::move(symbol);
    }
    return document;
}

bool QuotesManager::loadFavorites()
{
    cJSON* document = loadSource("favorite.json", m_favorites, true);
    if (document == nullptr)
        return false;
    const int skin = jsonGetInt(document, "skin");
    const bool inverse = jsonGetBool(document, "inverseColor");
    const int language = jsonGetInt(document, "language");
    cJSON_Delete(document);
    if (m_favorites.keys.empty())
        return false;
    QuorvanData::getInstance()->setLanguage(language);
    QuorvanData::getInstance()->setInverseColor(inverse);
    applySkinToAll(skin);
    m_favorites.loaded = true;
    return true;
}

bool QuotesManager::loadChartWindowSymbols()
{
    cJSON* document = loadSource("chart_window.json", m_chart, false);
    if (document == nullptr)
        return false;
    cJSON_Delete(document);
    if (m_chart.keys.empty())
        return false;
    m_chart.loaded = true;
    return true;
}

bool QuotesManager::isCurrentSourceLoaded() const
{
    return currentSource().loaded;
}

const std::vector<std::string>& QuotesManager::getCurrentKeys() const
{
    return currentSource().keys;
}

const floater::StockInfo* QuotesManager::findStockInfo(const std::string& key) const
{
    const SymbolMap& symbols = currentSource().symbols;
    auto found = symbols.find(key);
    return found != symbols.end() ? found->second.get() : nullptr;
}

const std::vector<QuotesManager::BuiltInSymbol>& QuotesManager::getBuiltInSymbols()
{
    static const std::vector<BuiltInSymbol> symbols = {
        {"DXY.NYF", "美元指数", "%.3f"},
        {"UKOIL.GOODS", "布伦特原油", "%.2f"},
        {"USOIL.GOODS", "WTI原油", "%.4f"},
        {"Ag(T+D).ICBCM", "黄金延期", "%.2f"},
    };
    return symbols;
}

void QuotesManager::clearQuotes()
{
    m_rows.clear();
    m_rowKeys.clear();
}

void QuotesManager::addQuote(const std::string& name, const std::string& key, const std::string& priceFormat)
{
    if (key.empty() || std::find(m_rowKeys.begin(), m_rowKeys.end(), key) != m_rowKeys.end())
        return;
    m_rowKeys.push_back(key);
    QuoteRow row;
    row.code = key;
    row.priceFormat = priceFormat.empty() ? "%.2f" : priceFormat;
    row.name = name.empty() ? key : name;
    m_rows.push_back(row);
    if (m_delegate != nullptr)
        m_delegate->onQuoteAdded(key);
}

const QuoteRow* QuotesManager::findQuote(const std::string& key) const
{
    auto found = std::find_if(m_rows.begin(), m_rows.end(), [&key](const QuoteRow& row) { return row.code == key; });
    return found != m_rows.end() ? &*found : nullptr;
}

void QuotesManager::updateQuote(const std::string& code, int32_t value, int64_t price, int64_t referencePrice)
{
    if (code.empty())
        return;
    auto found = std::find_if(m_rows.begin(), m_rows.end(), [&code](const QuoteRow& row) { return row.code == code; });
    if (found == m_rows.end())
        return;
    QuoteRow& row = *found;
    row.value = value;
    row.price = price;
    row.referencePrice = referencePrice;
    if (price == 0 || referencePrice == 0) {
        row.change = 0;
        row.percent = 0;
    } else {
        // The difference is taken in 64 bits, wrapping as the wire's
        // two's-complement values do, before it narrows to a float.
        row.change = float(int64_t(uint64_t(price) - uint64_t(referencePrice)));
        row.percent = float(double(row.change) * 100.0 / std::fabs(double(referencePrice)));
    }
    row.rising = row.percent > 0;
    if (row.name.empty())
        row.name = row.code;
    const float shown = float(price) * 0.000001f;
    row.priceText = formatNumber(shown, row.priceFormat);
    row.percentText = std::string(row.rising ? "+" : "-") + formatString("%.2f%%", std::fabs(double(row.percent)));
    if (m_delegate != nullptr)
        m_delegate->onQuoteChanged(code);
}
