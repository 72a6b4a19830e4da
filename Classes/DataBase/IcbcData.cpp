/*
 * Supplies the shared store, created on first call, and the key test, which finds its marker
 * anywhere in the key.
 */
#include "Classes/DataBase/IcbcData.h"

IcbcData* IcbcData::getInstance()
{
    static IcbcData* instance = new IcbcData();
    return instance;
}

bool IcbcData::accepts(const std::string& fullKey) const { return fullKey.find("ICBCM") != std::string::npos; }
