/*
 * Lists trading fees for a date range and rebuilds the rows whenever new data is announced. A
 * period button or a confirmed custom range ends in ask(), which stores the range and sends the
 * request; the rows come later, when the "updateBusinessCrashFlow" event runs onFeeFlowUpdate()
 * over the records held by BusinessManager. The load-more row sends a follow-up request with the
 * stored range and m_pagingKey, and m_append tells the next update that it was the cause.
 * install() gives BankNeighbours one object through which both statement pages can be opened.
 */
#include "Classes/UIModule/Transaction/BankStatements/BusinessCrashFlow.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessDailyState.h"
#include "Classes/UIModule/Transaction/BankStatements/CrashFlowFilter.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

constexpr int kFilterZ = 20;
constexpr float kMoreWidth = 120;
constexpr float kMoreHeight = 28;

// Holds no state: each call goes straight to the page's own openPanel(), so one shared object is
// enough.
class StatementPages : public BankStatementPopups {
public:
    void showDailyStatement() override { BusinessDailyState::openPanel(); }
    void showFeeFlow() override { BusinessCrashFlow::openPanel(); }
};

// Uses the popups' dayText(), so a period's dates and a picked day reach the requests in the same
// form.
std::string dayOf(const LocalTime& time)
{
    return BankStatementPopup::dayText(time.year, time.month, time.day);
}

} // namespace

void BusinessCrashFlow::install()
{
    // Static because only its address is handed over: an automatic variable would leave a dangling
    // pointer once install() returns. A second call passes the same object again.
    static StatementPages pages;
    BankNeighbours::setStatements(&pages);
}

void BusinessCrashFlow::openPanel()
{
    openOne<BusinessCrashFlow>();
}

BusinessCrashFlow* BusinessCrashFlow::create()
{
    auto* page = new BusinessCrashFlow();
    return autoreleasedIf(page, page->init());
}

Size BusinessCrashFlow::getPanelSize() const
{
    return Size(480, 540);
}

bool BusinessCrashFlow::init()
{
    const Size size = getPanelSize();
    if (!initPage(size.width, size.height, "crashFlow"))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    Sprite* strip = addHeaderStrip(h - 170 * scale);
    if (strip == nullptr)
        return false;
    const float y = 18 * scale;
    createLangLabelAt("stockTickTitle1", 14 * scale, skinColour(10), Vec2(25 * scale, y), Vec2(0, 0.5f), 0, strip, 0);
    createLangLabelAt("DailyStatement_show_title_1", 14 * scale, skinColour(10), Vec2(w / 2, y), Vec2(0.5f, 0.5f), 0,
                      strip, 0);
    createLangLabelAt("DailyStatement_show_title_2", 14 * scale, skinColour(10), Vec2(w - 25 * scale, y),
                      Vec2(1, 0.5f), 0, strip, 0);
    // The offsets of strip and list differ by 28 (170 against 198); moving one means moving the
    // other.
    if (!addList(h - 198 * scale))
        return false;
    buildDateFilter();
    // buildDateFilter() returns nothing, so m_filter still being null is the only sign that it
    // failed.
    if (m_filter == nullptr)
        return false;
    listenTo("updateBusinessCrashFlow", [this] { onFeeFlowUpdate(); });
    applySkin();
    return true;
}

void BusinessCrashFlow::buildDateFilter()
{
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    m_filter = TimerFilterControl::create();
    if (m_filter == nullptr)
        return;
    m_filter->setTag(kFilterTag);
    // 20 is left free on each side: at scale 1 a page 480 wide gives 440, which fits the x of 20
    // set next.
    m_filter->layoutButtons(int(w - 40 * scale), int(w - 40 * scale));
    m_filter->setPosition(20 * scale, getContentSize().height - 140 * scale);
    m_filter->onChange = [this](PanelButton* button) { onFilterButton(button); };
    // The buttons do nothing while a request waits for the bank.
    m_filter->canChange = [] { return !BusinessManager::isLoadingShown(); };
    for (PanelButton* button : m_filter->getPeriodButtons())
        addChildButton(button);
    addChildButton(m_filter->getCustomButton());
    addChild(m_filter, kFilterZ);
    // Comes last because the selection is what asks for the first range: onChange and canChange
    // must be in place by then.
    m_filter->selectPeriod(3, true);
}

// The tag decides. Buttons 1 to 3 ask at once for the dates the filter reports; the custom-range
// button only opens the popup, which starts with the current range, and the request waits until
// onCustomRange() is called. Other tags do nothing.
void BusinessCrashFlow::onFilterButton(PanelButton* sender)
{
    if (sender == nullptr || m_filter == nullptr)
        return;
    const int tag = sender->getTag();
    if (tag >= 1 && tag <= 3) {
        ask(dayOf(m_filter->getStartDate()), dayOf(m_filter->getEndDate()));
        return;
    }
    if (tag != kCustomRangeTag)
        return;
    // A sign-out closes the page, and the filter with it.
    CrashFlowFilter::openPanel(
        m_begin, m_end, [this](const std::string& begin, const std::string& end) { onCustomRange(begin, end); },
        this);
}

void BusinessCrashFlow::onCustomRange(const std::string& begin, const std::string& end)
{
    // Slashes are for the filter's text only; the request below gets the dates as they came.
    if (m_filter != nullptr)
        m_filter->setDateText(RegexReplace(begin + " ~ " + end, "-", "/"));
    ask(begin, end);
}

// Starts a fresh range. The dates are kept because onLoadMore() must repeat them and the
// custom-range popup opens with them. Clearing m_append drops a load-more that was still waiting,
// so the new list is shown from its beginning.
void BusinessCrashFlow::ask(const std::string& begin, const std::string& end)
{
    m_begin = begin;
    m_end = end;
    m_append = false;
    BusinessManager::getInstance()->requestFeeFlow(begin, end);
}

void BusinessCrashFlow::onLoadMore(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    playHover();
    // The reply comes back through the same event as a fresh range, so this flag is what tells
    // onFeeFlowUpdate() the two apart.
    m_append = true;
    BusinessManager::getInstance()->requestFeeFlowByType(m_begin, m_end, m_pagingKey);
}

// Each day gives two rows: the bank's fee, then the exchange's.
void BusinessCrashFlow::onFeeFlowUpdate()
{
    MyScrollView* list = getList();
    // The rows are rebuilt on every update, load-more included: the loop below walks the whole
    // record vector, so keeping the old rows would show them twice.
    list->refreshView();
    const std::vector<BankFeeRecord>& records = BusinessManager::getInstance()->getFeeFlow();
    for (size_t i = 0; i < records.size(); ++i) {
        const BankFeeRecord& record = records[i];
        // A record flagged "more" is no fee day: its tradeDate is the key for the next request,
        // kept for onLoadMore(). A record with neither the flag nor a date gives no row.
        if (record.more) {
            addLoadMoreRow(int(i));
            m_pagingKey = record.tradeDate;
        } else if (!record.tradeDate.empty()) {
            // Both rows carry the record's index as tag, so a tag names a record and not a row:
            // record 2 gives two rows tagged 2.
            addFeeRow(record.tradeDate, "BusinessCrashFlow_title_2", record.amount("bank_trading_fee"), int(i));
            addFeeRow(record.tradeDate, "BusinessCrashFlow_title_3", record.amount("exchange_trading_fee"), int(i));
        }
    }
    // The layout must come before the scroll position, since the offsets depend on the height of
    // the rows just added.
    list->relayout(false);
    list->setContentOffset(m_append ? list->maxContainerOffset() : list->minContainerOffset(), false);
    // The flag counts for one update only; left set, the next plain update would also jump to the
    // end.
    m_append = false;
}

// Three columns: at scale 1 and width 480 the date starts at 20, the fee kind at 210, and the
// amount ends at 460. The amount is anchored on its right edge, so figures of different length
// line up. The kind is a language key, while date and amount are finished texts.
void BusinessCrashFlow::addFeeRow(const std::string& date, const char* kindKey, int64_t amount, int index)
{
    ScrollViewItem* row = newRow();
    if (row == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float y = getRowHeight() / 2;
    row->setTag(index);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    createTextLabelAt(date, m_fontSizes[1] * scale, skinColour(5), Vec2(20 * scale, y), Vec2(0, 0.5f), 0, row, 0);
    createLangLabelAt(kindKey, m_fontSizes[2] * scale, skinColour(5), Vec2(w / 2 - 30 * scale, y), Vec2(0, 0.5f), 0,
                      row, 0);
    createTextLabelAt(amountText(amount), m_fontSizes[3] * scale, skinColour(5), Vec2(w - 20 * scale, y),
                      Vec2(1, 0.5f), 0, row, 0);
    // Starts at 10 and is 20 narrower than the page, so at width 480 it runs from 10 to 470.
    addSeparator(row, 10 * scale, w - 20 * scale, Vec2::ZERO);
    getList()->addItem(row);
}

void BusinessCrashFlow::addLoadMoreRow(int index)
{
    ScrollViewItem* row = newRow();
    if (row == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    row->setTag(index);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    PanelButton* more = createColorButtonAt(kLoadMoreTag, Vec2(w / 2, getRowHeight() / 2), Vec2(0.5f, 0.5f),
                                            Size(kMoreWidth * scale, kMoreHeight * scale), skinColour(0),
                                            skinColour(0), row, [this](PanelButton* button) { onLoadMore(button); });
    // The caption is a child of the button, so its position counts from the button's corner: 60
    // and 14 are the middle of 120 by 28. Without a button the row is still added, just empty.
    if (more != nullptr)
        createLangLabelAt("loadMore", m_fontSizes[0] * scale, skinColour(5),
                          Vec2(kMoreWidth / 2 * scale, kMoreHeight / 2 * scale), Vec2(0.5f, 0.5f), 0, more, 0);
    addSeparator(row, 10 * scale, w - 20 * scale, Vec2::ZERO);
    getList()->addItem(row);
}
