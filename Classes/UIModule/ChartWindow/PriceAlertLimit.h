#pragma once

#include <cstddef>

// The check before the user adds a price alert from a chart: the alert
// service keeps at most kMaxAlerts alerts a user, and a visitor keeps none.
class PriceAlertLimit {
public:
    static constexpr size_t kMaxAlerts = 100;

    // False, with a notification that says why, when no alert may be added.
    static bool mayAdd();
};
