/*
 * Synthesizes sound files: a sine tone run through the Vorbis encoder into Ogg pages, and an MP3
 * assembled by hand from one repeated frame. For the tone, samples go in by chunks, drainEncoder
 * moves finished packets into the Ogg stream, and OggFile writes out the pages that stream gives
 * up. The three header packets must go in before any audio, and the end of input must be signalled
 * before the last drain.
 */
#include "SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

class OggFile {
public:
    explicit OggFile(const std::string& path) : m_out(path, std::ios::binary) {}

    // Without `flush` only pages that libogg considers full enough come out, and the rest stays in
    // the stream; with it, a partly filled page is forced out too.
    void writePages(ogg_stream_state* stream, bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
            m_out.write(reinterpret_cast<const char*>(page.header), page.header_len);
            m_out.write(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    }

private:
    std::ofstream m_out;
};

void drainEncoder(vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream, OggFile& file)
{
    ogg_packet packet;
    while (vorbis_analysis_blockout(dsp, block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands packets
        // out below.
        vorbis_analysis(block, nullptr);
        vorbis_bitrate_addblock(block);
        while (vorbis_bitrate_flushpacket(dsp, &packet)) {
            ogg_stream_packetin(stream, &packet);
            file.writePages(stream, false);
        }
    }
}

}  // namespace

bool writeOggTone(const std::string& path, int channels, long rate, long frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // A refusal returns before the file is opened, so nothing is created at `path`.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    OggFile file(path);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis in Ogg needs the first audio packet to begin on a fresh page, hence the forced flush.
    file.writePages(&stream, true);

    const long step = 4096;
    // 10000 frames go in as 4096, 4096 and 1808. The phase comes from `start + i`, so the tone
    // runs on unbroken across chunks.
    for (long start = 0; start < frames; start += step) {
        long count = std::min(step, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            float sample = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(start + i) / rate));
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = sample;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drainEncoder(&dsp, &block, &stream, file);
    }
    // Zero frames marks the end of input, letting the encoder release its remaining blocks and
    // flag the last packet.
    vorbis_analysis_wrote(&dsp, 0);
    drainEncoder(&dsp, &block, &stream, file);
    file.writePages(&stream, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

void writeSilentMp3(const std::string& path, int frameCount, bool stereo)
{
    // 144 * 128000 / 44100 bytes per frame, no padding. All-zero side
    // information and main data decode to silence.
    std::vector<char> frame(417, 0);
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);  // MPEG-1, Layer III, no CRC
    frame[2] = static_cast<char>(0x90);  // 128 kbit/s, 44,100 Hz
    // The top two bits are the channel mode: 00 is stereo, 11 mono.
    frame[3] = static_cast<char>(stereo ? 0x00 : 0xC0);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < frameCount; ++i)
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
}
