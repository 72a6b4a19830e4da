/*
 * Both loops retry until no other thread changed the count in between.
 */
#include "floater/net/HttpRef.h"

namespace network {

void HttpRef::retain()
{
    int count = m_count.load();
    while (count != 0 && !m_count.compare_exchange_weak(count, count + 1)) {
    }
}

void HttpRef::release()
{
    int count = m_count.load();
    while (count != 0 && !m_count.compare_exchange_weak(count, count - 1)) {
    }
    // The count before the decrement: 1 marks the last reference.
    if (count == 1)
        delete this;
}

}  // namespace network
