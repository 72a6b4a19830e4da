#pragma once

#include "engine/audio/AudioProfile.h"

#include <functional>
#include <string>

namespace engine {
namespace experimental {

class AudioEngineImpl;

// Plays short sound files (MP3, Ogg Vorbis). Only static members: the
// process-wide tables of playing ids and the limits live here, the OpenAL
// work in AudioEngineImpl. Main thread only, except queueTask.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    AudioEngine() = delete;

    // Starts a sound; its id, or INVALID_AUDIO_ID when refused. Volume is
    // clamped to 0..1; a null profile means none.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    // Decodes a file ahead of time. The callback (may be empty) gets the
    // result once, on the main thread; at once with false for a missing file.
    // Without an audio device it is never called.
    static void preload(const std::string& filePath, std::function<void(bool)> callback = nullptr);

    // Opens the audio device and starts the decoding threads on first use;
    // false while no device can be opened (every call tries again).
    static bool ensureEngine();
    // Hands a task to the decoding threads; any thread.
    static void queueTask(const std::function<void()>& task);
    // Forgets an id whose player has been freed.
    static void removeAudioRecord(int audioId);

    class AudioEngineThreadPool;

    struct ProfileState;
    struct PlayRecord;

private:
    friend class AudioEngineImpl;
    // Notes that the sound of a recorded id has started.
    static void markPlaying(int audioId);
};

}  // namespace experimental
}  // namespace engine
