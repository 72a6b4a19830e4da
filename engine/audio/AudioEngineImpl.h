#pragma once

#include "engine/audio/AudioCache.h"
#include "engine/core/Ref.h"

#include <AL/alc.h>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

class Scheduler;

namespace experimental {

class AudioPlayer;

// The OpenAL side of the audio engine: the device and context, a fixed pool
// of 32 sources, one cache per file and one player per audio id, and a pass
// on the main thread every 0.05 s that frees finished players. The device
// mixes only while a sound plays: paused when the pass frees the last one.
class AudioEngineImpl : public Ref {
public:
    static constexpr int kMaxSources = 32;

    // Opens the device sounds play on and names the attributes its context
    // is made with (left null for none): the system's default output, unless
    // a test plays into memory instead and makes time pass itself. Null
    // brings the default back; it counts for engines made afterwards.
    using DeviceOpener = ALCdevice* (*)(const ALCint** contextAttributes);
    static void setDeviceOpener(DeviceOpener opener);

    AudioEngineImpl();
    ~AudioEngineImpl() override;

    // Takes (and keeps) the current Director's scheduler, then opens the
    // default device; false when there is none or no sources.
    bool init();
    // A new audio id, or -1 when no device or no source is free. The sound
    // starts once its file is decoded.
    int play2d(const std::string& filePath, bool loop, float volume);
    // The file's cache, decoding it on a pool thread the first time. The
    // callback (may be empty) gets the result on the main thread.
    AudioCache* preload(const std::string& filePath, const std::function<void(bool)>& callback);
    // The periodic pass.
    void update(float dt);

    // Runs `function` on the main thread at the end of the next step of the
    // engine's scheduler; any thread.
    void performInEngineThread(const std::function<void()>& function);

private:
    void _play2d(AudioCache* cache, int audioId);
    void setDeviceRunning(bool running);

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    unsigned m_sources[kMaxSources] = {};
    std::unordered_map<unsigned, bool> m_sourceInUse;
    std::unordered_map<std::string, AudioCache> m_caches;
    std::unordered_map<int, AudioPlayer*> m_players;
    std::mutex m_playerMutex;
    int m_currentAudioId = 0;
    Scheduler* m_scheduler = nullptr;
    // A device starts mixing when its context is made.
    bool m_deviceRunning = true;
};

}  // namespace experimental
}  // namespace engine
