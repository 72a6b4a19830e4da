/*
 * Answers a chart tool's HTTP requests from memory: releases to draw, upload credentials, an
 * object store and a sink for results. The token route remembers a secret and a token under each
 * key id it issues, and the store route looks them up there to check a PUT before it keeps the
 * body. The handlers share this state with the setter and the readers, so it is read and written
 * under m_mutex. Each handler records its request before it decides anything, so refused requests
 * are recorded too.
 */
#include "peers/market/CaptureServices.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>

namespace peers {

namespace {

std::string randomHex(size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += kDigits[device() % 16];
    return text;
}

// Base64 of HMAC-SHA1 of the text under the key.
std::string signatureOf(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    // EVP_EncodeBlock writes four characters for every three bytes begun and then a zero: the 20
    // bytes of SHA-1 become 28 characters. Its return value leaves the zero out, so the string
    // ends with the last character.
    unsigned char encoded[4 * EVP_MAX_MD_SIZE];
    const int size = EVP_EncodeBlock(encoded, digest, int(length));
    return std::string(reinterpret_cast<const char*>(encoded), size_t(size));
}

// Applies the scripted answer of the service, if any; true when it replaced
// the reply.
bool scripted(MarketScript& script, const std::string& service, httplib::Response& response)
{
    std::optional<ScriptedAnswer> answer = script.takeAnswer(service);
    if (!answer)
        return false;
    switch (answer->fault) {
    case ScriptedAnswer::HttpError:
        response.status = 500;
        break;
    case ScriptedAnswer::Garbage:
        response.set_content("this is not json", "text/plain");
        break;
    // The fault None ends here, as does a fault without a case above. The refusal is inside the
    // JSON and the HTTP status stays untouched: result 7 gives {"status": 7, "message":
    // "refused"}, with no "data".
    default:
        response.set_content("{\"status\": " + std::to_string(answer->result) + ", \"message\": \"refused\"}",
                             "application/json");
        break;
    }
    return true;
}

}  // namespace

CaptureServices::CaptureServices(MarketScript& script) : m_script(script) {}

// The text is pasted unchecked into later replies, so it must be a complete JSON array, "[]" for
// no releases.
void CaptureServices::setReleases(const std::string& jsonArray)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_releases = jsonArray;
}

std::string CaptureServices::object(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_objects.find(name);
    return found == m_objects.end() ? std::string() : found->second;
}

size_t CaptureServices::objectCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
}

// The handlers hold this object's address, so it must live as long as the server can call them.
// Where the application id is checked, that comes before scripted(), so a request with a wrong id
// leaves the scripted answer for the next one.
void CaptureServices::addRoutes(httplib::Server& server)
{
    server.Get("/open/getDataByIndId", [this](const httplib::Request& request, httplib::Response& response) {
        std::string query;
        // The parameters are recorded in this form, not as the raw query: a=1 and b=2 give
        // "a=1;b=2;".
        for (const auto& param : request.params)
            query += param.first + "=" + param.second + ";";
        m_script.record(PeerRequest{"capture/data", query, 0});
        if (request.get_header_value("x-app-id") != kAppId) {
            response.status = 403;
            return;
        }
        if (scripted(m_script, "data", response))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        response.set_content("{\"status\": 200, \"message\": \"OK\", \"data\": " + m_releases + "}",
                             "application/json");
    });

    server.Post("/applyUploadToken/image_upload", [this](const httplib::Request& request,
                                                         httplib::Response& response) {
        m_script.record(PeerRequest{"capture/token", request.body, 0});
        if (request.get_header_value("x-app-id") != kAppId) {
            response.status = 403;
            return;
        }
        if (scripted(m_script, "token", response))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string keyId = "STS." + randomHex(12);
        // Entries are not removed, so credentials issued earlier stay valid after newer ones are
        // handed out.
        Credentials& issued = m_issued[keyId];
        issued.secret = randomHex(32);
        issued.token = randomHex(48);
        const std::string name = "Chartsnapshots/" + std::to_string(m_nextTarget++) + ".png";
        // Built from the Host header, so the upload comes back to the address by which the client
        // reached this server.
        const std::string url = "https://" + request.get_header_value("Host") + "/store/" + kBucket + "/" + name;
        response.set_content("{\"status\": 200, \"message\": \"OK\", \"data\": {\"AccessKeyId\": \"" + keyId +
                                 "\", \"AccessKeySecret\": \"" + issued.secret + "\", \"SecurityToken\": \"" +
                                 issued.token + "\", \"Bucket\": \"" + kBucket + "\", \"Name\": \"" + name +
                                 "\", \"Url\": \"" + url + "\"}}",
                             "application/json");
    });

    // The bucket pattern excludes "/" while the name may contain it:
    // "/store/charts/Chartsnapshots/1.png" splits into "charts" and "Chartsnapshots/1.png".
    server.Put(R"(/store/([A-Za-z0-9._-]+)/(.+))", [this](const httplib::Request& request,
                                                          httplib::Response& response) {
        const std::string bucket = request.matches[1];
        const std::string name = request.matches[2];
        m_script.record(PeerRequest{"capture/store", name, 0});
        if (scripted(m_script, "store", response))
            return;
        const std::string authorization = request.get_header_value("Authorization");
        const std::string token = request.get_header_value("x-qstore-security-token");
        const std::string scheme = "QSIG ";
        const size_t colon = authorization.find(':');
        // The expected form is "QSIG <key id>:<signature>". Once the prefix has matched, the first
        // colon lies behind it, so the length computed for the key id cannot wrap below zero.
        if (authorization.compare(0, scheme.size(), scheme) != 0 || colon == std::string::npos) {
            response.status = 403;
            return;
        }
        const std::string keyId = authorization.substr(scheme.size(), colon - scheme.size());
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto issued = m_issued.find(keyId);
        if (issued == m_issued.end() || issued->second.token != token) {
            response.status = 403;
            return;
        }
        // The client must sign the same bytes: method, content type, date, token header and path,
        // joined by single line feeds with none at the end.
        const std::string signed_ = "PUT\n" + request.get_header_value("Content-Type") + "\n" +
                                    request.get_header_value("Date") + "\nx-qstore-security-token:" + token + "\n/" +
                                    bucket + "/" + name;
        if (authorization.substr(colon + 1) != signatureOf(issued->second.secret, signed_)) {
            response.status = 403;
            return;
        }
        // A second upload under the same name replaces the first, and objectCount() stays the
        // same.
        m_objects[name] = request.body;
        response.status = 200;
    });

    server.Post("/marketData/add", [this](const httplib::Request& request, httplib::Response& response) {
        m_script.record(PeerRequest{"capture/result", request.body, 0});
        if (request.get_header_value("x-app-id") != kAppId) {
            response.status = 403;
            return;
        }
        if (scripted(m_script, "result", response))
            return;
        response.set_content("{\"status\": 200, \"message\": \"OK\"}", "application/json");
    });
}

}  // namespace peers
