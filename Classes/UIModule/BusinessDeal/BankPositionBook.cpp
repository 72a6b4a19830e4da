/*
 * Merges pages of positions into the keyed records of the base book and filters them into rows by
 * side. apply() updates the held contracts along with the records, so a contract stays held while
 * either side is filled.
 */
#include "Classes/UIModule/BusinessDeal/BankPositionBook.h"

#include "Classes/DataBase/SettingJson.h"

#include <rapidjson/document.h>

bool BankPositionBook::apply(const rapidjson::Value& json, const PriceStep& priceStep, bool& heldChanged)
{
    // The bank's count of 8 rows is logged as an error.
    const rapidjson::Value* rows = beginPage(json, "position_detail", 8);
    if (rows == nullptr)
        return false;
    bool removed = false;
    for (const rapidjson::Value& row : rows->GetArray()) {
        const std::string contractId = getJsonString(row, "contract_id");
        if (contractId.empty())
            continue;
        const double step = priceStep(contractId);
        const BankPosition sides[] = {readBankPosition(row, true, step), readBankPosition(row, false, step)};
        // With only the long side filled, the contract is held, its "_0" record stored and its
        // "_1" record erased. `heldChanged` is only ever raised, so the caller starts it at false.
        if (sides[0].isEmpty() && sides[1].isEmpty())
            heldChanged |= m_held.erase(contractId) > 0;
        else
            heldChanged |= m_held.insert(contractId).second;
        for (const BankPosition& side : sides) {
            if (side.isEmpty())
                removed |= m_records.erase(side.key) > 0;
            else
                m_records[side.key] = side;
        }
    }
    return endPage(removed);
}

const BankPositionBook::Rows& BankPositionBook::buildPositionList(int type, bool force)
{
    auto keep = [type](const BankPosition& position) {
        return type == 0 || type == 5 || (type == 1 && position.isLong) || (type == 2 && !position.isLong);
    };
    auto fillMore = [](BankPosition& more, const BankPosition& anchored) { more.contractId = anchored.contractId; };
    return buildRows(type, force, kMoreKey, keep, fillMore);
}

bool BankPositionBook::clearPositions()
{
    const bool held = !m_held.empty();
    m_held.clear();
    clear();
    return held;
}
