/*
 * Builds a horizontal strip of day tiles around a given moment and keeps track of the selected
 * one. setDate fills m_dates, then rebuildItems makes the tiles, sets their looks, lays them out
 * and scrolls to the selected day. A click goes through onDateClicked, which moves the selection,
 * scrolls and hands the day to the callback. m_selectedIndex is the chosen day, while
 * m_currentIndex is where the view was last sent, so the arrows can move the view without changing
 * the selection.
 */
#include "Classes/UIModule/Calendar/CalendarWidget.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "os/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kSecondsPerDay = 86400;
// Days on each side of the middle one: 15 + 1 + 15 makes the 31 of kTileCount.
constexpr int kDaysAround = 15;
constexpr int kJump = 6;
constexpr int kMostTiles = 7;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

// Puts a zero before a single digit: 7 becomes "07" and 12 stays "12". Meant for values from 0 up,
// as a minus sign would land after the zero.
std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, value > 9 ? "%d" : "0%d", value);
    return text;
}

bool sameDay(const StripDate& date, const CalendarDate& day)
{
    return date.year == day.year && date.month == day.month && date.day == day.day;
}

}  // namespace

CalendarDateScroll* CalendarDateScroll::create(const Size& viewSize, unsigned rowHeight)
{
    auto* strip = new CalendarDateScroll();
    return autoreleasedIf(strip, strip->initWithViewSize(viewSize, rowHeight));
}

void CalendarDateScroll::setDate(int64_t time)
{
    refreshView();
    m_dates.clear();
    // -1 means no selection; it stays so when the store's selected day lies outside the days built
    // below.
    m_selectedIndex = m_currentIndex = -1;
    const LocalTime shown = exchangeTimeFields(time);
    // Counting in day numbers lets the range cross month and year ends without special cases: from
    // 1 March 2023, offset -1 gives 28 February.
    const int64_t middle = os::daysFromCivil(shown.year, shown.month, shown.day);
    const CalendarData* store = CalendarData::getInstance();
    for (int64_t offset = -kDaysAround; offset <= kDaysAround; ++offset) {
        const os::DateTime day = os::dateTimeAt((middle + offset) * kSecondsPerDay);
        StripDate date;
        date.year = int(day.year);
        date.month = day.month;
        date.day = day.day;
        // Sunday arrives as 0 but is 7 in the strip, which matches the numbering of the
        // "riliWeek_" keys used for the tiles.
        date.weekday = day.weekday == 0 ? 7 : day.weekday;
        date.selected = sameDay(date, store->selectedDate);
        date.today = sameDay(date, store->today);
        m_dates.push_back(date);
    }
    rebuildItems();
}

void CalendarDateScroll::rebuildItems()
{
    for (size_t j = 0; j < m_dates.size(); ++j) {
        addDateItem(m_dates[j], int(j));
        if (m_dates[j].selected)
            m_selectedIndex = m_currentIndex = int(j);
    }
    // Done after the loop, once the selected index is known. Without a selected day the index is
    // -1, which matches no tile, as their values start at 0.
    for (ScrollViewItem* tile : getItems())
        setTileLook(tile, tile->getUserValue() == m_selectedIndex);
    // Laid out first, so that the scroll knows the strip's length.
    relayout(false);
    scrollToIndex(m_selectedIndex);
    // Setting the date also reports the selected day, not only a click, so the callback has to be
    // set before setDate to receive it.
    if (m_selected && m_selectedIndex >= 0)
        m_selected(m_dates[size_t(m_selectedIndex)]);
}

void CalendarDateScroll::addDateItem(StripDate& date, int index)
{
    const float s = Quorvan::UIScale;
    const Size size = getItemSize();
    ScrollViewItem* tile = ScrollViewItem::createWithImage("roundRect.png");
    if (tile == nullptr)
        return;
    tile->setContentSize(size);
    tile->setColor(skin()[8]);
    tile->setAnchorPoint(Vec2(0, 0.5f));
    tile->setPosition(0, 0);
    // The index into m_dates, which later code uses to get from a tile to its day; a tile that
    // could not be made leaves its number unused.
    tile->setUserValue(index);
    // The tile keeps the address of the element in m_dates, so setDate fills the vector completely
    // before the first tile is made; growing it later would move the elements.
    tile->setItemData(&date);
    tile->setItemType(kTileType);
    tile->setPressEffectEnabled(false);
    tile->setHighlightImage("roundRect.png", size);
    tile->setHighlightColor(skin()[4]);
    addItem(tile);

    const std::string dayText = twoDigits(date.day);
    tile->setText(std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + dayText);

    if (Sprite* dot = Sprite::createWithSpriteFrameName("dot2.png")) {
        dot->setScale(0.8f);
        dot->setAnchorPoint(Vec2::ZERO);
        dot->setVisible(false);
        dot->setColor(skin()[0]);
        tile->addChild(dot, 0, kDotTag);
    }
    if (Label* day = Label::create(dayText, Quorvan::MainFontFile, 14 * s)) {
        day->setAnchorPoint(Vec2(0.5f, 1));
        day->setPosition(size.width * 0.5f, size.height - 3 * s);
        day->setName("dayKey");
        tile->addChild(day, 0, kDayTag);
    }
    if (LangLabelTTF* week =
            LangLabelTTF::create("riliWeek_" + std::to_string(date.weekday), Quorvan::MainFontFile, 10 * s)) {
        week->setAnchorPoint(Vec2(0.5f, 0));
        week->setPosition(size.width * 0.5f, 3 * s);
        week->setName("weekKey");
        tile->addChild(week, 0, kWeekTag);
    }
    if (LangLabelTTF* month =
            LangLabelTTF::create("riliMonth_" + std::to_string(date.month), Quorvan::MainFontFile, 11 * s)) {
        month->setAnchorPoint(Vec2(0.5f, 1));
        month->setPosition(float(int(size.width)), float(int(size.height)));
        month->setVisible(false);
        month->setName("monthKey");
        tile->addChild(month, 0, kMonthTag);
    }
    tile->setClickCallback([this](ScrollViewItem* clicked) { onDateClicked(clicked); });
    // The hook runs last, when the tile already has its labels and click callback, so an override
    // can work on the finished tile.
    onItemAdded(tile);
}

// Sets the colours for both states, so it can be called again with the other state or after a skin
// change without leaving old colours on the labels.
void CalendarDateScroll::setTileLook(ScrollViewItem* tile, bool selected)
{
    tile->setHovered(selected);
    const Color3B& text = selected ? Color3B::WHITE : skin()[5];
    for (int tag : {kDayTag, kMonthTag})
        if (Node* label = tile->getChildByTag(tag))
            label->setColor(text);
    // The weekday in the lighter grey: the darker one hardly showed on the
    // tile.
    if (Node* week = tile->getChildByTag(kWeekTag))
        week->setColor(selected ? Color3B::WHITE : skin()[10]);
    tile->setColor(selected ? skin()[4] : skin()[8]);
    // Hidden in both states, as the tile's own colour marks the selection.
    if (Sprite* highlight = tile->getHighlightNode())
        highlight->setVisible(false);
}

void CalendarDateScroll::onDateClicked(ScrollViewItem* tile)
{
    const int index = tile->getUserValue();
    // A click on the selected tile is dropped, so the callback is not repeated for the same day;
    // the range checks protect the indexing below.
    if (m_locked || m_dates.empty() || index == m_selectedIndex || index < 0 || index >= int(m_dates.size()))
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    clearHoverItem();
    // Flags and looks are cleared on all tiles before the new one is set, so one day at most is
    // selected whatever the state was before.
    for (StripDate& date : m_dates)
        date.selected = false;
    for (ScrollViewItem* each : getItems())
        setTileLook(each, false);
    m_selectedIndex = m_currentIndex = index;
    setTileLook(tile, true);
    m_dates[size_t(index)].selected = true;
    scrollToIndex(index);
    if (m_selected)
        m_selected(m_dates[size_t(index)]);
}

// Brings the tile to the middle of the view, or rests at an end when it is close to one. With a
// view 350 wide, tiles of 50 and no gap, 7 fit and half is 3. Of 31 tiles, 0 to 2 go to the left
// end and 28 to 30 to the right end. Index 10 gives x = -(500 - 150) = -350, which leaves tiles 7
// to 9 before it.
void CalendarDateScroll::scrollToIndex(int index)
{
    const float width = getItemSize().width;
    const float gap = float(getItemGap());
    if (width + gap <= 0)
        return;
    const int visible = int(std::floor(getViewSize().width / (gap + width)));
    const int half = int(std::floor(visible * 0.5f));
    if (index < half) {
        m_scrollTarget = maxContainerOffset();
        scrollToOffsetAnimated(m_scrollTarget, 0.1f);
    } else if (index >= int(getItems().size()) - half) {
        m_scrollTarget = minContainerOffset();
        scrollToOffsetAnimated(m_scrollTarget, 0.1f);
    } else {
        const float x = -(int(index * width + index * gap) - half * width - half * gap);
        // The limit keeps a tile near the right end from pulling the strip past its last tile.
        m_scrollTarget = Vec2(std::max(x, minContainerOffset().x), getContentOffset().y);
        scrollToOffsetAnimated(m_scrollTarget, 0.2f);
    }
}

// Moves only the view: the selection stays and the callback is not called. From index 4 the step
// of 6 stops at 0.
void CalendarDateScroll::jumpToLeft()
{
    m_currentIndex = std::max(0, m_currentIndex - kJump);
    scrollToIndex(m_currentIndex);
}

void CalendarDateScroll::jumpToRight()
{
    m_currentIndex += kJump;
    APPLOG(applog::LOG_LEVEL_DEBUG, "m_iCurIndexVir = %d", m_currentIndex);
    m_currentIndex = std::min(m_currentIndex, int(getItems().size()));
    scrollToIndex(m_currentIndex);
}

void CalendarDateScroll::setViewSize(int width, int height)
{
    MyScrollView::setViewSize(Size(float(width), float(height)));
    const int tile = int(getItemSize().width);
    // When more than seven whole tiles would fit, the spare width becomes gaps: a width of 800
    // with tiles of 100 gives 800 / 100 = 8, so the gap is (800 - 700) / 7 = 14 in whole numbers.
    const bool spread = tile > 0 && width / tile > kMostTiles;
    setItemGap(spread ? (width - kMostTiles * tile) / kMostTiles : 0);
    // The gap changes the strip's length, so the layout has to be redone before the scroll reads
    // its limits.
    relayout(false);
    scrollToIndex(m_currentIndex);
}

void CalendarDateScroll::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* tile : getItems()) {
        // The selection itself is untouched; each tile is only coloured again for the state it
        // already has.
        const bool selected = m_selectedIndex >= 0 && tile->getUserValue() == m_selectedIndex;
        setTileLook(tile, selected);
    }
}
