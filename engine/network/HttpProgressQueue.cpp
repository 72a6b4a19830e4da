/*
 * Keeps download records in arrival order under one mutex, so push cannot overwrite a record that
 * pop is taking.
 */
#include "engine/network/HttpProgressQueue.h"

namespace engine {
namespace network {

void HttpProgressQueue::push(const HttpDownloadProgress& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the newest record is compared: tags A, A, B leave two records, A, B, A leave three.
    if (!m_records.empty() && m_records.back().tag == record.tag)
        m_records.back() = record;
    else
        m_records.push_back(record);
}

bool HttpProgressQueue::pop(HttpDownloadProgress& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_records.empty())
        return false;
    record = std::move(m_records.front());
    m_records.pop_front();
    return true;
}

}  // namespace network
}  // namespace engine
