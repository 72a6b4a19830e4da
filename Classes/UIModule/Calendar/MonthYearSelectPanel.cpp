/*
 * Runs the drop-down list of months or years. A build call stores the mode, selection, row height
 * and row count through newList, and showPanel rebuilds the list from those stored values, so one
 * of the build methods has to run before the first show. A clicked row travels from the list view
 * through onItemChosen to the function set by the owner. Hiding keeps the old view, with its input
 * off, until the next build replaces it.
 */
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/UIModule/Calendar/DateShowPanel.h"
#include "Classes/UIModule/Calendar/MonthYearScrollView.h"
#include "engine/core/Ref.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kListZ = 1;
constexpr int kClosingActionTag = 7301;

}  // namespace

MonthYearSelectPanel* MonthYearSelectPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new MonthYearSelectPanel();
    return autoreleasedIf(panel, panel->initList(colour, size));
}

// Members initialise in declaration order, so m_yearsAhead and m_currentYear are ready when
// m_lastYear adds them: 2024 with the default 3 gives 2027. The clock is read only here, so a
// panel kept past the new year goes on using the old current year.
MonthYearSelectPanel::MonthYearSelectPanel()
    : m_currentYear(exchangeTimeFields(int64_t(getServerTime())).year), m_lastYear(m_currentYear + m_yearsAhead)
{
}

bool MonthYearSelectPanel::initList(const Color3B& colour, const Size& size)
{
    if (!PopuPanelBase::initPanel(colour, size, true))
        return false;
    setTouchEnabled(true);
    setMaskShown(false);
    return true;
}

// Changes only the stored range; a year list already built keeps its rows until the next build.
void MonthYearSelectPanel::setYearsAhead(int years)
{
    m_yearsAhead = years;
    m_lastYear = m_currentYear + years;
}

MonthYearScrollView* MonthYearSelectPanel::newList(bool monthMode, int selected, int rowHeight, int rows)
{
    if (m_list != nullptr) {
        shutDownList();
        m_list->removeFromParent();
        m_list = nullptr;
    }
    // Stored before the view is created, so that a later showPanel can try again with the same
    // values if creation fails.
    m_rows = rows;
    m_selected = selected;
    m_rowHeight = rowHeight;
    m_monthMode = monthMode;
    MonthYearScrollView* list = MonthYearScrollView::create(getContentSize(), unsigned(rowHeight));
    if (list == nullptr)
        return nullptr;
    list->setOwner(this, [this](ScrollViewItem* row) { onItemChosen(row); });
    list->createScrollBar("slider.png", Size(4 * Quorvan::UIScale, 35 * Quorvan::UIScale));
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(0, 0);
    list->setDirection(extension::ScrollView::Direction::VERTICAL);
    list->setTouchEnabled(true);
    list->setMouseEnabled(true);
    // The panel does not retain the view, which is autoreleased and has no parent yet; the caller
    // must add it as a child to keep this pointer valid.
    m_list = list;
    return list;
}

void MonthYearSelectPanel::buildMonthList(int selected, int rowHeight, int rows)
{
    MonthYearScrollView* list = newList(true, selected, rowHeight, rows);
    if (list == nullptr)
        return;
    std::vector<std::string> names;
    for (int month = 1; month <= 12; ++month)
        names.push_back(LanguageDataBase::getText("riliMonth_" + std::to_string(month)));
    list->addMonthItems(names);
    list->relayout(false);
    addChild(list, kListZ);
}

void MonthYearSelectPanel::buildYearList(int selected, int rowHeight, int rows)
{
    MonthYearScrollView* list = newList(false, selected, rowHeight, rows);
    if (list == nullptr)
        return;
    std::vector<int> years;
    for (int year = DateShowPanel::kFirstListYear; year <= m_lastYear; ++year)
        years.push_back(year);
    list->addYearItems(years);
    addChild(list, kListZ);
    list->relayout(false);
    // The selected year near the middle; the newest years at the bottom and
    // the oldest at the top at most, so that the view never runs past the
    // list.
    const int yearCount = m_lastYear - DateShowPanel::kFirstListYear + 1;
    // Counts the rows between the bottom of the view and the newest year. With a last year of 2027
    // and 12 rows, selecting 2010 gives 2027 - 6 - 2010 = 11 steps; 2024 gives -3, raised to 0;
    // 1997 gives 24, cut to 31 - 12 = 19. The inner max keeps the upper bound from falling below
    // 0, which clamp requires, when there are fewer years than rows.
    const int steps = std::clamp(m_lastYear - rows / 2 - selected, 0, std::max(0, yearCount - rows));
    list->setContentOffset(Vec2(0, -float(steps * rowHeight)), false);
}

void MonthYearSelectPanel::onItemChosen(ScrollViewItem* row)
{
    if (m_chosen)
        m_chosen(row);
}

void MonthYearSelectPanel::onEnter()
{
    PopuPanelBase::onEnter();
    if (isTouchListening())
        setSwallowTouches(true);
}

void MonthYearSelectPanel::showPanel()
{
    // Rebuilding from m_selected means a setSelected made while the panel was hidden takes effect
    // now.
    PopuPanelBase::showPanel();
    if (m_monthMode)
        buildMonthList(m_selected, m_rowHeight, m_rows);
    else
        buildYearList(m_selected, m_rowHeight, m_rows);
    m_shown = true;
    if (auto* picker = dynamic_cast<DateShowPanel*>(getParent()))
        picker->setExtraHitNode(this);
}

void MonthYearSelectPanel::hidePanel()
{
    if (auto* picker = dynamic_cast<DateShowPanel*>(getParent()))
        picker->setExtraHitNode(nullptr);
    PopuPanelBase::hidePanel();
    m_shown = false;
    m_closing = true;
    shutDownList();
    // An earlier hide may still have its timer running. Without this stop, hiding at 0 s and again
    // at 0.3 s would clear the closing flag at 0.5 s instead of 0.8 s.
    stopActionByTag(kClosingActionTag);
    Action* closed = runAction(
        Sequence::createWithTwoActions(DelayTime::create(kClosingSeconds), CallFunc::create([this] { m_closing = false; })));
    closed->setTag(kClosingActionTag);
}

void MonthYearSelectPanel::shutDownList()
{
    if (m_list == nullptr)
        return;
    m_list->stopScrolling();
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
}
