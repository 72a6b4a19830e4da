#include "engine/audio/AudioDecoderOgg.h"

#include "engine/audio/VorbisHeaderCheck.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cstring>

namespace engine {
namespace experimental {

AudioDecoderOgg::AudioDecoderOgg()
{
    std::memset(&m_file, 0, sizeof m_file);
}

AudioDecoderOgg::~AudioDecoderOgg()
{
    close();
}

bool AudioDecoderOgg::open(const char* path)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // The system's decoder trusts the stream's headers: damaged ones can
    // crash it, so they are checked before it sees them.
    const std::string fault = VorbisHeaderCheck::checkFile(fullPath);
    if (!fault.empty()) {
        logToDebugger("E/AudioDecoderOgg: %s is not played: %s", path, fault.c_str());
        return false;
    }
    if (ov_fopen(fullPath.c_str(), &m_file) != 0)
        return false;

    vorbis_info* info = ov_info(&m_file, -1);
    ogg_int64_t total = ov_pcm_total(&m_file, -1);
    // A stream that cannot tell its length cannot be laid out in buffers.
    if (info == nullptr || total < 0) {
        ov_clear(&m_file);
        return false;
    }
    m_sampleRate = static_cast<unsigned>(info->rate);
    m_channelCount = static_cast<unsigned>(info->channels);
    m_bytesPerFrame = m_channelCount * 2;
    m_totalFrames = static_cast<unsigned>(total);
    m_isOpened = true;
    return true;
}

void AudioDecoderOgg::close()
{
    if (m_isOpened) {
        ov_clear(&m_file);
        m_isOpened = false;
    }
}

unsigned AudioDecoderOgg::read(unsigned frames, char* buffer)
{
    int bitstream = 0;
    long bytes = ov_read(&m_file, buffer, static_cast<int>(frames * m_bytesPerFrame), 0, 2, 1, &bitstream);
    // A negative result is an error code of the library: the data ends here.
    if (bytes <= 0)
        return 0;
    return static_cast<unsigned>(bytes) / m_bytesPerFrame;
}

bool AudioDecoderOgg::seek(unsigned frame)
{
    return ov_pcm_seek(&m_file, frame) == 0;
}

unsigned AudioDecoderOgg::tell() const
{
    return static_cast<unsigned>(ov_pcm_tell(&m_file));
}

}  // namespace experimental
}  // namespace engine
