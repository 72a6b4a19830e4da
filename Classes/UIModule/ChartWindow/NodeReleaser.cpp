/*
 * Passes node lists through a mutex-guarded queue to one worker, which deletes them with the lock
 * released, so callers of release don't wait for the deletion.
 */
#include "Classes/UIModule/ChartWindow/NodeReleaser.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

NodeReleaser& NodeReleaser::shared()
{
    static NodeReleaser releaser;
    return releaser;
}

NodeReleaser::~NodeReleaser()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void NodeReleaser::release(std::unique_ptr<NodeList> nodes)
{
    if (!nodes)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(nodes));
        // Tested under the lock, so two simultaneous first calls cannot start two workers.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void NodeReleaser::freeNow(std::unique_ptr<NodeList> nodes)
{
    if (!nodes)
        return;
    for (KLineNode* node : *nodes)
        delete node;
    nodes.reset();
}

void NodeReleaser::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Empty after the wait means stopping. While lists remain the loop goes on, so the
        // destructor's join waits until they are freed.
        if (m_queue.empty())
            return;
        std::unique_ptr<NodeList> nodes = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        freeNow(std::move(nodes));
        lock.lock();
    }
}
