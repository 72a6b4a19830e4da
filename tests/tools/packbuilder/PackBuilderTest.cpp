/*
 * Pins the pack format byte by byte and the manifest grammar line by line. The writer tests
 * compare the output of writePack with hand-computed bytes and offsets; the manifest tests feed
 * text to parsePackManifest and check the entries or the start of the error. The two halves share
 * no state.
 */
#include "tools/packbuilder/PackManifest.h"
#include "tools/packbuilder/PackWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PackWriter, WritesTheSmallestPack)
{
    std::vector<uint8_t> pack;
    ASSERT_TRUE(writePack({{"abc", {'h', 'i'}}}, pack));
    // Little-endian throughout: count 1 in four bytes, name length 3 in two, the name, data length
    // 2 in four, then the data as it is. Each name byte is XORed with the length: 'a' 0x61 ^ 3 =
    // 0x62.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x62, 0x61,
                                           0x60, 0x02, 0x00, 0x00, 0x00, 0x68, 0x69};
    EXPECT_EQ(pack, expected);
}

TEST(PackWriter, ScramblesNamesWithTheLowByteOfTheirLength)
{
    // 256 is 0x0100, so its low byte is 0 and the XOR leaves the name readable.
    const std::string name256(256, 'n');
    std::vector<uint8_t> pack;
    ASSERT_TRUE(writePack({{name256, {}}, {"x", {7}}}, pack));
    // 4 count + 2 length + 256 plain name bytes + 4 data length.
    ASSERT_EQ(pack.size(), 4u + 2 + 256 + 4 + 2 + 1 + 4 + 1);
    EXPECT_EQ(pack[4], 0x00);
    EXPECT_EQ(pack[5], 0x01);
    EXPECT_EQ(std::string(pack.begin() + 6, pack.begin() + 262), name256);
    // The first entry ends at 4 + 2 + 256 + 4 = 266; two length bytes follow, so the second name
    // starts at 268.
    EXPECT_EQ(pack[268], uint8_t('x' ^ 1));
    EXPECT_EQ(pack.back(), 7);

    // The two-byte length field holds 65535 at most.
    EXPECT_FALSE(writePack({{std::string(65536, 'n'), {}}}, pack));
}

TEST(PackManifest, ReadsEntriesSourcesAndKeys)
{
    const std::string text = "# comment\n"
                             "\n"
                             "res/fonts/pheav.ttf @fonts/pheav.ttf\n"
                             "  res/bg/a.png   bg/a.png  \n"
                             "res/database/config.xc @database/config.xc key=0x5a\n";
    std::vector<PackManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(parsePackManifest(text, entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "res/fonts/pheav.ttf");
    EXPECT_EQ(entries[0].source, "fonts/pheav.ttf");
    EXPECT_TRUE(entries[0].generated);
    EXPECT_EQ(entries[0].key, 0);
    EXPECT_EQ(entries[1].name, "res/bg/a.png");
    EXPECT_EQ(entries[1].source, "bg/a.png");
    EXPECT_FALSE(entries[1].generated);
    EXPECT_EQ(entries[1].line, 4);
    EXPECT_EQ(entries[2].key, 0x5A);
}

TEST(PackManifest, RefusesBadLines)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"res/a.png\n", "line 1: expected"},
        {"res/a.png a.png key=0x01 extra\n", "line 1: expected"},
        {"res/a.xc a.xc 0x01\n", "line 1: bad key"},
        {"res/a.xc a.xc key=0x\n", "line 1: bad key"},
        {"res/a.xc a.xc key=0x123\n", "line 1: bad key"},
        {"res/a.xc a.xc key=0xZZ\n", "line 1: bad key"},
        {"/res/a.png a.png\n", "line 1: bad entry name"},
        {"res//a.png a.png\n", "line 1: bad entry name"},
        {"res/a.png ../a.png\n", "line 1: bad source"},
        {"res/a.png @../a.png\n", "line 1: bad source"},
        {"res/a.png /etc/passwd\n", "line 1: bad source"},
        {"res/a.png a.png\n# again\nres/a.png b.png\n", "line 3: entry \"res/a.png\" is listed twice"},
    };
    for (const Case& test : cases) {
        std::vector<PackManifestEntry> entries;
        std::string error;
        EXPECT_FALSE(parsePackManifest(test.text, entries, error)) << test.text;
        // Searching backwards from position 0 can match only there, so this tests the prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(error.rfind(test.error, 0), 0u) << test.text << " gave " << error;
    }
}

}  // namespace
