/*
 * Keeps a bounded deque of ticks, newest at index 0, and shows it through a small pool of row
 * items whose user value is the index of the record they show. addTick turns a quote into a new
 * record, an update of the newest one, or nothing, and closes a finished minute with a summary
 * record. layoutRows sizes the pool and the content, then fillRows binds the whole pool; while
 * scrolling, scrollRows re-binds just the items that left the window. The content offset decides
 * which records are bound.
 */
#include "Classes/UIModule/ChartWindow/StockTickScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/ChartWindow/TickPanelColours.h"
#include "Classes/UIModule/ChartWindow/TickPanelRow.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

// User value of a parked row; being negative, it matches no record index in the lookups.
constexpr int kUnbound = -1;

uint32_t minuteOf(uint32_t time) { return time - time % 60; }

// "%H:%M" of the time in the display zone; empty when that is not after 1970.
std::string displayMinute(uint32_t time)
{
    // Summed in 64 bits so that a negative zone offset gives a value below zero instead of
    // wrapping around. The offset is already in the sum, hence gmtime_r below and not the local
    // time call.
    const int64_t shown = int64_t(time) + getTimeZoneOffset();
    if (shown <= 0)
        return "";
    const time_t seconds = time_t(shown);
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &parts);
    return text;
}

std::string priceFormatOf(const StockInfo* symbol) { return symbol != nullptr ? symbol->getPriceFormat() : "%g"; }

}  // namespace

StockTickScrollView* StockTickScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new StockTickScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

bool StockTickScrollView::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    if (!MyScrollView::initWithViewSize(viewSize, rowHeight))
        return false;
    setDirection(Direction::VERTICAL);
    setScrollCallback([this](MyScrollView*) { scrollRows(); });
    return true;
}

void StockTickScrollView::setViewSize(const Size& size)
{
    MyScrollView::setViewSize(size);
    if (m_rowHeight == 0)
        return;
    // The two extra rows cover one cut off at the top and one at the bottom: a height of 100 with
    // a step of 21 gives 4 + 2 = 6.
    m_wantedRows = int(size.height / rowStep()) + 2;
    layoutRows();
}

float StockTickScrollView::rowStep() const { return float(m_rowHeight) + float(m_itemGap); }

float StockTickScrollView::contentHeight() const
{
    return std::max(float(m_records.size()) * rowStep(), m_viewSize.height);
}

// The offset y runs from view height minus content height at the newest record up to 0 at the
// oldest. With a view of 200, a content of 1000 and an offset of -737, 63 lie above the view, so a
// step of 21 gives index 3.
size_t StockTickScrollView::firstInView() const
{
    const float above = getContentOffset().y + getContentSize().height - m_viewSize.height;
    if (above <= 0 || m_records.empty())
        return 0;
    return std::min(size_t(above / rowStep()), m_records.size() - 1);
}

void StockTickScrollView::layoutRows()
{
    const Size rowSize(m_viewSize.width, float(m_rowHeight) - 1);
    const size_t wanted = std::min(size_t(std::max(m_wantedRows, 0)), m_records.size());
    while (m_rows.size() < wanted) {
        Label* time = Label::create("", Quorvan::MainFontFile, TickPanelColour::RowFontSize * Quorvan::UIScale);
        ScrollViewItem* row = createTickPanelRow(rowSize, time, "");
        if (row == nullptr)
            break;
        // New rows start parked and hidden; fillRows at the end binds them.
        row->setUserValue(kUnbound);
        row->setVisible(false);
        getContainer()->addChild(row);
        m_rows.push_back(row);
    }
    while (m_rows.size() > wanted) {
        m_rows.back()->removeFromParent();
        m_rows.pop_back();
    }
    // The content size has to be set before fillRows, because firstInView reads it to find the
    // record to start from.
    MyScrollView::setContentSize(Size(m_viewSize.width, contentHeight()));
    fillRows();
}

void StockTickScrollView::fillRows()
{
    m_firstBound = firstInView();
    for (size_t i = 0; i < m_rows.size(); ++i)
        bindRow(m_rows[i], m_firstBound + i);
}

void StockTickScrollView::scrollRows()
{
    const size_t first = firstInView();
    if (first == m_firstBound || m_rows.empty())
        return;
    m_firstBound = first;
    const size_t end = first + m_rows.size();
    // The records of the new window that no row shows yet, and the rows
    // that fell out of it.
    std::vector<bool> shown(m_rows.size(), false);
    std::vector<ScrollViewItem*> freed;
    for (ScrollViewItem* row : m_rows) {
        const int index = row->getUserValue();
        if (index >= 0 && size_t(index) >= first && size_t(index) < end && size_t(index) < m_records.size())
            shown[size_t(index) - first] = true;
        else
            freed.push_back(row);
    }
    // Rows still inside the window keep their binding and are not redrawn. With 6 rows and the
    // first record going from 3 to 4, the window is 4 to 9: the row of record 3 is freed and takes
    // record 9. Offsets past the last record park the row through bindRow.
    size_t next = 0;
    for (size_t offset = 0; offset < shown.size() && next < freed.size(); ++offset)
        if (!shown[offset])
            bindRow(freed[next++], first + offset);
}

void StockTickScrollView::bindRow(ScrollViewItem* row, size_t index)
{
    if (index >= m_records.size()) {
        row->setUserValue(kUnbound);
        row->setVisible(false);
        return;
    }
    row->setUserValue(int(index));
    // The y axis points up, so the newest record gets the highest position: with a content of 210
    // and a step of 21, record 0 is at 189 and record 9 at 0.
    row->setPosition(0, contentHeight() - float(index + 1) * rowStep());
    row->setVisible(true);
    drawRow(row);
}

// The row must be bound to an existing record, as its user value indexes m_records unchecked. A
// summary shows its tick count in place of the price, and dashes for the change when there was no
// earlier summary to compare with.
void StockTickScrollView::drawRow(ScrollViewItem* row)
{
    const TickRecord& record = m_records[size_t(row->getUserValue())];
    Label* price = tickRowValue(row);
    Label* change = tickRowRightValue(row);
    tickRowCaption(row)->setString(displayMinute(record.time));
    char text[32];
    if (record.count > 0) {
        std::snprintf(text, sizeof text, "%d", record.count);
        price->setString(text);
        if (record.first != 0) {
            change->setString("---");
        } else {
            std::snprintf(text, sizeof text, "%.2f", double(record.change));
            change->setString(text);
        }
        price->setColor(SkinDataBase::getCurColor(TickPanelColour::Value));
        change->setColor(SkinDataBase::getCurColor(TickPanelColour::Value));
        return;
    }
    price->setString(StockInfo::formatWith(priceFormatOf(m_symbol), record.price));
    std::snprintf(text, sizeof text, "%.2f", double(record.change));
    change->setString(text);
    // A change of 0 counts as not up, so it takes the Down colour, or the Up colour when inverted.
    const bool up = (record.change > 0) != m_colorInverted;
    const Color3B& colour = SkinDataBase::getCurColor(up ? TickPanelColour::Up : TickPanelColour::Down);
    price->setColor(colour);
    change->setColor(colour);
}

ScrollViewItem* StockTickScrollView::rowOfRecord(size_t index) const
{
    for (ScrollViewItem* row : m_rows)
        if (row->getUserValue() == int(index))
            return row;
    return nullptr;
}

ScrollViewItem* StockTickScrollView::rowOfTime(uint32_t time) const
{
    for (ScrollViewItem* row : m_rows) {
        const int index = row->getUserValue();
        if (index >= 0 && size_t(index) < m_records.size() && m_records[size_t(index)].time == time)
            return row;
    }
    return nullptr;
}

void StockTickScrollView::putInFront(const TickRecord& record)
{
    m_records.push_front(record);
    if (m_records.size() > kMaxRecords)
        m_records.pop_back();
}

// Takes one of three paths: a tick with the time of the newest record overwrites its price and
// change, a repeat of the newest price within the minute is dropped and not counted, and anything
// else becomes a new record.
void StockTickScrollView::addTick(uint32_t time, const QuoteRecord& quote)
{
    // Both rows are looked up before anything is inserted, since putInFront shifts the record
    // indices. A row for record 0 means that the list stands at the newest tick.
    ScrollViewItem* rowNew = rowOfTime(time);
    ScrollViewItem* rowTop = m_records.empty() ? nullptr : rowOfRecord(0);
    const bool listed = !m_records.empty() && !m_rows.empty();
    if (listed && m_records.front().time == time) {
        m_records.front().price = quote.last;
        m_records.front().change = quote.change;
        if (rowNew != nullptr && rowTop != nullptr)
            drawRow(rowNew);
        return;
    }
    const std::string format = priceFormatOf(m_symbol);
    const bool sameMinute = !m_records.empty() && minuteOf(m_records.front().time) == minuteOf(time);
    if (listed && sameMinute && m_records.front().price == quote.last &&
        StockInfo::formatWith(format, m_records.front().price) == StockInfo::formatWith(format, quote.last))
        return;

    // Counts the ticks of the running minute and closes it when a tick of another minute arrives.
    // Ticks at 10:00:05, 10:00:40 and 10:01:02 with differing prices put a summary with count 2
    // and time 10:00:40 in front, then the third tick before it.
    if (m_records.empty()) {
        m_minuteCount = 1;
    } else if (sameMinute) {
        ++m_minuteCount;
    } else {
        const TickRecord& newest = m_records.front();
        TickRecord summary{newest.time, 0, 0, m_minuteCount, 0};
        if (m_firstSummary) {
            summary.first = 1;
            m_firstSummary = false;
        } else if (m_lastSummaryPrice != 0) {
            // Percentage move between the closing prices of two summarised minutes: from 100 to
            // 102 gives 2. The zero check above guards the division.
            summary.change = (newest.price - m_lastSummaryPrice) / m_lastSummaryPrice * 100;
        }
        m_lastSummaryPrice = newest.price;
        m_minuteCount = 1;
        putInFront(summary);
    }
    putInFront(TickRecord{time, quote.last, quote.change, 0, 0});

    if (rowNew == nullptr && (rowTop != nullptr || m_rows.empty()))
        layoutRows();
    // The view follows new ticks only if the newest record had a row before the insertion, or if
    // the list has a single row, as after the first tick.
    if (rowTop != nullptr || m_rows.size() == 1) {
        scrollToTop();
    } else if (m_records.size() > m_rows.size()) {
        // Scrolled away from the newest: the list keeps its length.
        m_records.pop_back();
    }
}

void StockTickScrollView::scrollToTop()
{
    // The lowest offset, at which firstInView finds nothing above the view; a content as tall as
    // the view gives 0.
    setContentOffset(Vec2(0, m_viewSize.height - getContentSize().height), false);
}

void StockTickScrollView::setColorInverted(bool inverted)
{
    m_colorInverted = inverted;
    fillRows();
}

void StockTickScrollView::setStock(StockInfo* symbol)
{
    m_symbol = symbol;
    refreshView();
    // m_rows holds plain pointers to children of the container, so they are dropped together with
    // the refresh that empties it. The next addTick finds no rows and builds them anew through
    // layoutRows.
    m_rows.clear();
    m_records.clear();
    m_firstSummary = true;
    m_minuteCount = 1;
    m_lastSummaryPrice = 0;
    m_wantedRows = kRowsBeforeLayout;
    MyScrollView::setContentSize(m_viewSize);
}

void StockTickScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : m_rows) {
        row->setColor(SkinDataBase::getCurColor(TickPanelColour::Row));
        row->setOpacity(TickPanelColour::RowOpacity);
        tickRowCaption(row)->setColor(SkinDataBase::getCurColor(TickPanelColour::Caption));
        // Parked rows get the skin colours too but have no record to draw. For bound ones drawRow
        // picks the value colours again, as these depend on the record.
        const int index = row->getUserValue();
        if (index >= 0 && size_t(index) < m_records.size())
            drawRow(row);
    }
}
