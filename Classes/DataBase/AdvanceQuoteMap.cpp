/*
 * Creates the shared store on first use and never deletes it.
 */
#include "Classes/DataBase/AdvanceQuoteMap.h"

AdvanceQuoteMap* AdvanceQuoteMap::getInstance()
{
    static AdvanceQuoteMap* instance = new AdvanceQuoteMap();
    return instance;
}
