/*
 * Joins the network side to the user centre's stores and views. Messages come in through the
 * overridden calls and go on to the InformationManager or UserNewsManager singleton, while the
 * loading overlay and the popup layer are looked up at each call and skipped when absent. The user
 * menu works the other way round: it pulls its values through the functions set in install.
 */
#include "proj.win32/ProgramUserCentre.h"

#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/BindAccountPanel.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/RankingStore.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/Transaction/UserMenuNeighbours.h"

void ProgramUserCentre::install()
{
    static ProgramUserCentre centre;
    UserMessages::getInstance()->setViews(&centre);
    UserCenterNet::setInformation(InformationManager::getInstance());
    TradeNeighbours::setRanking(RankingStore::getInstance());
    // These three functions capture nothing and ask the manager at each call, so the menu reads
    // the present value, not the one at start-up.
    UserMenuNeighbours::userName = [] { return InformationManager::getInstance()->getNickName(); };
    UserMenuNeighbours::userPhone = [] { return InformationManager::getInstance()->getPhone(); };
    UserMenuNeighbours::countUnread = [] { return UserNewsManager::getInstance()->getUnreadCount(); };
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

void ProgramUserCentre::storeUserNews(const UserNewsItem& item)
{
    // Arguments go by position: the texts in the order 4, 3, 2, and the type between the two
    // flags.
    UserNewsManager::getInstance()->addNews(item.id, item.text4, item.text3, item.text2, item.time, item.flagA,
                                            item.type, item.flagB);
}

void ProgramUserCentre::deleteUserNews(const std::string& id) { UserNewsManager::getInstance()->removeNews(id); }

void ProgramUserCentre::clearUserNews() { UserNewsManager::getInstance()->clearAll(); }

void ProgramUserCentre::sortUserNews() { UserNewsManager::getInstance()->sortByTime(); }

void ProgramUserCentre::markUserNewsRead(const std::string& id) { UserNewsManager::getInstance()->markRead(id); }

void ProgramUserCentre::refreshUserNewsPopup()
{
    // None of the store functions above calls the popup layer, so refreshing the list is a
    // separate step for the caller after its changes.
    if (PopupLayer* layer = PopupLayer::getInstance())
        layer->refreshUserNews();
}
