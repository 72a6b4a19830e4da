/*
 * Merges paged JSON replies into two lists. Each apply call reads the page's row count and array,
 * takes the last record off its list, appends the rows and closes with a new marker that may carry
 * the position of the next page. A reply that is refused leaves its list untouched.
 */
#include "Classes/UIModule/BusinessDeal/BankFlowLists.h"

#include "Classes/DataBase/SettingJson.h"

#include <rapidjson/document.h>

namespace {

// Reads "actual_row" and the rows under `listKey`: null when the reply has
// no array there. `more` is set when a further page exists.
const rapidjson::Value* readPage(const rapidjson::Value& json, const char* listKey, int& actualRow, bool& more,
                                 BankFlowLists::Outcome& outcome)
{
    actualRow = getJsonNumber(json, "actual_row", 0);
    const rapidjson::Value* rows = findJsonMember(json, listKey);
    if (rows == nullptr || !rows->IsArray())
        return nullptr;
    outcome.hadRows = actualRow != 0 && !rows->Empty();
    // The server counts one row more than it sends when another page follows: 21 against 20 rows
    // means more, 20 against 20 means the end. The 64-bit sum cannot overflow.
    more = int64_t(actualRow) == int64_t(rows->Size()) + 1;
    return rows;
}

} // namespace

BankFlowLists::Outcome BankFlowLists::applyFeeFlow(const rapidjson::Value& json)
{
    Outcome outcome;
    int actualRow = 0;
    bool more = false;
    const rapidjson::Value* rows = readPage(json, "fee_detail", actualRow, more, outcome);
    // Only a nonzero count needs the array; a count of 0 goes on without it and still takes the
    // last record off.
    if (actualRow != 0 && rows == nullptr)
        return outcome;
    // A page follows the rows before it: the old marker goes.
    if (!m_feeFlow.empty())
        m_feeFlow.pop_back();
    outcome.changed = true;
    if (actualRow == 0)
        return outcome;
    for (const rapidjson::Value& row : rows->GetArray())
        m_feeFlow.push_back(readBankFeeRecord(row));
    BankFeeRecord marker;
    if (more && !m_feeFlow.empty() && !m_feeFlow.back().tradeDate.empty()) {
        marker.more = true;
        marker.tradeDate = m_feeFlow.back().tradeDate;
    }
    // Appended even when nothing follows, so that the next reply has a marker to take off instead
    // of a row.
    m_feeFlow.push_back(marker);
    return outcome;
}

BankFlowLists::Outcome BankFlowLists::applyTransfers(const rapidjson::Value& json)
{
    Outcome outcome;
    int actualRow = 0;
    bool more = false;
    const rapidjson::Value* rows = readPage(json, "discrepancy_detail", actualRow, more, outcome);
    if (actualRow != 0 && rows == nullptr)
        return outcome;
    if (!m_transfers.empty())
        m_transfers.pop_back();
    outcome.changed = true;
    if (actualRow == 0)
        return outcome;
    BankTransferRecord last;
    for (const rapidjson::Value& row : rows->GetArray()) {
        // Skipped rows still count towards the further page, because that was worked out from the
        // whole array.
        if (getJsonInt64(row, "client_id") == 0)
            continue;
        m_transfers.push_back(readBankTransferRecord(row));
        last = m_transfers.back();
    }
    BankTransferRecord marker;
    // The position comes from the last row kept in this reply; when every row was skipped it is
    // empty and the marker announces no further page.
    if (more && !last.serialNo.empty()) {
        marker.more = true;
        marker.serialNo = last.serialNo;
        marker.tradeDate = last.tradeDate;
    }
    m_transfers.push_back(marker);
    return outcome;
}

void BankFlowLists::clear()
{
    m_feeFlow.clear();
    m_transfers.clear();
}
