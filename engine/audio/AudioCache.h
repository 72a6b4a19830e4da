#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler;

namespace experimental {

class AudioDecoder;
class AudioEngineImpl;
class AudioPlayer;

// The decoded sound of one file. Up to 1 MiB of PCM data is decoded whole
// into one OpenAL buffer; a longer file keeps only the first three 0.1-second
// chunks, and each player streams the rest itself.
class AudioCache {
public:
    enum class State { INITIAL = 0, LOADING = 1, READY = 2, FAILED = 3 };

    // Largest PCM size held whole in memory.
    static constexpr unsigned long kMaxWholeBytes = 1048576;
    static constexpr int kChunkCount = 3;

    // Sample rates and channel counts outside these are refused: OpenAL
    // plays 16-bit mono and stereo only.
    static constexpr unsigned kMinSampleRate = 1000;
    static constexpr unsigned kMaxSampleRate = 192000;
    static constexpr unsigned kMaxChannels = 2;

    // Makes the decoder of a file: createAudioDecoder, unless a test puts a
    // decoder of its own in its place (null brings the real one back).
    using DecoderMaker = AudioDecoder* (*)(const char* path);
    static void setDecoderMaker(DecoderMaker maker);

    // `fullPath` names the file to decode; the load callbacks reach the main
    // thread through `scheduler`, which must outlive the cache.
    AudioCache(const std::string& fullPath, Scheduler* scheduler);
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

    // Decodes the file; runs on a pool thread.
    void readDataTask();
    // Runs `callback` once decoding has ended: appended while it runs, else
    // run at once. Any thread.
    void addPlayCallback(const std::function<void()>& callback);
    // Calls `callback` on the main thread with whether decoding succeeded:
    // at once when it has ended, else when it ends.
    void addLoadCallback(const std::function<void(bool)>& callback);

    State getState() const { return m_state.load(); }
    // Frames of the file, with any the decoder delivered past its reported end.
    unsigned getTotalFrames() const { return m_totalFrames; }
    // Frames per streamed chunk; 0 when the file is held whole.
    unsigned getChunkFrames() const { return m_chunkFrames; }

private:
    friend class AudioEngineImpl;
    friend class AudioPlayer;
    static constexpr unsigned kNoBuffer = static_cast<unsigned>(-1);

    void runPlayCallbacks();
    void postLoadCallbacks();
    bool decode();
    bool decodeOpened(AudioDecoder* decoder);
    bool decodeChunks(AudioDecoder* decoder, unsigned bytesPerFrame);
    bool decodeWhole(AudioDecoder* decoder, unsigned bytesPerFrame, float step);

    int m_format = 0;
    int m_sampleRate = 0;
    unsigned m_totalFrames = 0;
    unsigned m_buffer = kNoBuffer;
    std::vector<char> m_pcmData;
    std::vector<char> m_chunks[kChunkCount];
    unsigned m_chunkFrames = 0;
    std::atomic<State> m_state{State::INITIAL};
    std::shared_ptr<std::atomic<bool>> m_destroyed;
    const std::string m_fullPath;
    const unsigned m_id;
    Scheduler* const m_scheduler;

    std::vector<std::function<void()>> m_playCallbacks;
    std::vector<std::function<void(bool)>> m_loadCallbacks;
    std::mutex m_playCallbackMutex;
    std::mutex m_readMutex;
    std::atomic<bool> m_loadingFinished{false};
    std::atomic<bool> m_readSkipped{false};
};

}  // namespace experimental
}  // namespace engine
