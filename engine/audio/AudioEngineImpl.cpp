#include "engine/audio/AudioEngineImpl.h"

#include "engine/audio/AudioDecoderMp3.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdio>
#include <tuple>
#include <utility>

namespace engine {
namespace experimental {

namespace {

const float kUpdateInterval = 0.05f;

ALCdevice* openDefaultDevice(const ALCint**)
{
    return alcOpenDevice(nullptr);
}

std::atomic<AudioEngineImpl::DeviceOpener> s_deviceOpener{openDefaultDevice};

}  // namespace

void AudioEngineImpl::setDeviceOpener(DeviceOpener opener)
{
    s_deviceOpener = opener ? opener : openDefaultDevice;
}

AudioEngineImpl::AudioEngineImpl() = default;

AudioEngineImpl::~AudioEngineImpl()
{
    if (m_context != nullptr) {
        alDeleteSources(kMaxSources, m_sources);
        m_caches.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device != nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
    if (m_scheduler != nullptr) {
        m_scheduler->unscheduleAllForTarget(this);
        m_scheduler->release();
    }
    shutdownMp3Library();
}

bool AudioEngineImpl::init()
{
    // The decoding threads hand their results to the scheduler that was
    // current when the engine was made; it is kept for the engine's life, so
    // that no pool thread ever looks for (or makes) a Director.
    if (m_scheduler == nullptr) {
        m_scheduler = getDirectorServices()->getScheduler();
        m_scheduler->retain();
    }
    const ALCint* contextAttributes = nullptr;
    m_device = s_deviceOpener.load()(&contextAttributes);
    if (m_device == nullptr)
        return false;

    m_context = alcCreateContext(m_device, contextAttributes);
    alcMakeContextCurrent(m_context);
    alGetError();

    alGenSources(kMaxSources, m_sources);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        printf("E/AudioEngine-Win32 (154): %s:generating sources failed! error = %x\n\n",
               "engine::experimental::AudioEngineImpl::init", static_cast<unsigned>(error));
        return false;
    }
    for (unsigned source : m_sources)
        m_sourceInUse[source] = false;
    setDeviceRunning(false);

    printf("I/AudioEngine-Win32 (164): OpenAL was initialized successfully!\n");
    return true;
}

int AudioEngineImpl::play2d(const std::string& filePath, bool loop, float volume)
{
    if (m_device == nullptr)
        return AudioEngine::INVALID_AUDIO_ID;

    unsigned source = 0;
    bool found = false;
    for (unsigned candidate : m_sources) {
        if (!m_sourceInUse[candidate]) {
            source = candidate;
            found = true;
            break;
        }
    }
    if (!found)
        return AudioEngine::INVALID_AUDIO_ID;

    setDeviceRunning(true);
    AudioPlayer* player = new AudioPlayer(source, loop, volume);
    AudioCache* cache = preload(filePath, nullptr);
    player->setCache(cache);

    const int audioId = m_currentAudioId;
    {
        std::lock_guard<std::mutex> lock(m_playerMutex);
        m_players[audioId] = player;
    }
    m_sourceInUse[source] = true;

    cache->addPlayCallback([this, cache, audioId]() { _play2d(cache, audioId); });

    // A reset of the Director unschedules every timer: ask the scheduler, not
    // a flag of our own, whether the pass still runs.
    if (!m_scheduler->isScheduled(scheduleSelector(&AudioEngineImpl::update), this)) {
        m_scheduler->schedule(scheduleSelector(&AudioEngineImpl::update), this, kUpdateInterval,
                              Scheduler::kRepeatForever, 0.0f, false);
    }

    ++m_currentAudioId;
    return audioId;
}

AudioCache* AudioEngineImpl::preload(const std::string& filePath, const std::function<void(bool)>& callback)
{
    // Only the program's own sounds, unpacked from its resource pack, ever
    // reach this point: sound files from elsewhere are never decoded, since a
    // damaged Ogg file can crash the system's Vorbis library itself.
    auto found = m_caches.find(filePath);
    if (found == m_caches.end()) {
        std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
        found = m_caches.emplace(std::piecewise_construct, std::forward_as_tuple(filePath),
                                 std::forward_as_tuple(fullPath, m_scheduler))
                    .first;
        AudioCache* cache = &found->second;
        std::shared_ptr<std::atomic<bool>> destroyed = cache->m_destroyed;
        AudioEngine::queueTask([cache, destroyed]() {
            if (*destroyed)
                cache->m_readSkipped = true;
            else
                cache->readDataTask();
        });
    }
    AudioCache* cache = &found->second;
    if (callback)
        cache->addLoadCallback(callback);
    return cache;
}

void AudioEngineImpl::_play2d(AudioCache* cache, int audioId)
{
    std::lock_guard<std::mutex> lock(m_playerMutex);
    auto found = m_players.find(audioId);
    if (*cache->m_destroyed || cache->getState() != AudioCache::State::READY) {
        printf("D/AudioEngine-Win32 (273): AudioEngineImpl::_play2d, cache was destroyed or not ready!\n");
        if (found != m_players.end())
            found->second->requestRelease();
        return;
    }
    if (found != m_players.end() && found->second->play2d())
        performInEngineThread([audioId]() { AudioEngine::markPlaying(audioId); });
}

void AudioEngineImpl::update(float)
{
    for (auto it = m_players.begin(); it != m_players.end();) {
        const int audioId = it->first;
        AudioPlayer* player = it->second;
        ALint state = AL_INITIAL;
        alGetSourcei(player->getSource(), AL_SOURCE_STATE, &state);

        if (player->isReleaseRequested() || (player->isReady() && state == AL_STOPPED)) {
            m_sourceInUse[player->getSource()] = false;
            AudioEngine::removeAudioRecord(audioId);
            // Out of the table first, so that no decoding thread can still
            // find the player while it is being destroyed.
            {
                std::lock_guard<std::mutex> lock(m_playerMutex);
                it = m_players.erase(it);
            }
            player->destroy();
            delete player;
        } else {
            ++it;
        }
    }

    if (m_players.empty()) {
        m_scheduler->unscheduleSelector(scheduleSelector(&AudioEngineImpl::update), this);
        setDeviceRunning(false);
    }
}

void AudioEngineImpl::setDeviceRunning(bool running)
{
    // A device that mixes wakes its own thread many times a second even in
    // silence: it runs only while a sound is playing. Sources and buffers
    // stay. Only an output device can pause; one that plays into memory
    // runs as its renderer asks.
    if (running == m_deviceRunning || m_device == nullptr ||
        !alcIsExtensionPresent(m_device, "ALC_SOFT_pause_device"))
        return;
    if (running)
        alcDeviceResumeSOFT(m_device);
    else
        alcDevicePauseSOFT(m_device);
    alcGetError(m_device);
    m_deviceRunning = running;
}

void AudioEngineImpl::performInEngineThread(const std::function<void()>& function)
{
    m_scheduler->performFunctionInEngineThread(function);
}

}  // namespace experimental
}  // namespace engine
