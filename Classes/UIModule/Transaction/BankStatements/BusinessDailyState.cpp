/*
 * Shows one day's bank statement as a fixed set of captioned amounts. Opening the page or picking
 * a day ends in ask(), which sends the request and remembers the day; the "updateBusinessDaily"
 * event then runs onDailyUpdate(), which writes that day into the date label and rebuilds the rows
 * from the statement held by BusinessManager. The two static tables decide which amounts appear
 * and in what order.
 */
#include "Classes/UIModule/Transaction/BankStatements/BusinessDailyState.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/scene/Label.h"

using namespace engine;
using namespace BankPanelKit;

const char* const BusinessDailyState::kRowKeys[kRowCount] = {
    "DailyStatement_title_0", "DailyStatement_title_1", "DailyStatement_title_2",
    "DailyStatement_title_3", "DailyStatement_title_4", "DailyStatement_title_5",
    "DailyStatement_title_6", "DailyStatement_title_7", "DailyStatement_title_8"};
// Paired with kRowKeys by index: row 3 shows the caption "DailyStatement_title_3" with the amount
// "debt". A new row needs an entry at the same place in both tables and a larger kRowCount; a
// table left short would hold null pointers, which addRow() cannot turn into a string.
const char* const BusinessDailyState::kRowFields[kRowCount] = {
    "last_position_margin", "current_position_margin", "settlement_margin",
    "debt",                 "deposit",                 "today_profit",
    "current_incomings",    "current_withdrawal",      "capital_adequacy_ratio"};

namespace {

constexpr int kDateButtonZ = 2;
constexpr int kDateTextZ = 5;
// The bank settles a day at 20:00 of the exchange's clock.
constexpr int kSettlementHour = 20;
// Stands in the date label until the first update writes a real day.
constexpr const char* kNoDate = "--/--/--";

} // namespace

void BusinessDailyState::openPanel()
{
    openOne<BusinessDailyState>();
}

BusinessDailyState* BusinessDailyState::create()
{
    auto* page = new BusinessDailyState();
    return autoreleasedIf(page, page->init());
}

// The hour is taken from the exchange's clock, not the device's. At 19:59 there the hour is 19, so
// the offset is -1 and the day before is returned; at 20:00 it is 0 and the same day is returned.
std::string BusinessDailyState::firstDate(int64_t serverTime)
{
    const bool settled = exchangeTimeFields(serverTime).hour >= kSettlementHour;
    return BusinessManager::exchangeDate(serverTime, settled ? 0 : -1);
}

Size BusinessDailyState::getPanelSize() const
{
    return Size(420, 540);
}

bool BusinessDailyState::init()
{
    const Size size = getPanelSize();
    if (!initPage(size.width, size.height, "DailyStatement_show_title_3"))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The date button is made first, and init() gives up without it: later updates use its label
    // unchecked.
    if (!addDateButton())
        return false;
    Sprite* strip = addHeaderStrip(h - 110 * scale);
    if (strip == nullptr)
        return false;
    createLangLabelAt("DailyStatement_show_title_1", 14 * scale, skinColour(10), Vec2(25 * scale, 18 * scale),
                      Vec2(0, 0.5f), 0, strip, 0);
    createLangLabelAt("DailyStatement_show_title_2", 14 * scale, skinColour(10), Vec2(w - 115 * scale, 18 * scale),
                      Vec2(0, 0.5f), 0, strip, 0);
    if (!addList(h - 138 * scale))
        return false;
    // Registered before the first request below, so that its answer finds a listener.
    listenTo("updateBusinessDaily", [this] { onDailyUpdate(); });
    ask(firstDate(int64_t(getServerTime())));
    applySkin();
    return true;
}

bool BusinessDailyState::addDateButton()
{
    const float scale = Quorvan::UIScale;
    m_dateButton =
        PanelButton::createWithFiles("ic_triangle.png", "ic_triangle.png", skinColour(8), Size(130 * scale, 40 * scale));
    if (m_dateButton == nullptr)
        return false;
    m_dateButton->setImagesScaleXY(0.6f, 0.6f);
    m_dateButton->setNormalImageColor(skinColour(12));
    m_dateButton->setSelectedImageColor(skinColour(13));
    // The button is 130 by 40 before scaling: the triangle sits near its right end, and both texts
    // are centred on x = 65, the caption at 21 above the date at 0.
    m_dateButton->setImagesPosition(Vec2(115 * scale, 6.5f * scale));
    m_dateButton->setAnchorPoint(Vec2(0.5f, 0));
    m_dateButton->setPosition(getContentSize().width / 2, getContentSize().height - 80 * scale);
    m_dateButton->setTag(kDateTag);
    m_dateButton->clickCallback = [this](PanelButton* button) { onDateButton(button); };
    createLangLabelAt("DailyStatement_show_title_0", 14 * scale, skinColour(10), Vec2(65 * scale, 21 * scale),
                      Vec2(0.5f, 0), 0, m_dateButton, kDateTextZ);
    m_dateLabel = createTextLabelAt(kNoDate, 11 * scale, skinColour(5), Vec2(65 * scale, 0), Vec2(0.5f, 0), 0,
                                    m_dateButton, kDateTextZ);
    addChildButton(m_dateButton);
    addChild(m_dateButton, kDateButtonZ);
    // onDailyUpdate() writes to the label without a null check, so a page without it must not
    // open.
    return m_dateLabel != nullptr;
}

// Only remembers the day; the label is left alone until onDailyUpdate(), so the date and the
// amounts change together and an unanswered request leaves both as they were.
void BusinessDailyState::ask(const std::string& date)
{
    BusinessManager::getInstance()->requestDailyStatement(date);
    m_date = date;
}

void BusinessDailyState::onDateButton(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    playHover();
    openDatePicker(kDateTag);
}

// The picker is not needed, as the page has a single date button; the chosen day is read from the
// shared CalendarData.
void BusinessDailyState::onDatePicked(SelectOrderTime2Panel* /*picker*/)
{
    const CalendarDate& day = CalendarData::getInstance()->selectedDate;
    ask(dayText(day.year, day.month, day.day));
}

void BusinessDailyState::onDailyUpdate()
{
    MyScrollView* list = getList();
    // Clears the way for a full rebuild: the loop below adds every row again, so rows left from
    // the last day would stay beside the new ones.
    list->refreshView();
    m_dateLabel->setString(m_date);
    const BankDailyStatement& statement = BusinessManager::getInstance()->getDailyStatement();
    for (int i = 0; i < kRowCount; ++i)
        addRow(kRowKeys[i], amountText(statement.amount(kRowFields[i])));
    // Layout first, then the scroll position, which depends on the height of the new rows.
    list->relayout(false);
    list->setContentOffset(list->minContainerOffset(), false);
}

// The key is looked up as a language text, while the amount arrives already formatted. Both are
// anchored on their left edge, so the amounts start in one column at getValueColumnOffset() from
// the right side. A row that cannot be made is left out and the others still appear.
void BusinessDailyState::addRow(const std::string& key, const std::string& text)
{
    ScrollViewItem* row = newRow();
    if (row == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float y = getRowHeight() / 2;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setColor(skinColour(8));
    row->setHighlightColor(skinColour(9));
    createLangLabelAt(key, 14 * scale, skinColour(5), Vec2(getSideMargin(), y), Vec2(0, 0.5f), kAmountTag, row, 0);
    createTextLabelAt(text, 14 * scale, skinColour(5), Vec2(w - getValueColumnOffset(), y), Vec2(0, 0.5f), kAmountTag,
                      row, 0);
    // Anchored at its middle, so x = w / 2 with width w covers the row from edge to edge.
    addSeparator(row, w / 2, w, Vec2(0.5f, 0));
    getList()->addItem(row);
}
