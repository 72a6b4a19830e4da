/*
 * Keeps a single notification stack for the mini window, looked up through that window's current
 * scene, or a null scene when no mini window is registered.
 */
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

MiniRemindManagerPanel* MiniRemindManagerPanel::s_miniInstance = nullptr;

MiniRemindManagerPanel* MiniRemindManagerPanel::getInstance()
{
    WidgetMiniWindow* mini = WidgetNeighbours::miniWindow();
    return instanceIn(s_miniInstance, mini ? mini->getScene() : nullptr);
}

MiniRemindManagerPanel::~MiniRemindManagerPanel()
{
    // A stack that is no longer the current one leaves the pointer alone.
    if (s_miniInstance == this)
        s_miniInstance = nullptr;
}

void MiniRemindManagerPanel::placeInWindow()
{
    setPosition(50 * Quorvan::UIScale, 50 * Quorvan::UIScale);
}
