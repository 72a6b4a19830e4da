/*
 * The constructor and destructor are defined here because destroying the owned records needs the
 * complete StockInfo.
 */
#include "Classes/DataBase/SymbolList.h"

#include "Classes/DataBase/StockInfo.h"

SymbolList::SymbolList() = default;
SymbolList::~SymbolList() = default;
