#include "proj.win32/ProgramUserCentre.h"

#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/BindAccountPanel.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Transaction/UserMenuNeighbours.h"

void ProgramUserCentre::install()
{
    static ProgramUserCentre centre;
    UserMessages::getInstance()->setViews(&centre);
    UserCenterNet::setInformation(InformationManager::getInstance());
    UserMenuNeighbours::userName = [] { return InformationManager::getInstance()->getNickName(); };
    UserMenuNeighbours::userPhone = [] { return InformationManager::getInstance()->getPhone(); };
    BindAccountPanel::install();
}

void ProgramUserCentre::showLoading(float seconds)
{
    if (WaitingView* waiting = WaitingView::getInstance())
        waiting->showLoading(seconds, false);
}

void ProgramUserCentre::clearInformation() { InformationManager::getInstance()->clear(); }

void ProgramUserCentre::onSaveInfoResult(MsgPacket& message) { InformationManager::getInstance()->onSaveInfoResult(message); }

void ProgramUserCentre::updateInfoShow(MsgPacket& message) { InformationManager::getInstance()->updateInfoShow(message); }

void ProgramUserCentre::onResetPasswordComplete() { InformationManager::onResetPasswordComplete(); }
