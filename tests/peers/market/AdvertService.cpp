/*
 * Serves an advert list and the pictures it names over HTTP, recording the list requests in the
 * shared script. One table of pictures drives both the generated list and the routes, so each
 * listed picture has an address that answers. A list body set from outside replaces the generated
 * one; the mutex covers that body, since setting and serving may happen on different threads.
 */
#include "peers/market/AdvertService.h"

#include "peers/market/MarketScript.h"
#include "peers/market/WebReplies.h"

#include <httplib.h>

namespace peers {

namespace {

// The pictures by their scale's member, as named in the list.
const struct {
    const char* member;
    const char* name;
} kPictures[] = {{"img1x", "topAd.png"}, {"img1.5x", "topAd1.5X.png"}, {"img2x", "topAd2X.png"}};

}  // namespace

AdvertService::AdvertService(MarketScript& script) : m_script(script) {}

void AdvertService::setListBody(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listBody = body;
}

void AdvertService::addRoutes(httplib::Server& server)
{
    server.Get(kListPath, [this](const httplib::Request& request, httplib::Response& response) {
        m_script.record(PeerRequest{"advert", "", 0});
        std::string body;
        {
            // Copied under the lock, so that the reply is built without holding it.
            std::lock_guard<std::mutex> lock(m_mutex);
            body = m_listBody;
        }
        if (body.empty()) {
            // The addresses repeat the host that the client asked for, so they lead back to this
            // server whatever its port is.
            const std::string base = "https://" + request.get_header_value("Host");
            body = "{\"url\": \"" + base + kPagePath + "\"";
            for (const auto& picture : kPictures)
                body += std::string(", \"") + picture.member + "\": \"" + base + "/quorvan/ad/" + picture.name + "\"";
            body += "}";
        }
        response.set_content(body, "text/plain");
    });
    for (const auto& picture : kPictures)
        WebReplies::addPictureRoute(server, m_script, std::string("/quorvan/ad/") + picture.name,
                                    std::string(MARKET_PEER_ADVERTS) + "/" + picture.name, "advertPicture");
}

} // namespace peers
