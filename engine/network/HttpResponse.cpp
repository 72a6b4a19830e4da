/*
 * Pairs a retain in the constructor with a release in the destructor, skipping both for a null
 * request.
 */
#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace engine {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request, HttpClient* client) : m_client(client), m_request(request)
{
    if (m_request)
        m_request->retain();
}

HttpResponse::~HttpResponse()
{
    if (m_request)
        m_request->release();
}

}  // namespace network
}  // namespace engine
