/*
 * Finds a quote gateway for the link and holds pushed news until the popup takes it.
 * requestQuoteServers fetches the server list, its reply fills m_servers, and pickQuoteServer
 * draws one entry and opens the link through CHandleMsg. A failed reply leaves a due time in
 * m_retries, which pumpHttpResponses later turns into a new request, so that method has to be
 * called regularly. On the other path recvNews filters each push and queues what passes, and
 * popNews hands it out oldest first.
 */
#include "floater/data/NewsManager.h"

#include "Classes/Common/RandomSource.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "floater/data/CHandleMsg.h"
#include "floater/data/JsonRead.h"
#include "floater/data/NewsHtml.h"
#include "floater/data/QuorvanData.h"
#include "floater/net/HttpClient.h"
#include "floater/net/HttpRequest.h"
#include "floater/net/HttpResponse.h"
#include "floater/net/MainThreadQueue.h"
#include "floater/util/FloaterLog.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kServerListPath = "/shortQuote.txt";
constexpr const char* kHttps = "https://";

NewsManager*& instanceSlot()
{
    static NewsManager* instance = nullptr;
    return instance;
}

bool isHttps(const std::string& url)
{
    // A text shorter than the scheme, even an empty one, simply compares unequal. The comparison
    // is case-sensitive.
    return url.compare(0, std::string(kHttps).size(), kHttps) == 0;
}

// Whether the channel list names the flash channels 1 or 5.
bool onFlashChannel(const cJSON* channels)
{
    const cJSON* channel = nullptr;
    // A null list or one without elements runs no round, so a push without channels is on none.
    cJSON_ArrayForEach(channel, channels)
    {
        if (cJSON_IsNumber(channel) && (channel->valueint == 1 || channel->valueint == 5))
            return true;
    }
    return false;
}

} // namespace

NewsManager* NewsManager::getInstance()
{
    NewsManager*& instance = instanceSlot();
    if (instance == nullptr)
        instance = new NewsManager();
    return instance;
}

void NewsManager::destroyInstance()
{
    // The slot is held by reference: setting it to null below is what lets the next getInstance
    // make a new object.
    NewsManager*& instance = instanceSlot();
    if (instance != nullptr)
        instance->release();
    instance = nullptr;
}

std::string NewsManager::serverListUrl()
{
    const std::string configured = ConfigDataBase::getString("shortQuoteUrl", "");
    if (isHttps(configured))
        return configured;
    // The update host: the scheme and host of the update-check address.
    const std::string update = ConfigDataBase::getString(ConfigDataBase::kUpdateCheckKey, "");
    // The search starts behind the 8 characters of the scheme, past its own slashes. With a host
    // of 4 characters the slash is found at 12, and the first 12 characters are kept. An address
    // without a path gives npos, and substr then keeps all of it.
    const size_t host = isHttps(update) ? update.find('/', std::string(kHttps).size()) : std::string::npos;
    const std::string origin = isHttps(update) ? update.substr(0, host) : std::string(kHttps);
    return origin + kServerListPath;
}

void NewsManager::pickQuoteServer()
{
    const int count = int(m_servers.size());
    // With a list, each call draws anew and may change the gateway. Without one, the gateway used
    // last is opened again.
    if (count > 0) {
        m_currentServer = m_servers[size_t(RandomSource::pick(count))];
    } else if (m_currentServer.empty()) {
        // This call and the one in requestQuoteServers cannot go round in a circle: this one needs
        // an empty m_currentServer, the other a filled one. The reply to the request comes back
        // here with a list.
        requestQuoteServers();
        return;
    }
    const std::vector<std::string> parts = splitServerEntry(m_currentServer);
    // Only host and port are accepted. Empty parts are not counted, so an entry with nothing after
    // its colon is refused too.
    if (parts.size() != 2) {
        floaterLog("ip:port is err\n");
        return;
    }
    floater::CHandleMsg::getInstance()->OpenSocketByIP(parts[0], std::atoi(parts[1].c_str()));
}

std::vector<std::string> NewsManager::splitServerEntry(const std::string& entry)
{
    // A scan: the entry comes from the server list and may be of any length.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < entry.size()) {
        // For "h:80" the colon at 1 gives "h", then the missing colon is taken as the end, 4, and
        // gives "80". Without the minimum, npos plus 1 would wrap to 0 and the scan would start
        // over.
        const size_t colon = std::min(entry.find(':', start), entry.size());
        if (colon > start)
            parts.push_back(entry.substr(start, colon - start));
        start = colon + 1;
    }
    return parts;
}

void NewsManager::requestQuoteServers()
{
    if (!m_currentServer.empty()) {
        pickQuoteServer();
        return;
    }
    sendRequest(nullptr, 0, serverListUrl(), "", this, &NewsManager::onQuoteServersReply);
}

void NewsManager::sendRequest(const char* body, size_t length, const std::string& url, const std::string& tag,
                              NewsManager* target, HttpHandler handler)
{
    auto* request = new network::HttpRequest();
    request->setRequestType(network::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setRequestData(body, length);
    request->setTag(tag);
    request->setResponseCallback(target, handler);
    if (network::HttpClient* client = network::HttpClient::getInstance())
        client->send(request);
    // The creator's hold on the request ends here whether or not a client took it. Without a
    // client nothing is sent and no callback follows.
    request->release();
}

bool NewsManager::getResponseBody(network::HttpResponse* response, std::string& body)
{
    if (response == nullptr) {
        floaterLog("!!!!!!!!!!!!!!!!!!!response failed: response is null!");
        return false;
    }
    if (!response->isSucceed()) {
        floaterLog("!!!!!!!!!!!!!!!!!!!response failed:%s", response->getErrorBuffer().c_str());
        return false;
    }
    const std::vector<char>& bytes = response->getResponseData();
    // The bytes are copied by range, so zero bytes survive and the body does not depend on the
    // response any longer.
    body.assign(bytes.begin(), bytes.end());
    return true;
}

bool NewsManager::parseServerList(network::HttpResponse* response)
{
    std::string body;
    if (!getResponseBody(response, body)) {
        floaterLog("RequestToHttp failed!!!");
        return false;
    }
    cJSON* document = jsonParse(body);
    if (document == nullptr) {
        floaterLog("RequestToHttp json error>>>");
        return false;
    }
    const cJSON* server = nullptr;
    // A document without "server" runs no round and still counts as read, with no entries added.
    cJSON_ArrayForEach(server, cJSON_GetObjectItemCaseSensitive(document, "server"))
    {
        // An element that is no text names no server.
        if (cJSON_IsString(server) && server->valuestring != nullptr)
            m_servers.emplace_back(server->valuestring);
    }
    // The names were copied into m_servers above, as the texts inside the document go with it.
    cJSON_Delete(document);
    return true;
}

void NewsManager::onQuoteServersReply(network::HttpClient*, network::HttpResponse* response)
{
    // parseServerList only appends, so the old entries have to go first.
    m_servers.clear();
    if (parseServerList(response)) {
        // A gateway that has already been chosen is kept; the new list then serves the next pick.
        if (!m_servers.empty() && m_currentServer.empty())
            pickQuoteServer();
        return;
    }
    // With a server still set, the retry would go to pickQuoteServer instead of asking for the
    // list again.
    m_currentServer.clear();
    floaterLog("getQuotesServerCallback error! will try after %d second!!!!", int(kRetryDelay.count()));
    m_retries.push_back(now() + kRetryDelay);
}

void NewsManager::recvNews(const std::string& text)
{
    if (text.empty())
        return;
    floaterLog("recvNews %s", text.c_str());
    cJSON* document = jsonParse(text);
    if (document == nullptr) {
        floaterLog("json Parse failed!!!");
        return;
    }
    const cJSON* data = cJSON_GetObjectItemCaseSensitive(document, "data");
    if (onFlashChannel(cJSON_GetObjectItemCaseSensitive(document, "channel")) && data != nullptr) {
        const int action = jsonGetInt(document, "action");
        const int type = jsonGetInt(document, "type");
        const int important = jsonGetInt(document, "important");
        const std::string content = jsonGetString(data, "content");
        // Only a new-style flash text passes: action 1, type 0, some content and no image tag. The
        // switch in QuorvanData and the importance are checked after it.
        const bool flashText = action == 1 && type == 0 && !content.empty() && content.find("<img") == std::string::npos;
        if (flashText && important == 1 && QuorvanData::getInstance()->isNewsPopupEnabled()) {
            PushedNews news;
            news.id = jsonGetString(document, "id");
            news.time = jsonGetString(document, "time");
            // Looked up in the raw content, because cleanNewsHtml removes the tag that tells it.
            news.bold = content.find("<b>") != std::string::npos ? 1 : 0;
            news.content = cleanNewsHtml(content);
            news.kind = 1;
            m_news.push_back(news);
        }
    }
    cJSON_Delete(document);
}

PushedNews NewsManager::popNews()
{
    // An empty queue gives a default-made item, not an error.
    if (m_news.empty())
        return PushedNews();
    PushedNews news = m_news.front();
    m_news.pop_front();
    return news;
}

void NewsManager::pumpHttpResponses()
{
    MainThreadQueue::getInstance()->runPending();
    // A retry that a request made now schedules again waits for a later tick.
    const auto at = now();
    auto due = std::partition(m_retries.begin(), m_retries.end(), [at](auto when) { return when > at; });
    // The due times are counted and erased before any request goes out, since new entries in
    // m_retries could invalidate the iterators. With times 5, 12 and 9 at 10, only 12 stays and
    // the count is 2.
    const size_t count = size_t(m_retries.end() - due);
    m_retries.erase(due, m_retries.end());
    for (size_t i = 0; i < count; ++i)
        requestQuoteServers();
}

void NewsManager::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

std::chrono::steady_clock::time_point NewsManager::now() const
{
    // Due times are stored from this clock and compared with it, so a clock that is exchanged
    // while retries wait also judges the times of the old one.
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}
