#pragma once

#include "peers/market/MarketService.h"

#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace peers {

class MarketScript;

// The QR-code sign-in service.
//
// GET "/qr_code" issues a new code: {"status": 200, "status_code": 200,
// "sid": <new session id>, "imgCode": "data:image/png;base64,<PNG>"}, the
// picture a 100 x 100 black-and-white pattern made from the session id.
// Recorded as "qr/code".
//
// GET "/qr_status?sid=<sid>" answers {"status_code": 200, "status": s}: 0
// while the code waits, 2 once a test approved it (approve, which also lets
// the sign-in service sign in with it), 3 once expired (expire) and for a
// session id it never issued. Recorded as "qr/status" with the session id as
// its body.
//
// A scripted answer for "qr/code" or "qr/status" replaces the next reply:
// HttpError gives HTTP 500, EmptyBody an empty 200, Garbage a body that is
// no JSON, and a message is the whole body (another "status_code", an
// empty "sid", a picture that does not decode). setDelay holds every reply
// back; setApproveAfter approves each code that long after it was issued,
// for the named account (the local run's sign-in by QR code).
class QrCodeService : public MarketService {
public:
    static constexpr const char* kCodePath = "/qr_code";
    static constexpr const char* kStatusPath = "/qr_status";
    static constexpr int kWaiting = 0;
    static constexpr int kConfirmed = 2;
    static constexpr int kExpired = 3;
    // The side of the code's picture in pixels.
    static constexpr int kPictureSide = 100;

    explicit QrCodeService(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    // The code of that session id was scanned by the account's owner.
    void approve(const std::string& sid, const std::string& account);
    // The code of that session id was used elsewhere (the bank's sign-in):
    // its status turns 2, and the sign-in service does not sign in with it.
    void markUsed(const std::string& sid);
    void expire(const std::string& sid);
    void setDelay(std::chrono::milliseconds delay);
    void setApproveAfter(std::chrono::milliseconds after, const std::string& account);
    // The session ids issued, oldest first.
    std::vector<std::string> issued() const;

    // The picture of a session id's code as PNG bytes.
    static std::string codePicture(const std::string& sid);

private:
    int statusOf(const std::string& sid);

    MarketScript& m_script;
    mutable std::mutex m_mutex;
    int m_nextCode = 1;
    std::mt19937 m_random;
    std::vector<std::string> m_issued;
    std::map<std::string, std::chrono::steady_clock::time_point> m_issuedAt;
    std::set<std::string> m_approved;
    std::set<std::string> m_expired;
    std::chrono::milliseconds m_delay{0};
    std::chrono::milliseconds m_approveAfter{-1};
    std::string m_approveAccount;
};

} // namespace peers
