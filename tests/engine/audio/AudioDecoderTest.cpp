/*
 * Exercises the Ogg and MP3 decoders through the common AudioDecoder interface, mostly on files
 * the tests write into a temporary folder. createAudioDecoder() picks the class from the name,
 * open() reads the file, and then read(), readExactly(), seek() and tell() count in frames, one
 * sample for each channel. openDecoder() bundles the first two steps; the test of files that fail
 * to open does them apart. DecoderPtr closes and destroys the decoder whichever way a test leaves.
 */
#include "SoundFiles.h"
#include "support/TempHome.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDecoderMp3.h"
#include "engine/audio/AudioDecoderOgg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace engine::experimental;

namespace {

struct DecoderDeleter {
    // close() must be harmless on a decoder that never opened, because openDecoder() resets one
    // whose open() failed.
    void operator()(AudioDecoder* decoder) const
    {
        if (decoder != nullptr)
            decoder->close();
        destroyAudioDecoder(decoder);
    }
};
using DecoderPtr = std::unique_ptr<AudioDecoder, DecoderDeleter>;

// Null stands for both an unknown extension and a failed open().
DecoderPtr openDecoder(const std::string& path)
{
    DecoderPtr decoder(createAudioDecoder(path.c_str()));
    if (decoder != nullptr && !decoder->open(path.c_str()))
        decoder.reset();
    return decoder;
}

class AudioDecoderTest : public ::testing::Test {
protected:
    TempFolder folder;
};

}  // namespace

TEST_F(AudioDecoderTest, DecoderIsChosenByExtensionInAnyCase)
{
    struct Case {
        const char* name;
        const char* kind;
    };
    // None of these files exist: the choice rests on the name alone, and on its last extension, so
    // f.ogg.txt gets no decoder.
    const Case cases[] = {
        {"a.ogg", "ogg"}, {"b.OGG", "ogg"}, {"c.mp3", "mp3"}, {"d.Mp3", "mp3"},
        {"e.wav", nullptr}, {"noext", nullptr}, {"f.ogg.txt", nullptr},
    };
    for (const Case& c : cases) {
        DecoderPtr decoder(createAudioDecoder(folder.path(c.name).c_str()));
        std::string kind = dynamic_cast<AudioDecoderOgg*>(decoder.get()) != nullptr   ? "ogg"
                           : dynamic_cast<AudioDecoderMp3*>(decoder.get()) != nullptr ? "mp3"
                                                                                       : "";
        EXPECT_EQ(kind, c.kind != nullptr ? c.kind : "") << c.name;
        if (decoder != nullptr) {
            EXPECT_FALSE(decoder->isOpened()) << c.name;
        }
    }
    // unique_ptr skips its deleter when empty, so the null case is called directly.
    destroyAudioDecoder(nullptr);
}

TEST_F(AudioDecoderTest, OggReportsFormatAndDeliversEveryFrame)
{
    const std::string path = folder.path("tone.ogg");
    ASSERT_TRUE(writeOggTone(path, 2, 22050, 5000));
    DecoderPtr decoder = openDecoder(path);
    ASSERT_NE(decoder, nullptr);
    EXPECT_TRUE(decoder->isOpened());
    EXPECT_EQ(decoder->getTotalFrames(), 5000u);
    EXPECT_EQ(decoder->getSampleRate(), 22050u);
    EXPECT_EQ(decoder->getChannelCount(), 2u);
    EXPECT_EQ(decoder->getBytesPerFrame(), 4u);

    std::vector<int16_t> samples(2 * 6000);
    unsigned decoded = decoder->readExactly(6000, reinterpret_cast<char*>(samples.data()));
    EXPECT_EQ(decoded, 5000u);
    // A 440 Hz tone at half scale: loud in the middle, the channels alike.
    int peak = 0;
    // Frames 1000 to 1199 span about four periods of 440 Hz, some 50 frames each, so the peak is
    // caught. Half scale is about 16384, and the bounds leave room for lossy coding.
    for (unsigned i = 1000; i < 1200; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[2 * i])));
        EXPECT_NEAR(samples[2 * i], samples[2 * i + 1], 200);
    }
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 20000);
    EXPECT_EQ(decoder->read(100, reinterpret_cast<char*>(samples.data())), 0u);
}

TEST_F(AudioDecoderTest, ReadExactlyPastTheEndZeroesTheRest)
{
    const std::string path = folder.path("tone.ogg");
    ASSERT_TRUE(writeOggTone(path, 1, 22050, 3000));
    DecoderPtr decoder = openDecoder(path);
    ASSERT_NE(decoder, nullptr);

    // 30 of the 3000 frames are left, so 70 of the 100 asked must be zeroed.
    ASSERT_TRUE(decoder->seek(2970));
    EXPECT_EQ(decoder->tell(), 2970u);
    // The filler is not zero, so zeros found later were written by readExactly().
    std::vector<int16_t> samples(100, 0x5555);
    EXPECT_EQ(decoder->readExactly(100, reinterpret_cast<char*>(samples.data())), 30u);
    for (unsigned i = 30; i < 100; ++i)
        ASSERT_EQ(samples[i], 0) << "frame " << i;
    EXPECT_TRUE(std::any_of(samples.begin(), samples.begin() + 30, [](int16_t s) { return s != 0; }));
}

TEST_F(AudioDecoderTest, ADamagedOggPageEndsTheDataInsteadOfGivingAHugeLength)
{
    const std::string path = folder.path("damaged.ogg");
    // Ten seconds, so that the middle of the file is audio pages.
    ASSERT_TRUE(writeOggTone(path, 2, 44100, 441000));
    std::string bytes = readWholeFile(path);
    // XOR with a non-zero value changes each byte for certain, so the page no longer matches its
    // checksum.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeWholeFile(path, bytes);

    DecoderPtr decoder = openDecoder(path);
    ASSERT_NE(decoder, nullptr);
    const unsigned total = decoder->getTotalFrames();
    EXPECT_EQ(total, 441000u);
    std::vector<char> block(1000 * decoder->getBytesPerFrame());
    unsigned decoded = 0;
    // Bounded so that a decoder that never returns 0 cannot hang the test; full reads would need
    // 441.
    for (int reads = 0; reads < 10000; ++reads) {
        unsigned got = decoder->read(1000, block.data());
        // A negative library code passed on as unsigned would be huge, -3 becoming 4294967293, and
        // fail here.
        ASSERT_LE(got, 1000u);
        if (got == 0)
            break;
        decoded += got;
    }
    // The library reports the hole with a negative code: the data ends there.
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, total);
}

TEST_F(AudioDecoderTest, FilesThatAreNotSoundFailToOpenAndStayClosed)
{
    folder.write("text.ogg", std::string(5000, 'x'));
    folder.write("text.mp3", std::string(5000, 'x'));
    for (const char* name : {"text.ogg", "text.mp3", "missing.ogg", "missing.mp3"}) {
        std::string path = folder.path(name);
        DecoderPtr decoder(createAudioDecoder(path.c_str()));
        // The extension is known, so a decoder exists; only open() looks at the contents.
        ASSERT_NE(decoder, nullptr) << name;
        EXPECT_FALSE(decoder->open(path.c_str())) << name;
        EXPECT_FALSE(decoder->isOpened()) << name;
        char buffer[64];
        EXPECT_EQ(decoder->read(4, buffer), 0u) << name;
        // Closing twice must do no harm; the deleter closes once more.
        decoder->close();
        decoder->close();
    }
}

TEST_F(AudioDecoderTest, Mp3ReportsExactLengthAndDecodesSilence)
{
    struct Case {
        bool stereo;
        unsigned channels;
    };
    for (Case c : {Case{true, 2}, Case{false, 1}}) {
        const std::string path = folder.path(c.stereo ? "stereo.mp3" : "mono.mp3");
        writeSilentMp3(path, 40, c.stereo);
        DecoderPtr decoder = openDecoder(path);
        ASSERT_NE(decoder, nullptr) << path;
        EXPECT_EQ(decoder->getSampleRate(), 44100u);
        EXPECT_EQ(decoder->getChannelCount(), c.channels);
        EXPECT_EQ(decoder->getBytesPerFrame(), 2 * c.channels);
        // An MP3 frame holds 1152 sample frames here, so 40 make 46080.
        EXPECT_EQ(decoder->getTotalFrames(), 40u * 1152);

        // Room for 57600 frames, filled with 0x11: the decoded silence and the zeroed rest must
        // both overwrite it.
        std::vector<char> pcm(static_cast<size_t>(50 * 1152) * decoder->getBytesPerFrame(), 0x11);
        EXPECT_EQ(decoder->readExactly(50 * 1152, pcm.data()), 40u * 1152);
        EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](char b) { return b == 0; }));
    }
}

TEST_F(AudioDecoderTest, Mp3SeeksToTheFrameAsked)
{
    const std::string path = folder.path("silence.mp3");
    writeSilentMp3(path, 20, true);
    DecoderPtr decoder = openDecoder(path);
    ASSERT_NE(decoder, nullptr);

    // 5000 is 4 * 1152 + 392, inside the fifth MP3 frame, so landing on an MP3 frame's start is
    // not enough.
    EXPECT_TRUE(decoder->seek(5000));
    EXPECT_EQ(decoder->tell(), 5000u);
    std::vector<char> pcm(4 * 100);
    EXPECT_EQ(decoder->read(100, pcm.data()), 100u);
    EXPECT_TRUE(decoder->seek(0));
    EXPECT_EQ(decoder->tell(), 0u);
}

TEST_F(AudioDecoderTest, Mp3LibraryCanBeSetUpFromManyThreadsAndAgainAfterShutdown)
{
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&ready]() { ready += initMp3Library() ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ready, 8);

    // The threads are joined, so none is still setting the library up. openDecoder() below has to
    // get it working again by itself, since the test does not call initMp3Library() a second time.
    shutdownMp3Library();
    const std::string path = folder.path("silence.mp3");
    writeSilentMp3(path, 4, false);
    EXPECT_NE(openDecoder(path), nullptr);
}
