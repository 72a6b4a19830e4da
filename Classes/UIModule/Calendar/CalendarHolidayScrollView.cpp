/*
 * Shows the store's holidays as a timeline: a vertical line with a dot and date, then flag,
 * heading and note. loadRowsData fills m_rows, rowHeightOf sizes a row from its note and flags,
 * and buildRow creates the children once and lays them out on each call. Rows are not recycled,
 * since recycleRows does nothing. buildRow first sets up the ordinary look and only then hides or
 * moves parts for records that repeat a date or are placeholders, so that order has to stay.
 */
#include "Classes/UIModule/Calendar/CalendarHolidayScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/CalendarRowParts.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace CalendarRowParts;

namespace {

Label* labelAt(Node* row, int tag) { return dynamic_cast<Label*>(row->getChildByTag(tag)); }

}  // namespace

CalendarHolidayScrollView* CalendarHolidayScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new CalendarHolidayScrollView();
    // Nothing else owns the list yet, so a failed start deletes it before null is returned.
    if (!list->initList(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->setEmptyState("rili_no_holiday.png", "rili_no_holiday", false);
    list->autorelease();
    return list;
}

void CalendarHolidayScrollView::loadRowsData()
{
    m_rows = CalendarData::getInstance()->getAllHolidays();
    setReloadPending(false);
}

float CalendarHolidayScrollView::rowHeightOf(const CalendarHolidayItem& item)
{
    const float scale = Quorvan::UIScale;
    float height = float(m_rowHeight);
    int lines = 0;
    const float detail = textHeight(item.note, 14 * scale, float(int(m_viewSize.width - 30 * scale)), &lines);
    // The base height already has room for one line, so only further lines add to it. A note of 3
    // lines measuring 60 adds 60 / 3 * 2 = 40. The test also keeps a line count of 0 out of the
    // division.
    if (lines >= 2)
        height += detail / float(lines) * float(lines - 1);
    // Such rows show no date, so they give up 40 units, once even if both flags are set.
    if (item.repeatsDate || item.isPlaceholder)
        height -= 40 * scale;
    return height;
}

float CalendarHolidayScrollView::rowHeight(int index)
{
    // An index without a record falls back to the base height.
    return index >= 0 && size_t(index) < m_rows.size() ? rowHeightOf(*m_rows[size_t(index)]) : float(m_rowHeight);
}

ScrollViewItem* CalendarHolidayScrollView::newRow(int index)
{
    if (index < 0 || size_t(index) >= m_rows.size())
        return nullptr;
    ScrollViewItem* row = addRow(index, CalendarData::getInstance()->selectedDate.text);
    if (row != nullptr)
        buildRow(row, *m_rows[size_t(index)]);
    return row;
}

void CalendarHolidayScrollView::bindRow(ScrollViewItem* row, int index)
{
    if (index >= 0 && size_t(index) < m_rows.size())
        buildRow(row, *m_rows[size_t(index)]);
}

// Every record keeps its row: nothing moves while scrolling.
void CalendarHolidayScrollView::recycleRows(bool /*scrolledUp*/) {}

void CalendarHolidayScrollView::buildRow(ScrollViewItem* row, const CalendarHolidayItem& item)
{
    const float scale = Quorvan::UIScale;
    // Compares with the id from the previous build, so it has to come before the tag is
    // overwritten.
    const bool fresh = row->getTag() != item.id;
    row->setTag(item.id);
    const float width = m_itemSize.width;
    const float height = rowHeightOf(item);
    row->setContentSize(Size(width, height));

    // A row that has a separator was built before and keeps its children; only their contents are
    // updated below.
    if (row->getChildByTag(kSeparatorTag) == nullptr) {
        addSeparatorAndFlag(row, 1, item.area, 0.7f);
        Label* detail = label(item.note, 14 * scale);
        detail->setTag(kTextTag);
        row->addChild(detail);
        Label* title = label(item.heading, 11 * scale);
        title->setTag(kTitleTag);
        title->setColor(SkinDataBase::getCurColor(3));
        row->addChild(title);
        Label* date = label(item.date, 11 * scale);
        // The date and the placeholder are found again by name, the other children by tag, so
        // later lookups must use the matching call.
        date->setName(kDateName);
        row->addChild(date, 1);
        LangLabelTTF* placeholder = LangLabelTTF::create("rili_no_holiday", Quorvan::MainFontFile, 14 * scale);
        placeholder->setName(kPlaceholderName);
        placeholder->setAnchorPoint(Vec2(0.5f, 0.5f));
        row->addChild(placeholder);
        // The dot is optional: without its frame the row is built anyway, which is why every later
        // use checks for null.
        if (Sprite* dot = Sprite::createWithSpriteFrameName("phoneDot.png")) {
            dot->setScale(0.6f);
            dot->setTag(kDotTag);
            row->addChild(dot, 10);
        }
        // Has no image or size of its own; setTextureRect below stretches it to the row on each
        // build. Its anchor is the bottom left corner, so it grows upwards from the row's lower
        // edge.
        Sprite* line = Sprite::create();
        line->setAnchorPoint(Vec2(0, 0));
        line->setTag(kLineTag);
        row->addChild(line, 1);
    } else {
        // A row built before takes the skin's colours again.
        labelAt(row, kTitleTag)->setColor(SkinDataBase::getCurColor(5));
        // The date and flag are renewed only for a different id, while heading and note are set
        // every time.
        if (fresh) {
            if (auto* flag = dynamic_cast<Sprite*>(row->getChildByTag(kFlagTag)))
                flag->setSpriteFrame(flagFrame(item.area));
            static_cast<Label*>(row->getChildByName(kDateName))->setString(item.date);
        }
        // The texts follow the record even when it keeps its id (a day
        // asked again in another language).
        labelAt(row, kTitleTag)->setString(item.heading);
        labelAt(row, kTextTag)->setString(item.note);
    }
    // From here on new and reused rows take the same path. Every position and visibility is set
    // again, because the row may last have shown a placeholder or a repeated date.
    auto* separator = static_cast<Sprite*>(row->getChildByTag(kSeparatorTag));
    Node* flag = row->getChildByTag(kFlagTag);
    Label* detail = labelAt(row, kTextTag);
    Label* title = labelAt(row, kTitleTag);
    auto* date = static_cast<Label*>(row->getChildByName(kDateName));
    Node* placeholder = row->getChildByName(kPlaceholderName);
    auto* dot = dynamic_cast<Sprite*>(row->getChildByTag(kDotTag));
    auto* line = static_cast<Sprite*>(row->getChildByTag(kLineTag));
    const uint8_t opacity = SkinDataBase::getInstance()->getCurSkinColor().opacity;

    separator->setTextureRect(Rect(0, 0, width - 20 * scale, 1 * scale));
    separator->setPosition(20 * scale, height);
    separator->setColor(SkinDataBase::getCurColor(11));
    separator->setOpacity(opacity);
    separator->setVisible(true);
    detail->setColor(SkinDataBase::getCurColor(5));
    date->setColor(SkinDataBase::getCurColor(3));
    placeholder->setColor(SkinDataBase::getCurColor(5));
    placeholder->setPosition(width / 2, height / 2);
    placeholder->setVisible(false);
    date->setAnchorPoint(Vec2(0, 0.5f));
    date->setPosition(20 * scale, height - 15 * scale);
    // Read after the date's text is set, since flag and title are placed below it by this amount.
    // At scale 1, a row 100 high with a date 12 high puts them at 100 - 35 - 12 = 53.
    const float dateHeight = date->getContentSize().height;
    flag->setPosition(30 * scale, height - 35 * scale - dateHeight);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(70 * scale, height - 35 * scale - dateHeight);
    // The same whole-number width as in rowHeightOf; if the two differ, the note may wrap to more
    // lines than the row has room for.
    detail->setDimensions(float(int(m_viewSize.width - 30 * scale)), 0);
    // Anchored at its bottom edge, so extra lines extend upwards into the height that rowHeightOf
    // added.
    detail->setAnchorPoint(Vec2(0, 0));
    detail->setPosition(30 * scale, 8 * scale);
    if (dot != nullptr) {
        // Skin 0 uses phoneDot.png and every other skin phoneDot1.png.
        const std::string frame = SkinDataBase::getInstance()->getCurSkin() == 0 ? "phoneDot.png" : "phoneDot1.png";
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        // The image is switched only when both frames are in the cache; otherwise the dot keeps
        // the one it has.
        if (frames->getSpriteFrameByName("phoneDot.png") != nullptr &&
            frames->getSpriteFrameByName("phoneDot1.png") != nullptr)
            dot->setSpriteFrame(frames->getSpriteFrameByName(frame));
        dot->setAnchorPoint(Vec2(0.5f, 0.5f));
        dot->setPosition(10 * scale, height - 15 * scale);
        dot->setVisible(true);
    }
    // As tall as the row itself, so the lines of rows that touch join into one.
    line->setTextureRect(Rect(0, 0, 1 * scale, height));
    line->setPosition(10 * scale, 0);
    line->setColor(SkinDataBase::getCurColor(0));
    line->setOpacity(opacity);
    line->setVisible(true);
    date->setVisible(true);
    flag->setVisible(true);

    // Another holiday on a date already shown: flag and title move up to the height where the date
    // would stand. The vertical line stays, so the timeline is not broken.
    if (item.repeatsDate) {
        date->setVisible(false);
        separator->setVisible(false);
        if (dot != nullptr)
            dot->setVisible(false);
        detail->setPosition(30 * scale, 10 * scale);
        flag->setPosition(30 * scale, height - 15 * scale);
        title->setPosition(70 * scale, height - 15 * scale);
    }
    // Counts the rows that exist while this one is built, not the records.
    if (m_items.size() == 1)
        separator->setVisible(false);
    // Comes last so that it overrides the visibility set above, including that of the dot and
    // line. Only the placeholder text is switched on.
    if (item.isPlaceholder) {
        if (dot != nullptr)
            dot->setVisible(false);
        line->setVisible(false);
        date->setVisible(false);
        flag->setVisible(false);
        placeholder->setVisible(true);
    }
}

void CalendarHolidayScrollView::applySkin()
{
    if (!isVisible())
        return;
    applyScrollBarColors();
    for (ScrollViewItem* row : m_items) {
        const int index = row->getUserValue();
        // The tag is not reset here, unlike in the event list: buildRow sets the colours and the
        // dot's image on every call, even for an unchanged id.
        if (index >= 0 && size_t(index) < m_rows.size())
            buildRow(row, *m_rows[size_t(index)]);
    }
    if (Sprite* empty = getEmptyState()) {
        if (Node* caption = empty->getChildByName(kEmptyCaptionName))
            caption->setColor(SkinDataBase::getCurColor(5));
    }
}
