/*
 * Keeps the lists of open tickets, positions and history ready for display, together with their
 * filter dates and captions. The list getters hand out references to cached rows and renew them
 * only when the kind, a force flag or a change mark calls for it. For history, ensureHistoryRange
 * first asks the server for a date range that is not held yet, and rebuildHistory later merges the
 * newly closed tickets into the sorted ones and writes rows with day headers. Position and history
 * rows hold pointers to records kept elsewhere in the store, so clearAll empties rows and records
 * together.
 */
#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

// The local calendar day of seconds since 1970 into `day`, and the seconds
// of that day's local midnight. The clock time taken off is right unless the
// zone's offset changed since midnight; a check of the result finds that
// case, and only then the slower conversion back runs.
int64_t localMidnight(int64_t seconds, std::tm& day)
{
    const time_t at = time_t(seconds);
    day = std::tm{};
    localtime_r(&at, &day);
    // At 14:30:05 local time this takes off 52205 seconds.
    const time_t guess = time_t(seconds - (day.tm_hour * 3600 + day.tm_min * 60 + day.tm_sec));
    std::tm check{};
    // If the clock went forward an hour that morning, the guess made at 14:30 lands on 23:00 of
    // the day before; if it went back, on 01:00. Both fail this check.
    if (localtime_r(&guess, &check) != nullptr && check.tm_hour == 0 && check.tm_min == 0 && check.tm_sec == 0 &&
        check.tm_mday == day.tm_mday)
        return int64_t(guess);
    std::tm midnight = day;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    // With -1, mktime works out for itself whether summer time held at midnight, instead of taking
    // over the flag of the later clock time.
    midnight.tm_isdst = -1;
    return int64_t(std::mktime(&midnight));
}

// "<filter title>: [<side>]" for the direction 1 (sell) or 2 (buy), else "".
std::string directionText(int32_t direction)
{
    if (direction != 1 && direction != 2)
        return "";
    return LanguageDataBase::getText("filter_title_0") + ": [" +
           LanguageDataBase::getText(direction == 1 ? "recordToSell" : "recordBuy") + "]";
}

} // namespace

// Reads the date as local time and returns seconds since 1970. A year of 0 stands for a date that
// is not set and gives 0, which ensureHistoryRange tests for.
int64_t OrderRecordManager::makeTime(const OrderFilterDate& date)
{
    if (date.year == 0)
        return 0;
    std::tm local{};
    local.tm_sec = date.second;
    local.tm_min = date.minute;
    local.tm_hour = date.hour;
    local.tm_mday = date.day;
    // std::tm counts months from 0 and years from 1900, so month 3 becomes 2 and year 2000 becomes
    // 100.
    local.tm_mon = date.month - 1;
    local.tm_year = date.year - 1900;
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

// ---- open tickets and positions

const OrderRecordManager::OrderRows& OrderRecordManager::getOrderList(int32_t kind, bool force)
{
    // The kind only names the caption; the rows are sorted whenever they
    // changed.
    if (kind != m_openKind || force || m_openDirty) {
        m_openKind = kind;
        // Only the dirty mark leads to a sort; a new kind or a forced call alone leaves the order
        // as it is.
        if (m_openDirty) {
            m_openDirty = false;
            // The latest open time comes first. The stable sort leaves tickets opened at the same
            // moment in the order they had, so their rows do not swap places.
            std::stable_sort(m_openRows.begin(), m_openRows.end(), [](const OrderRow& a, const OrderRow& b) {
                return a.record->detail.openTime > b.record->detail.openTime;
            });
        }
    }
    return m_openRows;
}

// With the same kind and no force the rows come back as they stand, so positions that changed in
// the meantime need a forced call to be filtered again.
const OrderRecordManager::PositionRows& OrderRecordManager::getPositionList(int32_t kind, bool force)
{
    if (kind == m_positionKind && !force)
        return m_positionRows;
    m_positionKind = kind;
    m_positionRows.clear();
    for (auto& entry : m_positions) {
        const DemoPositionRecord& record = entry.second.record;
        // Kinds 0 and 5 take both sides, 1 the short positions and 2 the long ones. Another kind,
        // such as 3, matches nothing and gives an empty list.
        const bool wanted = (kind == 0 || kind == 5) || (kind == 1 && !record.isLong) || (kind == 2 && record.isLong);
        // Positions without hands are left out. The row points into m_positions, so it is valid
        // only while that entry exists.
        if (wanted && record.hands != 0)
            m_positionRows[entry.first] = &entry.second;
    }
    return m_positionRows;
}

// ---- history

const OrderRecordManager::OrderRows& OrderRecordManager::getHistoryList(int32_t kind, bool force)
{
    // The change marks are not looked at here: with the same kind and no force they stay set and
    // wait for a later call.
    if (kind == m_historyKind && !force)
        return m_historyRows;
    m_historyKind = kind;
    // Kind 3 turns the date filter on for rebuildHistory and makes getHistoryFilterText show the
    // dates instead of the direction.
    m_dateFilter = kind == 3;
    // Even a forced call skips the rebuild while neither mark is set.
    if (!m_historyChanged && !m_filterChanged)
        return m_historyRows;
    m_historyChanged = false;
    m_filterChanged = false;
    rebuildHistory();
    return m_historyRows;
}

// Brings m_closed up to date, keeping it sorted by LaterFirst, and then writes all rows anew: a
// header before the first shown ticket of each day, the tickets, and where needed the end row.
void OrderRecordManager::rebuildHistory()
{
    const int64_t beginSeconds = makeTime(m_historyBegin);
    const int64_t endSeconds = makeTime(m_historyEnd);
    const int64_t start = beginSeconds * 1000;
    // Ticket times are in milliseconds, the dates in whole seconds. The added 999 takes in the
    // whole last second: an end of 10 s becomes 10999 ms.
    const int64_t end = endSeconds * 1000 + 999;
    // With rangeComplete set, the filter's bounds are noted as held, so a later range inside them
    // counts as covered both here and in ensureHistoryRange.
    if (m_flags.rangeComplete) {
        m_flags.rangeFirstTime = start;
        m_flags.rangeLastTime = end;
    }
    // The range is covered if the history reaches back to its start, or if the held range encloses
    // it: 1000 to 5999 covers 2000 to 4999. A historyFirstTime of 0 means that no such time is
    // known.
    const bool covered = (m_flags.historyFirstTime != 0 && m_flags.historyFirstTime <= start) ||
                         (m_flags.rangeFirstTime <= start && m_flags.rangeLastTime >= end);

    if (!m_newlyClosed.empty()) {
        // A page's tickets mostly lie beyond one end of those kept (a later
        // page, or an older one): they go in where they start, and only the
        // kept tickets among their times are merged with them.
        std::sort(m_newlyClosed.begin(), m_newlyClosed.end(), LaterFirst());
        // With kept times 90, 80, 50, 40, the new tickets 70 and 60 find both ends at index 2 and
        // go in there with nothing to merge. New tickets 85 and 45 give the indexes 1 and 3, so
        // only 80 and 50 are merged with them.
        const auto first = std::lower_bound(m_closed.begin(), m_closed.end(), m_newlyClosed.front(), LaterFirst());
        const auto last = std::upper_bound(first, m_closed.end(), m_newlyClosed.back(), LaterFirst());
        // The ends are kept as offsets because the insert makes iterators into m_closed invalid.
        const std::ptrdiff_t from = first - m_closed.begin();
        const std::ptrdiff_t at = last - m_closed.begin();
        m_closed.insert(last, m_newlyClosed.begin(), m_newlyClosed.end());
        std::inplace_merge(m_closed.begin() + from, m_closed.begin() + at,
                           m_closed.begin() + at + std::ptrdiff_t(m_newlyClosed.size()), LaterFirst());
        m_newlyClosed.clear();
    }
    m_historyRows.clear();
    // The rows' room only grows, and then with room to spare: a room made
    // to measure for every page was a fresh block of memory each time.
    const size_t rows = m_closed.size() * 2 + 1;
    // Two rows per ticket and one more is the most there can be: a header for each ticket and the
    // end row. Ten tickets need up to 21 rows, and the reserve then makes room for 42.
    if (m_historyRows.capacity() < rows)
        m_historyRows.reserve(rows * 2);
    // The tickets come later first, so a ticket before the current day's
    // midnight starts an earlier day: the local day is worked out once per
    // day, not once per ticket.
    int64_t dayFirst = std::numeric_limits<int64_t>::max();
    std::string header;
    bool headerDue = false;
    for (DemoOrderRecord* ticket : m_closed) {
        const int64_t seconds = ticket->detail.openTime / 1000;
        // dayFirst begins at the largest value, so the first ticket opens a day without a special
        // case.
        if (seconds < dayFirst) {
            std::tm day{};
            dayFirst = localMidnight(seconds, day);
            header = std::to_string(day.tm_year + 1900) + "/" + std::to_string(day.tm_mon + 1) + "/" +
                     std::to_string(day.tm_mday);
            headerDue = true;
        }
        // The filter tests the day's midnight, so a day is kept or left out as a whole. The header
        // of a day left out is not written, because the next earlier day replaces its text first.
        if (m_dateFilter && (dayFirst < beginSeconds || dayFirst > endSeconds))
            continue;
        if (headerDue) {
            // The header rows share one record and differ only in their key, which holds the date
            // text.
            m_historyRows.push_back({header, &m_dayHeaderRow});
            headerDue = false;
        }
        m_historyRows.push_back({ticket->id, ticket});
    }
    // The end row closes the list as long as the whole history is not loaded and the range is not
    // covered.
    if (!m_flags.historyComplete && !covered)
        m_historyRows.push_back({kHistoryEndKey, &m_historyEndRow});
}

// Takes the ticket out of the closed lists only; m_historyRows keeps its row until rebuildHistory
// runs again.
void OrderRecordManager::dropClosed(DemoOrderRecord* ticket)
{
    const auto waiting = std::find(m_newlyClosed.begin(), m_newlyClosed.end(), ticket);
    if (waiting != m_newlyClosed.end()) {
        m_newlyClosed.erase(waiting);
        return;
    }
    // The binary search narrows the list to tickets that compare equal, and the pointer then picks
    // the right one. This needs the ticket's sort values to be the same as when it was put in.
    const auto range = std::equal_range(m_closed.begin(), m_closed.end(), ticket, LaterFirst());
    const auto found = std::find(range.first, range.second, ticket);
    if (found != range.second)
        m_closed.erase(found);
}

// Looks at the key of the last row, so a call without an end row changes nothing.
void OrderRecordManager::removeHistoryEndRow()
{
    if (!m_historyRows.empty() && m_historyRows.back().key == kHistoryEndKey)
        m_historyRows.pop_back();
}

// Returns true if the rows can be built from what is held, and false if a page was requested and
// the caller has to wait for it.
bool OrderRecordManager::ensureHistoryRange()
{
    const int64_t beginSeconds = makeTime(m_historyBegin);
    const int64_t endSeconds = makeTime(m_historyEnd);
    const int64_t start = beginSeconds * 1000;
    const int64_t end = endSeconds * 1000 + 999;
    m_flags.rangeComplete = true;
    // An unset date or a start after the end asks for nothing and counts as ready.
    if (m_flags.historyComplete || beginSeconds == 0 || endSeconds == 0 || start > end ||
        (m_flags.historyFirstTime != 0 && m_flags.historyFirstTime <= start) ||
        (m_flags.rangeFirstTime <= start && m_flags.rangeLastTime >= end))
        return true;
    // Cleared before the request goes out, so that a rebuild before the answer does not note the
    // range as held.
    m_flags.rangeComplete = false;
    CHandleTransactionMsg::getInstance()->requestHistoryPage(1, start, end);
    return false;
}

void OrderRecordManager::setHistoryBeginDate(const OrderFilterDate& date)
{
    m_historyBegin = date;
    // The flag spoke for the old bounds. Left set, it would make rebuildHistory note the new range
    // as held without its tickets.
    m_flags.rangeComplete = false;
    m_filterChanged = true;
}

void OrderRecordManager::setHistoryEndDate(const OrderFilterDate& date)
{
    m_historyEnd = date;
    m_flags.rangeComplete = false;
    m_filterChanged = true;
}

void OrderRecordManager::clearHistoryDates()
{
    m_historyBegin = m_historyEnd = OrderFilterDate();
}

void OrderRecordManager::clearOrderDates()
{
    m_orderBegin = m_orderEnd = OrderFilterDate();
}

// ---- captions

std::string OrderRecordManager::getHistoryFilterText()
{
    if (m_dateFilter) {
        // Six numbers of at most 11 characters, 7 characters between them and the closing null
        // need 74 bytes, so the text is not cut.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d ~ %d/%d/%d", m_historyBegin.year, m_historyBegin.month,
                      m_historyBegin.day, m_historyEnd.year, m_historyEnd.month, m_historyEnd.day);
        return buffer;
    }
    return directionText(m_historyDirection);
}

std::string OrderRecordManager::getOrderFilterText()
{
    return directionText(m_openKind);
}

std::string OrderRecordManager::getPositionFilterText()
{
    return directionText(m_positionKind);
}

// ---- symbol list, subscriptions, resets

void OrderRecordManager::refreshRecords()
{
    StockData* symbols = StockData::getInstance();
    for (auto& entry : m_positions) {
        DemoPositionRecord& record = entry.second.record;
        const StockInfo* symbol = symbols->getStockInfo(record.symbolKey);
        // Index 6 is written below, so a record needs at least seven texts. Positions that fail
        // the test keep the texts they have.
        if (symbol == nullptr || record.texts.size() < 7)
            continue;
        const std::string format = symbol->getPriceFormat();
        record.texts[1] = symbol->shownName();
        record.texts[5] = FormatDoubleFmt(record.profit, format.c_str());
        record.texts[6] = FormatDoubleFmt(record.price, format.c_str());
    }
    for (auto& entry : m_tickets) {
        DemoOrderDetail& detail = entry.second.detail;
        const StockInfo* symbol = symbols->getStockInfo(detail.key);
        if (symbol == nullptr) {
            // A ticket of a symbol the loaded list lacks stays under the
            // expired name, in the language in force.
            if (symbols->isLoaded()) {
                detail.texts[DemoOrderDetail::kNameText] = LanguageDataBase::getText("agreementExpire");
                detail.texts[DemoOrderDetail::kExchangeText] = detail.texts[DemoOrderDetail::kNameText];
            }
            continue;
        }
        detail.texts[DemoOrderDetail::kNameText] = symbol->shownName();
        writePriceTexts(detail, symbol->getPriceFormat());
    }
    // The notices go out after both loops, so the views read finished texts.
    postUpdateOrderList();
    postUpdateOrder(true, "");
    postUpdatePositions();
}

// Adds the symbols whose quotes the open tickets need, each once: the ticket's own and the one
// that converts its currency, which getConversionRate reads. Codes already in the list stay.
void OrderRecordManager::getPositionSymbols(std::vector<std::string>& codes)
{
    StockData* symbols = StockData::getInstance();
    for (const auto& entry : m_tickets) {
        const DemoOrderDetail& detail = entry.second.detail;
        if (detail.status == '6' || detail.status == '4')
            continue;
        if (std::find(codes.begin(), codes.end(), detail.key) == codes.end())
            codes.push_back(detail.key);
        const StockInfo* symbol = symbols->getStockInfo(detail.key);
        CurExchangeEntry conversion;
        // Conversion symbols go to the front: a list holding A becomes C, A when A converts
        // through C.
        if (symbol != nullptr && symbols->findCurExchange(symbol->currency, conversion) && !conversion.value.empty() &&
            std::find(codes.begin(), codes.end(), conversion.value) == codes.end())
            codes.insert(codes.begin(), conversion.value);
    }
}

void OrderRecordManager::clearAll()
{
    m_positions.clear();
    m_positionRows.clear();
    m_openRows.clear();
    m_closed.clear();
    m_newlyClosed.clear();
    m_tickets.clear();
    m_historyRows.clear();
    m_profitRecords.clear();
    // The value -1 makes the next call with a kind of 0 or more count as a change of kind.
    m_positionKind = m_openKind = m_historyKind = -1;
    m_openDirty = false;
    m_historyChanged = false;
    m_filterChanged = false;
    m_dateFilter = false;
    m_flags.historyLoading = false;
    m_newOrder = false;
    m_bankOrderMark = false;
    m_flags.rangeComplete = false;
    m_flags.historyComplete = false;
    setPageMinTime(0);
    setPageMaxTime(0);
    setRangeMinTime(0);
    setRangeMaxTime(0);
    m_historyDirection = 0;
}

// The dates and the page and range times are reset before the trading area, if there is one,
// starts its pages again.
void OrderRecordManager::resetFilterDates()
{
    m_historyBegin = m_historyEnd = m_orderBegin = m_orderEnd = OrderFilterDate();
    m_filterChanged = true;
    setPageMinTime(0);
    setPageMaxTime(0);
    setRangeMinTime(0);
    setRangeMaxTime(0);
    // The main window's trading area empties this store and starts its
    // pages again.
    if (WorldScene::exists())
        if (TradingArea* area = WorldScene::getInstance()->getTradingArea())
            area->resetPages();
}
