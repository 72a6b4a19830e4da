#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sockfw {

// An I/O context with its worker threads and the services it runs. While
// started the workers stay up even when the services have nothing pending,
// so work posted from outside always runs; stopping finalizes the services
// and lets the workers finish what those finalizers left.
class service_pump {
public:
    class i_service {
    public:
        virtual ~i_service() = default;
        // Starts the service; true when it started.
        virtual bool init() = 0;
        // Stops it; may post work that the workers still run.
        virtual void finalize() = 0;

    private:
        friend class service_pump;
        bool m_started = false;
    };

    service_pump() = default;
    service_pump(const service_pump&) = delete;
    service_pump& operator=(const service_pump&) = delete;
    // A derived class stops the pump before its services go away.
    virtual ~service_pump();

    asio::io_context& context() { return m_io; }
    bool is_started() const { return m_started; }

    void add_service(i_service& service);
    void start_service(int threadCount);
    void stop_service();

private:
    asio::io_context m_io;
    std::atomic<bool> m_started{false};
    std::mutex m_servicesMutex;
    std::list<i_service*> m_services;
    std::vector<std::thread> m_threads;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> m_keepRunning;
};

}  // namespace sockfw
