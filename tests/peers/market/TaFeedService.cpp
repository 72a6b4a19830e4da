/*
 * Serves one product's analysis article as XML. Credentials and articles are set from outside and
 * guarded by one mutex, because requests may arrive on other threads. A request is recorded,
 * checked against the credentials and matched to an article, which is copied out under the lock;
 * then a scripted answer, if one is waiting, replaces the normal feed. Query values are taken from
 * the raw target, not from the server's decoded parameters, so comparisons see the text as sent.
 */
#include "peers/market/TaFeedService.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>

#include <optional>
#include <sstream>
#include <vector>

namespace peers {

namespace {

// The raw key and value pairs of the request's query, in order.
std::vector<std::pair<std::string, std::string>> rawQuery(const httplib::Request& request)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const size_t mark = request.target.find('?');
    if (mark == std::string::npos)
        return pairs;
    std::stringstream query(request.target.substr(mark + 1));
    std::string pair;
    while (std::getline(query, pair, '&')) {
        // Splits at the first "=" only: "a=b=c" gives "a" and "b=c". A piece without "=" becomes a
        // name with an empty value.
        const size_t equals = pair.find('=');
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
    }
    return pairs;
}

// The first pair of that name wins, and a missing key looks the same as an empty value.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& key)
{
    for (const auto& [name, value] : pairs)
        if (name == key)
            return value;
    return "";
}

// Goes through the input once, so the "&" of an entity just written is not escaped again. Covers
// element text and double-quoted attributes; a single quote passes unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

TaFeedService::TaFeedService(MarketScript& script) : m_script(script) {}

void TaFeedService::setCredentials(const std::string& partner, const std::string& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_partner = partner;
    m_token = token;
}

void TaFeedService::setArticle(const std::string& product, const TaArticle& article)
{
    // Setting a product again replaces its article; requests already being answered keep their own
    // copy.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_articles[product] = article;
}

// A null article gives a valid feed with an empty root, which serves both unknown products and the
// scripted EmptyBody.
std::string TaFeedService::feedXml(const std::string& product, const TaArticle* article)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed>\n";
    if (article != nullptr) {
        // Must keep the order of TaArticle::levels, since one index picks both: levels[0] is
        // written as resistance3 and levels[3] as support1.
        static const char* const kLevels[] = {"resistance3", "resistance2", "resistance1",
                                              "support1",    "support2",    "support3"};
        xml << "<article id=\"" << escaped(article->id) << "\" status=\"" << (article->isNew ? "new" : "old")
            << "\"><analysis><content><header><date>2026-12-15</date><hour>08:00</hour><author>peer</author>"
            << "<media>market peer</media><code>" << escaped(product) << "</code><code></code><code></code>"
            << "<country>INT</country><name>" << escaped(product) << "</name><product>" << escaped(product)
            << "</product><term>short</term><option><watch>1</watch><watch>2</watch><watch>3</watch>"
            << "<watch>4</watch><chartlevels>";
        for (size_t i = 0; i < article->levels.size(); ++i)
            xml << "<" << kLevels[i] << ">" << article->levels[i] << "</" << kLevels[i] << ">";
        xml << "<last>" << article->last << "</last><pivot>" << article->pivot << "</pivot></chartlevels></option>"
            << "</header><story><keywords>" << escaped(article->keywords) << "</keywords><title>"
            << escaped(article->title) << "</title><summary>" << escaped(article->summary)
            << "</summary><paragraph>" << escaped(article->paragraph) << "</paragraph></story></content>"
            << "</analysis></article>\n";
    }
    xml << "</feed>\n";
    return xml.str();
}

void TaFeedService::addRoutes(httplib::Server& server)
{
    server.Get(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        const size_t mark = request.target.find('?');
        m_script.record(PeerRequest{"ta/feed", mark == std::string::npos ? "" : request.target.substr(mark + 1), 0});
        const auto query = rawQuery(request);
        const std::string product = valueOf(query, "product");
        std::optional<TaArticle> article;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // An empty partner means that no credentials are set, and then all requests are
            // refused. Without that test a request lacking both parameters would match, as valueOf
            // gives "" for a missing key.
            if (m_partner.empty() || valueOf(query, "partner") != m_partner || valueOf(query, "token") != m_token) {
                response.status = 403;
                return;
            }
            auto found = m_articles.find(product);
            if (found != m_articles.end())
                article = found->second;
        }
        // Taken only after the credentials pass, so a request refused with 403 does not use up a
        // scripted answer. It comes ahead of the article, so it also applies to products that have
        // none.
        if (std::optional<ScriptedAnswer> answer = m_script.takeAnswer("ta/feed")) {
            if (answer->fault == ScriptedAnswer::HttpError)
                response.status = 500;
            else if (answer->fault == ScriptedAnswer::Garbage)
                response.set_content("<feed><article id=\"1\"", "text/xml");
            else if (answer->fault == ScriptedAnswer::EmptyBody)
                response.set_content(feedXml(product, nullptr), "text/xml");
            else
                response.set_content(answer->message, "text/xml");
            return;
        }
        response.set_content(feedXml(product, article ? &*article : nullptr), "text/xml");
    });
}

}  // namespace peers
