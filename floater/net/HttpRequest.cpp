/*
 * Keeps a copy of the body and a reference on the target.
 */
#include "floater/net/HttpRequest.h"

namespace network {

HttpRequest::~HttpRequest()
{
    if (m_target)
        m_target->release();
}

void HttpRequest::setRequestData(const char* data, size_t length)
{
    m_body.assign(data, data + length);
}

void HttpRequest::setResponseCallback(HttpRef* target, SEL_HttpResponse method)
{
    // Retained before the old target goes, so setting the same one again cannot destroy it.
    if (target)
        target->retain();
    if (m_target)
        m_target->release();
    m_target = target;
    m_method = method;
}

}  // namespace network
