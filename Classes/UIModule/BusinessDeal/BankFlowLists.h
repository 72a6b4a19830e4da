#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include <rapidjson/fwd.h>

#include <vector>

// The fee flow and the transfers of the bank account, in the order they
// arrived, each ending in a marker record that says whether a further page
// exists ("actual_row" one above the rows of a reply) and from where.
class BankFlowLists {
public:
    // What a reply did to its list.
    struct Outcome {
        // The list changed and its event is due.
        bool changed = false;
        // The reply held rows.
        bool hadRows = false;
    };

    // A fee-flow reply (4007) replaces the marker by its rows and a new
    // marker ("actual_row" 0: the marker only goes); a first query starts
    // from an empty list (clearFeeFlow).
    Outcome applyFeeFlow(const rapidjson::Value& json);
    // A transfer reply (4016) replaces the marker by its rows (those of
    // another customer, "client_id" 0, are dropped) and a new marker.
    Outcome applyTransfers(const rapidjson::Value& json);

    const std::vector<BankFeeRecord>& feeFlow() const { return m_feeFlow; }
    const std::vector<BankTransferRecord>& transfers() const { return m_transfers; }
    // A new query starts an empty list.
    void clearTransfers() { m_transfers.clear(); }
    void clearFeeFlow() { m_feeFlow.clear(); }
    void clear();

private:
    std::vector<BankFeeRecord> m_feeFlow;
    std::vector<BankTransferRecord> m_transfers;
};
