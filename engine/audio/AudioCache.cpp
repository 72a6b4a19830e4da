/*
 * Decodes one sound file to 16-bit samples and tells waiting callers how it ended. readDataTask
 * does the work: a sound up to the size limit is decoded whole into an OpenAL buffer, while a
 * larger one only has its first chunks filled. Play callbacks then run inside the task, and load
 * callbacks are posted to the engine thread. The destructor raises a shared flag and waits for the
 * task, which checks that flag between its slow steps.
 */
#include "engine/audio/AudioCache.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Scheduler.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

namespace engine {
namespace experimental {

namespace {

std::atomic<unsigned> s_nextCacheId{1};
std::atomic<AudioCache::DecoderMaker> s_decoderMaker{createAudioDecoder};

void sleepPollStep()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

// A null maker brings back the default one.
void AudioCache::setDecoderMaker(DecoderMaker maker)
{
    s_decoderMaker = maker ? maker : createAudioDecoder;
}

AudioCache::AudioCache(const std::string& fullPath, Scheduler* scheduler)
    : m_destroyed(std::make_shared<std::atomic<bool>>(false)),
      m_fullPath(fullPath),
      m_id(s_nextCacheId++),
      m_scheduler(scheduler)
{
}

// readDataTask sets m_loadingFinished while it still holds m_readMutex. Taking that mutex once
// after the polling loop lets the task leave its locked scope before the members go away.
AudioCache::~AudioCache()
{
    *m_destroyed = true;
    // A queued decoding task still refers to this cache: wait until it has
    // either run or seen the flag.
    while (!m_loadingFinished && !m_readSkipped)
        sleepPollStep();
    { std::lock_guard<std::mutex> wait(m_readMutex); }

    if (!m_pcmData.empty()) {
        if (m_state == State::READY) {
            if (m_buffer != kNoBuffer && alIsBuffer(m_buffer))
                alDeleteBuffers(1, &m_buffer);
        } else {
            printf("W/AudioCache (109): AudioCache (%p), id=%u, buffer isn't ready, state=%d\n",
                   static_cast<void*>(this), m_id, static_cast<int>(m_state.load()));
        }
    }
}

void AudioCache::readDataTask()
{
    std::lock_guard<std::mutex> lock(m_readMutex);
    m_state = State::LOADING;

    if (!decode()) {
        m_state = State::FAILED;
        // decodeWhole can fail after it has made the buffer, for instance when the cache is being
        // destroyed, so the buffer is given back here.
        if (m_buffer != kNoBuffer) {
            alDeleteBuffers(1, &m_buffer);
            m_buffer = kNoBuffer;
        }
    }

    // The state is final by now, so a callback added after this point is answered at once and does
    // not wait in a list nobody will run again.
    runPlayCallbacks();
    postLoadCallbacks();
    // Must stay last: it releases the destructor, and the steps above still use the members.
    m_loadingFinished = true;
}

bool AudioCache::decode()
{
    AudioDecoder* decoder = s_decoderMaker.load()(m_fullPath.c_str());
    bool ready = false;
    if (decoder != nullptr && decoder->open(m_fullPath.c_str())) {
        // A file that asks for more memory than there is fails its sound,
        // never the program.
        try {
            ready = decodeOpened(decoder);
        } catch (const std::bad_alloc&) {
            printf("E/AudioCache: %s: not enough memory to decode\n", m_fullPath.c_str());
            ready = false;
        }
    }
    // Reached on each outcome, also after a failed open or an exhausted memory, so the decoder is
    // not leaked.
    if (decoder != nullptr) {
        decoder->close();
        destroyAudioDecoder(decoder);
    }
    if (ready)
        m_state = State::READY;
    return ready;
}

// Accepts only 16-bit samples, which means 2 bytes a frame for mono and 4 for stereo. Depending on
// the decoded size it then hands over to decodeChunks or decodeWhole.
bool AudioCache::decodeOpened(AudioDecoder* decoder)
{
    const unsigned channels = decoder->getChannelCount();
    const unsigned rate = decoder->getSampleRate();
    const unsigned bytesPerFrame = decoder->getBytesPerFrame();
    if (channels == 0 || channels > kMaxChannels || rate < kMinSampleRate || rate > kMaxSampleRate
        || bytesPerFrame != 2 * channels) {
        printf("E/AudioCache: %s: %u channels at %u Hz (%u bytes a frame) cannot be played\n", m_fullPath.c_str(),
               channels, rate, bytesPerFrame);
        return false;
    }
    m_format = channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    m_sampleRate = static_cast<int>(rate);
    m_totalFrames = decoder->getTotalFrames();
    const float step = static_cast<float>(m_sampleRate) * 0.1f;

    // Widened before multiplying, as the product of two 32-bit values could wrap round and let a
    // huge file pass as a small one.
    if (static_cast<unsigned long long>(m_totalFrames) * bytesPerFrame > kMaxWholeBytes)
        return decodeChunks(decoder, bytesPerFrame);
    return decodeWhole(decoder, bytesPerFrame, step);
}

bool AudioCache::decodeChunks(AudioDecoder* decoder, unsigned bytesPerFrame)
{
    // A tenth of a second: 4410 frames at 44100 Hz.
    m_chunkFrames = static_cast<unsigned>(static_cast<float>(m_sampleRate) * 0.1f);
    if (m_chunkFrames == 0) {
        printf("E/AudioCache (252): (_queBufferFrames == 0) failed, message: _queBufferFrames == 0\n");
        return false;
    }
    for (std::vector<char>& chunk : m_chunks) {
        // Zeroed first, so a file that ends early leaves silence in the rest of the chunk.
        chunk.assign(static_cast<size_t>(m_chunkFrames) * bytesPerFrame, 0);
        decoder->readExactly(m_chunkFrames, chunk.data());
    }
    return true;
}

bool AudioCache::decodeWhole(AudioDecoder* decoder, unsigned bytesPerFrame, float step)
{
    const unsigned total = m_totalFrames;
    // At 44100 Hz a block is 13230 frames, but a sound of 5000 frames is read in a single block of
    // 5000.
    const unsigned blockFrames = std::min(static_cast<unsigned>(3 * step), total);

    // Decoders may hold more frames than they report: collect what follows
    // the reported end and keep it.
    std::vector<char> tail;
    unsigned extraFrames = 0;
    if (decoder->seek(total)) {
        // Read in blocks of 0.3 s, also when the decoder reported no frames.
        const unsigned tailFrames = std::max(static_cast<unsigned>(3 * step), 1u);
        std::vector<char> block(static_cast<size_t>(tailFrames) * bytesPerFrame);
        unsigned got;
        while ((got = decoder->read(tailFrames, block.data())) != 0) {
            extraFrames += got;
            tail.insert(tail.end(), block.begin(), block.begin() + static_cast<size_t>(got) * bytesPerFrame);
        }
    }
    // With 1000 reported and 24 extra stereo frames the total is 1024 frames, or 4096 bytes.
    m_totalFrames = total + extraFrames;
    const size_t dataSize = static_cast<size_t>(m_totalFrames) * bytesPerFrame;

    if (!decoder->seek(0)) {
        printf("E/AudioCache (192): (!decoder->seek(0)) failed, message: AudioDecoder::seek(0) failed!\n");
        return false;
    }

    m_pcmData.assign(dataSize, 0);
    // The tail goes right behind the reported frames: in the same example its 96 bytes start at
    // byte 4000, and the loop below fills what lies before.
    std::copy(tail.begin(), tail.end(), m_pcmData.end() - static_cast<ptrdiff_t>(tail.size()));

    // Clears an older error, so that the check below sees only what alGenBuffers reports.
    alGetError();
    alGenBuffers(1, &m_buffer);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        printf("E/AudioCache (205): %s: attaching audio to buffer fail: %x\n",
               "engine::experimental::AudioCache::readDataTask", static_cast<unsigned>(error));
        m_buffer = kNoBuffer;
        return false;
    }

    // The flag is tested around each read because the destructor waits for this task and would
    // otherwise sit through the whole decoding.
    if (*m_destroyed)
        return false;
    unsigned framesRead = decoder->readExactly(blockFrames, m_pcmData.data());
    if (*m_destroyed)
        return false;
    // For 30000 frames at 44100 Hz the reads are 13230, 13230 and 3540.
    while (framesRead < total) {
        unsigned want = std::min(blockFrames, total - framesRead);
        unsigned got = decoder->read(want, m_pcmData.data() + static_cast<size_t>(framesRead) * bytesPerFrame);
        if (*m_destroyed)
            return false;
        // Without this a decoder that stops short of its reported end would keep the loop going
        // forever.
        if (got == 0)
            break;
        framesRead += got;
    }
    if (*m_destroyed)
        return false;
    // Frames the decoder promised but never delivered stay silent: the block
    // was zeroed when it was made.
    alBufferData(m_buffer, m_format, m_pcmData.data(), static_cast<ALsizei>(dataSize), m_sampleRate);
    return true;
}

// Testing the state under the lock closes a gap: a callback either enters the list before
// runPlayCallbacks empties it or sees the final state and runs now. Callbacks run with the mutex
// held, so they must not add another one to the same cache.
void AudioCache::addPlayCallback(const std::function<void()>& callback)
{
    std::lock_guard<std::mutex> lock(m_playCallbackMutex);
    State state = m_state;
    if (state == State::INITIAL || state == State::LOADING)
        m_playCallbacks.push_back(callback);
    else
        callback();
}

void AudioCache::runPlayCallbacks()
{
    std::lock_guard<std::mutex> lock(m_playCallbackMutex);
    for (const std::function<void()>& callback : m_playCallbacks)
        callback();
    m_playCallbacks.clear();
}

// Takes no lock, so it belongs on the engine thread, where the posted function empties the same
// list. A callback added after loading has ended but before that function runs is called ahead of
// the earlier ones.
void AudioCache::addLoadCallback(const std::function<void(bool)>& callback)
{
    State state = m_state;
    if (state == State::INITIAL || state == State::LOADING)
        m_loadCallbacks.push_back(callback);
    else
        callback(state == State::READY);
}

void AudioCache::postLoadCallbacks()
{
    if (*m_destroyed)
        return;
    // The posted function may run after the cache is gone. Its own share of the flag keeps that
    // flag alive, and it is read before any member is touched.
    std::shared_ptr<std::atomic<bool>> destroyed = m_destroyed;
    m_scheduler->performFunctionInEngineThread([this, destroyed]() {
        if (*destroyed)
            return;
        bool ready = m_state == State::READY;
        // A callback may start new loads; take the list first.
        std::vector<std::function<void(bool)>> callbacks;
        callbacks.swap(m_loadCallbacks);
        for (const std::function<void(bool)>& callback : callbacks)
            callback(ready);
    });
}

}  // namespace experimental
}  // namespace engine
