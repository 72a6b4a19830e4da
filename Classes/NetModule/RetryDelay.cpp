/*
 * Doubles each wait up to the cap: first 2 and cap 10 give 2, 4, 8, 10, 10.
 */
#include "Classes/NetModule/RetryDelay.h"

#include <algorithm>

float RetryDelay::next()
{
    const float wait = m_next > 0 ? m_next : m_first;
    m_next = std::min(wait * 2, m_cap);
    return std::min(wait, m_cap);
}
