/*
 * Builds one exchange in memory and takes it down again: a price path over the shared board, a
 * quote and a trade gateway, a demo engine, a bank desk, and a list of services that answer
 * through the gateways and the web server. The gateways come first, because some services are
 * given their ports; handlers and routes are added only once the list of services is full. Pushes
 * to an account ask the script for its quote link and then send on the quote gateway. The prices
 * start as the last step of construction and stop as the first step of destruction.
 */
#include "peers/market/MarketPeer.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/AdvertService.h"
#include "peers/market/TaFeedService.h"
#include "peers/market/CalendarService.h"
#include "peers/market/NewsService.h"
#include "peers/market/AlertService.h"
#include "peers/market/BankDesk.h"
#include "peers/market/BankExportService.h"
#include "peers/market/CaptureServices.h"
#include "peers/market/DemoQuotes.h"
#include "peers/market/DemoTradingEngine.h"
#include "peers/market/PricePath.h"
#include "peers/market/ProfileService.h"
#include "peers/market/BulletinService.h"
#include "peers/market/ContractService.h"
#include "peers/market/QrCodeService.h"
#include "peers/market/QuoteWallService.h"
#include "peers/market/QuoteFeedService.h"
#include "peers/market/QuoteSessionService.h"
#include "peers/market/ShortQuoteListService.h"
#include "peers/market/SignInService.h"
#include "peers/market/StopOrderService.h"
#include "peers/market/SymbolListService.h"
#include "peers/market/TradeGatewayService.h"
#include "peers/market/UserCenterService.h"
#include "peers/market/UserDataService.h"
#include "peers/web/WebPeer.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace peers {

namespace {

// Both gateways take these options and differ only in the port, so a change here reaches the quote
// and the trade side alike.
GatewayPeer::Options gatewayOptions(uint16_t port, const LinkSettings& settings)
{
    GatewayPeer::Options options;
    options.port = port;
    options.settings = settings;
    options.scramble = true;
    options.needLogin = false;
    return options;
}

// Adds the service to the peer's and gives it back.
template <class Service, class... Args>
Service* keepService(std::vector<std::unique_ptr<MarketService>>& services, Args&&... args)
{
    auto service = std::make_unique<Service>(std::forward<Args>(args)...);
    // Read before the move, which leaves the unique_ptr null. The pointer stays good when the
    // vector grows, since only the owning pointers are moved, and it lasts as long as the entry in
    // the list.
    Service* kept = service.get();
    services.push_back(std::move(service));
    return kept;
}

}  // namespace

MarketPeer::MarketPeer() : MarketPeer(Options()) {}

// The members are built in the order the header declares them, not the order written here: the
// board before the prices, and both before the demo quotes and the engine that refer to them.
// Reordering those fields would hand out references to objects that do not exist yet.
MarketPeer::MarketPeer(const Options& options)
    : m_prices(std::make_unique<PricePath>(m_board)),
      m_quote(std::make_unique<GatewayPeer>(gatewayOptions(options.quotePort, options.linkSettings))),
      m_trade(std::make_unique<GatewayPeer>(gatewayOptions(options.tradePort, options.linkSettings))),
      m_demoQuotes(std::make_unique<DemoQuotes>(m_board, *m_prices)),
      m_demo(std::make_unique<DemoTradingEngine>(*m_demoQuotes,
                                                 [] {
                                                     // The engine's clock is the wall clock in
                                                     // milliseconds, the same unit in which the demo
                                                     // history's opening times are given.
                                                     return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                        std::chrono::system_clock::now().time_since_epoch())
                                                                        .count());
                                                 })),
      m_bank(std::make_unique<BankDesk>())
{
    m_board.setTradingHours(options.tradingHours);
    // The port is asked of the gateway, since options.tradePort may be 0 and then says nothing of
    // the port the system chose.
    m_script.setTradeGateway("127.0.0.1", m_trade->port());
    m_services.push_back(std::make_unique<SignInService>(m_script, m_quote->port()));
    m_services.push_back(std::make_unique<QuoteSessionService>(m_script));
    m_services.push_back(std::make_unique<SymbolListService>(m_script, m_board));
    m_services.push_back(
        std::make_unique<QuoteFeedService>(m_script, m_board, *m_prices, options.linkSettings.timeScale));
    // The services that an accessor gives out are kept by typed pointer as well; the list alone
    // owns them.
    m_tradeService = keepService<TradeGatewayService>(m_services, m_script, *m_demo, *m_bank, *m_prices);
    m_userData = keepService<UserDataService>(m_services, m_script);
    m_userCenter = keepService<UserCenterService>(m_services, m_script, m_board);
    m_alerts = keepService<AlertService>(m_services, m_script, *m_prices);
    m_capture = keepService<CaptureServices>(m_services, m_script);
    m_qrCodes = keepService<QrCodeService>(m_services, m_script);
    m_adverts = keepService<AdvertService>(m_services, m_script);
    m_taFeed = keepService<TaFeedService>(m_services, m_script);
    m_calendar = keepService<CalendarService>(m_services, m_script);
    m_services.push_back(std::make_unique<ShortQuoteListService>(m_script, m_quote->port()));
    m_profiles = keepService<ProfileService>(m_services, m_script);
    m_services.push_back(std::make_unique<QuoteWallService>(m_script, m_board));
    // The calendar's publisher looks m_news up when it is called, so this pointer must be set
    // before any release is published.
    m_news = keepService<NewsService>(m_services, m_script, *m_quote);
    // Releases whose time has come go out as live items of the news flash.
    m_calendar->setPublisher([this](const std::string& json) { return m_news->pushNews(json); });
    m_bulletins = keepService<BulletinService>(m_services, m_script);
    m_contracts = keepService<ContractService>(m_services, m_script, m_board);
    m_services.push_back(std::make_unique<StopOrderService>(m_script, *m_bank));
    m_bankExport = keepService<BankExportService>(m_services, *m_bank);
    // Runs over the finished list: a service added below this loop would get no gateway handlers.
    for (auto& service : m_services) {
        service->addQuoteHandlers(*m_quote);
        service->addTradeHandlers(*m_trade);
    }
    // The callback walks m_services, so the web server is made after the last service has been
    // added.
    m_web = std::make_unique<WebPeer>(
        [this](httplib::Server& server) {
            for (auto& service : m_services)
                service->addRoutes(server);
        },
        0, options.webPort);
    // Added before the prices start, so that the bank desk already follows them when they first
    // move.
    m_prices->addListener([this] { m_bank->followQuotes(*m_prices); });
    m_prices->start(options.priceTick);
}

// The prices move on a thread of their own and services push through the
// gateways from theirs, and the web servers and gateways answer with the
// services on theirs: the prices stop first, then the services' threads,
// then the servers, then the services. Both gateways stop before either
// goes: a handler of one may still reach the other.
MarketPeer::~MarketPeer()
{
    m_prices->stop();
    for (auto& service : m_services)
        service->stop();
    m_web.reset();
    m_quote->stop();
    m_trade->stop();
    // The services themselves are destroyed after this body, with the other members, when both
    // gateways are gone. Whatever a service does with a gateway must therefore have ended in its
    // stop().
    m_quote.reset();
    m_trade.reset();
}

// A gateway whose port is 0 counts as not listening.
bool MarketPeer::isRunning() const { return m_web->isRunning() && m_quote->port() != 0 && m_trade->port() != 0; }

std::string MarketPeer::webAddress(const std::string& path) const { return m_web->httpsAddress(path); }

std::string MarketPeer::loginUrl() const { return webAddress(SignInService::kPath); }

uint16_t MarketPeer::quotePort() const { return m_quote->port(); }

uint16_t MarketPeer::tradePort() const { return m_trade->port(); }

const std::string& MarketPeer::caFile() const { return m_web->caFile(); }

bool MarketPeer::sendToAccount(const std::string& account, const MsgPacket& message)
{
    // Link 0 stands for an account without a quote link, and the send is then skipped. Otherwise
    // the answer is the gateway's own, so false can also mean that the send failed.
    uint64_t link = m_script.accountLink(account);
    return link != 0 && m_quote->send(link, message);
}

// Only sends the message: the link is not closed from this side, which is what dropQuoteLink()
// does.
bool MarketPeer::pushDisconnect(const std::string& account, uint16_t code)
{
    MsgPacket message;
    message.resetCmd16(kDisconnect);
    message.writeUInt16(code);
    return sendToAccount(account, message);
}

bool MarketPeer::pushServerTips(const std::string& account, const std::string& text)
{
    MsgPacket message;
    message.resetCmd16(kServerTips);
    message.writeString(text);
    return sendToAccount(account, message);
}

bool MarketPeer::pushSaveNotice(const std::string& account)
{
    MsgPacket message;
    message.resetCmd16(kSaveSettingNotice);
    return sendToAccount(account, message);
}

// The sign-in goes out before the code reads as used, so that the client
// has it by the time its popup closes.
void MarketPeer::approveBankQrCode(const std::string& sid, const std::string& transactionCode)
{
    m_tradeService->signInBankCustomer(transactionCode);
    m_qrCodes->markUsed(sid);
}

bool MarketPeer::dropQuoteLink(const std::string& account)
{
    const uint64_t link = m_script.accountLink(account);
    if (link == 0)
        return false;
    // The binding in the script is not touched here; it lasts until unbindLink() is called for the
    // link.
    m_quote->close(link);
    return true;
}

}  // namespace peers
