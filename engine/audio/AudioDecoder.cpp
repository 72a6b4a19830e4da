/*
 * Holds the part of decoding that is the same for each format: the getters over fields that a
 * subclass fills in while opening, a read that completes a whole request, and the choice of
 * subclass by file extension.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/AudioDecoderMp3.h"
#include "engine/audio/AudioDecoderOgg.h"
#include "engine/core/FileUtils.h"

#include <cstring>

namespace engine {
namespace experimental {

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::isOpened() const
{
    return m_isOpened;
}

unsigned AudioDecoder::readExactly(unsigned frames, char* buffer)
{
    unsigned decoded = 0;
    unsigned got;
    do {
        // read() may return fewer frames than asked, so each pass asks for the rest at the
        // matching byte offset. With 4 bytes per frame, a request for 100 frames answered by 60
        // goes on with 40 frames at byte 240.
        got = read(frames - decoded, buffer + static_cast<size_t>(decoded) * m_bytesPerFrame);
        decoded += got;
    } while (got != 0 && decoded < frames);

    if (decoded < frames) {
        std::memset(buffer + static_cast<size_t>(decoded) * m_bytesPerFrame, 0,
                    static_cast<size_t>(frames - decoded) * m_bytesPerFrame);
    }
    return decoded;
}

unsigned AudioDecoder::getTotalFrames() const
{
    return m_totalFrames;
}

unsigned AudioDecoder::getBytesPerFrame() const
{
    return m_bytesPerFrame;
}

unsigned AudioDecoder::getSampleRate() const
{
    return m_sampleRate;
}

unsigned AudioDecoder::getChannelCount() const
{
    return m_channelCount;
}

AudioDecoder* createAudioDecoder(const char* path)
{
    std::string extension = FileUtils::getInstance()->getFileExtension(path);
    if (extension == ".ogg")
        return new AudioDecoderOgg();
    if (extension == ".mp3")
        return new AudioDecoderMp3();
    return nullptr;
}

void destroyAudioDecoder(AudioDecoder* decoder)
{
    delete decoder;
}

}  // namespace experimental
}  // namespace engine
