/*
 * Ties a response to its request: the constructor takes a reference, the destructor gives it back.
 */
#include "floater/net/HttpResponse.h"

#include "floater/net/HttpRequest.h"

namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request)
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
