#pragma once

#include "engine/audio/AudioDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {
namespace experimental {

// Ogg Vorbis files through libvorbisfile, as 16-bit little-endian samples.
class AudioDecoderOgg : public AudioDecoder {
public:
    AudioDecoderOgg();
    ~AudioDecoderOgg() override;

    bool open(const char* path) override;
    void close() override;
    unsigned read(unsigned frames, char* buffer) override;
    bool seek(unsigned frame) override;
    unsigned tell() const override;

private:
    mutable OggVorbis_File m_file;
};

}  // namespace experimental
}  // namespace engine
