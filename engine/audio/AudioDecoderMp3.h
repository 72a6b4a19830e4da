#pragma once

#include "engine/audio/AudioDecoder.h"

struct mpg123_handle_struct;

namespace engine {
namespace experimental {

// MP3 files through libmpg123, in the format the library picks for the file
// (signed 16-bit, or 32-bit float).
class AudioDecoderMp3 : public AudioDecoder {
public:
    AudioDecoderMp3();
    ~AudioDecoderMp3() override;

    bool open(const char* path) override;
    void close() override;
    unsigned read(unsigned frames, char* buffer) override;
    bool seek(unsigned frame) override;
    unsigned tell() const override;

private:
    void releaseHandle();

    mpg123_handle_struct* m_handle = nullptr;
};

// Sets the MP3 library up once per process; safe from any thread.
bool initMp3Library();
// Undoes initMp3Library; the next MP3 decoder sets the library up again.
void shutdownMp3Library();

}  // namespace experimental
}  // namespace engine
