/*
 * Plays or preloads sound effects through the engine's audio, with the user's switch read afresh
 * at each play.
 */
#include "Classes/ShellServices/SoundEffects.h"

#include "Classes/DataBase/SettingData.h"
#include "engine/audio/AudioEngine.h"

int playEffectIfEnabled(const char* path)
{
    // The null test comes first, so a call without a path never reads the settings.
    if (path == nullptr || !SettingData::getInstance()->sound.get())
        return engine::experimental::AudioEngine::INVALID_AUDIO_ID;
    return engine::experimental::AudioEngine::play2d(path, false, 1.0f);
}

void preloadEffects()
{
    for (const char* sound : {"res/audio/mouseHover.mp3", "res/audio/click.mp3", "res/audio/alert.mp3"})
        engine::experimental::AudioEngine::preload(sound);
}
