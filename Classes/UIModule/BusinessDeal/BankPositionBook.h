#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecordBook.h"

#include <rapidjson/fwd.h>

#include <functional>
#include <set>
#include <string>

// The positions of the bank account, both sides of each contract held, with
// the set of contracts held. A reply is a page: it changes only the
// contracts it names.
class BankPositionBook : public BankRecordBook<BankPosition> {
public:
    static constexpr const char* kMoreKey = "bPositionMore";

    // The price step of a contract (BusinessManager::getPriceStep).
    using PriceStep = std::function<double(const std::string& contractId)>;

    // Takes a positions reply (4009, 4514): false, with nothing changed,
    // unless it has rows ("actual_row" not 0 and a "position_detail" array).
    // Empties the anchor. `heldChanged` is set when a contract came or went.
    bool apply(const rapidjson::Value& json, const PriceStep& priceStep, bool& heldChanged);
    // Every side (types 0 and 5), the long (1) or the short sides (2); no
    // rows for other types.
    const Rows& buildPositionList(int type, bool force);

    // For the floating profit and its texts.
    std::map<std::string, BankPosition>& positions() { return m_records; }
    const std::set<std::string>& heldContracts() const { return m_held; }

    // Positions, rows, anchor and held contracts; true when a contract was
    // held.
    bool clearPositions();

private:
    std::set<std::string> m_held;
};
