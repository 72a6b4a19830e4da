/*
 * Makes popups by kind and routes later operations on them to the panel class concerned. Popups
 * travel as PopuPanelBase pointers, so each operation on an existing popup casts back to the class
 * it expects and does nothing when the cast fails, as it does for null. The object holds no state:
 * whether a single-copy popup is there is asked of the panel class itself. A null from createPopup
 * is therefore an ordinary answer, for a kind not made here or a popup that already exists.
 */
#include "proj.win32/ProgramPopups.h"

#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/SelectIndicatorPanel.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"
#include "Classes/UIModule/ChartWindow/SelectLayoutInfoPanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/UIModule/ChartWindow/StockLayoutInfoPanel.h"
#include "Classes/UIModule/Favorite/AddEarlyWarnPanel.h"
#include "Classes/UIModule/Favorite/EarlyWarningPanel.h"
#include "Classes/UIModule/Login/ContractInformationPanel.h"
#include "Classes/UIModule/Login/InformationPanel.h"
#include "Classes/UIModule/Login/NewsPopPanel.h"
#include "Classes/UIModule/Login/RankingPanel.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/Login/UserNewsView.h"

// The operations on a kind take a popup of that kind, so those of kinds not
// made here are never reached.

void ProgramPopups::install()
{
    // The neighbour slot gets a plain pointer, so the object must outlive install; as a function
    // static it lives until the program exits, and a repeated install registers the same object.
    static ProgramPopups popups;
    ShellNeighbours::setPopups(&popups);
}

PopuPanelBase* ProgramPopups::createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size)
{
    switch (kind) {
    case PopupKind::AlertList:
        return EarlyWarningPanel::create(colour, size);
    case PopupKind::ChartTypePicker:
        return SelectChartTypePanel::create(colour, size);
    case PopupKind::PeriodPicker:
        return SelectTimePanel::create(colour, size);
    case PopupKind::DrawingToolPicker:
        return SelectDrawingToolPanel::create(colour, size);
    case PopupKind::IndicatorPicker:
        return SelectIndicatorPanel::create(colour, size);
    // At most one of each layout popup.
    case PopupKind::LayoutTemplates:
        // A second request yields null, not the popup already open. findPopup does not return the
        // layout kinds either, so a caller learns about an open template list from
        // isLayoutTemplateListOpen.
        return SelectLayoutInfoPanel::isOpen() ? nullptr : SelectLayoutInfoPanel::create(colour, size);
    case PopupKind::SaveLayout:
        return StockLayoutInfoPanel::isOpen() ? nullptr : StockLayoutInfoPanel::create(colour, size);
    case PopupKind::Information:
        // Also kept to one, but here the existing popup can be had through findPopup after a null.
        // The requested size is not used for this kind.
        return InformationPanel::exists() ? nullptr : InformationPanel::create(colour);
    case PopupKind::UserNews:
        return UserNewsView::create(colour, size.width, size.height);
    case PopupKind::Ranking:
        return RankingPanel::exists() ? nullptr : RankingPanel::create(colour, size);
    case PopupKind::ContractInfo:
        return ContractInformationPanel::create(colour, size.width, size.height);
    default:
        return nullptr;
    }
}

PopuPanelBase* ProgramPopups::createAddAlertPanel(const engine::Color3B& colour, const engine::Size& size,
                                                  const std::string& code)
{
    return AddEarlyWarnPanel::create(colour, size, code);
}

PopuPanelBase* ProgramPopups::createIndicatorSetting(ChartPane* pane, IndicatorBase* indicator, int type)
{
    // A pane that is null or no ChartWindow arrives in createForType as a null window; the call is
    // still made.
    return IndicatorSettingBase::createForType(dynamic_cast<ChartWindow*>(pane), indicator, type);
}

PopuPanelBase* ProgramPopups::findPopup(PopupKind kind)
{
    // Answers just for the two kinds that createPopup guards with exists(). For the others null
    // does not mean closed: an open LayoutTemplates popup gives null here too.
    switch (kind) {
    case PopupKind::Information:
        return InformationPanel::getCurrent();
    case PopupKind::Ranking:
        return RankingPanel::getCurrent();
    default:
        return nullptr;
    }
}

bool ProgramPopups::isLayoutTemplateListOpen()
{
    return SelectLayoutInfoPanel::isOpen();
}

void ProgramPopups::updateWarnRow(PopuPanelBase* alertList, uint32_t warnId)
{
    if (auto* list = dynamic_cast<EarlyWarningPanel*>(alertList))
        list->updateWarnRow(warnId);
}

void ProgramPopups::removeWarnRow(PopuPanelBase* alertList, uint32_t warnId)
{
    if (auto* list = dynamic_cast<EarlyWarningPanel*>(alertList))
        list->removeWarnRow(warnId);
}

// After a sign-out or a cleared store the next show builds the rows from the
// store again.
void ProgramPopups::clearList(PopuPanelBase* alertList)
{
    if (auto* list = dynamic_cast<EarlyWarningPanel*>(alertList))
        list->resetList();
}

void ProgramPopups::onPriceUpdate(PopuPanelBase* addAlert, const std::string& code, const QuoteRecord& quote)
{
    if (auto* popup = dynamic_cast<AddEarlyWarnPanel*>(addAlert))
        popup->onPriceUpdate(code, quote);
}

void ProgramPopups::showModify(PopuPanelBase* addAlert, const WarnInfo& alert)
{
    if (auto* popup = dynamic_cast<AddEarlyWarnPanel*>(addAlert))
        popup->showModify(alert);
}

void ProgramPopups::getActiveOrder(PopuPanelBase* addAlert, std::vector<std::string>& codes)
{
    // The codes come back through the reference. With a popup of another class the vector stays as
    // the caller passed it, so old entries in it remain.
    if (auto* popup = dynamic_cast<AddEarlyWarnPanel*>(addAlert))
        popup->getActiveOrder(codes);
}

void ProgramPopups::requestInformation(PopuPanelBase* contract, const std::string& code, const std::string& exchange)
{
    if (auto* panel = dynamic_cast<ContractInformationPanel*>(contract))
        panel->requestInformation(code, exchange);
}

void ProgramPopups::refreshUserNews(PopuPanelBase* view)
{
    if (auto* news = dynamic_cast<UserNewsView*>(view))
        news->reloadList();
}

void ProgramPopups::openForChart(PopuPanelBase* popup, ChartPane* pane)
{
    // The cast is not checked here: a null or foreign pane still opens the popup, with a null
    // window. The alert list takes no window at all.
    auto* window = dynamic_cast<ChartWindow*>(pane);
    // The popup's class picks the branch, and the first cast that succeeds ends the chain. A class
    // derived from one tested earlier would have to be placed before it, and a popup matching none
    // is left unopened.
    if (auto* chartTypes = dynamic_cast<SelectChartTypePanel*>(popup))
        chartTypes->showFor(window);
    else if (auto* periods = dynamic_cast<SelectTimePanel*>(popup))
        periods->showFor(window);
    else if (auto* tools = dynamic_cast<SelectDrawingToolPanel*>(popup))
        tools->showFor(window);
    else if (auto* indicators = dynamic_cast<SelectIndicatorPanel*>(popup))
        indicators->showFor(window);
    else if (auto* alerts = dynamic_cast<EarlyWarningPanel*>(popup))
        alerts->showPanel();
    else if (auto* layouts = dynamic_cast<LayoutTemplatePanel*>(popup)) {
        // This panel gets its window in a call of its own, made before showPanel so that the
        // window is already set when the panel shows itself.
        layouts->setChartWindow(window);
        layouts->showPanel();
    }
}

void ProgramPopups::showNextBulletin() { NewsPopPanel::showNext(); }
void ProgramPopups::clearWaitingBulletins() { UserNewsManager::getInstance()->clearPopups(); }
