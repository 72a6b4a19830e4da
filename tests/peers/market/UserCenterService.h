#pragma once

#include "peers/market/MarketService.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

class MarketBoard;
class MarketScript;

// The version file, the user centre and the market service's hot symbols.
//
// GET "/ver3000/win32ver.file" gives the version file: {"ver": 1117,
// "debugLog": true} until a test sets other members, an HTTP status instead
// of the file, or a delay before the answer (a delay longer than the
// client's time limit is no answer). Recorded as "version".
//
// Once a test gives it an update package, the version file announces build
// 1118 with the package at "resurl" (this peer's "/update/update.zip", by
// the address the client used), its size and whether it is forced. GET
// "/update/update.zip" serves the package with its Content-Length; recorded
// as "update". Once served whole the package is the build in force: the
// version file is back to the one set. A scripted answer for "update" gives HTTP 500 (HttpError) or
// cuts the body after half its bytes (ShortBody).
//
// POST "/usercenter/<name>" (send_sms, modify_password_mobile,
// modify_password, modify_userinfo) answers {"status": 200}: "send_sms"
// notes the "mobile" with the script; "modify_password_mobile" sets the
// member's new "password" (digest) when its "code" is the script's
// verification code (else status 408; 404 for a phone that is no member);
// "modify_password" sets the signed-in member's (by "x-token") new
// "password" when "old_password" is its digest (else 403; 401 without a
// session).
// A scripted
// answer for "usercenter/<name>" gives its result as the status, or its
// message as the whole body ("{}"), or HTTP 500 for HttpError. GET
// "/market/gethots" gives the board's first three symbols ("market/gethots"
// scripts it the same way). Each is recorded under its name with its body;
// its content-type and "x-" header lines are kept apart (headers()).
class UserCenterService : public MarketService {
public:
    static constexpr const char* kVersionPath = "/ver3000/win32ver.file";
    static constexpr const char* kUserCenterPath = "/usercenter/";
    static constexpr const char* kHotSymbolsPath = "/market/gethots";
    static constexpr const char* kUpdatePath = "/update/update.zip";
    static constexpr int kNewerBuild = 1118;

    UserCenterService(MarketScript& script, const MarketBoard& board);

    void addRoutes(httplib::Server& server) override;

    // The version file's JSON text as served.
    void setVersionFile(const std::string& json);
    // An HTTP status other than 200: served with an empty body.
    void setVersionStatus(int status);
    void setVersionDelay(std::chrono::milliseconds delay);
    // The package that a newer build brings (a zip file's bytes); empty:
    // none, the version file as set.
    void setUpdatePackage(const std::string& bytes, bool forced);
    // The header lines of each request of the service, sorted by name.
    std::vector<std::vector<std::string>> headers(const std::string& service);

private:
    MarketScript& m_script;
    const MarketBoard& m_board;
    std::mutex m_mutex;
    std::string m_versionFile = "{\"debugLog\": true, \"ver\": 1117}";
    int m_versionStatus = 200;
    std::chrono::milliseconds m_versionDelay{0};
    std::string m_updatePackage;
    bool m_updateForced = false;
    bool m_updateServed = false;
    std::map<std::string, std::vector<std::vector<std::string>>> m_headers;
};

} // namespace peers
