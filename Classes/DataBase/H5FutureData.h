#pragma once

#include "Classes/DataBase/FutureRecord.h"
#include "Classes/DataBase/QuoteBlockStore.h"

// The latest futures block of each futures-like symbol.
class H5FutureData : public QuoteBlockStore<FutureRecord> {
public:
    static H5FutureData* getInstance();
};
