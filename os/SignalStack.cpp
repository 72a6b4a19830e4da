#include "os/SignalStack.h"

#include <csignal>
#include <cstddef>

#include <sys/mman.h>
#include <unistd.h>

namespace os {

namespace {

// Room for the crash handler: it formats into fixed buffers, but walks the
// stack and writes the report from here.
constexpr size_t kStackSize = 128 * 1024;

// The stack this thread set up, freed when the thread ends. A guard page
// below it turns an overflow of the handler itself into a fault of its own.
class ThreadSignalStack {
public:
    bool setUp()
    {
        if (m_memory != nullptr)
            return true;
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
            return true;
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        void* memory = mmap(nullptr, kStackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        mprotect(memory, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = kStackSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(memory, kStackSize + page);
            return false;
        }
        m_memory = memory;
        m_size = kStackSize + page;
        return true;
    }

    ~ThreadSignalStack()
    {
        if (m_memory == nullptr)
            return;
        // Only a stack that is still this one's is switched off.
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == static_cast<char*>(m_memory) + (m_size - kStackSize)) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
        munmap(m_memory, m_size);
    }

private:
    void* m_memory = nullptr;
    size_t m_size = 0;
};

}  // namespace

bool useSignalStack()
{
    thread_local ThreadSignalStack stack;
    return stack.setUp();
}

}  // namespace os
