#pragma once

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <string>
#include <vector>

namespace engine {
namespace network {

// What the worker thread needs of one request and what it finds out. Made on
// the main thread from the request when it is sent, so the worker never
// touches a reference-counted object (their counts are not thread-safe).
struct HttpTransfer {
    explicit HttpTransfer(const HttpRequest& request)
        : type(request.getRequestType()),
          url(request.getUrl()),
          body(request.getRequestData(), request.getRequestData() + request.getRequestDataSize()),
          headers(request.getHeaders()),
          tag(request.getTag()),
          connectTimeout(request.getTimeoutForConnect()),
          readTimeout(request.getTimeoutForRead()),
          maxResponseSize(request.getMaxResponseSize()),
          wantsProgress(type == HttpRequest::Type::Get && request.getDownloadTotal() == -1),
          downloadTotal(request.getDownloadTotal())
    {
    }

    HttpRequest::Type type;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string tag;
    int connectTimeout;
    int readTimeout;
    size_t maxResponseSize;
    bool wantsProgress;

    double downloadTotal;
    bool succeeded = false;
    long responseCode = -1;
    std::vector<char> responseBody;
    std::vector<char> responseHeader;
    std::string error;
    // Other until the transfer says otherwise.
    HttpResponse::Failure failure = HttpResponse::Failure::Other;
};

}  // namespace network
}  // namespace engine
