#pragma once

#include "netcore/LinkSettings.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GatewayPeer;
class MsgPacket;

namespace peers {

class BankDesk;
class BankExportService;
class CalendarService;
class CaptureServices;
class DemoQuotes;
class DemoTradingEngine;
class AlertService;
class MarketService;
class NewsService;
class PricePath;
class ProfileService;
class BulletinService;
class ContractService;
class QrCodeService;
class UserDataService;
class UserCenterService;
class AdvertService;
class TaFeedService;
class TradeGatewayService;
class WebPeer;

// The program's outside world for tests and the local run, on 127.0.0.1 only:
// the web services over HTTPS, signed by a test authority of its own, and the
// quote and trade gateways speaking the application's messages over the
// network core's server half. Sign-ins name its trade gateway, where a demo
// trading engine fills orders and a bank desk answers a small script of bank
// customers. It is one exchange: its quotes, its alert checks and its demo
// fills all take the prices of one price path per symbol. What it answers is
// kept in its script (accounts, sessions, scripted answers and faults),
// which tests drive while it runs.
//
// Each service (MarketService) adds its web routes and gateway handlers; a
// new service is one more entry in the constructor's list.
class MarketPeer {
public:
    struct Options {
        // 0: chosen by the system.
        uint16_t webPort = 0;
        uint16_t quotePort = 0;
        uint16_t tradePort = 0;
        LinkSettings linkSettings;
        // How often the market's prices take a step on their own; 0: only
        // when a test moves them (prices()).
        std::chrono::milliseconds priceTick{0};
        // When each symbol trades (K-line lists keep to it); none: always.
        MarketBoard::TradingHours tradingHours;
    };

    MarketPeer();
    explicit MarketPeer(const Options& options);
    ~MarketPeer();
    MarketPeer(const MarketPeer&) = delete;
    MarketPeer& operator=(const MarketPeer&) = delete;

    // Every server is listening.
    bool isRunning() const;

    MarketScript& script() { return m_script; }
    const MarketBoard& board() const { return m_board; }
    PricePath& prices() { return *m_prices; }
    GatewayPeer& quoteGateway() { return *m_quote; }
    GatewayPeer& tradeGateway() { return *m_trade; }
    DemoTradingEngine& demo() { return *m_demo; }
    BankDesk& bank() { return *m_bank; }
    TradeGatewayService& trade() { return *m_tradeService; }
    UserDataService& userData() { return *m_userData; }
    UserCenterService& userCenter() { return *m_userCenter; }
    AdvertService& adverts() { return *m_adverts; }
    AlertService& alerts() { return *m_alerts; }
    WebPeer& web() { return *m_web; }
    CaptureServices& capture() { return *m_capture; }
    QrCodeService& qrCodes() { return *m_qrCodes; }
    TaFeedService& taFeed() { return *m_taFeed; }
    CalendarService& calendar() { return *m_calendar; }
    ProfileService& profiles() { return *m_profiles; }
    NewsService& news() { return *m_news; }
    BulletinService& bulletins() { return *m_bulletins; }
    ContractService& contracts() { return *m_contracts; }
    BankExportService& bankExport() { return *m_bankExport; }

    // "https://127.0.0.1:<port>" followed by the path.
    std::string webAddress(const std::string& path) const;
    // The sign-in service's address, to which the request names are appended.
    std::string loginUrl() const;
    uint16_t quotePort() const;
    uint16_t tradePort() const;
    // PEM file of the authority that signed the web servers' certificate.
    const std::string& caFile() const;

    // Sends a message to the quote link the account is logged in on; false
    // when it has none.
    bool sendToAccount(const std::string& account, const MsgPacket& message);
    // Pushes to the account's quote link, each false when it has none: the
    // session ended by the server (21110, with its reason code), a server
    // tip (1001) and the notice to save the settings now (21104).
    bool pushDisconnect(const std::string& account, uint16_t code);
    bool pushServerTips(const std::string& account, const std::string& text);
    bool pushSaveNotice(const std::string& account);
    // The bank customer scanned the QR code of that session id: the code is
    // used and the customer signs in on its market account's trade links.
    void approveBankQrCode(const std::string& sid, const std::string& transactionCode);
    // Closes the account's quote link from the server's side.
    bool dropQuoteLink(const std::string& account);

    static constexpr uint16_t kNewsPush = 1000;
    static constexpr uint16_t kServerTips = 1001;
    static constexpr uint16_t kSaveSettingNotice = 21104;
    static constexpr uint16_t kDisconnect = 21110;

private:
    MarketScript m_script;
    MarketBoard m_board;
    std::unique_ptr<PricePath> m_prices;
    std::unique_ptr<GatewayPeer> m_quote;
    std::unique_ptr<GatewayPeer> m_trade;
    std::unique_ptr<DemoQuotes> m_demoQuotes;
    std::unique_ptr<DemoTradingEngine> m_demo;
    std::unique_ptr<BankDesk> m_bank;
    std::vector<std::unique_ptr<MarketService>> m_services;
    TradeGatewayService* m_tradeService = nullptr;
    UserDataService* m_userData = nullptr;
    UserCenterService* m_userCenter = nullptr;
    AdvertService* m_adverts = nullptr;
    AlertService* m_alerts = nullptr;
    CaptureServices* m_capture = nullptr;
    QrCodeService* m_qrCodes = nullptr;
    TaFeedService* m_taFeed = nullptr;
    CalendarService* m_calendar = nullptr;
    ProfileService* m_profiles = nullptr;
    NewsService* m_news = nullptr;
    BulletinService* m_bulletins = nullptr;
    BankExportService* m_bankExport = nullptr;
    ContractService* m_contracts = nullptr;
    std::unique_ptr<WebPeer> m_web;
};

}  // namespace peers
