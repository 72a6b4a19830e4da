// The bank's JSON replies as the trade gateway carries them, through the
// readers of the bank account's records and the lists that keep them: the
// positions and the storage with their rows, the fee flow and the transfer
// pages, the entrusted orders and the matched trades.
#include "Classes/UIModule/BusinessDeal/BankFlowLists.h"
#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BankPositionBook.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BankStorageBook.h"

#include <rapidjson/document.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rapidjson::Document json;
    if (json.Parse(reinterpret_cast<const char*>(data), size).HasParseError())
        return 0;
    readBankBalance(json);
    readBankDailyStatement(json);
    if (const rapidjson::Value* rows = bankReplyRows(json, "contract_detail")) {
        for (const rapidjson::Value& row : rows->GetArray())
            readBankContract(row);
    }
    if (json.IsObject() && json.HasMember("customer_detail") && json["customer_detail"].IsArray()) {
        for (const rapidjson::Value& row : json["customer_detail"].GetArray())
            readBankMarginRates(row);
    }

    BankPositionBook positions;
    bool heldChanged = false;
    auto step = [](const std::string& contractId) { return contractId.size() % 2 == 0 ? 1.0 : 0.001; };
    for (int pass = 0; pass < 2; ++pass) {
        positions.apply(json, step, heldChanged);
        if (!positions.records().empty())
            positions.setAnchor(positions.records().begin()->first);
        positions.buildPositionList(pass, false);
    }
    BankStorageBook storage;
    storage.apply(json);
    if (!storage.records().empty())
        storage.setAnchor(storage.records().rbegin()->first);
    storage.buildStorageList(0, false);

    for (const char* list : {"delegation_detail", "transaction_detail"}) {
        if (!json.IsObject() || !json.HasMember(list) || !json[list].IsArray())
            continue;
        bankPageHasMore(json, json[list].Size());
        for (const rapidjson::Value& row : json[list].GetArray()) {
            readBankOrderRecord(row, 0.001);
            readBankTradeRecord(row, 1.0);
        }
    }

    BankFlowLists flows;
    for (int pass = 0; pass < 2; ++pass) {
        flows.applyFeeFlow(json);
        flows.applyTransfers(json);
    }
    return 0;
}
