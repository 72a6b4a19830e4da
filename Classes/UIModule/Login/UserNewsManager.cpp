/*
 * Holds the user's news, newest first, and decides which items pop up. addNews inserts or updates
 * an item, measures its height and then either queues it for popNextPopup or shows it at once as a
 * timed notice. m_entries owns the items, m_heights runs parallel to it by index, and m_popups
 * only borrows pointers, so a change to one must be carried into the others. m_shown remembers the
 * ids already presented, and a flagA of 0 counts as unread.
 */
#include "Classes/UIModule/Login/UserNewsManager.h"

#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"

#include <algorithm>
#include <numeric>

UserNewsManager* UserNewsManager::getInstance()
{
    static UserNewsManager manager;
    return &manager;
}

UserNewsManager::~UserNewsManager() { clearAll(); }

// At a scale of 1 the row is 440 wide, so the text wraps at 380. A title 20 high and a content 40
// high give 65 + 20 + 40 = 125. A text that cannot be created adds nothing, and the caption is not
// measured.
float UserNewsManager::measure(const UserNewsItem& item) const
{
    const float width = m_rowWidth - 60 * Quorvan::UIScale;
    float height = 65 * Quorvan::UIScale;
    for (const std::string* markup : {&item.text2, &item.text3}) {
        // Measured once here so that scrolling never lays rich text out again.
        RichTextCustomize* text = RichTextCustomize::create(*markup, width, nullptr, kFontSize);
        if (text != nullptr)
            height += text->getTextHeight();
    }
    return height;
}

void UserNewsManager::addNews(const std::string& id, const std::string& caption, const std::string& content,
                              const std::string& title, uint32_t time, uint8_t read, uint8_t kind, uint8_t popup)
{
    // Zero means not yet set. The width must be known before measure runs, as the wrapping depends
    // on it.
    if (m_rowWidth == 0)
        m_rowWidth = 460 * Quorvan::UIScale - 20 * Quorvan::UIScale;
    UserNewsItem fresh;
    fresh.id = id;
    fresh.text2 = title;
    fresh.text3 = content;
    fresh.text4 = caption;
    fresh.time = time;
    fresh.flagA = read;
    fresh.type = kind;
    const float height = measure(fresh);

    UserNewsItem* item = nullptr;
    // Starts at the end, which also means that no older item has been found yet. The search for
    // the id goes on after a place is found, because the same item may stand further down.
    size_t insertAt = m_entries.size();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == id) {
            item = m_entries[i].second;
            *item = fresh;
            m_heights[i] = height;
            break;
        }
        // The new item goes before the first older one, hence behind those of equal time: a time
        // of 70 added to 90, 70, 50 lands at index 2. A known id keeps its place even if its time
        // changed, until sortByTime runs.
        if (insertAt == m_entries.size() && m_entries[i].second->time < time)
            insertAt = i;
    }
    // A known item was overwritten in place, so pointers to it, including those in m_popups, stay
    // valid.
    if (item == nullptr) {
        item = new UserNewsItem(fresh);
        m_entries.insert(m_entries.begin() + long(insertAt), {id, item});
        m_heights.insert(m_heights.begin() + long(insertAt), height);
    }

    // A bulletin shown once stays quiet when the full list comes again (each
    // sign-in and reconnect) before the server has it read.
    if (read != 0 || popup != 1 || m_shown.count(id) != 0)
        return;
    // Kind 1 waits in the queue and counts as shown only once popNextPopup takes it. Until then
    // the item may arrive again, so it is queued only if it isn't there yet.
    if (kind == 1) {
        if (std::find(m_popups.begin(), m_popups.end(), item) == m_popups.end())
            m_popups.push_back(item);
        return;
    }
    // Recorded at once, so the same id arriving again is not shown twice.
    m_shown.insert(id);
    UserMessages::getInstance()->readUserMessages({id});
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showText(content, kNoticeSeconds);
}

void UserNewsManager::removeNews(const std::string& id)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first != id)
            continue;
        UserNewsItem* item = m_entries[i].second;
        // Must come before the delete, or popNextPopup would later hand out a dead pointer. An
        // item that isn't queued is no problem for remove.
        m_popups.remove(item);
        m_entries.erase(m_entries.begin() + long(i));
        m_heights.erase(m_heights.begin() + long(i));
        delete item;
        return;
    }
}

// m_shown is kept, so bulletins already presented stay quiet when the list is filled again.
void UserNewsManager::clearAll()
{
    for (auto& entry : m_entries)
        delete entry.second;
    m_entries.clear();
    m_popups.clear();
    m_heights.clear();
}

void UserNewsManager::markRead(const std::string& id)
{
    for (auto& entry : m_entries) {
        if (entry.first == id) {
            entry.second->flagA = 1;
            return;
        }
    }
}

// Items of equal time keep their order. The heights belong to positions, so they are measured anew
// after the sort.
void UserNewsManager::sortByTime()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const auto& a, const auto& b) { return a.second->time > b.second->time; });
    recomputeHeights();
}

void UserNewsManager::recomputeHeights()
{
    m_heights.clear();
    for (const auto& entry : m_entries)
        m_heights.push_back(measure(*entry.second));
}

// The manager keeps ownership; the pointer is good until the item is removed or the list cleared.
const UserNewsItem* UserNewsManager::getItemAt(int index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return m_entries[size_t(index)].second;
}

const UserNewsItem* UserNewsManager::findItem(const std::string& id) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == id)
            return entry.second;
    }
    return nullptr;
}

int UserNewsManager::getUnreadCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const auto& entry) { return entry.second->flagA == 0; }));
}

std::vector<std::string> UserNewsManager::getIds() const
{
    std::vector<std::string> ids;
    for (const auto& entry : m_entries)
        ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> UserNewsManager::getUnreadIds() const
{
    std::vector<std::string> ids;
    for (const auto& entry : m_entries) {
        if (entry.second->flagA == 0)
            ids.push_back(entry.first);
    }
    return ids;
}

// Sums the cached heights, so no text is laid out here.
float UserNewsManager::getTotalHeight() const { return std::accumulate(m_heights.begin(), m_heights.end(), 0.0f); }

float UserNewsManager::getHeightAt(int index) const
{
    if (index < 0 || index >= int(m_heights.size()))
        return 0;
    return m_heights[size_t(index)];
}

// Null when nothing waits. The item leaves the queue but stays in m_entries, which still owns it.
// The id goes into m_shown here, and the server is told only if the item wasn't marked read while
// it waited.
const UserNewsItem* UserNewsManager::popNextPopup()
{
    if (m_popups.empty())
        return nullptr;
    UserNewsItem* item = m_popups.front();
    m_popups.pop_front();
    m_shown.insert(item->id);
    if (item->flagA == 0)
        UserMessages::getInstance()->readUserMessages({item->id});
    return item;
}
