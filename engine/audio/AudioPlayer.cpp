/*
 * Plays a cached sound on one OpenAL source, either from one whole buffer or as a stream of three
 * buffers that a thread refills from the file. play2d runs start under m_playMutex; start loads
 * the source and, for a stream, launches rotateBufferLoop. destroy raises m_destroyed, which start
 * and the loop both look at, then waits for them before it empties the source. setCache must come
 * before play2d, since start reads the cache at once.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "os/SignalStack.h"

#include <AL/al.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace engine {
namespace experimental {

namespace {

const auto kPollStep = std::chrono::milliseconds(5);
// OpenAL reports a source playing as soon as it is started; a sound that has
// not started after this many polls never will.
const int kMaxStartPolls = 200;
const auto kRefillPeriod = std::chrono::milliseconds(75);

}  // namespace

AudioPlayer::AudioPlayer(unsigned source, bool loop, float volume)
    : m_volume(volume), m_loop(loop), m_source(source)
{
}

AudioPlayer::~AudioPlayer()
{
    destroy();
    if (m_streaming)
        alDeleteBuffers(3, m_streamBuffers);
}

bool AudioPlayer::play2d()
{
    std::lock_guard<std::mutex> lock(m_playMutex);
    if (!start()) {
        m_releaseRequested = true;
        return false;
    }
    return true;
}

bool AudioPlayer::start()
{
    if (m_cache->getState() != AudioCache::State::READY) {
        printf("E/AudioPlayer (156): alBuffer isn't ready for play!\n");
        return false;
    }

    // A source keeps the settings of its last sound, so each one used here is set afresh.
    alSourcei(m_source, AL_BUFFER, 0);
    alSourcef(m_source, AL_PITCH, 1.0f);
    alSourcef(m_source, AL_GAIN, m_volume);
    // A looping source never reports a buffer as processed, so looping stays off for a stream and
    // rotateBufferLoop goes back to the first frame instead.
    alSourcei(m_source, AL_LOOPING, AL_FALSE);

    if (m_cache->m_chunkFrames == 0) {
        if (m_loop)
            alSourcei(m_source, AL_LOOPING, AL_TRUE);
    } else {
        // Clears any earlier error, so that the check below speaks for alGenBuffers alone.
        alGetError();
        alGenBuffers(3, m_streamBuffers);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            printf("E/AudioPlayer (187): %s:alGenBuffers error code:%x\n",
                   "engine::experimental::AudioPlayer::play2d", static_cast<unsigned>(error));
            return false;
        }
        for (int i = 0; i < AudioCache::kChunkCount; ++i) {
            const std::vector<char>& chunk = m_cache->m_chunks[i];
            alBufferData(m_streamBuffers[i], m_cache->m_format, chunk.data(), static_cast<ALsizei>(chunk.size()),
                         m_cache->m_sampleRate);
        }
        m_streaming = true;
    }

    {
        std::lock_guard<std::mutex> sleepLock(m_sleepMutex);
        // destroy may have been called while the buffers were being filled; then no thread is
        // launched and nothing plays.
        if (m_destroyed)
            return false;
        if (m_streaming) {
            alSourceQueueBuffers(m_source, 3, m_streamBuffers);
            int offsetFrame = static_cast<int>(3 * m_cache->m_chunkFrames + 1);
            // The thread may run before alSourcePlay does; it refills nothing until it sees the
            // source playing.
            m_refillThread = std::thread(&AudioPlayer::rotateBufferLoop, this, offsetFrame);
        } else {
            alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_cache->m_buffer));
        }
        alSourcePlay(m_source);
    }

    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        printf("E/AudioPlayer (216): %s:alSourcePlay error code:%x\n",
               "engine::experimental::AudioPlayer::play2d", static_cast<unsigned>(error));
        return false;
    }

    // A very short sound may have played to its end before the first look:
    // stopped counts as started.
    for (int poll = 0; poll < kMaxStartPolls; ++poll) {
        ALint state = AL_INITIAL;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_STOPPED) {
            m_ready = true;
            return true;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // 200 polls 5 ms apart: the source has had at least a second to start.
    return false;
}

void AudioPlayer::destroy()
{
    if (m_destroyed.exchange(true))
        return;

    if (m_cache != nullptr && m_cache->getState() != AudioCache::State::INITIAL) {
        // First the load, then a start under way: once m_playMutex can be taken, that start has
        // either launched the thread or given up.
        while (!m_cache->m_loadingFinished)
            std::this_thread::sleep_for(kPollStep);
        { std::lock_guard<std::mutex> wait(m_playMutex); }

        if (m_streaming && m_refillThread.joinable()) {
            // m_destroyed is set without m_sleepMutex, so a single notify could fall between the
            // loop's check and its wait. It is repeated until the thread reports its end.
            while (!m_refillExited) {
                m_sleepCondition.notify_all();
                std::this_thread::sleep_for(kPollStep);
            }
            m_refillThread.join();
        }
    }

    // Buffer 0 can be set only on a stopped source; it empties the queue, which lets the
    // destructor delete the stream buffers.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_releaseRequested = true;
    m_ready = false;
}

void AudioPlayer::rotateBufferLoop(int offsetFrame)
{
    os::useSignalStack();
    AudioDecoder* decoder = createAudioDecoder(m_cache->m_fullPath.c_str());
    if (decoder != nullptr && decoder->open(m_cache->m_fullPath.c_str())) {
        const unsigned chunkFrames = m_cache->m_chunkFrames;
        const unsigned bytesPerFrame = decoder->getBytesPerFrame();
        std::vector<char> block(static_cast<size_t>(chunkFrames) * bytesPerFrame, 0);
        decoder->seek(static_cast<unsigned>(offsetFrame));

        bool ended = false;
        while (!m_destroyed) {
            ALint state = AL_INITIAL;
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                ALint processed = 0;
                alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
                for (; processed > 0; --processed) {
                    unsigned frames = decoder->readExactly(chunkFrames, block.data());
                    if (frames == 0 && m_loop) {
                        decoder->seek(0);
                        frames = decoder->readExactly(chunkFrames, block.data());
                    }
                    // No frames even after going back to the start, or the end of a sound that
                    // does not loop. Buffers still queued play out after the thread has gone.
                    if (frames == 0) {
                        ended = true;
                        break;
                    }
                    // A buffer takes new data only once it is off the queue. The oldest comes off
                    // first and goes back last, which keeps the sound in order.
                    ALuint buffer = 0;
                    alSourceUnqueueBuffers(m_source, 1, &buffer);
                    alBufferData(buffer, m_cache->m_format, block.data(),
                                 static_cast<ALsizei>(frames * bytesPerFrame),
                                 static_cast<ALsizei>(decoder->getSampleRate()));
                    alSourceQueueBuffers(m_source, 1, &buffer);
                }
            }
            std::unique_lock<std::mutex> sleepLock(m_sleepMutex);
            if (m_destroyed || ended)
                break;
            m_sleepCondition.wait_for(sleepLock, kRefillPeriod);
        }
    }
    if (decoder != nullptr) {
        decoder->close();
        destroyAudioDecoder(decoder);
    }
    // Reached also when the decoder could not be opened; destroy waits for this flag.
    m_refillExited = true;
}

}  // namespace experimental
}  // namespace engine
