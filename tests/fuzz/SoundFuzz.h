#pragma once

#include "FuzzHome.h"

#include "engine/audio/AudioCache.h"
#include "engine/core/Scheduler.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Decodes the bytes as a sound file of the given extension, as the audio
// engine's decoding threads do: the cache reads the whole file, or its first
// chunks, into OpenAL buffers (of OpenAL's null output).
inline int fuzzSound(const char* extension, const uint8_t* data, size_t size)
{
    static engine::Scheduler* scheduler = [] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        ALCdevice* device = alcOpenDevice(nullptr);
        alcMakeContextCurrent(device ? alcCreateContext(device, nullptr) : nullptr);
        return new engine::Scheduler();
    }();
    const std::string path = fuzzFile(std::string("sound") + extension, data, size);
    {
        engine::experimental::AudioCache cache(path, scheduler);
        cache.readDataTask();
    }
    scheduler->update(0);
    return 0;
}
