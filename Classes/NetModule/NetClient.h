#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The program's one way to the web: a pool of the engine's HTTP clients, each
// with its own worker thread, that takes the requests in turn so that one
// slow transfer does not hold up the others; the request builders for GET and
// POST; a re-send of a finished request; and readers that turn a response
// into bytes, text or JSON with uniform log lines. Process-wide, main thread
// only; responses reach their callbacks on the main thread.
//
// HTTPS is always verified. The environment variable QUORVAN_CA_FILE names a
// file of authority certificates that the pool trusts instead of the
// system's, for the local peers' test authority; nothing turns verification
// off.
class NetClient {
public:
    using HttpClient = engine::network::HttpClient;
    using HttpRequest = engine::network::HttpRequest;
    using HttpResponse = engine::network::HttpResponse;
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static constexpr const char* kCaFileVariable = "QUORVAN_CA_FILE";

    // Fills the empty pool with `count` clients whose workers start at once;
    // a pool that is already filled stays as it is (logged as an error).
    static bool init(int count);
    // Ends every pooled client and empties the pool.
    static void release();
    // The pool in order.
    static const std::vector<HttpClient*>& clients();
    // The client after the one used last (the first request goes to the
    // second client); null when the pool is empty.
    static HttpClient* nextClient();

    // Each sender hands a new request to the next client and gives the
    // request back; the client holds it until its callback has run.
    static HttpRequest* sendGet(const std::string& url, const std::string& tag, const Callback& callback);
    // The header lines ("Name: value") go only when the list is not empty.
    static HttpRequest* sendGetWithHeaders(const std::string& url, const std::string& tag, const Callback& callback,
                                           const std::vector<std::string>& headers);
    // A GET whose download progress the engine records; gives the client
    // that performs it, to read the progress from.
    static HttpClient* sendGetPlain(const std::string& url, const std::string& tag, const Callback& callback);
    // POST of the bytes (none when data is null or length 0).
    static HttpRequest* sendPost(const char* data, size_t length, const std::string& url, const std::string& tag,
                                 const Callback& callback);
    // A time limit above 0 (seconds) is this request's own, for connecting
    // and for the transfer; others keep the pool's.
    static HttpRequest* sendPostWithHeaders(const char* data, size_t length, const std::string& url,
                                            const std::string& tag, const Callback& callback,
                                            const std::vector<std::string>& headers, int timeLimitSeconds = 0);
    // PUT of the bytes, as POST.
    static HttpRequest* sendPutWithHeaders(const char* data, size_t length, const std::string& url,
                                           const std::string& tag, const Callback& callback,
                                           const std::vector<std::string>& headers);
    // Sends a finished request again (same kind, address, tag, callback,
    // header lines and body) with its retry count one higher. NetClient never
    // retries on its own: the caller reads the count and decides.
    static HttpRequest* retryRequest(HttpRequest* request);

    // The body of a successful response (`data` is left alone for an empty
    // body); false, with a log line, for no response or a failed one.
    static bool RequestToData(HttpResponse* response, const char*& data, size_t& length);
    // The body as text (emptied first); false as above.
    static bool RequestToString(HttpResponse* response, std::string& text);
    // The body parsed as JSON into `json` (also when it does not parse);
    // true only for a non-empty body that parses.
    static bool RequestToJson(HttpResponse* response, rapidjson::Document& json);
};
