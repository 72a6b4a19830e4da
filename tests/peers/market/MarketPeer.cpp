#include "peers/market/MarketPeer.h"

#include "peers/GatewayPeer.h"
#include "peers/market/QuoteFeedService.h"
#include "peers/market/QuoteSessionService.h"
#include "peers/market/SignInService.h"
#include "peers/market/SymbolListService.h"
#include "peers/web/WebPeer.h"

namespace peers {

namespace {

GatewayPeer::Options gatewayOptions(uint16_t port, const LinkSettings& settings)
{
    GatewayPeer::Options options;
    options.port = port;
    options.settings = settings;
    options.scramble = true;
    options.needLogin = false;
    return options;
}

}  // namespace

MarketPeer::MarketPeer() : MarketPeer(Options()) {}

MarketPeer::MarketPeer(const Options& options)
    : m_quote(std::make_unique<GatewayPeer>(gatewayOptions(options.quotePort, options.linkSettings)))
{
    m_services.push_back(std::make_unique<SignInService>(m_script, m_quote->port()));
    m_services.push_back(std::make_unique<QuoteSessionService>(m_script));
    m_services.push_back(std::make_unique<SymbolListService>(m_script, m_board));
    m_services.push_back(std::make_unique<QuoteFeedService>(m_script, m_board, options.linkSettings.timeScale));
    for (auto& service : m_services)
        service->addQuoteHandlers(*m_quote);
    m_web = std::make_unique<WebPeer>(
        [this](httplib::Server& server) {
            for (auto& service : m_services)
                service->addRoutes(server);
        },
        0, options.webPort);
}

// The web servers and the gateway answer on their own threads with the
// services: they stop before the services go.
MarketPeer::~MarketPeer()
{
    m_web.reset();
    m_quote.reset();
}

bool MarketPeer::isRunning() const { return m_web->isRunning() && m_quote->port() != 0; }

std::string MarketPeer::webAddress(const std::string& path) const { return m_web->httpsAddress(path); }

std::string MarketPeer::loginUrl() const { return webAddress(SignInService::kPath); }

uint16_t MarketPeer::quotePort() const { return m_quote->port(); }

const std::string& MarketPeer::caFile() const { return m_web->caFile(); }

bool MarketPeer::sendToAccount(const std::string& account, const MsgPacket& message)
{
    uint64_t link = m_script.accountLink(account);
    return link != 0 && m_quote->send(link, message);
}

}  // namespace peers
