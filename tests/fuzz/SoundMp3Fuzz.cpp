// MP3 sound files through the audio cache.
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSound(".mp3", data, size);
}
