#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The calendar's items of one kind, a list per day (the day's "YYYY-MM-DD"
// text). The pointer lists handed out are reused by the next call and stay
// valid until the day's list changes.
template <typename Item> class CalendarDays {
public:
    // The day's list becomes `list`; `list` takes what the day held.
    void set(const std::string& date, std::vector<Item>& list) { m_days[date].swap(list); }
    void add(const std::string& date, const Item& item) { m_days[date].push_back(item); }

    // A copy of the day's list, and whether the day has one.
    std::pair<std::vector<Item>, bool> copyOf(const std::string& date) const
    {
        auto day = m_days.find(date);
        if (day == m_days.end())
            return {std::vector<Item>(), false};
        return {day->second, true};
    }

    // The day's list; null when the day has none.
    std::vector<Item>* itemsOf(const std::string& date)
    {
        auto day = m_days.find(date);
        return day == m_days.end() ? nullptr : &day->second;
    }
    const std::vector<Item>* itemsOf(const std::string& date) const
    {
        auto day = m_days.find(date);
        return day == m_days.end() ? nullptr : &day->second;
    }

    int countOf(const std::string& date) const
    {
        const std::vector<Item>* items = itemsOf(date);
        return items ? int(items->size()) : 0;
    }
    int dayCount() const { return int(m_days.size()); }

    // The day's items, in list order.
    const std::vector<Item*>& pointersOf(const std::string& date)
    {
        m_pointers.clear();
        if (std::vector<Item>* items = itemsOf(date)) {
            for (Item& item : *items)
                m_pointers.push_back(&item);
        }
        return m_pointers;
    }

    // Every day's items, the days in date order.
    const std::vector<Item*>& allPointers()
    {
        m_pointers.clear();
        for (auto& [date, items] : m_days) {
            for (Item& item : items)
                m_pointers.push_back(&item);
        }
        return m_pointers;
    }

    // The first item, of any day, that `match` takes; null when none does.
    template <typename Match> Item* find(Match match)
    {
        for (auto& [date, items] : m_days) {
            for (Item& item : items) {
                if (match(item))
                    return &item;
            }
        }
        return nullptr;
    }

private:
    std::map<std::string, std::vector<Item>> m_days;
    std::vector<Item*> m_pointers;
};
