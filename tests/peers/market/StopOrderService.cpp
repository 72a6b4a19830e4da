/*
 * Opens the posted body, records the plain text and passes it to the bank desk, whose reply goes
 * back sealed. The record comes before the check, so a body that does not open is recorded too,
 * with an empty document.
 */
#include "peers/market/StopOrderService.h"

#include "peers/market/BankDesk.h"
#include "peers/market/MarketScript.h"
#include "peers/market/SideChannelBody.h"

#include <httplib.h>

namespace peers {

void StopOrderService::addRoutes(httplib::Server& server)
{
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        const std::string document = SideChannelBody::open(request.body);
        m_script.record(PeerRequest{"bank/stop", document, 0});
        if (document.empty()) {
            response.status = 400;
            response.set_content("{\"message\": \"the body does not open\", \"status\": 400}", "application/json");
            return;
        }
        response.set_content(SideChannelBody::seal(m_bank.setStopOrder(document)), "application/json");
    });
}

}  // namespace peers
