// The receive path side by side: a raw loopback reader that reads, splits
// frames and unscrambles them in one thread, and a client link that delivers
// the same stream into its packet queue for a thread that drains it. Both
// are fed by one raw sender: the key frame, then pre-scrambled frames in
// large writes. Messages per second, with 40- and 1000-byte bodies. Both
// read at most 32000 bytes at a time, the size of the link's read buffer.
//
// The draining thread takes the packets and gives them back, 64 at a time,
// as the application's pump may; it reads only the last one of each batch:
// what is measured is the link, not the reading of the messages. Each side
// reads one round before timing, so that both are measured warm: the raw
// reader's buffer, and the link's buffers and packet pool. Each also reports
// the CPU time its process spent per message and the pages it was given
// while timed (the link's pool still grows when its queue grows longer than
// ever before).
//
// Built in Release and run on cores 0 and 1, best of three:
//   scripts/bench netcore_link_bench --benchmark_repetitions=3
#include "LinkTestKit.h"
#include "netcore/Scramble.h"
#include "netcore/unpacker.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr uint32_t kKey = 123456789;
const std::string kKeyText = "123456789";
// About 16 MiB of frames per iteration.
uint64_t framesPerIteration(uint32_t bodySize) { return (uint64_t(16) << 20) / (bodySize + 2); }

// Listens on 127.0.0.1, takes one connection, sends the key frame and then
// whole chunks of pre-scrambled frames as long as it has credit for them.
class RawSender {
public:
    explicit RawSender(uint32_t bodySize)
    {
        std::string body(bodySize, 'b');
        body[0] = char(600 & 0xFF);
        body[1] = char(600 >> 8);
        KeyStream(kKeyText).apply(reinterpret_cast<uint8_t*>(&body[0]), body.size());
        const std::string frame = std::string{char((bodySize + 2) >> 8), char((bodySize + 2) & 0xFF)} + body;
        while (m_chunk.size() < (256u << 10)) {
            m_chunk += frame;
            ++m_framesPerChunk;
        }
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(m_listener, 4);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~RawSender()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        shutdown(m_listener, SHUT_RDWR);
        if (m_connection >= 0)
            shutdown(m_connection, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
        if (m_connection >= 0)
            close(m_connection);
    }

    uint16_t port() const { return m_port; }
    uint64_t framesPerChunk() const { return m_framesPerChunk; }

    // Sends at least `frames` more frames (whole chunks).
    void send(uint64_t frames)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_credit += (frames + m_framesPerChunk - 1) / m_framesPerChunk;
        }
        m_changed.notify_all();
    }

private:
    void run()
    {
        m_connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_connection < 0)
            return;
        const char keyFrame[6] = {0, 6, char(kKey & 0xFF), char(kKey >> 8 & 0xFF), char(kKey >> 16 & 0xFF),
                                  char(kKey >> 24)};
        if (!writeAll(keyFrame, sizeof keyFrame))
            return;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_credit > 0; });
                if (m_stop)
                    return;
                --m_credit;
            }
            if (!writeAll(m_chunk.data(), m_chunk.size()))
                return;
        }
    }

    bool writeAll(const char* bytes, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(m_connection, bytes, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes += n;
            size -= size_t(n);
        }
        return true;
    }

    std::string m_chunk;
    uint64_t m_framesPerChunk = 0;
    int m_listener = -1;
    std::atomic<int> m_connection{-1};
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_credit = 0;
    bool m_stop = false;
    std::thread m_thread;
};

// Reads the stream, cuts frames and unscrambles their bodies in place, in
// the benchmark's thread.
class RawReader {
public:
    explicit RawReader(uint16_t port) : m_buffer(sockfw::ext::unpacker::kBufferSize), m_key(kKeyText)
    {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawReader() { close(m_socket); }

    bool connected() const { return m_connected; }

    // Reads until `frames` frames have been cut; false when the stream ends.
    bool read(uint64_t frames)
    {
        uint64_t target = m_frames + frames;
        while (m_frames < target) {
            const ssize_t n = recv(m_socket, m_buffer.data() + m_kept, m_buffer.size() - m_kept, 0);
            if (n <= 0)
                return false;
            const size_t available = m_kept + size_t(n);
            size_t position = 0;
            while (available - position >= 2) {
                const uint32_t total = uint32_t(m_buffer[position]) << 8 | m_buffer[position + 1];
                if (available - position < total)
                    break;
                m_key.apply(m_buffer.data() + position + 2, total - 2);
                m_checksum += m_buffer[position + 2];
                position += total;
                ++m_frames;
            }
            m_kept = available - position;
            memmove(m_buffer.data(), m_buffer.data() + position, m_kept);
        }
        return true;
    }

    uint64_t checksum() const { return m_checksum; }

private:
    int m_socket = -1;
    bool m_connected = false;
    std::vector<uint8_t> m_buffer;
    size_t m_kept = 0;
    uint64_t m_frames = 0;
    uint64_t m_checksum = 0;
    KeyStream m_key;
};

// The CPU time of the whole process (every thread: the sender, the reader or
// the link and its drain), in nanoseconds, and the pages it has been given
// (memory touched for the first time).
struct ProcessUsage {
    double cpuNs = 0;
    double pages = 0;
};

ProcessUsage processUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ns = [](const timeval& t) { return double(t.tv_sec) * 1e9 + double(t.tv_usec) * 1e3; };
    return {ns(usage.ru_utime) + ns(usage.ru_stime), double(usage.ru_minflt)};
}

// Runs `round` (false: `failure`) once before timing and then once per
// iteration. A connection's pool grows once, to what its busiest moments
// hold, and serves it from there on; the raw reader gets the same start.
// Besides the rate, the CPU time that the process spent per message: a
// figure that a busy machine, which takes cores away from the threads,
// disturbs far less than the rate. And the pages the process was given
// while timed: memory that a side takes on anew costs a page fault each, a
// lot on some virtual machines.
void runRounds(benchmark::State& state, const char* failure, uint64_t framesPerRound, const std::function<bool()>& round)
{
    if (!round()) {
        state.SkipWithError(failure);
        return;
    }
    const ProcessUsage before = processUsage();
    for (auto _ : state) {
        if (!round()) {
            state.SkipWithError(failure);
            return;
        }
    }
    const double messages = double(state.iterations()) * double(framesPerRound);
    const ProcessUsage after = processUsage();
    if (messages > 0)
        state.counters["cpu_ns_per_msg"] = (after.cpuNs - before.cpuNs) / messages;
    state.counters["new_pages"] = after.pages - before.pages;
}

void RawReaderThroughput(benchmark::State& state)
{
    const uint32_t bodySize = uint32_t(state.range(0));
    RawSender sender(bodySize);
    RawReader reader(sender.port());
    if (!reader.connected() || !reader.read(1)) {
        state.SkipWithError("no connection");
        return;
    }
    const uint64_t batch = framesPerIteration(bodySize);
    const uint64_t chunks = (batch + sender.framesPerChunk() - 1) / sender.framesPerChunk();
    const uint64_t frames = chunks * sender.framesPerChunk();
    runRounds(state, "the stream ended", frames, [&] {
        sender.send(frames);
        return reader.read(frames);
    });
    benchmark::DoNotOptimize(reader.checksum());
    state.SetItemsProcessed(int64_t(state.iterations() * frames));
    state.SetBytesProcessed(int64_t(state.iterations() * frames * bodySize));
}

void LinkThroughput(benchmark::State& state)
{
    const uint32_t bodySize = uint32_t(state.range(0));
    LogCapture log(SOCKET_LOG_ALARM);
    std::unique_ptr<PacketMgrBase<MsgPacket>> manager(&NetCoreMgr::CreatePacketMgr());
    RawSender sender(bodySize);
    TestClient client(log, sender.port(), kQuoteTag, manager.get(), true, false);
    QueueWatch watch(*manager);
    if (!watch.waitForStatuses(kQuoteTag, {1, 2})) {
        state.SkipWithError("the client did not connect");
        return;
    }
    const uint64_t batch = framesPerIteration(bodySize);
    const uint64_t chunks = (batch + sender.framesPerChunk() - 1) / sender.framesPerChunk();
    const uint64_t frames = chunks * sender.framesPerChunk();
    std::vector<MsgPacket*> taken(64);
    runRounds(state, "a message arrived damaged", frames, [&] {
        sender.send(frames);
        for (uint64_t drained = 0; drained < frames;) {
            const int count = manager->popRecvPackets(taken.data(), int(taken.size()));
            if (count == 0) {
                // As the application's pump, which drains the queue once a
                // frame, leave the cores to the link meanwhile: for a
                // millisecond, still many times a frame. (Looking every few
                // microseconds cost this thread, in wake-ups alone, about as
                // much CPU per message as the raw reader spends on one.)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            drained += uint64_t(count);
            const MsgPacket* last = taken[size_t(count - 1)];
            if (last->getCmd() != 600 || last->length() != bodySize)
                return false;
            manager->freePackets(taken.data(), count);
        }
        return true;
    });
    state.SetItemsProcessed(int64_t(state.iterations() * frames));
    state.SetBytesProcessed(int64_t(state.iterations() * frames * bodySize));
    state.counters["packets"] = double(manager->getFreeCount());
}

BENCHMARK(RawReaderThroughput)->Arg(40)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LinkThroughput)->Arg(40)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
