/*
 * Starts the services before the worker threads and, on stopping, finalizes them while the workers
 * still run, so that their last handlers complete before the join.
 */
#include "netcore/service_pump.h"

#include "netcore/unified_out.h"
#include "os/SignalStack.h"

namespace sockfw {

service_pump::~service_pump() = default;

void service_pump::add_service(i_service& service)
{
    std::lock_guard<std::mutex> lock(m_servicesMutex);
    m_services.push_back(&service);
    if (m_started)
        unified_out::warning_out("service been added, please remember to call start_service for it!");
}

void service_pump::start_service(int threadCount)
{
    if (m_started)
        return;
    m_started = true;
    unified_out::info_out("service pump started.");
    // A context whose run() has ended stays stopped until restart(), so a second start needs this.
    m_io.restart();
    m_keepRunning.emplace(m_io.get_executor());
    {
        std::lock_guard<std::mutex> lock(m_servicesMutex);
        for (i_service* service : m_services) {
            // init() runs under m_servicesMutex and so must not call add_service; a service that
            // fails stays unmarked and is not finalized.
            if (!service->m_started)
                service->m_started = service->init();
        }
    }
    for (int i = 0; i < threadCount; ++i)
        m_threads.emplace_back([this] {
            os::useSignalStack();
            m_io.run();
        });
}

void service_pump::stop_service()
{
    if (!m_started)
        return;
    {
        std::lock_guard<std::mutex> lock(m_servicesMutex);
        for (i_service* service : m_services) {
            if (service->m_started) {
                service->finalize();
                service->m_started = false;
            }
        }
    }
    // Released after the finalizers, so run() returns once the work they posted is done. A worker
    // must not get here, as it would join itself.
    m_keepRunning.reset();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_started = false;
    unified_out::info_out("service pump end.");
}

}  // namespace sockfw
