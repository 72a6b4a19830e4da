#include "proj.win32/ProgramPopups.h"

#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"

// The operations on a kind take a popup of that kind, so those of kinds not
// made here are never reached.

void ProgramPopups::install()
{
    static ProgramPopups popups;
    ShellNeighbours::setPopups(&popups);
}

PopuPanelBase* ProgramPopups::createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size)
{
    switch (kind) {
    case PopupKind::ChartTypePicker: return SelectChartTypePanel::create(colour, size);
    case PopupKind::PeriodPicker: return SelectTimePanel::create(colour, size);
    default: return nullptr;
    }
}

PopuPanelBase* ProgramPopups::createAddAlertPanel(const engine::Color3B&, const engine::Size&, const std::string&)
{
    return nullptr;
}

PopuPanelBase* ProgramPopups::createIndicatorSetting(ChartPane*, IndicatorBase*, int)
{
    return nullptr;
}

PopuPanelBase* ProgramPopups::findPopup(PopupKind)
{
    return nullptr;
}

bool ProgramPopups::isLayoutTemplateListOpen()
{
    return false;
}

void ProgramPopups::updateWarnRow(PopuPanelBase*, uint32_t) {}
void ProgramPopups::clearList(PopuPanelBase*) {}
void ProgramPopups::onPriceUpdate(PopuPanelBase*, const std::string&, const QuoteRecord&) {}
void ProgramPopups::showModify(PopuPanelBase*, const WarnInfo&) {}
void ProgramPopups::getActiveOrder(PopuPanelBase*, std::vector<std::string>&) {}
void ProgramPopups::requestInformation(PopuPanelBase*, const std::string&, const std::string&) {}
void ProgramPopups::refreshUserNews(PopuPanelBase*) {}
void ProgramPopups::openForChart(PopuPanelBase* popup, ChartPane* pane)
{
    auto* window = dynamic_cast<ChartWindow*>(pane);
    if (window == nullptr)
        return;
    if (auto* chartTypes = dynamic_cast<SelectChartTypePanel*>(popup))
        chartTypes->showFor(window);
    else if (auto* periods = dynamic_cast<SelectTimePanel*>(popup))
        periods->showFor(window);
}
void ProgramPopups::showNextBulletin() {}
void ProgramPopups::clearWaitingBulletins() {}
