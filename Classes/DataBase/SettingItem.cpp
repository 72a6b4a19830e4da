/*
 * Keeps the registry and the change set behind the setting items, and converts item values to
 * JSON, from JSON and to text. An item enters the registry through init; writeTo, readFrom and
 * valueText then pick an overload by the value's type, so the templates need no type switch. Both
 * containers hold plain pointers, so an item has to outlive its entries in them.
 */
#include "Classes/DataBase/SettingItem.h"

#include "Classes/DataBase/SettingJson.h"
#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

namespace {

std::vector<BaseSettingItem*>& itemList()
{
    // Built on first use, so an item initialised during static construction in another file still
    // finds a ready list.
    static std::vector<BaseSettingItem*> items;
    return items;
}

template <typename T> constexpr BaseSettingItem::Type typeOf();
template <> constexpr BaseSettingItem::Type typeOf<bool>()
{
    return BaseSettingItem::Boolean;
}
template <> constexpr BaseSettingItem::Type typeOf<int>()
{
    return BaseSettingItem::Integer;
}
template <> constexpr BaseSettingItem::Type typeOf<std::string>()
{
    return BaseSettingItem::Text;
}

rapidjson::Value jsonText(const std::string& text, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator)
{
    // The allocator makes the JSON value own a copy of the bytes, so it stays valid when the
    // item's string changes later.
    return rapidjson::Value(text.c_str(), rapidjson::SizeType(text.size()), allocator);
}

rapidjson::Value jsonValue(bool value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>&)
{
    return rapidjson::Value(value);
}

rapidjson::Value jsonValue(int value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>&)
{
    return rapidjson::Value(value);
}

rapidjson::Value jsonValue(const std::string& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator)
{
    return jsonText(value, allocator);
}

void readJsonValue(const rapidjson::Value& member, bool& value)
{
    // GetBool is reached only for a real boolean; the number 1 or the text "true" reads as false.
    value = member.IsBool() && member.GetBool();
}

void readJsonValue(const rapidjson::Value& member, int& value)
{
    value = jsonToInt(member);
}

void readJsonValue(const rapidjson::Value& member, std::string& value)
{
    value = member.IsString() ? std::string(member.GetString(), member.GetStringLength()) : std::string();
}

std::string textOf(bool value)
{
    return value ? "true" : "false";
}
std::string textOf(int value)
{
    return std::to_string(value);
}
std::string textOf(const std::string& value)
{
    return value;
}

} // namespace

const std::vector<BaseSettingItem*>& BaseSettingItem::registeredItems()
{
    return itemList();
}

std::map<std::string, BaseSettingItem*>& BaseSettingItem::changeSet()
{
    static std::map<std::string, BaseSettingItem*> changed;
    return changed;
}

void BaseSettingItem::initItem(const std::string& key, Type type)
{
    m_key = key;
    m_type = type;
    // The flag belongs to the item, so a repeated init, even with another key, keeps its first
    // place in the list.
    if (!m_registered) {
        itemList().push_back(this);
        m_registered = true;
    }
}

void BaseSettingItem::registerChange()
{
    // One entry per key, however often the item changes; the entry is a pointer, so whoever reads
    // it sees the item's latest value.
    changeSet()[m_key] = this;
}

void cleanSettingChange()
{
    BaseSettingItem::changeSet().clear();
    APPLOG(applog::LOG_LEVEL_INFO, "cleanSettingChange");
}

template <typename T> void SettingItem<T>::init(const std::string& key, const T& value)
{
    initItem(key, typeOf<T>());
    m_value = value;
}

template <typename T>
void SettingItem<T>::writeTo(rapidjson::Value& object,
                             rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) const
{
    // AddMember does not look for an existing member, so writing an item twice to one object gives
    // a duplicate key.
    object.AddMember(jsonText(getKey(), allocator), jsonValue(m_value, allocator), allocator);
}

template <typename T> void SettingItem<T>::readFrom(const rapidjson::Value& member)
{
    readJsonValue(member, m_value);
}

template <typename T> std::string SettingItem<T>::valueText() const
{
    return textOf(m_value);
}

// The templates are defined in this file, so these lines supply the code that the header's extern
// declarations promise. Another value type needs its own line here as well as the overloads above.
template class SettingItem<bool>;
template class SettingItem<int>;
template class SettingItem<std::string>;
