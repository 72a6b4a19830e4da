/*
 * Merges a reply's storage rows into the kept records one by one, and leaves the building of the
 * shown rows to the base class, which gets two small callbacks for it.
 */
#include "Classes/UIModule/BusinessDeal/BankStorageBook.h"

#include "Classes/DataBase/SettingJson.h"

#include <rapidjson/document.h>

bool BankStorageBook::apply(const rapidjson::Value& json)
{
    // The bank's count of 12 rows is logged as an error.
    const rapidjson::Value* rows = beginPage(json, "storage_detail", 12);
    if (rows == nullptr)
        return false;
    bool removed = false;
    for (const rapidjson::Value& row : rows->GetArray()) {
        const BankStorage storage = readBankStorage(row);
        if (storage.contractId.empty())
            continue;
        // One figure other than 0 keeps the contract. `removed` is set only when a record was
        // really erased, not for an empty row of an unknown contract.
        if (storage.availableStorage != 0 || storage.totalStorage != 0 || storage.marketValue != 0)
            m_records[storage.key] = storage;
        else
            removed |= m_records.erase(storage.key) > 0;
    }
    return endPage(removed);
}

const BankStorageBook::Rows& BankStorageBook::buildStorageList(int param, bool force)
{
    auto keep = [](const BankStorage&) { return true; };
    // The more row takes just the two ids of its anchor record.
    auto fillMore = [](BankStorage& more, const BankStorage& anchored) {
        more.contractId = anchored.contractId;
        more.varietyId = anchored.varietyId;
    };
    return buildRows(param, force, kMoreKey, keep, fillMore);
}
