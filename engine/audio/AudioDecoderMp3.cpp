/*
 * Decodes MP3 files with libmpg123 into signed 16-bit frames. The constructor sets the library up
 * through a flag shared by the process; open() then makes a handle, restricts its output format,
 * opens the file and measures its length. read(), seek() and tell() work on that handle until
 * close() frees it.
 */
#include "engine/audio/AudioDecoderMp3.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <mpg123.h>

#include <mutex>

namespace engine {
namespace experimental {

namespace {

// Several pool threads may create their first MP3 decoder at the same moment.
std::mutex s_libraryMutex;
// Stays false after a failed mpg123_init, so the next decoder made tries again; read and written
// only under s_libraryMutex.
bool s_libraryReady = false;

}  // namespace

bool initMp3Library()
{
    std::lock_guard<std::mutex> lock(s_libraryMutex);
    if (s_libraryReady)
        return true;
    int error = mpg123_init();
    if (error != MPG123_OK) {
        logToDebugger("E/AudioDecoderMp3 (50): Basic setup goes wrong: %s", mpg123_plain_strerror(error));
        return false;
    }
    s_libraryReady = true;
    return true;
}

void shutdownMp3Library()
{
    std::lock_guard<std::mutex> lock(s_libraryMutex);
    if (s_libraryReady) {
        mpg123_exit();
        s_libraryReady = false;
    }
}

AudioDecoderMp3::AudioDecoderMp3()
{
    initMp3Library();
}

AudioDecoderMp3::~AudioDecoderMp3()
{
    close();
}

bool AudioDecoderMp3::open(const char* path)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);

    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (m_handle == nullptr) {
        logToDebugger("E/AudioDecoderMp3 (90): Basic setup goes wrong: %s", mpg123_plain_strerror(error));
        return false;
    }

    // OpenAL takes signed 16-bit samples only: the decoder may output
    // nothing else, whatever it would choose by itself.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(m_handle, fullPath.c_str()) != MPG123_OK
        || mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) {
        logToDebugger("E/AudioDecoderMp3 (97): Trouble with mpg123: %s\n", mpg123_strerror(m_handle));
        // close() does nothing until m_isOpened is set, so each failure after mpg123_new has to
        // free the handle itself.
        releaseHandle();
        return false;
    }

    m_channelCount = static_cast<unsigned>(channels);
    m_sampleRate = static_cast<unsigned>(rate);
    if (encoding == MPG123_ENC_SIGNED_16) {
        m_bytesPerFrame = 2 * m_channelCount;
    } else {
        logToDebugger("E/AudioDecoderMp3 (114): Bad encoding: 0x%x!\n", static_cast<unsigned>(encoding));
        releaseHandle();
        return false;
    }

    // Keep the output in the format found, whatever the rest of the stream.
    mpg123_format_none(m_handle);
    mpg123_format(m_handle, rate, channels, encoding);

    // A full scan makes the length exact instead of estimated.
    mpg123_scan(m_handle);
    // mpg123 counts samples per channel, which are frames here: one second at 44100 Hz gives 44100
    // for mono and stereo alike. A negative value is an error code.
    off_t length = mpg123_length(m_handle);
    if (length < 0) {
        releaseHandle();
        return false;
    }
    m_totalFrames = static_cast<unsigned>(length);
    m_isOpened = true;
    return true;
}

void AudioDecoderMp3::releaseHandle()
{
    if (m_handle != nullptr) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
        // Null makes a second release do nothing and lets read() return 0 after close().
        m_handle = nullptr;
    }
}

void AudioDecoderMp3::close()
{
    if (m_isOpened) {
        releaseHandle();
        m_isOpened = false;
    }
}

unsigned AudioDecoderMp3::read(unsigned frames, char* buffer)
{
    if (m_handle == nullptr)
        return 0;
    size_t done = 0;
    int result = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(buffer),
                             static_cast<size_t>(frames) * m_bytesPerFrame, &done);
    // Only MPG123_ERR discards the output. Other codes, such as MPG123_DONE at the end, can come
    // with bytes already decoded, so `done` decides: 4608 bytes at 4 per frame are 1152 frames,
    // and 0 bytes tell the caller that the data has ended.
    if (result == MPG123_ERR) {
        logToDebugger("E/AudioDecoderMp3 (160): Trouble with mpg123: %s\n", mpg123_strerror(m_handle));
        return 0;
    }
    return static_cast<unsigned>(done / m_bytesPerFrame);
}

bool AudioDecoderMp3::seek(unsigned frame)
{
    off_t offset = mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET);
    // mpg123_seek returns the position it reached; landing anywhere but on the requested frame
    // counts as failure.
    return offset >= 0 && offset == static_cast<off_t>(frame);
}

unsigned AudioDecoderMp3::tell() const
{
    return static_cast<unsigned>(mpg123_tell(m_handle));
}

}  // namespace experimental
}  // namespace engine
