#pragma once

#include "peers/market/MarketService.h"

#include <mutex>
#include <string>
#include <vector>

namespace peers {

class BankDesk;

// The bank's history export, a web side channel beside the trade gateway.
//
// POST "/delegate/export" with a sealed body (SideChannelBody) whose JSON
// text names "beginDate", "endDate" (both "%Y-%m-%d"), "clientId" and
// "orderType" (1 deferred, 2 spot) answers the customer's orders of that
// range and type as the bytes of a small tab-separated sheet
// (BankDesk::exportSheet), not sealed. A body that does not open or lacks a
// field gets HTTP 400, an unknown client id 404. The opened texts are kept
// in order (requests()).
class BankExportService : public MarketService {
public:
    static constexpr const char* kPath = "/delegate/export";

    explicit BankExportService(const BankDesk& desk);

    void addRoutes(httplib::Server& server) override;

    // The opened JSON texts of the requests, oldest first ("" for one that
    // did not open).
    std::vector<std::string> requests() const;

private:
    const BankDesk& m_desk;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

} // namespace peers
