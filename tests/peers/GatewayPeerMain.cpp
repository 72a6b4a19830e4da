// Runs a gateway peer on 127.0.0.1 until SIGINT or SIGTERM.
//   gateway_peer [port]      (default: any free port, printed at start)
#include "peers/GatewayPeer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

// The handler does nothing but set the atomic flag; the loop in main notices it and ends the peer
// from ordinary code.
void onSignal(int) { g_stop = true; }

}  // namespace

int main(int argc, char** argv)
{
    GatewayPeer::Options options;
    if (argc > 2) {
        std::fprintf(stderr, "usage: gateway_peer [port]\n");
        return 2;
    }
    if (argc == 2) {
        char* end = nullptr;
        unsigned long port = std::strtoul(argv[1], &end, 10);
        // Refuses an empty argument, trailing characters ("80x") and numbers that the 16-bit cast
        // below would cut: 65536 would become 0, which asks for any free port.
        if (end == argv[1] || *end != '\0' || port > 65535) {
            std::fprintf(stderr, "gateway_peer: invalid port %s\n", argv[1]);
            return 2;
        }
        options.port = uint16_t(port);
    }
    GatewayPeer peer(options);
    if (peer.port() == 0) {
        std::fprintf(stderr, "gateway_peer: cannot listen on 127.0.0.1:%u\n", unsigned(options.port));
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("gateway peer listening on 127.0.0.1:%u\n", unsigned(peer.port()));
    // Flushed at once, so that a reader behind a pipe learns the port while the peer runs.
    std::fflush(stdout);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Leaving main destroys the peer, which closes its links and waits for its threads.
    return 0;
}
