#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
struct Color3B;
} // namespace engine

// What the bank account's lists and popups ask of the parts of the program
// that stand above them or come later: the chart windows' order markers, the
// statement popups, the date picker of the order filters and the drop-down of
// electronic accounts. Each
// part registers itself here when it exists (BankNeighbours::set...); until
// then the bank account goes without it.

// The chart windows (ChartWindowManager) as the order lists reach them.
class BankOrderMarkers {
public:
    virtual ~BankOrderMarkers() = default;
    // Every pane of a bank contract reads its order and position markers
    // again from the current orders (lists 2 and 3) and the positions.
    virtual void refreshBankOrderMarkers() = 0;
};

// The daily-statement and fee-flow popups (BusinessDailyState,
// BusinessCrashFlow): each opens its one popup centred on the popup layer,
// nothing while it is open.
class BankStatementPopups {
public:
    virtual ~BankStatementPopups() = default;
    virtual void showDailyStatement() = 0;
    virtual void showFeeFlow() = 0;
};

// A date picker of the order filters (SelectOrderTime2Panel). A chosen date
// is left in the calendar store's shared date (CalendarData::selectedDate)
// and the hour and minute of OrderFilterData.
class BankDatePicker {
public:
    virtual ~BankDatePicker() = default;
    // The picker as drawn: its owner adds it, tags, anchors and places it.
    virtual engine::Node* getNode() = 0;
    // Shows the shared date; `chosen` tells that a date was chosen before.
    virtual void showSharedDate(bool chosen) = 0;
    virtual void showPicker() = 0;
};

class BankDatePickers {
public:
    using Chosen = std::function<void(BankDatePicker* picker)>;

    virtual ~BankDatePickers() = default;
    // `onClose` runs whenever it closes, `onChosen` when a date is chosen.
    // Autoreleased; null when it cannot be made.
    virtual BankDatePicker* createDatePicker(const std::function<void()>& onClose, const Chosen& onChosen) = 0;
};

// The drop-down that lists the bound electronic accounts
// (BusinessElectronicSelect).
class BankAccountSelect {
public:
    virtual ~BankAccountSelect() = default;
    // The drop-down as drawn: its owner adds it, anchors and places it.
    virtual engine::Node* getNode() = 0;
    // Lists the bank account's bound media again.
    virtual void refresh() = 0;
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    virtual bool isShown() const = 0;
};

class BankAccountSelects {
public:
    // The chosen account, or null when the drop-down closed without one.
    using Choice = std::function<void(const std::string* account)>;

    virtual ~BankAccountSelects() = default;
    // Autoreleased; null when it cannot be made.
    virtual BankAccountSelect* createAccountSelect(const engine::Color3B& colour, const engine::Size& size,
                                                   const Choice& choice) = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class BankNeighbours {
public:
    static BankOrderMarkers* markers() { return s_markers; }
    static void setMarkers(BankOrderMarkers* markers) { s_markers = markers; }
    static BankStatementPopups* statements() { return s_statements; }
    static void setStatements(BankStatementPopups* statements) { s_statements = statements; }
    static BankDatePickers* datePickers() { return s_datePickers; }
    static void setDatePickers(BankDatePickers* pickers) { s_datePickers = pickers; }
    static BankAccountSelects* accountSelects() { return s_accountSelects; }
    static void setAccountSelects(BankAccountSelects* selects) { s_accountSelects = selects; }

    // Has the chart windows re-read their order markers, when they exist.
    static void refreshOrderMarkers()
    {
        if (s_markers != nullptr)
            s_markers->refreshBankOrderMarkers();
    }

private:
    static inline BankOrderMarkers* s_markers = nullptr;
    static inline BankStatementPopups* s_statements = nullptr;
    static inline BankDatePickers* s_datePickers = nullptr;
    static inline BankAccountSelects* s_accountSelects = nullptr;
};
