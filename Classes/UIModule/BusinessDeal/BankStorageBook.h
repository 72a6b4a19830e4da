#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecordBook.h"

#include <rapidjson/fwd.h>

// The spot storage of the bank account, by contract. A reply is a page: it
// changes only the contracts it names.
class BankStorageBook : public BankRecordBook<BankStorage> {
public:
    static constexpr const char* kMoreKey = "bStorageMore";

    // Takes a storage reply (4018): false, with nothing changed, unless it
    // has rows ("actual_row" not 0 and a "storage_detail" array). Empties the
    // anchor; a row of no storage and no value removes its contract.
    bool apply(const rapidjson::Value& json);
    // Every contract, whatever `param`.
    const Rows& buildStorageList(int param, bool force);
};
