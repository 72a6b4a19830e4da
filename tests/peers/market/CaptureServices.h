#pragma once

#include "peers/market/MarketService.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace peers {

class MarketScript;

// The services of the chart-capture tool over HTTPS:
// - the calendar's open data: GET "/open/getDataByIndId" gives the releases
//   set by the test (by default none), recorded as "capture/data" with the
//   query as body;
// - the upload tokens: POST "/applyUploadToken/image_upload" gives fresh
//   temporary credentials and a target in the bucket "charts", recorded as
//   "capture/token";
// - the object store: PUT "/store/<bucket>/<name>" keeps the bytes only when
//   the security token is the one issued with the key id and the signature
//   matches its secret (else status 403), recorded as "capture/store" with
//   the name as body;
// - the results: POST "/marketData/add" answers status 200, recorded as
//   "capture/result" with the body.
// Every reply requires the application id header. A scripted answer of the
// service name (without "capture/") gives HTTP 500 (HttpError), an answer
// that is no JSON (Garbage) or, with None, the JSON status of its result.
class CaptureServices : public MarketService {
public:
    static constexpr const char* kAppId = "Rb7TqWm3Lk9PzXsd";
    static constexpr const char* kBucket = "charts";

    explicit CaptureServices(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    // The "data" array of the open-data replies, as JSON text.
    void setReleases(const std::string& jsonArray);
    // What the store keeps under the name ("" when nothing).
    std::string object(const std::string& name) const;
    size_t objectCount() const;

private:
    struct Credentials {
        std::string secret;
        std::string token;
    };

    MarketScript& m_script;
    mutable std::mutex m_mutex;
    std::string m_releases = "[]";
    std::map<std::string, Credentials> m_issued;
    std::map<std::string, std::string> m_objects;
    size_t m_nextTarget = 1;
};

}  // namespace peers
