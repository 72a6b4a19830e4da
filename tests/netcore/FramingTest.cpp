/*
 * Checks the framing without a network: packer puts a two-byte length before a body, and unpacker
 * cuts a stream, split at arbitrary places, back into bodies. The packer's results are compared
 * byte by byte. They then serve as input for the unpacker cases, next to hand-written headers for
 * the lengths the packer never produces. Both sides share the limit of 32000 bytes for a whole
 * frame.
 */
#include "netcore/LogCapture.h"
#include "netcore/packer.h"
#include "netcore/unpacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using sockfw::ext::packer;
using sockfw::ext::unpacker;

// Returns the whole frame, or an empty string when the packer refuses the body.
std::string frame(const std::string& body)
{
    return packer::pack(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
}

TEST(Packer, HeaderIsTheBigEndianTotalLength)
{
    // The literal is split because a and b are hexadecimal digits: written together, they would
    // become part of the \x04 escape.
    EXPECT_EQ(frame("ab"), std::string("\x00\x04" "ab", 4));
    // 31998 + 2 = 32000 = 0x7D00, the largest length a header may carry.
    std::string largest = frame(std::string(31998, 'x'));
    ASSERT_EQ(largest.size(), 32000u);
    EXPECT_EQ(largest.substr(0, 2), std::string("\x7D\x00", 2));
    EXPECT_EQ(packer::idleFrame(), std::string("\x00\x02", 2));
}

TEST(Packer, RefusesBodiesThatDoNotFitAFrame)
{
    LogCapture log(0);
    EXPECT_TRUE(frame(std::string(31999, 'x')).empty());
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0].second, "pack msg error: length exceeded the SOCKFW_MSG_BUFFER_SIZE!");
    // An empty body is refused without a log line, so the count stays at 1. A frame of length 2 is
    // reserved for idleFrame().
    EXPECT_TRUE(frame("").empty());
    EXPECT_EQ(log.count(), 1u);
}

struct UnpackCase {
    const char* name;
    // One string for each read from the socket; where one ends and the next begins need not match
    // the frames.
    std::vector<std::string> reads;
    std::vector<std::string> bodies;
    int idleFrames;
    // What the last parse() returned; false means a length outside 2 to 32000.
    bool ok;
};

class Unpacking : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(Unpacking, CutsTheStreamIntoBodies)
{
    const UnpackCase& c = GetParam();
    auto cutter = std::make_unique<unpacker>();
    std::vector<std::string> bodies;
    size_t idle = 0;
    bool ok = true;
    // Blocks are reused as the link reuses them: a block's old buffer
    // becomes the unpacker's.
    sockfw::recv_block block;
    for (const std::string& read : c.reads) {
        // The bytes are written straight into the unpacker's own buffer, as recv() would do it, so
        // a read may not be larger than the room left behind a partial frame.
        ASSERT_LE(read.size(), cutter->roomSize());
        memcpy(cutter->room(), read.data(), read.size());
        block.clear();
        ok = cutter->parse(read.size(), block, idle);
        size_t bodyBytes = 0;
        // Bodies are copied out before the next read, because the block is cleared and used again.
        for (const auto& body : block.bodies) {
            bodies.emplace_back(reinterpret_cast<char*>(block.bodyData(body)), body.size);
            bodyBytes += body.size;
        }
        EXPECT_EQ(block.bodyBytes, bodyBytes);
        // After a bad length the stream has no known frame start any more, so nothing further is
        // read. Bodies cut before it in the same read still count.
        if (!ok)
            break;
    }
    EXPECT_EQ(bodies, c.bodies);
    EXPECT_EQ(idle, size_t(c.idleFrames));
    EXPECT_EQ(ok, c.ok);
}

const std::string kBig(31998, 'b');

// The partial frame of "three" ends after its header 00 07 and "th", and the next read brings
// "ree" with a whole frame behind it. The largest frame comes as 20000 and 12000 bytes. An empty
// read in the middle of a frame must neither fail nor lose the bytes already kept.
INSTANTIATE_TEST_SUITE_P(
    Frames, Unpacking,
    ::testing::Values(
        UnpackCase{"TwoInOneRead", {frame("one") + frame("two")}, {"one", "two"}, 0, true},
        UnpackCase{"SplitInsideTheHeader", {std::string("\x00", 1), std::string("\x05" "abc", 4)}, {"abc"}, 0, true},
        UnpackCase{"FramesAndAPartialOneInOneRead",
                   {frame("one") + frame("two") + frame("three").substr(0, 4), frame("three").substr(4) + frame("four")},
                   {"one", "two", "three", "four"}, 0, true},
        UnpackCase{"SplitInsideTheBody", {frame("split body").substr(0, 5), frame("split body").substr(5)},
                   {"split body"}, 0, true},
        UnpackCase{"IdleFramesAreNoBodies", {packer::idleFrame() + frame("x1") + packer::idleFrame()}, {"x1"}, 2, true},
        UnpackCase{"LargestFrameInPieces", {frame(kBig).substr(0, 20000), frame(kBig).substr(20000)}, {kBig}, 0, true},
        UnpackCase{"HeaderBelowTwo", {std::string("\x00\x01", 2)}, {}, 0, false},
        UnpackCase{"HeaderAbove32000", {std::string("\x7D\x01", 2)}, {}, 0, false},
        UnpackCase{"BodiesBeforeABadHeaderArrive", {frame("good") + std::string("\x00\x00", 2)}, {"good"}, 0, false},
        UnpackCase{"EmptyReadKeepsThePartialFrame", {frame("abc").substr(0, 3), "", frame("abc").substr(3)}, {"abc"}, 0,
                   true}),
    [](const ::testing::TestParamInfo<UnpackCase>& info) { return std::string(info.param.name); });

}  // namespace
