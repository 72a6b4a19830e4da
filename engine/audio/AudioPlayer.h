#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace experimental {

class AudioCache;

// One playing instance of a cached sound on one OpenAL source. A whole
// buffer plays (and loops) in OpenAL; a streamed sound queues three chunks
// and a thread of its own keeps refilling them from its own decoder.
class AudioPlayer {
public:
    AudioPlayer(unsigned source, bool loop, float volume);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setCache(AudioCache* cache) { m_cache = cache; }
    unsigned getSource() const { return m_source; }
    bool isReleaseRequested() const { return m_releaseRequested; }
    void requestRelease() { m_releaseRequested = true; }
    bool isReady() const { return m_ready; }

    // Starts the sound; false (with a release request) when it cannot.
    bool play2d();
    // Stops the sound and waits for everything that still uses the player.
    // Runs once.
    void destroy();

private:
    bool start();
    void waitUntilPlaying();
    void rotateBufferLoop(int offsetFrame);

    AudioCache* m_cache = nullptr;
    float m_volume;
    bool m_loop;
    unsigned m_source;
    std::atomic<bool> m_destroyed{false};
    std::atomic<bool> m_releaseRequested{false};
    std::atomic<bool> m_ready{false};
    bool m_streaming = false;
    unsigned m_streamBuffers[3] = {0, 0, 0};
    std::thread m_refillThread;
    std::atomic<bool> m_refillExited{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepCondition;
    std::mutex m_playMutex;
};

}  // namespace experimental
}  // namespace engine
