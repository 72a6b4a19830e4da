#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class KLineNode;

// Frees the nodes of old bar stores on a worker thread, so that a period
// change of a large store does not stall the frame loop. The worker starts
// with the first store handed over; destroying the releaser frees what is
// still queued and joins the worker, so no freeing outlives the program.
class NodeReleaser {
public:
    using NodeList = std::vector<KLineNode*>;

    // The program's releaser, destroyed at exit.
    static NodeReleaser& shared();

    NodeReleaser() = default;
    ~NodeReleaser();
    NodeReleaser(const NodeReleaser&) = delete;
    NodeReleaser& operator=(const NodeReleaser&) = delete;

    // Takes the store: its nodes and the vector are deleted on the worker.
    // Nothing on the caller's side may point into it any more.
    void release(std::unique_ptr<NodeList> nodes);
    // Frees the nodes and the vector on the calling thread.
    static void freeNow(std::unique_ptr<NodeList> nodes);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<NodeList>> m_queue;
    bool m_stopping = false;
    std::thread m_worker;
};
