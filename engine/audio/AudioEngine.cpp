/*
 * Decides whether a sound may start and keeps account of those that did. play2d checks the device,
 * the file, the total number of sounds and the profile's limits before AudioEngineImpl starts
 * anything, then enters the new id in the record table, the file's list and, if there is a
 * profile, that profile's list. removeAudioRecord takes it out of the same places when
 * AudioEngineImpl drops the player. The engine and its thread pool are made on first use, under a
 * lock.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioEngineThreadPool.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace experimental {

struct AudioEngine::ProfileState {
    AudioProfile profile;
    // Ids started under the profile that are still recorded.
    std::list<int> audioIds;
    // Clock seconds of the last start; 0.0 means none yet, which lets the first sound skip the
    // delay check.
    double lastPlayTime = 0.0;
};

struct AudioEngine::PlayRecord {
    // The key of the id's file-table entry, which is never erased.
    const std::string* filePath = nullptr;
    // Null without a profile. Points into s_audioPathProfileHelperMap, whose entries keep their
    // address when the table grows.
    ProfileState* profileState = nullptr;
    // 1 once the sound has started.
    int state = 0;
};

namespace {

const unsigned int kMaxInstances = 32;
const int kThreadCount = 4;
// Delays at or below this count as none.
const double kNoDelay = 0.0001;

// The tables are touched on the main thread only.
std::unordered_map<int, AudioEngine::PlayRecord> s_audioIdInfoMap;
std::unordered_map<std::string, std::list<int>> s_audioPathIdMap;
// Keyed by the profile's name, not by a file path.
std::unordered_map<std::string, AudioEngine::ProfileState> s_audioPathProfileHelperMap;

// Guards the one-time creation below: queueTask may come from any thread.
std::mutex s_engineMutex;
AudioEngineImpl* s_audioEngineImpl = nullptr;
AudioEngine::AudioEngineThreadPool* s_threadPool = nullptr;

}  // namespace

bool AudioEngine::ensureEngine()
{
    std::lock_guard<std::mutex> lock(s_engineMutex);
    if (s_audioEngineImpl == nullptr) {
        s_audioEngineImpl = new AudioEngineImpl();
        if (!s_audioEngineImpl->init()) {
            s_audioEngineImpl->release();
            // Cleared so that the next call builds a new engine instead of taking the failed one
            // for ready.
            s_audioEngineImpl = nullptr;
            return false;
        }
    }
    if (s_threadPool == nullptr)
        s_threadPool = new AudioEngineThreadPool(kThreadCount);
    return true;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile)
{
    if (!ensureEngine())
        return INVALID_AUDIO_ID;
    if (!FileUtils::getInstance()->isFileExist(filePath))
        return INVALID_AUDIO_ID;

    ProfileState* profileState = nullptr;
    if (profile != nullptr) {
        profileState = &s_audioPathProfileHelperMap[profile->name];
        // The newest limits under a name replace the old ones, even if this play is then refused,
        // and they also count ids started earlier under that name.
        profileState->profile = *profile;
    }

    if (s_audioIdInfoMap.size() >= kMaxInstances) {
        log("Fail to play %s cause by limited max instance of AudioEngine", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    if (profileState != nullptr) {
        const AudioProfile& limits = profileState->profile;
        if (limits.maxInstances != 0 && profileState->audioIds.size() >= limits.maxInstances) {
            log("Fail to play %s cause by limited max instance of AudioProfile", filePath.c_str());
            return INVALID_AUDIO_ID;
        }
        if (limits.minDelay > kNoDelay) {
            double now = Clock::get()->seconds();
            // With a minDelay of 0.5 and a last start at 10.0, a play at 10.4 is refused and one
            // at 10.6 passes.
            if (profileState->lastPlayTime > kNoDelay && now - profileState->lastPlayTime <= limits.minDelay) {
                log("Fail to play %s cause by limited minimum delay", filePath.c_str());
                return INVALID_AUDIO_ID;
            }
        }
    }

    volume = std::min(std::max(volume, 0.0f), 1.0f);

    int audioId = s_audioEngineImpl->play2d(filePath, loop, volume);
    // A refusal here leaves lastPlayTime untouched, so it does not start a new delay.
    if (audioId == INVALID_AUDIO_ID)
        return INVALID_AUDIO_ID;

    auto pathEntry = s_audioPathIdMap.emplace(filePath, std::list<int>()).first;
    pathEntry->second.push_back(audioId);
    PlayRecord& record = s_audioIdInfoMap[audioId];
    record.filePath = &pathEntry->first;
    if (profileState != nullptr) {
        profileState->lastPlayTime = Clock::get()->seconds();
        profileState->audioIds.push_back(audioId);
        record.profileState = profileState;
    }
    return audioId;
}

void AudioEngine::preload(const std::string& filePath, std::function<void(bool)> callback)
{
    if (!ensureEngine())
        return;
    if (!FileUtils::getInstance()->isFileExist(filePath)) {
        if (callback)
            callback(false);
        return;
    }
    s_audioEngineImpl->preload(filePath, callback);
}

void AudioEngine::queueTask(const std::function<void()>& task)
{
    // Without a device the task is dropped.
    if (ensureEngine())
        s_threadPool->queueTask(task);
}

void AudioEngine::removeAudioRecord(int audioId)
{
    auto found = s_audioIdInfoMap.find(audioId);
    if (found == s_audioIdInfoMap.end())
        return;
    PlayRecord& record = found->second;
    if (record.profileState != nullptr)
        record.profileState->audioIds.remove(audioId);
    s_audioPathIdMap[*record.filePath].remove(audioId);
    // Erased last, since `record` refers to this entry. The file's list stays in its table even
    // when empty.
    s_audioIdInfoMap.erase(found);
}

void AudioEngine::markPlaying(int audioId)
{
    // This call is posted to the main thread, and the id may be gone by then; operator[] would add
    // an empty record that counts towards kMaxInstances.
    auto found = s_audioIdInfoMap.find(audioId);
    if (found != s_audioIdInfoMap.end())
        found->second.state = 1;
}

}  // namespace experimental
}  // namespace engine

