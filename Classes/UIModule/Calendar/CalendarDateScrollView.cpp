/*
 * Lists the economic data releases of the selected calendar day, with title, time, flag, stars,
 * three values, a reminder and a status badge per row. loadRowsData collects pointers to the day's
 * records; the base list then asks for heights and has rows made or bound, which all ends in
 * buildRow. buildRow creates the children once and afterwards updates them, handing over to
 * makeReminder, placeBottomLine and updateDataItemStatus. The row's tag holds the id of the record
 * it was last built for, and setting it to another value forces a full refresh. News, skin, status
 * and language changes update the existing rows without a reload.
 */
#include "Classes/UIModule/Calendar/CalendarDateScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/Calendar/CalendarRowParts.h"
#include "Classes/UIModule/GeneralModule/FitWidth.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>
#include <ctime>

using namespace engine;
using namespace CalendarRowParts;

namespace {

const Color3B kOrange(255, 135, 18);

// Null when the child is missing or is not a label.
Label* labelAt(Node* row, int tag) { return dynamic_cast<Label*>(row->getChildByTag(tag)); }

// "%H:%M" of the instant as universal time.
std::string clockOf(int64_t instant)
{
    const time_t value = time_t(instant);
    tm fields{};
    // The caller has already added the time zone offset, so reading the sum as universal time
    // gives the wanted local clock: 16200 (04:30) plus an offset of 28800 is 45000, shown as
    // "12:30".
    gmtime_r(&value, &fields);
    char text[16];
    strftime(text, sizeof(text), "%H:%M", &fields);
    return text;
}

// The status name of an id: "rili_status_a_<n>", above 100 "rili_status_b_<n - 100>".
std::string statusKey(int id)
{
    // 100 still belongs to the first group: 100 gives "rili_status_a_100", 103 gives
    // "rili_status_b_3".
    return id > 100 ? "rili_status_b_" + std::to_string(id - 100) : "rili_status_a_" + std::to_string(id);
}

}  // namespace

CalendarDateScrollView::CalendarDateScrollView()
    : m_reminderSize(90 * Quorvan::UIScale, 20 * Quorvan::UIScale)
{
}

CalendarDateScrollView* CalendarDateScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new CalendarDateScrollView();
    if (!list->initList(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->setEmptyState("rili_no_data.png", "rili_no_data", true);
    list->autorelease();
    return list;
}

void CalendarDateScrollView::loadRowsData()
{
    CalendarData* calendar = CalendarData::getInstance();
    // The list holds pointers, not copies, so the records must stay in place until the next load.
    m_rows = calendar->filteredDataOfDay(calendar->selectedDate.text);
    setReloadPending(false);
}

float CalendarDateScrollView::textWidth() const
{
    const float scale = Quorvan::UIScale;
    const float width = m_itemSize.width;
    // Room kept free to the right of the title, by row width: at scale 1 a row of 800 leaves 800 -
    // 15 - 350 = 435 for the text, one of 700 leaves 480, and one of 600 leaves 600 - 15 - 105 =
    // 480. Even the smallest reserve clears the badge, which reaches 100 in from the right edge.
    const float right = width > 750 * scale ? 350 * scale : width > 610 * scale ? 205 * scale : 105 * scale;
    return width - float(int(15 * scale)) - right;
}

float CalendarDateScrollView::rowHeightOf(const CalendarDataItem& item)
{
    // The font size and width must match those of the title label in buildRow, or the measured
    // height would not fit the text shown. A base of 60 and a title 34 high make a row of 94.
    return float(m_rowHeight) + textHeight(item.title, 14 * Quorvan::UIScale, textWidth());
}

float CalendarDateScrollView::rowHeight(int index)
{
    return index >= 0 && size_t(index) < m_rows.size() ? rowHeightOf(*m_rows[size_t(index)]) : float(m_rowHeight);
}

ScrollViewItem* CalendarDateScrollView::newRow(int index)
{
    if (index < 0 || size_t(index) >= m_rows.size())
        return nullptr;
    const CalendarDataItem& item = *m_rows[size_t(index)];
    ScrollViewItem* row = addRow(index, CalendarData::getInstance()->selectedDate.text);
    // The tag of -1 from addRow differs from the record's id, which turns on the refresh inside
    // buildRow.
    if (row != nullptr)
        buildRow(row, item, false);
    return row;
}

void CalendarDateScrollView::bindRow(ScrollViewItem* row, int index)
{
    if (index >= 0 && size_t(index) < m_rows.size())
        buildRow(row, *m_rows[size_t(index)], false);
}

const CalendarDataItem* CalendarDateScrollView::itemOf(ScrollViewItem* row) const
{
    const int index = row->getUserValue();
    // Null when the row still carries an index past the end of the records, as can happen between
    // a new load and the next binding.
    return index >= 0 && size_t(index) < m_rows.size() ? m_rows[size_t(index)] : nullptr;
}

std::string CalendarDateScrollView::valueText(bool has, const std::string& value, const std::string& unit)
{
    if (!has || value.empty())
        return "--";
    // Just a one-byte unit is appended, and not twice: "3.2" with "%" becomes "3.2%", while "3.2%"
    // stays as it is. Longer units, including single characters that take several bytes, are left
    // out.
    if (unit.size() == 1 && value.find(unit) == std::string::npos)
        return value + unit;
    return value;
}

void CalendarDateScrollView::buildRow(ScrollViewItem* row, const CalendarDataItem& item, bool refresh)
{
    const float scale = Quorvan::UIScale;
    // A recycled row arrives with the id of its former record; the mismatch makes flag, stars and
    // badge follow the new one even if the caller did not ask for a refresh.
    if (row->getTag() != item.dataId) {
        refresh = true;
        row->setTag(item.dataId);
    }
    row->setValueA(item.dataId);
    row->setValueB(item.iPubTime);
    const float width = m_itemSize.width;
    // The same calculation fed the slot heights in reloadRows, so the row fills the place reserved
    // for it.
    const float height = rowHeightOf(item);
    row->setContentSize(Size(width, height));

    // The separator serves as the sign that the children exist: a new row gets its whole set here,
    // and later calls reuse it.
    if (row->getChildByTag(kSeparatorTag) == nullptr) {
        addSeparatorAndFlag(row, 0, item.area, 0.8f);
        const std::pair<int, float> labels[] = {{kTextTag, 14}, {kTimeTag, 11}, {kPreviousTag, 11},
                                                {kConsensusTag, 11}, {kActualTag, 11}};
        for (const auto& [tag, size] : labels) {
            Label* text = label("", size * scale);
            text->setTag(tag);
            row->addChild(text);
        }
        const std::pair<int, const char*> captions[] = {
            {kBeginTag, "begin"}, {kExpectTag, "expect"}, {kActualCaptionTag, "actual"}};
        for (const auto& [tag, key] : captions) {
            LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, 11 * scale);
            caption->setTag(tag);
            row->addChild(caption);
        }
        replaceStars(row, item.star);
        // A new row has no badge yet, and updateDataItemStatus creates one only on a refresh.
        refresh = true;
    } else if (refresh) {
        if (auto* flag = dynamic_cast<Sprite*>(row->getChildByTag(kFlagTag)))
            flag->setSpriteFrame(flagFrame(item.area));
        const std::pair<int, const char*> captions[] = {
            {kBeginTag, "begin"}, {kExpectTag, "expect"}, {kActualCaptionTag, "actual"}};
        for (const auto& [tag, key] : captions) {
            if (auto* caption = dynamic_cast<LangLabelTTF*>(row->getChildByTag(tag)))
                caption->setLangKey(key, true);
        }
        replaceStars(row, item.star);
    }

    // The texts follow the record even when it keeps its id: a day asked
    // again (in another language) brings new titles for the same releases,
    // and the row's height is the new title's already.
    Label* title = labelAt(row, kTextTag);
    // These lookups are used without a null test because the branch for new rows has created the
    // children by now.
    Label* time = labelAt(row, kTimeTag);
    Node* flag = row->getChildByTag(kFlagTag);
    title->setString(item.title);
    std::string clock = item.timeText;
    // Added in 64 bits so that the sum cannot overflow a narrower time field; the record's own
    // time text stays when the result is not above zero.
    const int64_t shown = int64_t(item.iPubTime) + getTimeZoneOffset();
    if (shown > 0)
        clock = clockOf(shown);
    time->setString(clock);
    placeSeparator(static_cast<Sprite*>(row->getChildByTag(kSeparatorTag)), width, 0);
    row->getChildByTag(kStarsTag)->setPosition(width - 10 * scale, height - 20 * scale);
    flag->setPosition(15 * scale, height - 20 * scale);
    title->setColor(SkinDataBase::getCurColor(item.star >= 3 ? 1 : 5));
    title->setDimensions(textWidth(), 0);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(15 * scale, height / 2);
    time->setColor(SkinDataBase::getCurColor(3));
    time->setAnchorPoint(Vec2(0, 0.5f));
    // The flag is positioned first, as the place of the time is derived from it.
    time->setPosition(timeLeftOf(flag), height - 20 * scale);

    makeReminder(row, item, height);

    labelAt(row, kPreviousTag)->setString(valueText(item.hasPrevious, item.previous, item.unit));
    labelAt(row, kConsensusTag)->setString(valueText(item.hasConsensus, item.consensus, item.unit));
    Label* actual = labelAt(row, kActualTag);
    // A record with result 0 counts as unpublished, so its actual value shows as "--" even if one
    // is present.
    actual->setString(valueText(item.hasActual && item.result != 0, item.actual, item.unit));
    // Skin colour by result: 0 takes slot 5, and 1, 2 and 3 take the slot of the same number. A
    // result outside 0 to 3 also falls back to slot 5, so the array is not read out of bounds.
    const int actualSlots[] = {5, 1, 2, 3};
    actual->setColor(SkinDataBase::getCurColor(item.result >= 0 && item.result <= 3 ? actualSlots[item.result] : 5));
    // Needs the final texts, because the captions and values are lined up by their measured
    // widths.
    placeBottomLine(row);
    // Comes after makeReminder, since for an unpublished record it looks up the reminder button in
    // the row.
    updateDataItemStatus(row, item, refresh, height - 60 * scale);
}

void CalendarDateScrollView::makeReminder(ScrollViewItem* row, const CalendarDataItem& item, float height)
{
    const float scale = Quorvan::UIScale;
    // Made anew on each build, because the button is created with the id, title and reminder time
    // of one record, and the kind of mark changes once the result is out.
    row->removeChildByTag(kReminderTag);
    Node* mark = nullptr;
    // Below 1 the release is still to come and gets a button; from 1 on, a plain node of the same
    // size with the published caption takes its place. That node is not a PanelButton, which
    // updateDataItemStatus relies on to tell them apart.
    if (item.result < 1) {
        mark = reminderButton(this, m_reminderSize, item.dataId, item.title, item.remindTime, getSecondRowCallback());
    } else if (Sprite* frame = Sprite::createWithSpriteFrameName("rectLine.png")) {
        // Stretches the picture to the reminder size whatever its own size is.
        frame->setScaleX(m_reminderSize.width / frame->getContentSize().width);
        frame->setScaleY(m_reminderSize.height / frame->getContentSize().height);
        frame->setOpacity(0);
        frame->setColor(SkinDataBase::getCurColor(5));
        Node* holder = Node::create();
        holder->setContentSize(m_reminderSize);
        holder->addChild(frame);
        frame->setAnchorPoint(Vec2(0, 0));
        if (LangLabelTTF* published = LangLabelTTF::create("riliLPub", Quorvan::MainFontFile, 11 * scale)) {
            published->setAnchorPoint(Vec2(0.5f, 0.5f));
            published->setPosition(m_reminderSize.width / 2, m_reminderSize.height / 2);
            published->setTag(1);
            holder->addChild(published);
        }
        mark = holder;
    }
    if (mark == nullptr)
        return;
    mark->setAnchorPoint(Vec2(0, 0.5f));
    mark->setPosition(100 * scale, height - 20 * scale);
    mark->setTag(kReminderTag);
    row->addChild(mark, kReminderTag);
}

void CalendarDateScrollView::placeBottomLine(ScrollViewItem* row)
{
    const float scale = Quorvan::UIScale;
    const float width = m_itemSize.width;
    const float y = 10 * scale;
    Label* begin = labelAt(row, kBeginTag);
    Label* previous = labelAt(row, kPreviousTag);
    Label* expect = labelAt(row, kExpectTag);
    Label* consensus = labelAt(row, kConsensusTag);
    Label* actualCaption = labelAt(row, kActualCaptionTag);
    Label* actual = labelAt(row, kActualTag);
    // The line is laid out as a whole or not at all, so a row lacking one of these labels stays
    // unchanged.
    if (begin == nullptr || previous == nullptr || expect == nullptr || consensus == nullptr ||
        actualCaption == nullptr || actual == nullptr)
        return;
    for (Label* text : {begin, previous, expect, consensus})
        text->setAnchorPoint(Vec2(0, 0));
    begin->setPosition(15 * scale, y);
    begin->setColor(SkinDataBase::getCurColor(3));
    // One point after its caption: at scale 1 a caption 40 wide covers 15 to 55 and the value
    // starts at 56.
    previous->setPosition(15 * scale + scale + begin->getContentSize().width, y);
    previous->setColor(SkinDataBase::getCurColor(5));
    const float expectX = (width - 30 * scale) / 2 - 3 * scale;
    expect->setPosition(expectX, y);
    expect->setColor(SkinDataBase::getCurColor(3));
    consensus->setPosition(expectX + expect->getContentSize().width + 6 * scale, y);
    consensus->setColor(SkinDataBase::getCurColor(5));
    actual->setAnchorPoint(Vec2(1, 0));
    actual->setPosition(width - 15 * scale, y);
    actualCaption->setAnchorPoint(Vec2(1, 0));
    // Built from the right edge inward, so the caption moves with the width of the value: in a row
    // of 600 a value 40 wide covers 545 to 585, and the caption ends at 540.
    actualCaption->setPosition(width - 20 * scale - actual->getContentSize().width, y);
    actualCaption->setColor(SkinDataBase::getCurColor(3));
}

void CalendarDateScrollView::updateDataItemStatus(ScrollViewItem* row, const CalendarDataItem& item, bool refresh,
                                                  float y)
{
    const float scale = Quorvan::UIScale;
    const float width = m_itemSize.width;
    Node* present = row->getChildByTag(kBadgeTag);
    // A y of -1 means "keep the height of the present badge"; updateDataStatusView passes it
    // because it does not work out the row's height. Without a badge there is nothing to keep, and
    // the call ends.
    if (y == -1) {
        if (!refresh || present == nullptr)
            return;
        // Read before the old badge is removed below.
        y = present->getPositionY();
    }
    // Without a refresh the words are still right, but the row's height may have changed, so the
    // badge is just moved.
    if (!refresh) {
        if (present != nullptr) {
            present->setPosition(width - 10 * scale, y);
            if (item.result == 0)
                static_cast<PanelButton*>(present)->setImageColor(SkinDataBase::getCurColor(5));
        }
        return;
    }
    row->removeChildByTag(kBadgeTag);
    const bool important = item.star >= 3;
    Color3B colour = SkinDataBase::getCurColor(5);
    std::vector<std::pair<std::string, Vec2>> words;
    // One point above the middle: (45, 11) on the 90 by 20 badge at scale 1.
    const Vec2 centre(m_reminderSize.width / 2, m_reminderSize.height / 2 + scale);
    if (item.result == 0) {
        colour = SkinDataBase::getCurColor(11);
        words.push_back({"riliLUnPub", centre});
    } else if (item.result == 3) {
        colour = kOrange;
        words.push_back({"riliYinXiangX", centre});
    } else {
        const CalendarStatusSelection& selection = CalendarData::getInstance()->statusSelection;
        bool direction = selection.firstList;
        int first = selection.ids.size() > 0 ? selection.ids[0] : -1;
        const int second = selection.ids.size() > 1 ? selection.ids[1] : -1;
        // With no valid status chosen, status 1 in the direct sense is used, so the badge still
        // has something to name.
        if (first < 1) {
            direction = true;
            first = 1;
        }
        // The chosen list decides which way a result reads: for the first list result 1 is the
        // good case, and for the other list the meaning is turned round, so there result 2 is
        // good.
        const bool good = item.result == 1 ? direction : !direction;
        colour = SkinDataBase::getCurColor(good ? 1 : 2);
        const std::string word = good ? "riliLiDuo" : "riliLiKong";
        // At scale 1 the word and a single status meet around the centre, at x 37 and 53.
        if (second < 1) {
            words.push_back({word, Vec2(centre.x - 8 * scale, centre.y)});
            words.push_back({statusKey(first), Vec2(centre.x + 8 * scale, centre.y)});
        } else {
            // Three texts share the badge: the step is (90 - 10) / 3 = 26.67, which puts the outer
            // points at 45 - 13.33 - 2 = 29.67 and at 60.33.
            const float step = (m_reminderSize.width - 10 * scale) / 3;
            words.push_back({word, Vec2(centre.x - step / 2 - 2 * scale, centre.y)});
            words.push_back({statusKey(first), centre});
            words.push_back({statusKey(second), Vec2(centre.x + step / 2 + 2 * scale, centre.y)});
            APPLOG(applog::LOG_LEVEL_DEBUG, "name.c_str()-------------- = %s", statusKey(first).c_str());
        }
    }
    // Records of three stars or more get a solid badge once published; the others, and unpublished
    // ones, get the outline.
    const bool filled = important && item.result != 0;
    PanelButton* badge = PanelButton::createWithSize(filled ? "whiteFrame.png" : "rectLine.png",
                                                     filled ? "whiteFrame.png" : "rectLine.png", m_reminderSize);
    if (badge == nullptr)
        return;
    badge->setImageColor(colour);
    // Words on a filled badge in the dark of the main scene: the light text
    // hardly showed on the orange, red or green fills.
    const Color3B textColour =
        filled ? SkinDataBase::getCurColor(4) : item.result == 0 ? SkinDataBase::getCurColor(5) : colour;
    const size_t count = words.size();
    const float badgeWidth = m_reminderSize.width;
    const float pad = 3 * scale;
    for (size_t i = 0; i < count; ++i) {
        LangLabelTTF* text = LangLabelTTF::create(words[i].first, Quorvan::MainFontFile, 11 * scale);
        if (text == nullptr)
            continue;
        // One word: centred; a word and a status: the word ends and the
        // status starts at their points; three: word, centred, start.
        const float anchorX = count == 1 ? 0.5f : i == 0 ? 1.0f : (count == 3 && i == 1) ? 0.5f : 0.0f;
        text->setAnchorPoint(Vec2(anchorX, 0.5f));
        text->setPosition(words[i].second);
        text->setColor(textColour);
        // Each text keeps to its share of the badge (the English words are
        // the longer ones): from its point to the badge's edge, the middle
        // one of three within its step.
        const float x = words[i].second.x;
        // At scale 1 a lone word may take 90 - 6 = 84, and each of two texts 37 - 3 = 34. Of
        // three, the outer ones get 26.67 and the middle one 22.67, which leaves it about 4 points
        // clear of its neighbours on both sides.
        const float room = count == 3 && i == 1 ? (badgeWidth - 10 * scale) / 3 - 4 * scale
                           : anchorX == 1.0f    ? x - pad
                           : anchorX == 0.0f    ? badgeWidth - x - pad
                                                : badgeWidth - 2 * pad;
        fitWidth(text, room);
        badge->addChild(text, 1);
    }
    badge->setAnchorPoint(Vec2(1, 0.5f));
    badge->setPosition(width - 10 * scale, y);
    badge->setHitArea(this);
    badge->setTag(kBadgeTag);
    // The callback is copied into the badge, so one set later reaches this row only when its badge
    // is made again.
    const RowCallback callback = getFirstCallback();
    badge->clickCallback = [callback](PanelButton* pressed) {
        if (callback)
            callback(pressed);
    };
    row->addChild(badge, 1);
    if (item.result == 0) {
        // updateDataStatusView gets here without going through makeReminder, so the button's state
        // is brought up to date too. The cast yields null for the published mark, which is then
        // left alone.
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(kReminderTag)))
            showReminder(button, item.remindTime);
    }
}

void CalendarDateScrollView::refreshRowOf(const CalendarDataItem& item)
{
    for (ScrollViewItem* row : m_items) {
        if (row->getTag() != item.dataId)
            continue;
        // Differs from the record's id, so buildRow treats the row as showing another record and
        // renews its badge, flag and stars. A record with no row at the moment needs nothing here:
        // it is built when scrolling binds it.
        row->setTag(0);
        buildRow(row, item, false);
    }
}

void CalendarDateScrollView::updateDataItemFromNews(const std::vector<std::string>& fields)
{
    // Index 12 is the highest one read below.
    if (fields.size() < 13)
        return;
    const int id = std::atoi(fields[10].c_str());
    // Searched among the calendar's records, not just in this list, so a record without a row is
    // updated as well.
    CalendarDataItem* item = CalendarData::getInstance()->findDataItem(id);
    if (item == nullptr) {
        APPLOG(applog::LOG_LEVEL_WARN, "update data item failed, data not exist!");
        return;
    }
    // All three values are marked present even if a field is empty; valueText still shows "--" for
    // an empty text.
    item->hasActual = item->hasConsensus = item->hasPrevious = true;
    item->previous = fields[3];
    item->consensus = fields[4];
    item->actual = fields[5];
    item->areaFilter = fields[9];
    item->title = fields[2];
    item->star = std::atoi(fields[6].c_str());
    item->remindTime.clear();
    // Text that is not a number reads as 0, which the rows show as unpublished.
    item->result = std::atoi(fields[12].c_str());
    for (ScrollViewItem* row : m_items) {
        if (row->getTag() == id) {
            // Forces the full refresh, as in refreshRowOf; the search then stops at the first row
            // with this id.
            row->setTag(0);
            buildRow(row, *item, false);
            break;
        }
    }
}

void CalendarDateScrollView::updateDataStatusView()
{
    if (m_rows.empty())
        return;
    if (m_rows.size() < m_items.size())
        APPLOG(applog::LOG_LEVEL_ERROR, "calendar datastatus ivmCount < iCount");
    // The records are matched through itemOf rather than by i, since after scrolling the first row
    // need not show the first record.
    const size_t handled = std::min(m_rows.size(), m_items.size());
    for (size_t i = 0; i < handled; ++i) {
        ScrollViewItem* row = m_items[i];
        // Rebuilds just the badge, at its present height; titles, values and positions stay
        // untouched.
        if (const CalendarDataItem* item = itemOf(row))
            updateDataItemStatus(row, *item, true, -1);
    }
}

void CalendarDateScrollView::applySkin()
{
    MyScrollView::applySkin();
    if (Sprite* empty = getEmptyState()) {
        if (Node* caption = empty->getChildByName(kEmptyCaptionName))
            caption->setColor(SkinDataBase::getCurColor(5));
    }
    for (ScrollViewItem* row : m_items) {
        // Colours are read from the skin while the parts are built, so the rows are rebuilt with a
        // refresh to pick up the new ones.
        if (const CalendarDataItem* item = itemOf(row))
            buildRow(row, *item, true);
    }
}

void CalendarDateScrollView::onLanguageChanged()
{
    // Captions in another language have other widths, and the values beside them are placed by
    // those widths.
    for (ScrollViewItem* row : m_items)
        placeBottomLine(row);
    // The badges' words fit their shares anew.
    updateDataStatusView();
}
