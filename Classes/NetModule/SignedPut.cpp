/*
 * Builds the parts of one signed upload: the date, the text to sign, its signature, the header
 * lines and the address. headers() makes the date once and puts the same text into the Date line
 * and the signed text, as a signature over another date would not match the request. Bucket and
 * name go in unescaped, so isSafeTarget() has to be asked first; the other methods do not call it.
 */
#include "Classes/NetModule/SignedPut.h"

#include "Classes/Common/Base64.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

bool safeSegmentChars(const std::string& text, bool slashes)
{
    if (text.empty() || text.front() == '/' || text.back() == '/')
        return false;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain && !(slashes && c == '/'))
            return false;
    }
    // The added slashes let one search find a segment at either end too: "a/.." becomes "/a/../"
    // and is refused, while "a..b" passes.
    const std::string wrapped = "/" + text + "/";
    return wrapped.find("/../") == std::string::npos && wrapped.find("/./") == std::string::npos &&
           wrapped.find("//") == std::string::npos;
}

}  // namespace

bool SignedPut::isSafeTarget() const
{
    return safeSegmentChars(bucket, false) && safeSegmentChars(name, true);
}

std::string SignedPut::stringToSign(const std::string& contentType, const std::string& date) const
{
    return "PUT\n" + contentType + "\n" + date + "\n" + kTokenHeader + ":" + securityToken + "\n/" + bucket + "/" +
           name;
}

std::string SignedPut::signature(const std::string& secret, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-1 fills 20 bytes of the buffer, which has room for the largest digest. A null return
    // gives an empty signature.
    if (!HMAC(EVP_sha1(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest, &length))
        return {};
    return Base64Encode(digest, length);
}

std::string SignedPut::httpDate(std::time_t time)
{
    std::tm parts{};
    gmtime_r(&time, &parts);
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    // The names come from the tables, so the locale cannot change them. tm_year counts from 1900:
    // 126 prints as 2026.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                  kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::vector<std::string> SignedPut::headers(const std::string& contentType, std::time_t time) const
{
    const std::string date = httpDate(time);
    return {
        "Content-Type: " + contentType,
        "Date: " + date,
        std::string(kTokenHeader) + ": " + securityToken,
        "Authorization: QSIG " + accessKeyId + ":" + signature(accessKeySecret, stringToSign(contentType, date)),
    };
}

std::string SignedPut::url(const std::string& endpoint) const
{
    std::string base = endpoint;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/" + bucket + "/" + name;
}
