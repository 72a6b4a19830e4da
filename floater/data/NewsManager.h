#pragma once

#include "floater/data/PushedNews.h"
#include "floater/net/HttpRef.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace network {
class HttpClient;
class HttpResponse;
} // namespace network

// The floater's quote-server discovery and news queue. At start it fetches
// the list of quote gateways (the configuration's "shortQuoteUrl"), picks one
// at random and opens the quote link there; a failed reply asks again 5 s
// later. Each news push that is an important flash text, while news popups
// are on, is queued for the popup. It also delivers the floater's HTTP
// responses on the user-interface thread. One instance per process,
// user-interface thread only.
class NewsManager : public network::HttpRef {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using HttpHandler = void (NewsManager::*)(network::HttpClient* client, network::HttpResponse* response);

    static constexpr std::chrono::seconds kRetryDelay{5};

    static NewsManager* getInstance();
    // Gives up the single instance; the next getInstance makes a new one.
    static void destroyInstance();

    virtual bool isStarting() const { return m_starting; }
    virtual void setStarting(bool starting) { m_starting = starting; }

    // Opens the quote link at a server of the list, or asks for the list when
    // there is none and none was picked.
    void pickQuoteServer();
    // Asks for the list, unless a server was picked already (then it is
    // opened again).
    void requestQuoteServers();
    // The reply to the list request.
    void onQuoteServersReply(network::HttpClient* client, network::HttpResponse* response);
    // Queues the push (JSON text) when it is a flash text marked important and
    // news popups are on.
    void recvNews(const std::string& text);

    // The oldest queued item, taken off the queue; an empty item when there
    // is none.
    PushedNews popNews();
    bool isNewsEmpty() const { return m_news.empty(); }
    void clearNews() { m_news.clear(); }

    // Delivers the HTTP responses that have arrived and makes the requests
    // whose retry has fallen due; the window's 100 ms timer calls it.
    void pumpHttpResponses();

    // A GET of the URL whose response goes to the handler of the target.
    void sendRequest(const char* body, size_t length, const std::string& url, const std::string& tag,
                     NewsManager* target, HttpHandler handler);

    const std::vector<std::string>& getServerList() const { return m_servers; }
    const std::string& getCurrentServer() const { return m_currentServer; }
    // The clock that the retries read; an empty one restores the steady
    // clock.
    void setClock(Clock clock);

    // The list's address: "shortQuoteUrl" of the configuration, else the
    // update host's "/shortQuote.txt". An address that is not HTTPS is not
    // used (the list decides where the floater connects).
    static std::string serverListUrl();
    // A server-list entry's runs of characters other than ':' (empty runs
    // dropped): host and port when there are two.
    static std::vector<std::string> splitServerEntry(const std::string& entry);

protected:
    NewsManager() = default;
    ~NewsManager() override = default;

private:
    // Fills the server list from the reply; false when the reply failed or
    // is no JSON.
    bool parseServerList(network::HttpResponse* response);
    bool getResponseBody(network::HttpResponse* response, std::string& body);
    std::chrono::steady_clock::time_point now() const;

    bool m_starting = true;
    std::vector<std::string> m_servers;
    std::string m_currentServer;
    std::deque<PushedNews> m_news;
    // When each pending retry of the list request falls due.
    std::vector<std::chrono::steady_clock::time_point> m_retries;
    Clock m_clock;
};
