/*
 * Inflates a gzip document, parses it as JSON and builds a symbol list from its sections. Types
 * with their groups, exchanges and the conversion table are read first and the symbols last, since
 * each symbol is attached to the exchanges and groups already present. The list owns its records
 * through unique_ptr vectors; the maps, orders and groups hold plain pointers, which stay valid
 * while those vectors grow. Only an unreadable document fails; missing or mistyped members inside
 * it become defaults.
 */
#include "Classes/DataBase/SymbolListParser.h"

#include "Classes/Common/InflateData.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/GbkToPinyin.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using Json = rapidjson::Value;

// Members that are missing or of another type read as null does: "" for a
// text, 0 for a number, nothing for an array or an object.
const Json* member(const Json& object, const char* key)
{
    // FindMember may only be called on an object, so an array element of another type is treated
    // as one without members.
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string text(const Json* value) { return value != nullptr && value->IsString() ? value->GetString() : ""; }

std::string textOf(const Json& object, const char* key) { return text(member(object, key)); }

// A number truncated toward zero, held within the 64-bit range.
int64_t truncated(const Json* value)
{
    if (value == nullptr || !value->IsNumber())
        return 0;
    // Integers take this path to stay exact; a double would round values beyond 2^53.
    if (value->IsInt64())
        return value->GetInt64();
    const double number = value->GetDouble();
    // Converting a double outside the 64-bit range is undefined. 9.2e18 lies just below 2^63
    // (about 9.223e18), so whatever passes both checks fits; -2.7 then becomes -2.
    if (number >= 9.2e18)
        return INT64_MAX;
    if (number <= -9.2e18)
        return INT64_MIN;
    return int64_t(std::trunc(number));
}

// Only a number counts: 1 gives true, while a JSON true or the text "1" gives false.
bool isNonZero(const Json* value) { return value != nullptr && value->IsNumber() && value->GetDouble() != 0; }

template <typename Visit>
void forEachIn(const Json* value, Visit visit)
{
    if (value == nullptr || !value->IsArray())
        return;
    for (const Json& element : value->GetArray())
        visit(element);
}

std::vector<std::string> texts(const Json* value)
{
    std::vector<std::string> list;
    // An element that is not a string still takes its place, as "", so the list is as long as the
    // array.
    forEachIn(value, [&list](const Json& element) { list.push_back(text(&element)); });
    return list;
}

std::unique_ptr<StockGroup> readGroup(const Json& object, const std::string& typeName)
{
    auto group = std::make_unique<StockGroup>();
    group->typeName = typeName;
    group->showName = textOf(object, "showname");
    group->icon = textOf(object, "icon");
    group->exchanges = texts(member(object, "exchange"));
    group->subclassNames = texts(member(object, "subclass"));
    return group;
}

// Builds the types with their groups and also lists the groups of every type in documentGroups, in
// document order, for addSymbol to scan. Those pointers survive the move of the type into the list
// because each group is a heap object of its own.
void readTypes(const Json& root, SymbolList& list, std::vector<StockGroup*>& documentGroups)
{
    forEachIn(member(root, "all_type"), [&](const Json& object) {
        auto type = std::make_unique<StockType>();
        type->name = textOf(object, "name");
        type->recommend = texts(member(object, "recommand"));
        forEachIn(member(object, "list"), [&](const Json& groupObject) {
            type->groups.push_back(readGroup(groupObject, type->name));
            documentGroups.push_back(type->groups.back().get());
        });
        list.types.push_back(std::move(type));
    });
}

// Makes a record and registers it under its name. The index counts the records made, replaced ones
// included, so it can differ from the place in exchangeOrder: for the names A, B, A the second A
// gets index 2 and the order is B, A.
ExchangeInfo* addExchange(SymbolList& list, const std::string& cn, const std::string& name)
{
    auto record = std::make_unique<ExchangeInfo>();
    record->cn = cn;
    record->name = name;
    record->index = int(list.exchangeRecords.size());
    ExchangeInfo* added = record.get();
    list.exchangeRecords.push_back(std::move(record));
    auto found = list.exchanges.find(name);
    if (found != list.exchanges.end()) {
        // A repeated name replaces the earlier record in the map and in the order.
        list.exchangeOrder.erase(std::find(list.exchangeOrder.begin(), list.exchangeOrder.end(), found->second));
        // The replaced record stays owned by exchangeRecords; only the map entry moves to the new
        // one.
        found->second = added;
    } else {
        list.exchanges.emplace(name, added);
    }
    list.exchangeOrder.push_back(added);
    return added;
}

void readCurExchange(const Json& root, SymbolList& list)
{
    const Json* table = member(root, "curexchange");
    if (table == nullptr || !table->IsObject())
        return;
    for (const auto& entry : table->GetObject()) {
        const std::string name(entry.name.GetString(), entry.name.GetStringLength());
        // Here the first entry of a repeated name wins, unlike the exchanges, where the last one
        // does.
        if (list.curExchange.count(name) != 0)
            continue;
        CurExchangeEntry value;
        value.value = text(&entry.value);
        // compare looks at the first name.size() characters at most, so a shorter value is no
        // problem. For the name "EUR", the value "EURUSD" gives false and "FX-EURUSD" gives true.
        value.flag = value.value.compare(0, name.size(), name) != 0;
        list.curExchange.emplace(name, value);
    }
}

std::unique_ptr<StockInfo> readSymbol(const Json& object, int index)
{
    auto symbol = std::make_unique<StockInfo>(textOf(object, "exchange"), textOf(object, "cn"),
                                              textOf(object, "code"), textOf(object, "ntype"), index);
    symbol->decimals = 2;
    // A missing or null member keeps the 2 set above, but one of another wrong type, such as a
    // text, gives 0. The cast keeps the low 8 bits of the number.
    const Json* decimal = member(object, "decimal");
    if (decimal != nullptr && !decimal->IsNull())
        symbol->decimals = uint8_t(truncated(decimal));
    symbol->currency = textOf(object, "currency");
    symbol->effect = int32_t(truncated(member(object, "effect")));
    symbol->isTrade = isNonZero(member(object, "is_trade"));
    forEachIn(member(object, "subclass"),
              [&symbol](const Json& number) { symbol->subclasses.push_back(uint16_t(truncated(&number))); });
    std::string initials;
    GbkToPinyin(symbol->name, initials, true);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : initials)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    symbol->pinyin = initials;
    return symbol;
}

// Gives the record to the list and links it into its exchange, the code map and the matching
// groups. A record whose full key is already taken still joins its exchange and groups; it is only
// kept out of codeMap and keyOrder.
void addSymbol(SymbolList& list, std::unique_ptr<StockInfo> symbol, const std::vector<StockGroup*>& documentGroups)
{
    StockInfo* record = symbol.get();
    list.records.push_back(std::move(symbol));
    auto exchange = list.exchanges.find(record->exchange);
    // The document lists every exchange; one it forgot gets a record of its own.
    ExchangeInfo* owner =
        exchange != list.exchanges.end() ? exchange->second : addExchange(list, "", record->exchange);
    owner->symbols.push_back(record);

    // emplace leaves an existing entry alone and returns it. For the keys K1, K2, K1, keyOrder
    // gets the first two records and the third goes into the duplicates of the first.
    auto entry = list.codeMap.emplace(record->fullKey, record);
    if (entry.second)
        list.keyOrder.push_back(record);
    else
        entry.first->second->duplicates.push_back(record);

    // The search does not stop at the first match: a symbol joins every group that names its
    // typeKey, and its typeName ends up as the showName of the last of them.
    for (StockGroup* group : documentGroups) {
        if (std::find(group->exchanges.begin(), group->exchanges.end(), record->typeKey) == group->exchanges.end())
            continue;
        record->typeName = group->showName;
        group->symbols.push_back(record);
    }
}

} // namespace

std::unique_ptr<SymbolList> SymbolListParser::parse(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length == 0) {
        APPLOG(applog::LOG_LEVEL_INFO, "parseSymbleList failed: data is null!");
        return nullptr;
    }
    // The whole document or nothing: a list that inflates past the bound, or
    // is cut or damaged, fails.
    std::unique_ptr<uint8_t[]> document;
    size_t size = 0;
    if (InflateGzipGrowing(bytes, length, kMaxDocumentBytes, document, size) != InflateOutcome::Complete) {
        APPLOG(applog::LOG_LEVEL_INFO, "parseSymbleList failed: unzipData error!");
        return nullptr;
    }
    rapidjson::Document root;
    if (!parseJson(root, reinterpret_cast<const char*>(document.get()), size) || !root.IsObject()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "parseSymbleList failed: format json error!");
        return nullptr;
    }

    // Nothing fails from here on. The groups must exist before the symbols are read, because
    // addSymbol tests each symbol against them once.
    auto list = std::make_unique<SymbolList>();
    std::vector<StockGroup*> documentGroups;
    readTypes(root, *list, documentGroups);
    forEachIn(member(root, "all_exchange"), [&list](const Json& object) {
        addExchange(*list, textOf(object, "cn"), textOf(object, "name"));
    });
    readCurExchange(root, *list);
    int index = 0;
    // The index is the element's position in the array. An element that is not an object still
    // makes a record, with empty texts, and so uses up an index.
    forEachIn(member(root, "all_stock"),
              [&](const Json& object) { addSymbol(*list, readSymbol(object, index++), documentGroups); });
    return list;
}
