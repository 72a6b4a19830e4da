/*
 * Keeps the searched symbols and the hot symbols as pointers into the StockData store, which owns
 * them. Both lists are built by looking up full keys there, so keys the store does not know are
 * left out. The history is read from the user defaults once, when the instance is created, and
 * written back after an added symbol; the hot symbols live in memory only.
 */
#include "Classes/DataBase/SearchHistory.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "engine/core/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>

namespace {

std::string memberText(const rapidjson::Value& object, const char* key)
{
    // A missing member or one that is not a string counts as an empty text.
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

std::unique_ptr<SearchHistory> s_instance;

} // namespace

SearchHistory* SearchHistory::getInstance()
{
    if (!s_instance)
        s_instance = std::make_unique<SearchHistory>();
    return s_instance.get();
}

void SearchHistory::destroyInstance()
{
    s_instance.reset();
}

SearchHistory::SearchHistory()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store == nullptr)
        return;
    const std::string stored = store->getStringForKey(kRecordKey, "");
    rapidjson::Document document;
    if (!parseJson(document, stored.data(), stored.size()) || !document.IsArray())
        return;
    StockData* symbols = StockData::getInstance();
    for (const rapidjson::Value& entry : document.GetArray()) {
        if (!entry.IsString())
            continue;
        // An unknown key is skipped here but stays in the stored text until the next save rewrites
        // it from the list.
        if (StockInfo* symbol = symbols->getStockInfo(entry.GetString()))
            m_history.push_back(symbol);
    }
}

void SearchHistory::add(StockInfo* symbol)
{
    // Compares keys rather than pointers, so two records of the same symbol count as one.
    if (symbol == nullptr || std::any_of(m_history.begin(), m_history.end(), [symbol](const StockInfo* entry) {
            return entry->fullKey == symbol->fullKey;
        }))
        return;
    m_history.push_back(symbol);
    if (m_history.size() > kMaxEntries)
        m_history.erase(m_history.begin());
    save();
}

void SearchHistory::save() const
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartArray();
    for (const StockInfo* symbol : m_history)
        writer.String(symbol->fullKey.c_str(), rapidjson::SizeType(symbol->fullKey.size()));
    writer.EndArray();
    if (engine::UserDefault* store = engine::UserDefault::getInstance())
        store->setStringForKey(kRecordKey, text.GetString());
}

void SearchHistory::setHotSymbols(const std::string& reply)
{
    // Cleared before parsing, so an unusable reply leaves no hot symbols from an earlier one.
    m_hotSymbols.clear();
    rapidjson::Document document;
    if (!parseJson(document, reply.data(), reply.size()) || !document.IsObject())
        return;
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsArray())
        return;
    StockData* symbols = StockData::getInstance();
    for (const rapidjson::Value& entry : data->value.GetArray()) {
        if (!entry.IsObject())
            continue;
        // Builds the full key as code, dot, exchange: "ABC" and "XY" look up "ABC.XY".
        const std::string key = memberText(entry, "code") + "." + memberText(entry, "exchange");
        if (StockInfo* symbol = symbols->getStockInfo(key))
            m_hotSymbols.push_back(symbol);
    }
}
