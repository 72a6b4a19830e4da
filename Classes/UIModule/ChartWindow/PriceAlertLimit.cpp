/*
 * Tests the alert count before the login type, so someone failing both sees just the "overwarning"
 * notice; 99 alerts pass the first test, 100 do not.
 */
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"

namespace {

bool refuse(const char* key)
{
    showChartNotice(key);
    return false;
}

}  // namespace

bool PriceAlertLimit::mayAdd()
{
    if (FavoritesData::getInstance()->getWarnings().size() >= kMaxAlerts)
        return refuse("overwarning");
    if (UserData::getInstance()->getLoginType() != 0)
        return refuse("noInformation");
    return true;
}
