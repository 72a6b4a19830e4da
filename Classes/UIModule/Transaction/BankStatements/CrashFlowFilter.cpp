/*
 * Lets the user enter a begin and an end date and hands a valid pair to a callback. openPanel()
 * fills in the dates, the callback and the opener before showing the popup; picks then replace the
 * stored dates, and confirm() checks them, calls back and closes. The popup sends no request
 * itself.
 */
#include "Classes/UIModule/Transaction/BankStatements/CrashFlowFilter.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"

using namespace engine;
using namespace BankPanelKit;

void CrashFlowFilter::openPanel(const std::string& begin, const std::string& end, const Confirm& confirm,
                                PopuPanelBase* opener)
{
    // An open popup keeps its own dates and callback; the new ones are dropped.
    if (getInstance() != nullptr)
        return;
    CrashFlowFilter* filter = create();
    if (filter == nullptr)
        return;
    filter->setDates(begin, end);
    filter->m_confirm = confirm;
    filter->setOpener(opener);
    showCentred(filter);
}

void CrashFlowFilter::onOpenerGone(bool insideOpener)
{
    // The callback may point into the opener, as the fee page's lambda does, so it is dropped
    // before a late confirm could call into a destroyed page.
    m_confirm = nullptr;
    BankStatementPopup::onOpenerGone(insideOpener);
}

CrashFlowFilter* CrashFlowFilter::create()
{
    auto* filter = new CrashFlowFilter();
    return autoreleasedIf(filter, filter->init());
}

bool CrashFlowFilter::init()
{
    const float scale = Quorvan::UIScale;
    if (!initDateForm(Size(300 * scale, 200 * scale), "DailyStatement_show_title_0", kCloseTag, 70, 165,
                      [this](PanelButton* button) { onButton(button); }))
        return false;
    setMaskShown(false);
    applySkin();
    return true;
}

void CrashFlowFilter::setDates(const std::string& begin, const std::string& end)
{
    // Taken only as a pair: if one date is missing, both fields stay as they are.
    if (begin.empty() || end.empty())
        return;
    m_begin = begin;
    m_end = end;
    showDateValue(kBeginTag, begin);
    showDateValue(kEndTag, end);
}

void CrashFlowFilter::onButton(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    playHover();
    switch (sender->getTag()) {
    case kBeginTag:
    case kEndTag:
        openDatePicker(sender->getTag());
        break;
    case kConfirmTag:
        confirm();
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

// A pick is stored without comparing it to the other date, so a range may be reversed for a while;
// confirm() is where the order is checked.
void CrashFlowFilter::onDatePicked(SelectOrderTime2Panel* picker)
{
    if (picker == nullptr)
        return;
    const CalendarDate& day = CalendarData::getInstance()->selectedDate;
    const std::string text = dayText(day.year, day.month, day.day);
    const int tag = picker->getTag();
    if (tag == kBeginTag)
        m_begin = text;
    else if (tag == kEndTag)
        m_end = text;
    else
        return;
    showDateValue(tag, text);
}

void CrashFlowFilter::confirm()
{
    if (m_begin.empty() || m_end.empty()) {
        notice("businessOpen_err_0");
        return;
    }
    if (!isOrdered(m_begin, m_end)) {
        notice("jusgeTimeEnd");
        return;
    }
    // The callback gets references to this popup's strings, so it has to run before hidePanel(),
    // which may destroy them. After a refused range the popup stays open for another try.
    if (m_confirm)
        m_confirm(m_begin, m_end);
    hidePanel();
}
