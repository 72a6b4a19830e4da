#pragma once

#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

// Plays the running floater: its window's channel, keeping the ids of the
// window messages that arrive.
class FloaterWindow {
public:
    FloaterWindow()
    {
        opened = channel.open(os::FLOATER_WINDOW_CLASS, [this](const os::ChannelMessage& message) {
            received.push_back(message.id);
            return int64_t(0);
        });
    }
    // Polls until count messages are in, or for a while when count is 0.
    void receive(size_t count)
    {
        for (int i = 0; i < (count == 0 ? 40 : 400) && (count == 0 || received.size() < count); ++i) {
            channel.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    os::MessageChannel channel;
    bool opened = false;
    std::vector<uint32_t> received;
};
