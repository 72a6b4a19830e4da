#pragma once

#include "peers/market/MarketService.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace peers {

class MarketScript;

// One analysis article of the feed: its id, whether it is "new", its chart
// levels and its story.
struct TaArticle {
    std::string id = "1";
    bool isNew = false;
    // Resistance 3, 2 and 1, then support 1, 2 and 3.
    std::array<float, 6> levels{};
    float last = 0;
    float pivot = 0;
    std::string keywords = "levels/trend";
    std::string title;
    std::string summary;
    std::string paragraph;
};

// The technical-analysis feed.
//
// GET "/ws_ta.asmx/GetFeed?culture=..&type_product=..&product=<code>&term=..
// &days=..&last_ta=..&partner=<p>&token=<t>" answers XML: a "feed" root with
// one "article" for the product code (id and status attributes, the levels in
// analysis/content/header/option/chartlevels, the story in
// analysis/content/story) when the service has one, none otherwise. The
// partner and the token must equal those set (compared as sent, the token
// percent-encoded); else HTTP 403. Recorded as "ta/feed" with the raw query
// as its body.
//
// A scripted answer for "ta/feed" replaces the next reply: HttpError gives
// HTTP 500, Garbage a body that is no XML, EmptyBody a feed without any
// article, and a message is the whole body.
class TaFeedService : public MarketService {
public:
    static constexpr const char* kPath = "/ws_ta.asmx/GetFeed";

    explicit TaFeedService(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    void setCredentials(const std::string& partner, const std::string& token);
    // The article of the product code (as the client names it).
    void setArticle(const std::string& product, const TaArticle& article);

    // The feed's XML with the article, as served.
    static std::string feedXml(const std::string& product, const TaArticle* article);

private:
    MarketScript& m_script;
    std::mutex m_mutex;
    std::string m_partner;
    std::string m_token;
    std::map<std::string, TaArticle> m_articles;
};

}  // namespace peers
