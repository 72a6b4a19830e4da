#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// A PUT of one object to the object store with temporary credentials: the
// request line "/<bucket>/<name>" under the store's address, the
// content type, the date and the security token signed with the secret
// (HMAC-SHA1, in Base64) in the "Authorization" header
// "QSIG <key id>:<signature>". The secret itself never leaves the client.
struct SignedPut {
    static constexpr const char* kTokenHeader = "x-qstore-security-token";

    std::string accessKeyId;
    std::string accessKeySecret;
    std::string securityToken;
    std::string bucket;
    std::string name;

    // Whether bucket and name may go into the request line as they are:
    // letters, digits, ".", "_", "-" (and "/" inside the name), no ".."
    // segment, neither empty.
    bool isSafeTarget() const;
    // "PUT\n<type>\n<date>\n<token header>:<token>\n/<bucket>/<name>".
    std::string stringToSign(const std::string& contentType, const std::string& date) const;
    // Base64 of HMAC-SHA1 of the text under the secret.
    static std::string signature(const std::string& secret, const std::string& text);
    // The date as the header carries it ("Tue, 15 Dec 2026 03:30:00 GMT").
    static std::string httpDate(std::time_t time);
    // The header lines of the PUT at that time.
    std::vector<std::string> headers(const std::string& contentType, std::time_t time) const;
    // The store's address (no trailing "/") followed by "/<bucket>/<name>".
    std::string url(const std::string& endpoint) const;
};
