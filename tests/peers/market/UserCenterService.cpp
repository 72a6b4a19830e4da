/*
 * Answers the client's version check, update download, user-centre posts and hot-symbol query
 * through httplib routes that a test can steer. Setters change a few fields under m_mutex and the
 * handlers read them under the same lock, so a test may change them while the server runs. The
 * posts and the hot symbols share one local function, which keeps the header lines, records the
 * request and then uses a queued scripted answer or the route's own reply. The posts' own replies
 * work on the MarketScript's state. An update package stays announced in the version file until it
 * is served whole.
 */
#include "peers/market/UserCenterService.h"

#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"

#include <httplib.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace peers {

namespace {

constexpr size_t kHotSymbols = 3;

std::vector<std::string> headerLines(const httplib::Request& request)
{
    // The user centre's own lines, by name (the web server keeps no order).
    std::vector<std::string> lines;
    for (const auto& header : request.headers) {
        // A search from position 0 matches at the start of the name only, so x-token is kept and a
        // name with x- further in is not. Case counts, as the name is compared in the spelling the
        // client sent.
        if (header.first.rfind("x-", 0) == 0 || header.first == "Content-Type")
            lines.push_back(header.first + ": " + header.second);
    }
    return lines;
}

// Puts the text in quotes, with a backslash before each quote and backslash: a"b becomes "a\"b".
// Other characters pass through unchanged.
std::string jsonText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A string member of the JSON object text; empty when absent.
std::string member(const std::string& json, const char* key)
{
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    // FindMember may only be called on an object, so a broken body or one that is an array or a
    // number ends here. Callers cannot tell this from an absent member: both give an empty string.
    if (document.HasParseError() || !document.IsObject())
        return std::string();
    auto found = document.FindMember(key);
    return found != document.MemberEnd() && found->value.IsString()
               ? std::string(found->value.GetString(), found->value.GetStringLength())
               : std::string();
}

// The status travels in the JSON body. The HTTP status stays 200 even when this says 401 or 408.
std::string statusReply(int status) { return "{\"status\": " + std::to_string(status) + "}"; }

}  // namespace

UserCenterService::UserCenterService(MarketScript& script, const MarketBoard& board)
    : m_script(script), m_board(board)
{
}

void UserCenterService::setVersionFile(const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_versionFile = json;
}

void UserCenterService::setVersionStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_versionStatus = status;
}

void UserCenterService::setVersionDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_versionDelay = delay;
}

void UserCenterService::setUpdatePackage(const std::string& bytes, bool forced)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_updatePackage = bytes;
    m_updateForced = forced;
    // Without this reset a second package would never be announced after a first one had been
    // served.
    m_updateServed = false;
}

std::vector<std::vector<std::string>> UserCenterService::headers(const std::string& service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index operator adds an empty entry for a service that had no request yet, which is why
    // this method is not const. The caller gets a copy, oldest request first.
    return m_headers[service];
}

void UserCenterService::addRoutes(httplib::Server& server)
{
    server.Get(kVersionPath, [this](const httplib::Request& request, httplib::Response& response) {
        // Recorded before the delay, so a test can see the request while its answer is still held
        // back.
        m_script.record(PeerRequest{"version", "", 0});
        std::string file;
        int status = 200;
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            file = m_versionFile;
            status = m_versionStatus;
            delay = m_versionDelay;
            // The announcement replaces the file only in this reply; m_versionFile keeps the text
            // that was set and is served again once the package is out. The download address is
            // built from the request's Host header, so it leads back to this server under the name
            // the client used.
            if (!m_updatePackage.empty() && !m_updateServed)
                file = "{\"debugLog\": true, \"fileSize\": " + std::to_string(m_updatePackage.size()) +
                       ", \"force\": " + (m_updateForced ? "true" : "false") +
                       ", \"msg\": [\"A newer build\"], \"resurl\": " +
                       jsonText("https://" + request.get_header_value("Host") + kUpdatePath) +
                       ", \"ver\": " + std::to_string(kNewerBuild) + "}";
        }
        // Sleeps after the lock is released; otherwise the setters and the other handlers would
        // wait out the delay too.
        if (delay.count() > 0)
            std::this_thread::sleep_for(delay);
        if (status != 200) {
            response.status = status;
            return;
        }
        response.set_content(file, "application/json");
    });

    server.Get(kUpdatePath, [this](const httplib::Request&, httplib::Response& response) {
        m_script.record(PeerRequest{"update", "", 0});
        std::string package;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            package = m_updatePackage;
        }
        const std::optional<ScriptedAnswer> scripted = m_script.takeAnswer("update");
        // A missing package wins over a scripted error: 404 without a package, 500 with one. The
        // scripted answer is used up in both cases.
        if (package.empty() || (scripted && scripted->fault == ScriptedAnswer::HttpError)) {
            response.status = package.empty() ? 404 : 500;
            return;
        }
        if (scripted && scripted->fault == ScriptedAnswer::ShortBody) {
            // The full length announced, half of it sent, then the link cut.
            response.set_content_provider(package.size(), "application/zip",
                                          [package](size_t offset, size_t, httplib::DataSink& sink) {
                                              // httplib calls the provider again until the
                                              // announced length is reached. For 1000 bytes the
                                              // first call, at offset 0, sends 500; the second
                                              // comes with offset 500 and returns false, which
                                              // ends the transfer early. The package is captured
                                              // by value because the provider runs after this
                                              // handler has returned.
                                              if (offset > 0)
                                                  return false;
                                              sink.write(package.data(), package.size() / 2);
                                              return true;
                                          });
            return;
        }
        response.set_content(package, "application/zip");
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reached only by the full reply, so after an HTTP error or a cut body the version file
        // goes on announcing the package and the client can try again.
        m_updateServed = true;
    });

    // The reply to a request: a scripted answer when one is queued, else the
    // service's own (which may change the script).
    const auto answer = [this](const std::string& service, const std::function<std::string()>& own,
                               const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Kept before the request is recorded, so a test that waits for the record finds the
            // header lines already there.
            m_headers[service].push_back(headerLines(request));
        }
        m_script.record(PeerRequest{service, request.body, 0});
        std::string reply;
        // A scripted answer stands in for own(), which then does not run: no password, nick-name
        // or phone is changed by such a request.
        if (std::optional<ScriptedAnswer> scripted = m_script.takeAnswer(service)) {
            if (scripted->fault == ScriptedAnswer::HttpError) {
                response.status = 500;
                return;
            }
            reply = !scripted->message.empty() ? scripted->message : statusReply(scripted->result);
        } else {
            reply = own();
        }
        response.set_content(reply, "application/json");
    };
    // A code goes to the phone: the script notes it.
    server.Post(std::string(kUserCenterPath) + "send_sms",
                [this, answer](const httplib::Request& request, httplib::Response& response) {
                    answer("usercenter/send_sms", [&] {
                        m_script.noteSmsPhone(member(request.body, "mobile"));
                        return statusReply(200);
                    }, request, response);
                });
    // The script's code sets a member's new password: 408 for another code,
    // 404 for a phone that is no member.
    server.Post(std::string(kUserCenterPath) + "modify_password_mobile",
                [this, answer](const httplib::Request& request, httplib::Response& response) {
                    answer("usercenter/modify_password_mobile", [&] {
                        // The code is checked before the phone, so a wrong code gives 408 even for
                        // a phone that is no member.
                        if (member(request.body, "code") != m_script.verificationCode())
                            return statusReply(408);
                        const std::string digest = member(request.body, "password");
                        if (digest.empty() || !m_script.resetPassword(member(request.body, "mobile"), digest))
                            return statusReply(404);
                        return statusReply(200);
                    }, request, response);
                });
    // The signed-in member's new password, when the old one is right: 401
    // without an open session, 403 for a wrong old password.
    server.Post(std::string(kUserCenterPath) + "modify_password",
                [this, answer](const httplib::Request& request, httplib::Response& response) {
                    answer("usercenter/modify_password", [&] {
                        const std::optional<std::string> name =
                            m_script.userCenterAccount(request.get_header_value("x-token"));
                        // The token leads to a member name and the name to the account. If either
                        // step finds nothing, the request counts as not signed in.
                        const std::optional<MarketAccount> account =
                            name ? m_script.findAccount(*name) : std::nullopt;
                        if (!account)
                            return statusReply(401);
                        const std::string digest = member(request.body, "password");
                        // An empty new password gets the same 403 as a wrong old one, and the kept
                        // digest stays.
                        if (account->passwordDigest != member(request.body, "old_password") || digest.empty())
                            return statusReply(403);
                        m_script.resetPassword(account->name, digest);
                        return statusReply(200);
                    }, request, response);
                });
    // The signed-in member's nick-name, which the ranking shows from then on.
    server.Post(std::string(kUserCenterPath) + "modify_userinfo",
                [this, answer](const httplib::Request& request, httplib::Response& response) {
                    answer("usercenter/modify_userinfo", [&] {
                        const std::optional<std::string> name =
                            m_script.userCenterAccount(request.get_header_value("x-token"));
                        const std::string nick = member(request.body, "nick");
                        // Without a session or a nick-name nothing is changed, yet the reply is
                        // still 200.
                        if (name && !nick.empty())
                            m_script.setNickname(*name, nick);
                        return statusReply(200);
                    }, request, response);
                });
    server.Get(kHotSymbolsPath, [this, answer](const httplib::Request& request, httplib::Response& response) {
        std::string data;
        const auto& symbols = m_board.symbols();
        // The smaller of the two counts keeps the loop inside a board that has fewer than three
        // symbols; an empty board gives an empty data array.
        for (size_t i = 0; i < std::min(kHotSymbols, symbols.size()); ++i) {
            data += std::string(i == 0 ? "" : ", ") + "{\"code\": " + jsonText(symbols[i].code) +
                    ", \"exchange\": " + jsonText(symbols[i].exchange) + ", \"name\": " + jsonText(symbols[i].cn) +
                    "}";
        }
        answer("market/gethots", [&] { return "{\"data\": [" + data + "], \"status\": 200}"; }, request, response);
    });
}

} // namespace peers
