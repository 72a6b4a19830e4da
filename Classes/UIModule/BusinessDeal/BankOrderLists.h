#pragma once

// The entrusted-order lists (BusinessCommissionManager) and the matched-trade
// lists (BusinessHistoryManager) of the bank account, as the account manager
// reaches them until they are built; it goes without them meanwhile.
class BankOrderLists {
public:
    virtual ~BankOrderLists() = default;
    // Asks for the current orders of list 3 (spot) or 2 (deferred) again
    // (4032), `extra` rows beyond those loaded.
    virtual void requestMore(int listType, int extra) = 0;
    // Empties the order lists 3, 2, 7 and 6 and the matched-trade lists 4 and
    // 5, each with its filter state.
    virtual void clearLists() = 0;
};
