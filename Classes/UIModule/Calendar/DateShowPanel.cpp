/*
 * Runs a month picker: a header with year, month and arrows above a grid of day cells. m_shownYear
 * and m_shownMonth hold the month on view, while the selected day lives in CalendarData and is
 * written here only when a day is chosen. The arrows and the two drop-down lists change the shown
 * month and call showMonth, which rebuilds the grid; a day click goes through onDaySelected to
 * deliverDate. initPanel must have succeeded first, since it works out the column width and the
 * grid's top.
 */
#include "Classes/UIModule/Calendar/DateShowPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/DateShowItem.h"
#include "Classes/UIModule/Calendar/MonthYearScrollView.h"
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "os/DateTime.h"

#include <string>

using namespace engine;

namespace {

// Marks the year cell and is not the year on view, which is in m_shownYear. It only has to be
// above 12, the test by which listFor and showMonthYearList tell it from the month cell, whose
// value is 1.
constexpr int kYearCellValue = 2017;
// Day cells get the tags 101 to 131.
constexpr int kDayTagBase = 100;
constexpr int kDayZ = 1;
constexpr int kListZ = 10;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

std::string monthName(int month)
{
    return LanguageDataBase::getText("riliMonth_" + std::to_string(month));
}

}  // namespace

DateShowPanel* DateShowPanel::create(const Color3B& colour, const Size& size)
{
    auto* picker = new DateShowPanel();
    return autoreleasedIf(picker, picker->initPanel(colour, size, false));
}

int DateShowPanel::weekdayOf(int year, int month, int day)
{
    // 1970-01-01 was a Thursday.
    const int64_t days = os::daysFromCivil(year, month, day);
    // Gives 0 for Sunday to 6 for Saturday. Day 0 gives 4, Thursday. Before 1970 the inner
    // remainder can be negative, which the added 7 makes up for: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, Wednesday.
    return int(((days % 7) + 7 + 4) % 7);
}

// The distance between two firsts of the month takes care of leap years: 1 February to 1 March
// 2024 is 29 days. For December the month passed is 13, which daysFromCivil has to take as the
// next January.
int DateShowPanel::daysInMonth(int year, int month)
{
    return int(os::daysFromCivil(year, month + 1, 1) - os::daysFromCivil(year, month, 1));
}

DateShowPanel::DateShowPanel()
{
    // initPanel writes the header from these before showPanel sets them again, so they need a real
    // month from the start.
    const CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    m_shownYear = selected.year;
    m_shownMonth = selected.month;
}

DateShowPanel::~DateShowPanel() = default;

// Makes the year or month cell of the header and adds it to the panel. A null result makes
// initPanel fail; the value tells the two cells apart when one is pressed.
DateShowItem* DateShowPanel::addHeaderCell(const Size& size, const std::string& text, int value, float x, float y)
{
    DateShowItem* cell = DateShowItem::create(size, text, false);
    if (cell == nullptr)
        return nullptr;
    cell->setFontSize(14 * Quorvan::UIScale);
    cell->setAnchorPoint(Vec2(0.5f, 0.5f));
    cell->setClickCallback([this](DateShowItem* pressed) { showMonthYearList(pressed); });
    cell->setPosition(x, y);
    cell->setValue(value);
    cell->setMouseEnabled(true);
    addChild(cell);
    return cell;
}

bool DateShowPanel::initPanel(const Color3B& colour, const Size& size, bool framed)
{
    if (!PopuPanelBase::initPanel(colour, size, framed))
        return false;
    setSwallowMode(kSwallowInside);
    setMaskShown(false);
    const float s = Quorvan::UIScale;
    const float width = size.width;
    m_margin = int(width / 20);

    m_prevButton = PanelButton::create("rili_left_normal.png", "rili_left_selected.png");
    m_nextButton = PanelButton::create("rili_right_normal.png", "rili_right_selected.png");
    if (m_prevButton == nullptr || m_nextButton == nullptr)
        return false;
    const float buttonHeight = m_prevButton->getContentSize().height;
    int rowY = int(size.height - 10 * s - buttonHeight / 2);
    m_prevButton->setAnchorPoint(Vec2(0, 0.5f));
    m_prevButton->setPosition(float(m_margin), float(rowY));
    m_prevButton->clickCallback = [this](PanelButton*) { onPrevMonth(); };
    addChild(m_prevButton);

    // Used only for measuring and never added to the panel. Both header cells take their size from
    // the name of the first month shown and keep it when their text changes.
    Label* measure = Label::create(monthName(m_shownMonth), Quorvan::MainFontFile, 14 * s);
    if (measure == nullptr)
        return false;
    const Size cellSize(measure->getContentSize().width + 20 * s, measure->getContentSize().height + 10 * s);
    // The month stands right of the centre and the year left of it, each 0.65 of a cell away. With
    // a width of 300 and cells 80 wide the centres are at about 202 and 98, leaving 24 between the
    // cells.
    m_monthCell = addHeaderCell(cellSize, monthName(m_shownMonth), 1, float(int(cellSize.width * 0.65f + width / 2)),
                                float(rowY));
    m_yearCell = addHeaderCell(cellSize, std::to_string(m_shownYear), kYearCellValue,
                               float(int(width / 2 - cellSize.width * 0.65f)), float(rowY));
    if (m_monthCell == nullptr || m_yearCell == nullptr)
        return false;

    m_nextButton->setAnchorPoint(Vec2(1, 0.5f));
    m_nextButton->setPosition(float(int(width - m_margin)), float(rowY));
    m_nextButton->clickCallback = [this](PanelButton*) { onNextMonth(); };
    addChild(m_nextButton);

    rowY = int(rowY - buttonHeight / 2 - 15 * s);
    // Rounded down, so what is left over stays free at the right: a width of 300 has a margin of
    // 15 and columns of 270 / 7 = 38.
    m_columnWidth = int((width - 2 * m_margin) / 7);
    float nameHeight = 0;
    for (int i = 1; i <= 7; ++i) {
        // Sunday first: its key is numbered 7.
        Label* name = Label::create(LanguageDataBase::getText("Week_" + std::to_string(i == 1 ? 7 : i - 1)),
                                    Quorvan::MainFontFile, 11 * s);
        if (name == nullptr)
            return false;
        name->setAnchorPoint(Vec2(0.5f, 1));
        // The half step centres each name over its column: with columns of 38 and a margin of 15
        // the first one is at 34.
        name->setPosition(float(int((i - 0.5f) * m_columnWidth + m_margin)), float(rowY));
        addChild(name);
        m_weekLabels.push_back(name);
        nameHeight = name->getContentSize().height;
    }
    // The separator lies on this line, and showMonth measures its rows down from it.
    m_gridTop = int(rowY - nameHeight - 10 * s);

    m_separator = Sprite::create();
    m_separator->setTextureRect(Rect(0, 0, width, s));
    m_separator->setAnchorPoint(Vec2::ZERO);
    m_separator->setPosition(0, float(m_gridTop));
    addChild(m_separator);
    applySkin();
    return true;
}

void DateShowPanel::hideSeparator()
{
    if (m_separator != nullptr)
        m_separator->setVisible(false);
}

// Switches the header's cells and arrows together; showPanel turns them on and hidePanel off. The
// null checks allow for controls that have not been made.
void DateShowPanel::setHeaderEnabled(bool enabled)
{
    for (DateShowItem* cell : {m_monthCell, m_yearCell})
        if (cell != nullptr)
            cell->setTouchEnabled(enabled, false);
    for (PanelButton* button : {m_prevButton, m_nextButton})
        if (button != nullptr)
            button->setEventsEnabled(enabled);
}

// Opens on the selected day's month each time, whatever month was on view when the panel was
// closed.
void DateShowPanel::showPanel()
{
    PopuPanelBase::showPanel();
    setHeaderEnabled(true);
    const CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    m_shownYear = selected.year;
    m_shownMonth = selected.month;
    showMonth(m_shownYear, m_shownMonth);
}

void DateShowPanel::hidePanel()
{
    CalendarData* store = CalendarData::getInstance();
    // The store holds the picker's month only while the panel is open; -1 stands for none.
    store->pickerYear = -1;
    store->pickerMonth = -1;
    // Not at once, because a day cell's own click can lead here through deliverDate.
    dropDayCells(false);
    PopuPanelBase::hidePanel();
    setHeaderEnabled(false);
}

// Takes the day cells off the panel, either now or through an action. Touch is switched off first,
// so that a cell still waiting for its removal takes no more presses. The list is emptied in both
// cases, so hover handling no longer reaches them.
void DateShowPanel::dropDayCells(bool atOnce)
{
    for (DateShowItem* cell : m_dayCells) {
        cell->setTouchEnabled(false, false);
        if (atOnce)
            cell->removeFromParent();
        else
            // The cell may be the one whose release is being handled.
            cell->runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
    }
    m_dayCells.clear();
}

// Writes the header, records the month in the store and replaces the grid. The callers here set
// m_shownYear and m_shownMonth beforehand, because onDaySelected builds the date from those and
// not from these arguments.
void DateShowPanel::showMonth(int year, int month)
{
    if (m_monthCell != nullptr)
        m_monthCell->setText(monthName(month));
    if (m_yearCell != nullptr)
        m_yearCell->setText(std::to_string(year));
    CalendarData* store = CalendarData::getInstance();
    store->pickerYear = year;
    store->pickerMonth = month;

    const float s = Quorvan::UIScale;
    const Size cellSize(float(m_columnWidth), m_columnWidth * 0.8f);
    float y = float(int(m_gridTop - 8 * s));
    // Removed at once, so that old and new cells, which use the same tags, are not on the panel
    // together.
    dropDayCells(true);
    // It may point to a cell that has just been removed, which the next onDaySelected must not
    // touch.
    m_chosenCell = nullptr;

    const CalendarDate& today = store->today;
    const CalendarDate& selected = store->selectedDate;
    const int days = daysInMonth(year, month);
    // Above every weekday, so the first day would always pass the row test below; that is why the
    // test also asks for day > 1. In a month starting on a Wednesday (3), day 5 is the first
    // Sunday, and 0 < 6 moves on to the second row.
    int previousWeekday = 7;
    for (int day = 1; day <= days; ++day) {
        const bool isToday = year == today.year && month == today.month && day == today.day;
        DateShowItem* cell = DateShowItem::createDay(cellSize, day, isToday);
        if (cell == nullptr)
            continue;
        cell->setFontSize(11 * s);
        cell->setAnchorPoint(Vec2(0, 1));
        const int weekday = weekdayOf(year, month, day);
        // A new row starts on every Sunday after the first day.
        if (day > 1 && weekday < previousWeekday)
            y = float(int(y - cellSize.height));
        previousWeekday = weekday;
        // The weekday is the column number, with Sunday as 0 at the left margin.
        cell->setPosition(float(m_columnWidth * weekday + m_margin), y);
        cell->setClickCallback([this](DateShowItem* pressed) { onDaySelected(pressed); });
        addChild(cell, kDayZ, day + kDayTagBase);
        if (m_markSelectedDay && year == selected.year && month == selected.month && day == selected.day)
            cell->setChosen(true);
        // Presses count only inside the picker.
        cell->setClipNode(this);
        m_dayCells.push_back(cell);
    }
    // Sent last, when the store and the grid both have the new month.
    store->notifyDataUpdate();
}

void DateShowPanel::onPrevMonth()
{
    // Going back from January leads to December of the year before: 2024-1 becomes 2023-12.
    // onNextMonth does the reverse.
    if (--m_shownMonth < 1) {
        m_shownMonth = 12;
        --m_shownYear;
    }
    showMonth(m_shownYear, m_shownMonth);
}

void DateShowPanel::onNextMonth()
{
    if (++m_shownMonth > 12) {
        m_shownMonth = 1;
        ++m_shownYear;
    }
    showMonth(m_shownYear, m_shownMonth);
}

void DateShowPanel::deliverDate()
{
    // Called before the panel closes, as hidePanel resets the picker's month in the store and
    // drops the day cells.
    if (m_chosen)
        m_chosen(this);
    if (m_closeAfterChoosing)
        hidePanel();
}

void DateShowPanel::onDaySelected(DateShowItem* cell)
{
    if (m_chosenCell != nullptr)
        m_chosenCell->setChosen(false);
    m_chosenCell = cell;
    cell->setChosen(true);
    // The press that closed a list a moment ago chooses nothing.
    for (MonthYearSelectPanel* list : {m_yearList, m_monthList}) {
        if (list != nullptr && list->isClosing()) {
            // Both lists lose the mark, so that only this one press is ignored and the next one
            // counts.
            for (MonthYearSelectPanel* other : {m_yearList, m_monthList})
                if (other != nullptr)
                    other->setClosing(false);
            cell->setChosen(false);
            return;
        }
    }
    // The reference changes the store's date in place, so the new day is already there when
    // deliverDate calls the receiver.
    CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    selected.year = m_shownYear;
    selected.month = m_shownMonth;
    selected.day = cell->getValue();
    selected.updateText();
    if (m_deliverOnChoose)
        deliverDate();
}

// Gives the year or month list that belongs to the header cell, made on the first request and
// reused afterwards. The local list is a reference to the member, so assigning to it stores the
// new panel; after a failed creation the member stays null and the next press tries again.
MonthYearSelectPanel* DateShowPanel::listFor(DateShowItem* headerCell)
{
    const bool years = headerCell->getValue() > 12;
    MonthYearSelectPanel*& list = years ? m_yearList : m_monthList;
    if (list != nullptr)
        return list;
    const float s = Quorvan::UIScale;
    const int rowHeight = int(34 * s);
    const int rows = MonthYearSelectPanel::kVisibleRows;
    list = MonthYearSelectPanel::create(skin()[7], Size(float(int(60 * s)), float(rows * rowHeight)));
    if (list == nullptr)
        return nullptr;
    if (years) {
        list->setOwnerHandler([this](ScrollViewItem* row) { onYearChosen(row); });
        list->buildYearList(m_shownYear, rowHeight, rows);
    } else {
        list->setOwnerHandler([this](ScrollViewItem* row) { onMonthChosen(row); });
        list->buildMonthList(m_shownMonth, rowHeight, rows);
    }
    list->setAnchorPoint(Vec2(0.5f, 1));
    // Anchored at its top centre, the list is centred on the pressed cell, with its top edge one
    // cell height above the panel's.
    list->setPosition(float(int(headerCell->getPositionX())),
                      float(int(getContentSize().height + headerCell->getContentSize().height)));
    addChild(list, kListZ);
    return list;
}

void DateShowPanel::showMonthYearList(DateShowItem* headerCell)
{
    if (MonthYearSelectPanel* list = listFor(headerCell)) {
        // Set at every opening, because the list is reused and the arrows may have changed the
        // month since it was built.
        list->setYearsAhead(m_yearsAhead);
        list->setSelected(headerCell->getValue() > 12 ? m_shownYear : m_shownMonth);
        list->showPanel();
    }
    // The cell drops its hover look.
    headerCell->setChosen(false);
}

void DateShowPanel::onMonthChosen(ScrollViewItem* row)
{
    m_monthCell->setText(row->getText());
    // The row's tag is the month number. The grid is rebuilt only for a different month, so
    // choosing the current one just closes the list.
    const int month = row->getTag();
    m_monthList->hidePanel();
    if (month != m_shownMonth) {
        m_shownMonth = month;
        showMonth(m_shownYear, month);
    }
}

void DateShowPanel::onYearChosen(ScrollViewItem* row)
{
    m_yearCell->setText(row->getText());
    // Here the tag is the year itself; the shown month is kept.
    const int year = row->getTag();
    m_yearList->hidePanel();
    if (year != m_shownYear) {
        m_shownYear = year;
        showMonth(year, m_shownMonth);
    }
}

// Passes the pointer to the day cells while it is inside the panel, and once more after it has
// left, so that the last hovered cell can drop its look. m_hovering remembers that this final pass
// is still due. The result is true only inside the panel.
bool DateShowPanel::onMouseMoveAt(float x, float y)
{
    const Vec2 point(x, y);
    if (Node::hitTest(int(x), int(y))) {
        for (DateShowItem* cell : m_dayCells)
            cell->updateHovering(point);
        m_hovering = true;
        return true;
    }
    if (m_hovering) {
        m_hovering = false;
        for (DateShowItem* cell : m_dayCells)
            cell->updateHovering(point);
    }
    return false;
}

bool DateShowPanel::hitTestTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    const int x = int(location.x);
    const int y = int(location.y);
    // A touch on the extra node, when one is set, counts as a touch on the panel even outside its
    // bounds.
    return Node::hitTest(x, y) || (m_extraHitNode != nullptr && m_extraHitNode->hitTest(x, y));
}

// The null checks let this run before initPanel has made the buttons and the separator; the week
// names are simply an empty list until then.
void DateShowPanel::applySkin()
{
    PopuPanelBase::applySkin();
    for (PanelButton* button : {m_prevButton, m_nextButton})
        if (button != nullptr)
            button->setImageColor(skin()[5]);
    if (m_separator != nullptr)
        m_separator->setColor(skin()[11]);
    for (Label* label : m_weekLabels)
        label->setColor(skin()[5]);
}
