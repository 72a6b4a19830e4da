/*
 * Joins three process-wide objects to the places that use them: the session manager takes the
 * usage and session reports, and the user-data object takes the stores' requests and posts them
 * through the poster.
 */
#include "Classes/NetModule/UserServices.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/NetModule/NetClientPoster.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/WarnMessages.h"

void registerUserServices()
{
    // Static, so the address handed to setPoster stays valid after this function returns.
    static NetClientPoster poster;
    SessionMgr* session = SessionMgr::getInstance();
    UserDataNet* userData = UserDataNet::getInstance();
    userData->setPoster(&poster);
    userData->scheduleUpdates();
    NetNeighbours::setReporter(session);
    NetNeighbours::setUserData(userData);

    SettingData::getInstance()->setRequests(userData);
    CalendarData::getInstance()->setUsage(session);
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->setRequests(userData);
    favorites->setAlertRequests(WarnMessages::getInstance());
    favorites->setUsage(session);
}
