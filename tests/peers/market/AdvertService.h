#pragma once

#include "peers/market/MarketService.h"

#include <mutex>
#include <string>

namespace peers {

class MarketScript;

// The top bar's web advert.
//
// GET "/quorvan/ad/topAd20200407.txt" gives the advert list {"url",
// "img1x", "img1.5x", "img2x"}: the advert's page and its picture at the
// three interface scales, all on the peer's own address, until a test sets
// another body. GET "/quorvan/ad/topAd.png", "topAd1.5X.png" and
// "topAd2X.png" give the pictures, which the build makes from
// res/ad/topAd.svg. Both are recorded ("advert", and "advertPicture" with the
// picture's name as body).
class AdvertService : public MarketService {
public:
    static constexpr const char* kListPath = "/quorvan/ad/topAd20200407.txt";
    static constexpr const char* kPagePath = "/quorvan/ad/index.html";

    explicit AdvertService(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    // The list's body as served; empty: the list of the peer's pictures.
    void setListBody(const std::string& body);

private:
    MarketScript& m_script;
    std::mutex m_mutex;
    std::string m_listBody;
};

} // namespace peers
