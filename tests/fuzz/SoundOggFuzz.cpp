// Ogg Vorbis sound files through the audio cache. The system's Vorbis
// library itself can fail on damaged files; the program therefore decodes
// only the sounds of its own pack.
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSound(".ogg", data, size);
}
