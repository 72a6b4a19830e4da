// Runs the market peer on 127.0.0.1 until SIGINT or SIGTERM.
//
//   market_peer [--config FILE] [--web-port N] [--quote-port N]
//               [--trade-port N] [--ca-file PATH] [--account NAME:PASSWORD]...
//               [--qr-approve-after SECONDS] [--news-every SECONDS]
//               [--data-folder PATH] [--update-package FILE]
//               [--bulletin-after SECONDS] [--demo-history DAY[,DAY]...]
//
// The ports are those that the program's configuration names ($webPort,
// $quoteGatewayPort and $tradeGatewayPort of res/database/config.txt, or of
// --config FILE); the options override them. --ca-file writes the
// certificate of the peer's test authority to PATH; the program trusts it
// only when told to (QUORVAN_CA_FILE=PATH). Without --account the peer knows
// the member "13800138000" with the password "demo1234". The first account owns
// the bank customer "600100" with the password "bank1234" and a filled spot
// and deferred order a day from 2024-03-01 to 2024-03-07; the demo quotes
// move four times a second. With --qr-approve-after every QR code is
// approved for the first account that many seconds after it was issued, so
// that a local run can sign in by QR code. With --news-every the news flash
// pushes a live item (now and then an important one, an update or a
// deletion) that often to every open quote link, the floater's too. A
// calendar release goes out as a live item when its time comes. With
// --data-folder the members' user data (settings and layouts, watch-lists,
// drawings) and the price alerts are kept in PATH between runs; without it,
// only while the peer runs. With --update-package the version file offers
// build 1118 and the peer serves FILE (a zip of program files) as its update
// package. With --bulletin-after every member's sign-in is followed that many
// seconds later by a new bulletin that pops up. With --demo-history the first
// account's demo account has a closed ticket of gold on each day
// (YYYY-MM-DD, opened at 10:00 local time). Minute to hour K-line lists
// keep to the trading hours of the program's table
// (res/database/TradingPeriodConfig.txt), so a closed market's chart shows
// its last sessions.
#include "peers/market/AlertService.h"
#include "peers/market/BankDesk.h"
#include "peers/market/BulletinService.h"
#include "peers/market/DemoTradingEngine.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/CalendarService.h"
#include "peers/market/NewsService.h"
#include "peers/market/QrCodeService.h"
#include "peers/market/TaFeedService.h"
#include "peers/market/UserCenterService.h"
#include "peers/market/UserDataService.h"
#include "support/TempFolder.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CTradingPeriod.h"
#include "tools/xcgen/ConfigSource.h"
#include "tools/xcgen/PeriodSource.h"
#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/TcCodeSource.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

#ifndef QUORVAN_CONFIG_SOURCE
#define QUORVAN_CONFIG_SOURCE ""
#endif

#ifndef QUORVAN_TRADING_HOURS_SOURCE
#define QUORVAN_TRADING_HOURS_SOURCE ""
#endif

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

int usage()
{
    std::fprintf(stderr,
                 "usage: market_peer [--config FILE] [--web-port N] [--quote-port N] [--trade-port N] "
                 "[--ca-file PATH] [--account NAME:PASSWORD]... [--qr-approve-after SECONDS] "
                 "[--news-every SECONDS] [--data-folder PATH] [--update-package FILE] "
                 "[--bulletin-after SECONDS] [--demo-history DAY[,DAY]...]\n");
    return 2;
}

bool readPort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value == 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

// The ports of the configuration source's variables $webPort,
// $quoteGatewayPort and $tradeGatewayPort; a port that is missing or not a
// port is left as it was.
void readConfigPorts(const ConfigSource& source, peers::MarketPeer::Options& options)
{
    readPort(source.variable("webPort").c_str(), options.webPort);
    readPort(source.variable("quoteGatewayPort").c_str(), options.quotePort);
    readPort(source.variable("tradeGatewayPort").c_str(), options.tradePort);
}

// The symbols that the configuration's "subscribeCode" lists (full keys
// parted by commas): the program shows their distribution.
std::set<std::string> readDistributionSymbols(const ConfigSource& source)
{
    std::set<std::string> symbols;
    std::stringstream list(source.value("subscribeCode"));
    std::string key;
    while (std::getline(list, key, ','))
        if (!key.empty())
            symbols.insert(key);
    return symbols;
}

// The analysis feed takes the configuration's partner and token, and gives
// every symbol of the program's table of feed codes an article whose levels
// lie around the symbol's starting price. False, having said why, when the
// table cannot be read.
bool setUpTaFeed(const ConfigSource& source, peers::MarketPeer& peer)
{
    peer.taFeed().setCredentials(source.value("taFeedPartner"), source.value("taFeedToken"));
    std::vector<std::pair<std::string, std::string>> codes;
    std::string error;
    if (!parseTcCodeSource(readWholeFile(QUORVAN_TC_CODE_SOURCE), codes, error)) {
        std::fprintf(stderr, "market_peer: %s: %s\n", QUORVAN_TC_CODE_SOURCE, error.c_str());
        return false;
    }
    for (const auto& [symbol, product] : codes) {
        const GeneratedSymbol* found = peer.board().find(symbol);
        const float base = found != nullptr ? float(found->basePrice) : 100.0f;
        peers::TaArticle article;
        article.levels = {base * 1.015f, base * 1.01f, base * 1.005f, base * 0.995f, base * 0.99f, base * 0.985f};
        article.last = base;
        article.pivot = base * 0.999f;
        article.title = product + " holds above its pivot";
        article.summary = "The peer's made-up analysis: above the pivot the way points up.";
        peer.taFeed().setArticle(product, article);
    }
    return true;
}

// The days of a list "YYYY-MM-DD,YYYY-MM-DD" as their 10:00 local time in
// milliseconds; false for a text that is no such list.
bool readDemoDays(const char* text, std::vector<int64_t>& times)
{
    std::stringstream list(text);
    std::string day;
    while (std::getline(list, day, ',')) {
        std::tm local{};
        char rest = 0;
        if (std::sscanf(day.c_str(), "%d-%d-%d%c", &local.tm_year, &local.tm_mon, &local.tm_mday, &rest) != 3 ||
            local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31)
            return false;
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        local.tm_hour = 10;
        local.tm_isdst = -1;
        times.push_back(int64_t(std::mktime(&local)) * 1000);
    }
    return !times.empty();
}

// The program's trading-hours table, read once before the peer serves (its
// threads only read it after); false with the reason when it does not read.
bool readTradingHours(peers::MarketPeer::Options& options, std::string& error)
{
    std::string text;
    std::vector<ProductPeriods> products;
    std::vector<uint8_t> bytes;
    if (!readSourceFile(QUORVAN_TRADING_HOURS_SOURCE, text, error) || !parsePeriodSource(text, products, error) ||
        !writePeriodRecords(products, bytes, error))
        return false;
    CCmdPacket records;
    records.initEmpty();
    records.writeBytes(bytes.data(), int32_t(bytes.size()));
    records.seek(0);
    CTradingPeriod* hours = CTradingPeriod::getInstance();
    if (!hours->loadConfig(records)) {
        error = "damaged records";
        return false;
    }
    options.tradingHours = [hours](const std::string& fullKey, int64_t time) {
        return hours->isTradingTime(time, fullKey);
    };
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    peers::MarketPeer::Options options;
    options.priceTick = std::chrono::milliseconds(250);
    std::string config = QUORVAN_CONFIG_SOURCE;
    std::string caFile;
    std::vector<std::pair<std::string, std::string>> accounts;
    long qrApproveAfter = -1;
    long newsEvery = 0;
    long bulletinAfter = 0;
    std::string dataFolder;
    std::string updatePackage;
    std::vector<int64_t> demoDays;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--config")
            config = argv[i + 1];
    }
    // A configuration that cannot be read leaves the ports to the options.
    ConfigSource source;
    std::string error;
    if (!readConfigSource(config, source, error))
        source = ConfigSource();
    readConfigPorts(source, options);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr)
            return usage();
        ++i;
        if (option == "--config") {
            continue;
        } else if (option == "--web-port") {
            if (!readPort(value, options.webPort))
                return usage();
        } else if (option == "--quote-port") {
            if (!readPort(value, options.quotePort))
                return usage();
        } else if (option == "--trade-port") {
            if (!readPort(value, options.tradePort))
                return usage();
        } else if (option == "--ca-file") {
            caFile = value;
        } else if (option == "--account") {
            const char* colon = std::strchr(value, ':');
            if (colon == nullptr || colon == value || colon[1] == '\0')
                return usage();
            accounts.emplace_back(std::string(value, colon), std::string(colon + 1));
        } else if (option == "--demo-history") {
            if (!readDemoDays(value, demoDays))
                return usage();
        } else if (option == "--data-folder") {
            dataFolder = value;
        } else if (option == "--update-package") {
            updatePackage = value;
        } else if (option == "--qr-approve-after") {
            char* end = nullptr;
            qrApproveAfter = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || qrApproveAfter < 0)
                return usage();
        } else if (option == "--bulletin-after") {
            char* end = nullptr;
            bulletinAfter = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || bulletinAfter < 1)
                return usage();
        } else if (option == "--news-every") {
            char* end = nullptr;
            newsEvery = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || newsEvery < 1)
                return usage();
        } else {
            return usage();
        }
    }
    if (options.webPort == 0 || options.quotePort == 0 || options.tradePort == 0) {
        std::fprintf(stderr, "market_peer: %s names no ports: give --web-port, --quote-port and --trade-port\n",
                     config.c_str());
        return 2;
    }
    if (accounts.empty())
        accounts.emplace_back("13800138000", "demo1234");
    if (!readTradingHours(options, error)) {
        std::fprintf(stderr, "market_peer: %s: %s\n", QUORVAN_TRADING_HOURS_SOURCE, error.c_str());
        return 1;
    }

    peers::MarketPeer peer(options);
    if (!peer.isRunning()) {
        std::fprintf(stderr, "market_peer: cannot listen on 127.0.0.1 ports %u, %u and %u\n",
                     unsigned(options.webPort), unsigned(options.quotePort), unsigned(options.tradePort));
        return 1;
    }
    for (const auto& account : accounts)
        peer.script().addMember(account.first, account.second);
    const std::optional<peers::MarketAccount> first = peer.script().findAccount(accounts.front().first);
    for (const int64_t openTime : demoDays) {
        if (!first || !peer.demo().addClosedTicket(first->userId, "XAUUSD.GOODS", openTime, 2.5)) {
            std::fprintf(stderr, "market_peer: cannot give %s its demo history\n", accounts.front().first.c_str());
            return 1;
        }
    }
    peer.script().setDistributionSymbols(readDistributionSymbols(source));
    if (!setUpTaFeed(source, peer))
        return 1;
    peers::BankAccount customer = peers::demoBankCustomer(accounts.front().first);
    // Past orders and trades for the bank's history pages and its export.
    peers::addPastTrades(customer, "2024-03-01", 7);
    peer.bank().addAccount(customer);
    // A second member, when given, is a bank customer without an account who
    // may apply for one.
    if (accounts.size() > 1)
        peer.bank().addAccount(peers::applicantBankCustomer(accounts[1].first));
    if (qrApproveAfter >= 0)
        peer.qrCodes().setApproveAfter(std::chrono::seconds(qrApproveAfter), accounts.front().first);
    if (newsEvery > 0)
        peer.news().startFeed(std::chrono::seconds(newsEvery));
    if (bulletinAfter > 0)
        peer.bulletins().pushAfterLogin(std::chrono::seconds(bulletinAfter));
    if (!dataFolder.empty() && (!peer.userData().keepIn(dataFolder) || !peer.alerts().keepIn(dataFolder))) {
        std::fprintf(stderr, "market_peer: cannot keep members' data in %s\n", dataFolder.c_str());
        return 1;
    }
    if (!updatePackage.empty()) {
        const std::string bytes = readWholeFile(updatePackage);
        if (bytes.empty()) {
            std::fprintf(stderr, "market_peer: cannot read %s\n", updatePackage.c_str());
            return 1;
        }
        peer.userCenter().setUpdatePackage(bytes, false);
    }
    if (!caFile.empty()) {
        writeWholeFile(caFile, readWholeFile(peer.caFile()));
        if (readWholeFile(caFile).empty()) {
            std::fprintf(stderr, "market_peer: cannot write %s\n", caFile.c_str());
            return 1;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The journeys read the demo tickets, the bank orders and the alerts
    // from here.
    const auto journal = [](const std::string& line) {
        std::printf("market peer: %s\n", line.c_str());
        std::fflush(stdout);
    };
    peer.demo().setJournal(journal);
    peer.alerts().setJournal(journal);
    peer.bank().setJournal(journal);
    std::printf("market peer: sign-in %s\n", peer.loginUrl().c_str());
    std::printf("market peer: quote gateway 127.0.0.1:%u\n", unsigned(peer.quotePort()));
    std::printf("market peer: trade gateway 127.0.0.1:%u\n", unsigned(peer.tradePort()));
    if (!caFile.empty())
        std::printf("market peer: authority %s\n", caFile.c_str());
    for (const auto& account : accounts)
        std::printf("market peer: account %s\n", account.first.c_str());
    std::printf("market peer: bank customer %s of %s\n", customer.transactionCode.c_str(), customer.owner.c_str());
    if (newsEvery > 0)
        std::printf("market peer: news every %ld s\n", newsEvery);
    std::fflush(stdout);
    // Every second the releases that fell due since go out as live items.
    int64_t published = peer.calendar().now();
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int64_t now = peer.calendar().now();
        if (now - published >= 1) {
            peer.calendar().publishDue(published, now);
            published = now;
        }
    }
    return 0;
}
