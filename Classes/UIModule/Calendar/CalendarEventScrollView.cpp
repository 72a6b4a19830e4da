/*
 * Lists the events of the store's selected day, one row each, as tall as the wrapped text
 * requires. loadRowsData fills m_rows with record pointers, and newRow and bindRow both end in
 * buildRow, which creates a row's children once and afterwards only updates them. A row's tag is
 * the id of the event it shows, its user value the index into m_rows and its value A the event
 * time. Setting the tag to 0 before buildRow forces the flag and stars to be replaced too.
 */
#include "Classes/UIModule/Calendar/CalendarEventScrollView.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/Calendar/CalendarRowParts.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <ctime>

using namespace engine;
using namespace CalendarRowParts;

namespace {

// Null when the child is missing or is not a label.
Label* labelAt(Node* row, int tag) { return dynamic_cast<Label*>(row->getChildByTag(tag)); }

// The event's time in the display zone, "" when it has none (a status word).
std::string shownTime(int eventTime)
{
    // Widened before the addition so that a large time plus the offset cannot overflow an int.
    const int64_t shown = int64_t(eventTime) + getTimeZoneOffset();
    if (eventTime == 0 || shown <= 0)
        return std::string();
    const time_t value = time_t(shown);
    tm fields{};
    // The zone offset is already in the value, so it is split as UTC; local time would shift it
    // twice. For example 1700000000 with an offset of 28800 gives "06:13".
    gmtime_r(&value, &fields);
    char text[16];
    strftime(text, sizeof(text), "%H:%M", &fields);
    return text;
}

}  // namespace

CalendarEventScrollView::CalendarEventScrollView() : m_reminderSize(90 * Quorvan::UIScale, 19 * Quorvan::UIScale) {}

CalendarEventScrollView* CalendarEventScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new CalendarEventScrollView();
    // The list is not autoreleased yet at this point, so a failed start has to delete it directly.
    if (!list->initList(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->setEmptyState("rili_no_event.png", "rili_no_event", false);
    list->autorelease();
    return list;
}

void CalendarEventScrollView::loadRowsData()
{
    CalendarData* calendar = CalendarData::getInstance();
    m_rows = calendar->eventsOfDay(calendar->selectedDate.text);
    setReloadPending(false);
}

float CalendarEventScrollView::contentWidth() const { return m_itemSize.width - 20 * Quorvan::UIScale; }

float CalendarEventScrollView::rowHeightOf(const CalendarEventItem& item)
{
    // Adds the wrapped text's height to the base row height. The width is cut to a whole number
    // exactly as buildRow does for the label, so that measuring and drawing wrap at the same
    // place.
    return float(m_rowHeight) + textHeight(item.content, 14 * Quorvan::UIScale, float(int(contentWidth())));
}

float CalendarEventScrollView::rowHeight(int index)
{
    // An index outside the records gets the plain base height instead of reading past the vector.
    return index >= 0 && size_t(index) < m_rows.size() ? rowHeightOf(*m_rows[size_t(index)]) : float(m_rowHeight);
}

ScrollViewItem* CalendarEventScrollView::newRow(int index)
{
    if (index < 0 || size_t(index) >= m_rows.size())
        return nullptr;
    ScrollViewItem* row = addRow(index, CalendarData::getInstance()->selectedDate.text);
    if (row != nullptr) {
        row->setValueA(m_rows[size_t(index)]->eventTime);
        buildRow(row, *m_rows[size_t(index)]);
    }
    return row;
}

void CalendarEventScrollView::bindRow(ScrollViewItem* row, int index)
{
    if (index >= 0 && size_t(index) < m_rows.size())
        buildRow(row, *m_rows[size_t(index)]);
}

void CalendarEventScrollView::buildRow(ScrollViewItem* row, const CalendarEventItem& item)
{
    const float scale = Quorvan::UIScale;
    // Must be read before the next line overwrites the tag with the new id.
    const bool fresh = row->getTag() != item.id;
    row->setTag(item.id);
    // refreshTimes works from this value and does not look at the record.
    row->setValueA(item.eventTime);
    const float width = m_itemSize.width;
    const float height = rowHeightOf(item);
    row->setContentSize(Size(width, height));

    // The separator doubles as the sign that the row already has its children; without this test a
    // rebuilt row would get a second set.
    if (row->getChildByTag(kSeparatorTag) == nullptr) {
        addSeparatorAndFlag(row, 0, item.area, 0.8f);
        Label* content = label(item.content, 14 * scale);
        content->setTag(kTextTag);
        row->addChild(content);
        Label* time = label(item.timeText, 11 * scale);
        time->setTag(kTimeTag);
        row->addChild(time);
        replaceStars(row, item.star);
    } else if (fresh) {
        // Flag and stars change only when the row moves to another event. If a record changes
        // under the same id, the caller must reset the tag first, as refreshRowOf does.
        if (auto* flag = dynamic_cast<Sprite*>(row->getChildByTag(kFlagTag)))
            flag->setSpriteFrame(flagFrame(item.area));
        replaceStars(row, item.star);
    }
    Node* flag = row->getChildByTag(kFlagTag);
    Label* time = labelAt(row, kTimeTag);
    Label* content = labelAt(row, kTextTag);
    // The texts follow the record even when it keeps its id (a day asked
    // again in another language).
    time->setString(item.timeText);
    content->setString(item.content);
    placeSeparator(static_cast<Sprite*>(row->getChildByTag(kSeparatorTag)), width, 0);
    // The flag takes its place before timeLeftOf is asked where the time should start beside it.
    flag->setPosition(15 * scale, height - 20 * scale);
    time->setAnchorPoint(Vec2(0, 0.5f));
    time->setPosition(timeLeftOf(flag), height - 20 * scale);
    time->setColor(SkinDataBase::getCurColor(3));
    row->getChildByTag(kStarsTag)->setPosition(width - 10 * scale, height - 20 * scale);
    content->setColor(SkinDataBase::getCurColor(item.star > 2 ? 1 : 5));
    content->setDimensions(float(int(contentWidth())), 0);
    content->setAnchorPoint(Vec2(0, 0.5f));
    // The text is centred 10 units below the middle to leave room for the top line. At scale 1 a
    // row 80 high has its text centre at 30 and the flag at 60.
    content->setPosition(15 * scale, height * 0.5f - 10 * scale);

    // A reminder only for a timed event still ahead on the server's clock.
    row->removeChildByTag(kReminderTag);
    const size_t colon = item.timeText.find(':');
    // "21:30" has its colon at index 2 and goes on; a status word without a colon stops here, as
    // does an event starting this very second. The old button is already removed, so a row whose
    // event has begun ends up with none.
    if (colon == std::string::npos || colon == 0 || uint32_t(item.eventTime) <= uint32_t(getServerTime()))
        return;
    PanelButton* button =
        reminderButton(this, m_reminderSize, item.id, item.content, item.remindTime, getSecondRowCallback());
    if (button == nullptr)
        return;
    button->setImageColor(SkinDataBase::getCurColor(8));
    button->setPosition(100 * scale, height - 20 * scale);
    button->setTag(kReminderTag);
    row->addChild(button, kReminderTag);
}

void CalendarEventScrollView::refreshTimes()
{
    for (auto row = m_items.rbegin(); row != m_items.rend(); ++row) {
        Label* time = labelAt(*row, kTimeTag);
        const std::string shown = shownTime((*row)->getValueA());
        // An empty result means the event has no time, and the label keeps the word it shows.
        if (time != nullptr && !shown.empty())
            time->setString(shown);
    }
}

void CalendarEventScrollView::refreshRowOf(const CalendarEventItem& item)
{
    for (ScrollViewItem* row : m_items) {
        if (row->getTag() != item.id)
            continue;
        // Makes the row count as showing another event, so flag and stars are renewed as well;
        // buildRow then puts the id back.
        row->setTag(0);
        buildRow(row, item);
    }
}

void CalendarEventScrollView::applySkin()
{
    // A hidden list is skipped, so its rows keep their old colours until they are built again or
    // the skin is applied while it is visible.
    if (!isVisible())
        return;
    applyScrollBarColors();
    for (ScrollViewItem* row : m_items) {
        const int index = row->getUserValue();
        // The index was stored when the row was made, and m_rows may have become shorter since.
        if (index >= 0 && size_t(index) < m_rows.size()) {
            row->setTag(0);
            buildRow(row, *m_rows[size_t(index)]);
        }
    }
    if (Sprite* empty = getEmptyState()) {
        if (Node* caption = empty->getChildByName(kEmptyCaptionName))
            caption->setColor(SkinDataBase::getCurColor(5));
    }
}
