/*
 * Runs one history page on top of the bank page's lists, queries and paging. A filter press goes
 * through onPeriodButton, which stores the range and hands it over as two picked dates; the second
 * one starts the bank page's query. A range from the order filter comes in through
 * onFilterDatesPicked instead. The chooser, the lists and the filters are matched by the order of
 * kindsOf, so that order ties them all together.
 */
#include "Classes/UIModule/TradingArea/BusinessHistoryLayer.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"
#include "Classes/UIModule/Transaction/OrderFilterView.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "engine/core/Ref.h"

using namespace engine;
using TradingAreaKit::scaled;

namespace {

// The chooser's keys, by list index: the trades, then the past orders.
const char* const kChooserKeys[] = {"HistoricalTransaction2", "HistoricalCommission"};

// The filter's day as an order filter date at the second.
BankFilterDate filterDate(const LocalTime& day, int second)
{
    // Value-initialised, so the fields not set below stay zero.
    BankFilterDate date{};
    date[OrderFilterView::kYear] = day.year;
    date[OrderFilterView::kMonth] = day.month;
    date[OrderFilterView::kDay] = day.day;
    date[OrderFilterView::kSecond] = second;
    return date;
}

}  // namespace

BusinessHistoryLayer* BusinessHistoryLayer::create(const Vec2& origin, const Size& size, int mode)
{
    auto* page = new BusinessHistoryLayer();
    return autoreleasedIf(page, page->initHistoryPage(origin, size, mode));
}

const std::vector<int>& BusinessHistoryLayer::kindsOf(int mode)
{
    // Static because callers keep a reference. Any mode other than 1 gets the deferred pair. The
    // order must match kChooserKeys: trades at index 0, past orders at index 1.
    static const std::vector<int> spot{kTradesD, kPastOrdersD};
    static const std::vector<int> deferred{kTrades, kPastOrdersS};
    return mode == 1 ? spot : deferred;
}

bool BusinessHistoryLayer::initHistoryPage(const Vec2& origin, const Size& size, int mode)
{
    // Set before any use of getKinds; with the default of 1 a deferred page would build the spot
    // lists.
    m_mode = mode == 1 ? 1 : 0;
    // Goes past BusinessLayer::initPage on purpose of the lists below: that one would also build
    // the account card and the figure labels.
    if (!TransactionLayer::initPage(origin, size))
        return false;
    for (int kind : getKinds()) {
        if (addList(m_pageSize, kind, nullptr) == nullptr)
            return false;
        TimerFilterControl* filter = TimerFilterControl::create();
        if (filter == nullptr)
            return false;
        // The map holds a plain pointer; the filter lives as a child of the page. No null ever
        // goes in, so the loops over m_filters need no check.
        m_filters[kind] = filter;
        addChild(filter, kFilterZOrder, kind);
        filter->onChange = [this, kind](PanelButton* button) { onPeriodButton(kind, button); };
        // All filters start hidden; switchList shows the one that belongs to the chosen kind.
        filter->hideControl();
    }
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->setButtonShown(false);
    setColorInverted(SettingData::getInstance()->inverColor.get());
    setPageSize(size.width, size.height);
    applySkin();
    addEventListeners();
    return true;
}

TimerFilterControl* BusinessHistoryLayer::filterOf(int kind) const
{
    // A lookup with find adds no entry, where the index operator would put a null filter into the
    // map for a foreign kind.
    const auto found = m_filters.find(kind);
    return found != m_filters.end() ? found->second : nullptr;
}

bool BusinessHistoryLayer::isPeriodChosen(int kind) const
{
    const auto found = m_periodChosen.find(kind);
    return found != m_periodChosen.end() && found->second;
}

// ---- showing

void BusinessHistoryLayer::showPage()
{
    if (!m_shown)
        switchList(m_selectedListKey == -1 ? getKinds().front() : m_selectedListKey, 0);
    TransactionLayer::showPage();
}

void BusinessHistoryLayer::hidePage()
{
    // Read before the base call. The panel also hides pages that were not shown, and such a call
    // must not close an order filter that another page has open.
    const bool wasShown = m_shown;
    TransactionLayer::hidePage();
    if (!wasShown)
        return;
    // A range confirmed after the page went away would reach no one shown.
    OrderFilterView::closeFilter();
}

void BusinessHistoryLayer::setControlsEnabled(bool enabled)
{
    BusinessLayer::setControlsEnabled(enabled);
    updateChooserInput(enabled);
    for (const auto& [kind, filter] : m_filters)
        if (filter->isVisible())
            filter->setButtonsEnabled(enabled);
}

void BusinessHistoryLayer::updateChooserInput(bool enabled)
{
    if (m_chooser != nullptr)
        m_chooser->setEventsEnabled(enabled && !m_loadingFlag);
}

void BusinessHistoryLayer::setLoading(bool on, float seconds)
{
    // Hidden filters are locked too, so a switch of list during a query does not bring up an
    // unlocked one.
    TransactionLayer::setLoading(on, seconds);
    for (const auto& [kind, filter] : m_filters)
        filter->setLocked(on);
    updateChooserInput(isVisible());
}

void BusinessHistoryLayer::onLoadingTimeout()
{
    BusinessLayer::onLoadingTimeout();
    for (const auto& [kind, filter] : m_filters)
        filter->setLocked(false);
    updateChooserInput(isVisible());
}

// ---- the lists and their filters

void BusinessHistoryLayer::switchList(int kind, int flag)
{
    TimerFilterControl* shown = filterOf(kind);
    if (shown == nullptr)
        return;
    // The base returns at once when the kind is already selected, but the code below still runs:
    // that is how a page shown again repeats its query.
    BusinessLayer::switchList(kind, flag);
    for (const auto& [filterKind, filter] : m_filters)
        filter->hideControl();
    shown->showControl();
    if (!isPeriodChosen(kind)) {
        m_periodChosen[kind] = true;
        shown->selectPeriod(1, true);
    } else if (getDateFlags() == 3) {
        applyDateFilter();
    }
}

void BusinessHistoryLayer::onPeriodButton(int kind, PanelButton* button)
{
    if (button == nullptr)
        return;
    const int tag = button->getTag();
    if (tag == kCustomRangeTag) {
        openFilterPanel(button);
        return;
    }
    TimerFilterControl* filter = filterOf(kind);
    // onDatePicked stores under the selected kind, so a press from another kind's filter would
    // write its dates to the wrong list.
    if (tag < 1 || tag > 3 || kind != m_selectedListKey || filter == nullptr)
        return;
    // Without this, flags left at 3 would make the new start date query at once with the old end
    // date. From 0 they go to 1, then 3, and one query is sent.
    clearDateFlags();
    const BankFilterDate start = filterDate(filter->getStartDate(), 0);
    const BankFilterDate end = filterDate(filter->getEndDate(), 59);
    // getFilterCaption reads the range from OrderFilterView, so it has to be stored there as well
    // as on the page.
    OrderFilterView::setListStart(kind, start);
    OrderFilterView::setListEnd(kind, end);
    onDatePicked(start, kStartDateId);
    onDatePicked(end, kEndDateId);
}

void BusinessHistoryLayer::onFilterDatesPicked(int kind, int filterType, bool force)
{
    // A range picked by hand is none of the three periods, so no period button stays selected.
    if (TimerFilterControl* filter = filterOf(kind))
        filter->clearSelection();
    BusinessLayer::onFilterDatesPicked(kind, filterType, force);
}

void BusinessHistoryLayer::showListBase(int kind, int, bool)
{
    if (TimerFilterControl* filter = filterOf(kind))
        filter->setDateText(getFilterCaption());
}

// ---- the chooser

void BusinessHistoryLayer::createListChooser()
{
    makeListChooser(Size(scaled(140), scaled(45)), Vec2(scaled(80), m_pageSize.height - scaled(250)));
}

void BusinessHistoryLayer::fillListChooser()
{
    if (m_chooser == nullptr)
        return;
    for (const char* key : kChooserKeys)
        m_chooser->addItem(key);
}

void BusinessHistoryLayer::setChooserCaption(int kind)
{
    // Index 0 is the trades and 1 the past orders; the bounds check guards the two-entry key table
    // against a kind this page lacks.
    const int index = indexOf(kind);
    if (m_chooser != nullptr && index >= 0 && index < 2)
        m_chooser->setShowItem(kChooserKeys[index], DropList::kAlignLeft, "ic_type.png");
}

// ---- layout

void BusinessHistoryLayer::setPageSize(float width, float height)
{
    BusinessLayer::setPageSize(width, height);
    if (m_chooser != nullptr)
        m_chooser->setPosition(scaled(80), height - scaled(105));
    for (const auto& [kind, filter] : m_filters) {
        // On a page 400 points wide the two widths are 380 and 225 points.
        filter->layoutButtons(int(width - scaled(20)), int(width - scaled(175)));
        filter->setPosition(scaled(10), height - scaled(185));
    }
}

void BusinessHistoryLayer::layoutHeaders()
{
    BusinessLayer::layoutHeaders();
    // The base pass covers only the positions, the storage and the current orders, none of which
    // this page has.
    for (int kind : getKinds())
        setHistoryHeaderTitles(kind);
}

float BusinessHistoryLayer::getListTopOffset() const
{
    // Leaves room above the list for the tabs, chooser and filter: addList turns a page height of
    // 600 points into a list of 340.
    return -scaled(260);
}
