/*
 * Manages what a request holds on to: its copied body and its retained callback target.
 */
#include "engine/network/HttpRequest.h"

namespace engine {
namespace network {

HttpRequest::~HttpRequest()
{
    if (m_target)
        m_target->release();
}

void HttpRequest::setRequestData(const char* data, size_t length)
{
    if (data == nullptr || length == 0)
        return;
    m_body.assign(data, data + length);
    // Passing the length keeps a body with zero bytes in it whole.
    m_bodyText.assign(data, length);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector)
{
    replaceRetained(m_target, target);
    m_selector = selector;
}

}  // namespace network
}  // namespace engine
