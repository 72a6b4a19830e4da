#include "AudioTestSupport.h"
#include "support/TempFolder.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/VorbisHeaderCheck.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace engine::experimental;

namespace {

// Writes values least significant bit first, as the stream's headers hold them.
class BitWriter {
public:
    void put(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            if (m_bits % 8 == 0)
                m_bytes.push_back('\0');
            if ((value >> i) & 1u)
                m_bytes.back() = static_cast<char>(m_bytes.back() | (1 << (m_bits % 8)));
            ++m_bits;
        }
    }
    void putHeaderStart(uint8_t type)
    {
        put(type, 8);
        for (char c : std::string("vorbis"))
            put(static_cast<uint8_t>(c), 8);
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    size_t m_bits = 0;
};

// A small stereo stream's headers: two codebooks (a scalar one for the
// floor and the residue's classes, a two-dimensional one with values for the
// residue), one floor with one point of its own, one residue, one mapping
// coupling the two channels, a short and a long mode. Each field a case
// changes is a knob.
struct Stream {
    uint32_t channels = 2;
    uint32_t shortBlock = 8;
    uint32_t longBlock = 11;
    uint32_t vqDimensions = 2;
    std::vector<int> vqLengths{2, 2, 2, 2};  // 0: the entry is unused
    uint32_t floorPoint = 64;                // the floor's ends are at 0 and 128
    uint32_t residueBook = 1;
    uint32_t mappingFloor = 0;
    uint32_t couplingAngle = 1;
    uint32_t modeMapping = 0;
    uint32_t setupFraming = 1;
    size_t setupCut = 0;  // bytes left off the set-up header's end

    std::string identification() const
    {
        BitWriter out;
        out.putHeaderStart(1);
        out.put(0, 32);
        out.put(channels, 8);
        out.put(22050, 32);
        out.put(0, 32);
        out.put(0, 32);
        out.put(0, 32);
        out.put(shortBlock, 4);
        out.put(longBlock, 4);
        out.put(1, 1);
        return out.bytes();
    }

    std::string setup() const
    {
        BitWriter out;
        out.putHeaderStart(5);
        out.put(1, 8);  // two codebooks
        putCodebook(out, 1, {1, 1}, false);
        putCodebook(out, vqDimensions, vqLengths, true);
        out.put(0, 6);  // one time transform, zero
        out.put(0, 16);

        out.put(0, 6);  // one floor of type 1
        out.put(1, 16);
        out.put(1, 5);  // one partition of class 0
        out.put(0, 4);
        out.put(0, 3);  // class 0: one dimension, no subclasses, no book
        out.put(0, 2);
        out.put(0, 8);
        out.put(1, 2);  // multiplier
        out.put(7, 4);  // range bits
        out.put(floorPoint, 7);

        out.put(0, 6);  // one residue of type 2
        out.put(2, 16);
        out.put(0, 24);
        out.put(256, 24);
        out.put(31, 24);
        out.put(0, 6);  // one classification
        out.put(0, 8);  // its class book
        out.put(1, 3);  // cascade: the first pass only
        out.put(0, 1);
        out.put(residueBook, 8);

        out.put(0, 6);  // one mapping
        out.put(0, 16);
        out.put(0, 1);  // one submap
        out.put(1, 1);  // one coupling step
        out.put(0, 8);
        out.put(0, 1);
        out.put(couplingAngle, 1);
        out.put(0, 2);
        out.put(0, 8);
        out.put(mappingFloor, 8);
        out.put(0, 8);

        out.put(1, 6);  // two modes
        for (uint32_t blockFlag : {0u, 1u}) {
            out.put(blockFlag, 1);
            out.put(0, 16);
            out.put(0, 16);
            out.put(modeMapping, 8);
        }
        out.put(setupFraming, 1);
        return out.bytes().substr(0, out.bytes().size() - setupCut);
    }

    static void putCodebook(BitWriter& out, uint32_t dimensions, const std::vector<int>& lengths, bool values)
    {
        out.put(0x564342, 24);
        out.put(dimensions, 16);
        out.put(static_cast<uint32_t>(lengths.size()), 24);
        out.put(0, 1);  // not ordered
        bool sparse = false;
        for (int length : lengths)
            sparse = sparse || length == 0;
        out.put(sparse ? 1 : 0, 1);
        for (int length : lengths) {
            if (sparse)
                out.put(length != 0 ? 1 : 0, 1);
            if (length != 0)
                out.put(static_cast<uint32_t>(length - 1), 5);
        }
        out.put(values ? 1 : 0, 4);
        if (!values)
            return;
        out.put(0, 32);  // minimum and delta
        out.put(0, 32);
        out.put(0, 4);  // one bit per value
        out.put(0, 1);
        out.put(0, 2);  // four entries in two dimensions: two values
    }
};

// The headers as an Ogg file whose pages hold at most `pageFill` bytes, so
// that a header can run over several pages.
void writeStream(const std::string& path, const Stream& stream, long pageFill)
{
    ogg_stream_state state;
    ogg_stream_init(&state, 7);
    const std::string comment = [] {
        BitWriter out;
        out.putHeaderStart(3);
        out.put(0, 32);
        out.put(0, 32);
        out.put(1, 1);
        return out.bytes();
    }();
    const std::string packets[] = {stream.identification(), comment, stream.setup()};
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < 3; ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data()));
        packet.bytes = static_cast<long>(packets[i].size());
        packet.b_o_s = i == 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&state, &packet);
    }
    ogg_page page;
    while (ogg_stream_flush_fill(&state, &page, static_cast<int>(pageFill)) != 0) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    ogg_stream_clear(&state);
}

// A file of this folder's data/.
std::string fixturePath(const std::string& name)
{
    const char* folder = std::getenv("QUORVAN_TEST_DATA");
    return std::string(folder != nullptr ? folder : "tests/engine/audio/data") + "/" + name;
}

// A tone whose set-up header had two code lengths of one codebook changed,
// so that its code tree has a gap: the system's decoder divides by zero in
// the middle of decoding it.
const char* const kCodeTreeGap = "code-tree-gap.ogg";

}  // namespace

TEST(VorbisHeaderCheckTest, SoundHeadersPassAndEachBrokenFieldIsNamed)
{
    struct Case {
        const char* what;
        void (*change)(Stream&);
        const char* fault;  // a part of the reason; empty: sound
    };
    const Case cases[] = {
        {"sound", [](Stream&) {}, ""},
        {"one entry alone used", [](Stream& s) { s.vqLengths = {0, 0, 1, 0}; }, ""},
        {"gap in the code tree", [](Stream& s) { s.vqLengths = {2, 2, 2, 3}; }, "gap in its code tree"},
        {"gap left by an unused entry", [](Stream& s) { s.vqLengths = {0, 2, 2, 2}; }, "gap in its code tree"},
        {"too many codes", [](Stream& s) { s.vqLengths = {1, 2, 2, 2}; }, "more codes"},
        {"no dimensions", [](Stream& s) { s.vqDimensions = 0; }, "no dimensions"},
        {"floor point on its start", [](Stream& s) { s.floorPoint = 0; }, "same position"},
        {"residue book missing", [](Stream& s) { s.residueBook = 2; }, "codebook that does not exist"},
        {"residue book without values", [](Stream& s) { s.residueBook = 0; }, "without values"},
        {"mapping to a missing floor", [](Stream& s) { s.mappingFloor = 1; }, "floor that does not exist"},
        {"channel coupled with itself", [](Stream& s) { s.couplingAngle = 0; }, "couples channels"},
        {"mode to a missing mapping", [](Stream& s) { s.modeMapping = 1; }, "mapping that does not exist"},
        {"no framing bit", [](Stream& s) { s.setupFraming = 0; }, "framing bit"},
        {"set-up header cut short", [](Stream& s) { s.setupCut = 8; }, "ends early"},
        {"no channels", [](Stream& s) { s.channels = 0; }, "no channels"},
        {"short block too small", [](Stream& s) { s.shortBlock = 5; }, "block sizes"},
        {"short block over the long", [](Stream& s) { s.shortBlock = 12; }, "block sizes"},
    };
    for (const Case& c : cases) {
        Stream stream;
        c.change(stream);
        const std::string fault = VorbisHeaderCheck::checkHeaders(stream.identification(), stream.setup());
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "") << c.what;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

TEST(VorbisHeaderCheckTest, HeadersSplitOverManyPagesAreReadWhole)
{
    TempFolder folder;
    Stream broken;
    broken.vqLengths = {2, 2, 2, 3};
    for (long fill : {8L, 4096L}) {
        writeStream(folder.path("sound.ogg"), Stream(), fill);
        writeStream(folder.path("broken.ogg"), broken, fill);
        EXPECT_EQ(VorbisHeaderCheck::checkFile(folder.path("sound.ogg")), "") << fill;
        EXPECT_NE(VorbisHeaderCheck::checkFile(folder.path("broken.ogg")).find("gap"), std::string::npos) << fill;
    }
    const std::string headers = readWholeFile(folder.path("sound.ogg"));
    writeWholeFile(folder.path("cut.ogg"), headers.substr(0, headers.size() - 20));
    EXPECT_NE(VorbisHeaderCheck::checkFile(folder.path("cut.ogg")), "");
    EXPECT_NE(VorbisHeaderCheck::checkFile(folder.path("missing.ogg")), "");
}

TEST(VorbisHeaderCheckTest, ATamperedToneIsRefusedBeforeTheSystemDecoderSeesIt)
{
    const std::string path = fixturePath(kCodeTreeGap);
    ASSERT_FALSE(readWholeFile(path).empty()) << path;
    EXPECT_NE(VorbisHeaderCheck::checkFile(path).find("gap in its code tree"), std::string::npos);

    AudioDecoder* decoder = createAudioDecoder(path.c_str());
    ASSERT_NE(decoder, nullptr);
    EXPECT_FALSE(decoder->open(path.c_str()));
    EXPECT_FALSE(decoder->isOpened());
    destroyAudioDecoder(decoder);
}

TEST(VorbisHeaderCheckTest, TheAudioCacheGivesUpOnTheTamperedToneAndPlaysNothing)
{
    ASSERT_TRUE(AudioEngine::ensureEngine());
    AudioCache cache(fixturePath(kCodeTreeGap), engine::Director::getInstance()->getScheduler());
    bool loaded = true;
    cache.addLoadCallback([&](bool ok) { loaded = ok; });
    std::thread([&cache]() { cache.readDataTask(); }).join();
    EXPECT_EQ(cache.getState(), AudioCache::State::FAILED);
    pumpOnce();
    pumpOnce();
    EXPECT_FALSE(loaded);
}
