/*
 * Runs one HTTP request through a libcurl easy handle and writes the reply into the HttpTransfer
 * it was given. The caller runs init first, then the options for the kind of request, then
 * perform, going on only while each call returns true. During perform, libcurl calls writeHeader
 * and writeBody on the same thread; they append to the transfer, and writeBody enforces its size
 * limit. libcurl keeps bare pointers to this object, the header list and the body, so these must
 * stay in place until perform returns.
 */
#include "engine/network/CurlTransfer.h"

#include "engine/network/HttpProgressQueue.h"
#include "engine/network/HttpTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace network {

namespace {

// What a user is told of a transfer that ended without a reply.
HttpResponse::Failure failureOf(CURLcode result)
{
    // Certificate trouble, an unusable CA file included, is Untrusted; a handshake that breaks for
    // another reason is Unreachable, like a time-out. Codes not listed, such as too many
    // redirects, become Other.
    switch (result) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpResponse::Failure::Untrusted;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return HttpResponse::Failure::Unreachable;
    default:
        return HttpResponse::Failure::Other;
    }
}

}  // namespace

CurlTransfer::CurlTransfer(HttpTransfer& transfer, HttpProgressQueue& progress, char* errorBuffer)
    : m_transfer(transfer), m_progress(progress), m_errorBuffer(errorBuffer), m_handle(curl_easy_init())
{
}

void CurlTransfer::initGlobal()
{
    // A local static is initialised once even if several callers arrive together, so every
    // client's constructor can call this.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

CurlTransfer::~CurlTransfer()
{
    // The handle goes first because it still refers to the header list. The list may be null,
    // which libcurl accepts.
    if (m_handle)
        curl_easy_cleanup(m_handle);
    curl_slist_free_all(m_headers);
}

bool CurlTransfer::init(const std::string& caFile, const std::string& cookieFile, long connectTimeout,
                        long readTimeout)
{
    // curl_easy_init can fail. The caller then skips the other steps, so none of them sees a null
    // handle.
    if (m_handle == nullptr)
        return false;
    // CURLOPT_TIMEOUT_MS covers the whole transfer, connecting included: with 30 s to connect and
    // 60 s in all, a connection that took 25 s leaves 35 s for the rest.
    if (curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer) != CURLE_OK ||
        curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, readTimeout) != CURLE_OK ||
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeout) != CURLE_OK)
        return false;
    // curl_easy_setopt is variadic and reads these values as long, hence the L suffixes. If either
    // option is refused, the transfer does not run.
    if (curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
        curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK)
        return false;
    if (!caFile.empty() && curl_easy_setopt(m_handle, CURLOPT_CAINFO, caFile.c_str()) != CURLE_OK)
        return false;
    // The worker must not receive signals for name-resolution time-outs; any
    // content coding libcurl knows is welcome. Neither is essential.
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_ACCEPT_ENCODING, "");
    if (!m_transfer.headers.empty()) {
        for (const std::string& line : m_transfer.headers) {
            // libcurl drops "Name:" with nothing after it; "Name;" sends
            // the header with an empty value, as asked.
            const size_t colon = line.find(':');
            // "X-Note:" and "X-Note: " both count as empty and go out as "X-Note;", while "X-Note:
            // 5" and a line without a colon are passed on unchanged.
            const bool empty = colon != std::string::npos &&
                               line.find_first_not_of(" \t", colon + 1) == std::string::npos;
            const std::string sent = empty ? line.substr(0, colon) + ";" : line;
            // The text is copied into the list, so the local string may go. On failure the result
            // is null and the old list is untouched; m_headers still holds it for the destructor
            // to free.
            curl_slist* list = curl_slist_append(m_headers, sent.c_str());
            if (list == nullptr)
                return false;
            m_headers = list;
        }
        if (curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers) != CURLE_OK)
            return false;
    }
    // Cookies are read when the transfer starts but written to the jar only when the handle is
    // cleaned up, that is, in the destructor.
    if (!cookieFile.empty() && (curl_easy_setopt(m_handle, CURLOPT_COOKIEFILE, cookieFile.c_str()) != CURLE_OK ||
                                curl_easy_setopt(m_handle, CURLOPT_COOKIEJAR, cookieFile.c_str()) != CURLE_OK))
        return false;
    // libcurl copies the URL but keeps the object pointer as it is and hands it back to the two
    // static callbacks as `self`.
    return curl_easy_setopt(m_handle, CURLOPT_URL, m_transfer.url.c_str()) == CURLE_OK &&
           curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeBody) == CURLE_OK &&
           curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this) == CURLE_OK &&
           curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &CurlTransfer::writeHeader) == CURLE_OK &&
           curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, this) == CURLE_OK;
}

bool CurlTransfer::followRedirects() { return curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK; }

bool CurlTransfer::sendBody(const char* method)
{
    // An empty body is sent as an empty text: a null one would make libcurl
    // read the body from standard input.
    const char* body = m_transfer.body.empty() ? "" : m_transfer.body.data();
    // With a method name, the request is still built as a POST with a body; only the method word
    // on the request line changes.
    bool chosen = method == nullptr ? curl_easy_setopt(m_handle, CURLOPT_POST, 1L) == CURLE_OK : setMethod(method);
    // The body is not copied, so the transfer's body must not change before perform returns. The
    // explicit size lets it contain zero bytes, which would otherwise end it early.
    return chosen && curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, body) == CURLE_OK &&
           curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_transfer.body.size())) == CURLE_OK;
}

bool CurlTransfer::setMethod(const char* method)
{
    return curl_easy_setopt(m_handle, CURLOPT_CUSTOMREQUEST, method) == CURLE_OK;
}

bool CurlTransfer::perform()
{
    // A body announced larger than the limit is refused before it comes.
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_transfer.maxResponseSize));
    // Blocks until the transfer ends or a limit is hit.
    const CURLcode result = curl_easy_perform(m_handle);
    // The limit shows in two ways: libcurl refuses an announced length, or writeBody stops the
    // stream, which libcurl reports as a plain write error. m_tooLarge tells that case apart, and
    // the partial body is discarded.
    if (m_tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        std::snprintf(m_errorBuffer, CURL_ERROR_SIZE, "reply larger than %zu bytes", m_transfer.maxResponseSize);
        m_transfer.responseBody.clear();
        return false;
    }
    if (result != CURLE_OK) {
        // Some failures leave the buffer empty: the code's text says it. The
        // system's own reason (a refused connection, say) goes after it.
        std::string reason = m_errorBuffer[0] != '\0' ? m_errorBuffer : curl_easy_strerror(result);
        long systemError = 0;
        if (curl_easy_getinfo(m_handle, CURLINFO_OS_ERRNO, &systemError) == CURLE_OK && systemError != 0)
            reason += " (" + std::string(std::strerror(int(systemError))) + ")";
        // The text is built in a string of its own because it may start with the buffer's present
        // content; snprintf then cuts it to fit.
        std::snprintf(m_errorBuffer, CURL_ERROR_SIZE, "%s", reason.c_str());
        m_transfer.failure = failureOf(result);
        return false;
    }
    long code = -1;
    // The response code keeps the -1 set by the caller if no status can be read.
    if (curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        return false;
    m_transfer.responseCode = code;
    // A status such as 404 returns false too, but its code, headers and body stay in the transfer
    // for the callback.
    return code >= 200 && code <= 299;
}

size_t CurlTransfer::writeBody(char* data, size_t size, size_t count, void* self)
{
    CurlTransfer& curl = *static_cast<CurlTransfer*>(self);
    HttpTransfer& transfer = curl.m_transfer;
    // The test below subtracts instead of adding, so it cannot overflow; the body never exceeds
    // the limit, so the difference is not negative. With a limit of 1000 and 900 bytes held, a
    // block of 200 is more than the 100 left and is refused.
    size_t length = size * count;
    // Also a body that decodes to more than it was sent as (compressed
    // content) stops at the limit.
    if (length > transfer.maxResponseSize - transfer.responseBody.size()) {
        curl.m_tooLarge = true;
        // Returning fewer bytes than were offered makes libcurl abort the transfer.
        return 0;
    }
    transfer.responseBody.insert(transfer.responseBody.end(), data, data + length);
    if (!transfer.wantsProgress)
        return length;
    // libcurl gives -1 when no length was announced. The total then stays below zero, no progress
    // is pushed, and the next block asks again.
    if (transfer.downloadTotal <= 0) {
        curl_off_t announced = 0;
        if (curl_easy_getinfo(curl.m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK)
            announced = 0;
        transfer.downloadTotal = double(announced);
    }
    if (transfer.downloadTotal > 0)
        curl.m_progress.push({transfer.tag, int(transfer.downloadTotal), int(transfer.responseBody.size())});
    return length;
}

size_t CurlTransfer::writeHeader(char* data, size_t size, size_t count, void* self)
{
    // Lines arrive raw, status line and line ends included. When redirects are followed, the
    // headers of each reply on the way are appended one after another.
    std::vector<char>& header = static_cast<CurlTransfer*>(self)->m_transfer.responseHeader;
    header.insert(header.end(), data, data + size * count);
    return size * count;
}

}  // namespace network
}  // namespace engine
