#pragma once

namespace engine {
namespace experimental {

// Turns one sound file into PCM frames: 16-bit signed samples, all channels
// of a frame side by side. Open first, then read and seek, then close. One thread at a time.
class AudioDecoder {
public:
    virtual bool open(const char* path) = 0;
    virtual bool isOpened() const;
    virtual void close() = 0;
    // Decodes up to `frames` frames into `buffer`; fewer is normal, 0 means
    // the end of the data.
    virtual unsigned read(unsigned frames, char* buffer) = 0;
    // Reads until `frames` frames are decoded or the data ends; the space
    // left over is zeroed. Returns the frames decoded.
    virtual unsigned readExactly(unsigned frames, char* buffer);
    virtual bool seek(unsigned frame) = 0;
    virtual unsigned tell() const = 0;
    virtual unsigned getTotalFrames() const;
    virtual unsigned getBytesPerFrame() const;
    virtual unsigned getSampleRate() const;
    virtual unsigned getChannelCount() const;
    virtual ~AudioDecoder();

    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

protected:
    AudioDecoder() = default;

    bool m_isOpened = false;
    unsigned m_totalFrames = 0;
    unsigned m_bytesPerFrame = 0;
    unsigned m_sampleRate = 0;
    unsigned m_channelCount = 0;
};

// A new, unopened decoder chosen by the file's extension (".ogg" or ".mp3",
// any case); null for anything else. The caller owns it.
AudioDecoder* createAudioDecoder(const char* path);
// Deletes a decoder; null is allowed.
void destroyAudioDecoder(AudioDecoder* decoder);

}  // namespace experimental
}  // namespace engine
