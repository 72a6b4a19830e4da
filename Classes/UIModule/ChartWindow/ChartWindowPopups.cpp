/*
 * Hands the popup layer one shared factory that builds chart popups as base-class pointers and
 * later binds a jump popup to its chart window.
 */
#include "Classes/UIModule/ChartWindow/ChartWindowPopups.h"

#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/JumpToTimePanel.h"

void ChartWindowPopups::install()
{
    // Being static, the object outlives this call, so the registered pointer stays valid.
    static ChartWindowPopups popups;
    ShellNeighbours::setChartPopups(&popups);
}

ChartMenuPopup* ChartWindowPopups::createChartMenu(const engine::Size& itemSize)
{
    return ChartPopuMenu::create(itemSize);
}

PopuPanelBase* ChartWindowPopups::createJumpToTime()
{
    return JumpToTimePanel::create();
}

void ChartWindowPopups::openJumpToTime(PopuPanelBase* popup, ChartPane* pane)
{
    auto* panel = dynamic_cast<JumpToTimePanel*>(popup);
    auto* window = dynamic_cast<ChartWindow*>(pane);
    // A null or differently typed popup or pane fails its cast and nothing is bound.
    if (panel != nullptr && window != nullptr)
        panel->setChartWindow(window);
}
