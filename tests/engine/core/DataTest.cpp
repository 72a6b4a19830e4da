/*
 * Checks who owns the block of bytes behind a Data when it is copied, moved, taken out, replaced
 * or cleared. Comparing block addresses tells a copy from a move, and reading the bytes back as a
 * string checks the content.
 */
#include "engine/core/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using engine::Data;

namespace {

// The block has no terminator, so it may only be read together with its length, as text() does. It
// comes from malloc because the tests that get a block back release it with free.
unsigned char* heapBytes(const char* text)
{
    auto* bytes = static_cast<unsigned char*>(malloc(strlen(text)));
    memcpy(bytes, text, strlen(text));
    return bytes;
}

std::string text(const Data& data)
{
    return std::string(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
}

TEST(Data, StartsEmpty)
{
    Data data;
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0);
    EXPECT_TRUE(Data::Null.isNull());
}

TEST(Data, CopyWithNothingToCopyLeavesItEmpty)
{
    const unsigned char bytes[] = {1, 2, 3};
    Data data;
    data.copy(bytes, 3);
    EXPECT_EQ(data.getSize(), 3);
    // The three bytes copied before make this meaningful: a size of 0 has to drop them, not leave
    // them in place.
    data.copy(bytes, 0);
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);
    data.copy(bytes, -1);
    EXPECT_TRUE(data.isNull());
}

TEST(Data, CopiesOwnTheirBytesAndMovesTakeThemOver)
{
    Data data;
    data.fastSet(heapBytes("abc"), 3);
    Data copy(data);
    EXPECT_NE(copy.getBytes(), data.getBytes());
    EXPECT_EQ(text(copy), "abc");

    Data assigned;
    assigned = copy;
    EXPECT_EQ(text(assigned), "abc");

    // Noted before the move, because data is null afterwards. Finding the same address in moved,
    // and then in copy, shows that the block changed hands without being duplicated.
    unsigned char* bytes = data.getBytes();
    Data moved(std::move(data));
    EXPECT_EQ(moved.getBytes(), bytes);
    EXPECT_TRUE(data.isNull());

    copy = std::move(moved);
    EXPECT_EQ(copy.getBytes(), bytes);
    EXPECT_TRUE(moved.isNull());
}

TEST(Data, TakeBufferHandsTheBytesOver)
{
    Data data;
    data.fastSet(heapBytes("xyz"), 3);
    ptrdiff_t size = 0;
    unsigned char* bytes = data.takeBuffer(&size);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(memcmp(bytes, "xyz", 3), 0);
    EXPECT_TRUE(data.isNull());
    free(bytes);
    EXPECT_EQ(data.takeBuffer(nullptr), nullptr);
}

TEST(Data, FastSetOfNothingGivesABlockBackWithoutFreeingIt)
{
    unsigned char* mine = heapBytes("keep");
    {
        Data data;
        data.fastSet(mine, 4);
        // Setting null lets go of the pointer without a free, so the block outlives data and the
        // test must free it.
        data.fastSet(nullptr, 0);
    }
    EXPECT_EQ(memcmp(mine, "keep", 4), 0);
    free(mine);
}

TEST(Data, ClearFreesTheBytes)
{
    Data data;
    data.fastSet(heapBytes("abc"), 3);
    data.clear();
    EXPECT_TRUE(data.isNull());
}

}  // namespace
