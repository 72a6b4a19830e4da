#pragma once

#include "Classes/NetModule/UserMessageViews.h"

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The signed-in member's bulletins, newest first, with the row height of
// each for the bulletin list and the queue of bulletins waiting for the
// pop-up. Items keep the gateway's fields: text2 the title, text3 the
// content, text4 the caption, flagA the read flag, type the kind. The store
// owns its items; the queue only points at them. One instance, made on first
// use. Main thread only.
class UserNewsManager {
public:
    static constexpr float kNoticeSeconds = 5.0f;
    static constexpr float kFontSize = 14.0f;

    static UserNewsManager* getInstance();
    ~UserNewsManager();
    UserNewsManager(const UserNewsManager&) = delete;
    UserNewsManager& operator=(const UserNewsManager&) = delete;

    virtual int getPopupValue() const { return m_popupValue; }
    virtual void setPopupValue(int value) { m_popupValue = value; }

    // Adds a bulletin before the first older one (after those of the same
    // time) or updates the held one of that id in place. Unread with the
    // pop-up flag: kind 1 waits for the pop-up; another kind is marked read
    // at the server and shown as a notice of its content.
    void addNews(const std::string& id, const std::string& caption, const std::string& content,
                 const std::string& title, uint32_t time, uint8_t read, uint8_t kind, uint8_t popup);
    // Nothing for an id not held.
    void removeNews(const std::string& id);
    void clearAll();
    void markRead(const std::string& id);
    // Newest first; of equal times the earlier entry stays first.
    void sortByTime();
    void recomputeHeights();
    // The width the heights are measured for (not measured again by this).
    void setRowWidth(float width) { m_rowWidth = width; }
    float getRowWidth() const { return m_rowWidth; }

    int getCount() const { return int(m_entries.size()); }
    const UserNewsItem* getItemAt(int index) const;
    const UserNewsItem* findItem(const std::string& id) const;
    int getUnreadCount() const;
    std::vector<std::string> getIds() const;
    std::vector<std::string> getUnreadIds() const;
    float getTotalHeight() const;
    // 0 outside the entries.
    float getHeightAt(int index) const;
    // The next waiting bulletin, taken off the queue (read request sent when
    // it is unread); null when none waits.
    const UserNewsItem* popNextPopup();
    int getPopupCount() const { return int(m_popups.size()); }
    void clearPopups() { m_popups.clear(); }
    // The bulletins that popped up or showed as a notice are kept across
    // sign-ins (they do not pop up again) until this: a fresh start.
    void forgetShown() { m_shown.clear(); }

private:
    UserNewsManager() = default;

    float measure(const UserNewsItem& item) const;

    int m_popupValue = 0;
    std::vector<std::pair<std::string, UserNewsItem*>> m_entries;
    std::list<UserNewsItem*> m_popups;
    std::set<std::string> m_shown;
    std::vector<float> m_heights;
    float m_rowWidth = 0;
};
