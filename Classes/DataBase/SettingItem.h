#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <string>
#include <vector>

// One named, typed user setting. Items are registered on a process-wide list
// when they are given their key; the settings document is read and written
// by walking that list in registration order. A setter that changes the
// value puts the item in the process-wide change set, the settings that the
// next change set sent to the user-data service carries.
class BaseSettingItem {
public:
    enum Type { Text = 1, Integer = 2, Boolean = 3 };

    virtual ~BaseSettingItem() = default;

    // Adds the item's value to the JSON object as the member named by its key.
    virtual void writeTo(rapidjson::Value& object,
                         rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) const = 0;
    // Takes the member's value without touching the change set: a string,
    // a number truncated to an integer or a boolean as the item's type asks;
    // a member of another type gives "", 0 or false.
    virtual void readFrom(const rapidjson::Value& member) = 0;
    // The value as text, to tell whether it changed since it was sent.
    virtual std::string valueText() const = 0;

    const std::string& getKey() const { return m_key; }
    Type getType() const { return m_type; }

    // Every item given a key, in the order they were first given one.
    static const std::vector<BaseSettingItem*>& registeredItems();
    // The changed items by key.
    static std::map<std::string, BaseSettingItem*>& changeSet();

protected:
    // Sets key and type and registers the item (once, however often it is
    // initialised again).
    void initItem(const std::string& key, Type type);
    void registerChange();

private:
    std::string m_key;
    Type m_type = Text;
    bool m_registered = false;
};

template <typename T> class SettingItem : public BaseSettingItem {
public:
    // Key, type and value; the change set is not touched.
    void init(const std::string& key, const T& value);
    const T& get() const { return m_value; }
    // Stores the value; a value that differs from the current one puts the
    // item in the change set.
    void set(const T& value)
    {
        if (value != m_value)
            registerChange();
        m_value = value;
    }
    // Stores the value without touching the change set (loading, clamping).
    void assign(const T& value) { m_value = value; }

    void writeTo(rapidjson::Value& object,
                 rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) const override;
    void readFrom(const rapidjson::Value& member) override;
    std::string valueText() const override;

private:
    T m_value{};
};

extern template class SettingItem<bool>;
extern template class SettingItem<int>;
extern template class SettingItem<std::string>;

// Empties the change set.
void cleanSettingChange();
