#pragma once

#include <string>

// The request of the technical-analysis feed for one product code.
struct TcFeedRequest {
    static constexpr const char* kPath = "/ws_ta.asmx/GetFeed";
    // The configuration's keys: the feed's address (scheme and host), this
    // client's partner number and its access token, which is stored already
    // percent-encoded and sent as it stands.
    static constexpr const char* kHostKey = "taFeedHost";
    static constexpr const char* kPartnerKey = "taFeedPartner";
    static constexpr const char* kTokenKey = "taFeedToken";

    // The query keys in their order: culture, type_product, product, term,
    // days, last_ta, then partner and token. The feed knows "USDX" as
    // "Dollar%20Index%20(ICE)"; other codes go as they are.
    static std::string query(const std::string& product, const std::string& partner, const std::string& token);
    // The query without partner and token, for the log.
    static std::string loggedQuery(const std::string& product);
};
