#pragma once

#include <functional>
#include <string>

// What an order confirmation shows and runs. The caller builds and sends
// the order itself in its confirm callback.
struct OrderRequest {
    // Buy (the ask is the reference price) or sell (the bid).
    bool buy = true;
    bool market = true;
    // The full key of the symbol whose quotes the detail line follows.
    std::string fullKey;
    // The limit price as typed.
    std::string price;
    // Stays in the main window even while the mini window is open.
    bool onMainWindow = false;
    // Closes when the bank account signs in or out.
    bool closeOnBankEvent = false;
    // The order line and the price line.
    std::string text;
    std::string detail;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};
