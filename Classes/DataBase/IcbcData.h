#pragma once

#include "Classes/DataBase/IcbcRecord.h"
#include "Classes/DataBase/QuoteBlockStore.h"

// The latest bank block of each of the bank's symbols; only keys holding
// "ICBCM" are stored.
class IcbcData : public QuoteBlockStore<IcbcRecord> {
public:
    static IcbcData* getInstance();

protected:
    bool accepts(const std::string& fullKey) const override;
};
