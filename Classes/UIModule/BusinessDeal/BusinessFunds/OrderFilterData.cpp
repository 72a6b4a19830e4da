/*
 * Makes the one OrderFilterData on first use and keeps it.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"

OrderFilterData* OrderFilterData::getInstance()
{
    static OrderFilterData* instance = new OrderFilterData();
    return instance;
}
