/*
 * Pins down the text helpers of BinaryReader: taking names out of paths, splitting, replacing and
 * shortening. The helpers look alike but differ at the edges, for instance in what they do with a
 * trailing separator or with a match that a replacement has just created. The expected values here
 * are the contract, so callers may depend on these differences. The splitting calls replace what
 * the output vector held before.
 */
#include "Classes/DataBase/BinaryReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(BinaryReaderText, GetFileName)
{
    EXPECT_EQ(BinaryReader::GetFileName("res/images/logo.png"), "logo.png");
    EXPECT_EQ(BinaryReader::GetFileName("res\\images\\logo.png"), "logo.png");
    // With both kinds the part after the last "/" wins.
    EXPECT_EQ(BinaryReader::GetFileName("res/images\\logo.png"), "images\\logo.png");
    EXPECT_EQ(BinaryReader::GetFileName("res\\images/logo.png"), "logo.png");
    // A path without any separator gives an empty name, not the path itself.
    EXPECT_EQ(BinaryReader::GetFileName("logo.png"), "");
    EXPECT_EQ(BinaryReader::GetFileName("res/"), "");
}

TEST(BinaryReaderText, GetImageCodeName)
{
    // The folder is dropped and a picture extension becomes a digit whatever its case: png 0, jpg
    // 1, webp 2. Only the part after the last dot is looked at, and other names keep their ending.
    EXPECT_EQ(BinaryReader::GetImageCodeName("res/a/logo.PNG"), "logo.0");
    EXPECT_EQ(BinaryReader::GetImageCodeName("res/a/photo.jpg"), "photo.1");
    EXPECT_EQ(BinaryReader::GetImageCodeName("res/a/icon.v2.WebP"), "icon.v2.2");
    EXPECT_EQ(BinaryReader::GetImageCodeName("res/a/font.ttf"), "font.ttf");
    EXPECT_EQ(BinaryReader::GetImageCodeName("res/a/README"), "README");
}

TEST(BinaryReaderText, Splitting)
{
    Pieces pieces = {"stale"};
    BinaryReader::SplitString("a,,b,", ',', pieces);
    // The empty piece between two separators is kept, but the one after a trailing separator is
    // not.
    EXPECT_EQ(pieces, Pieces({"a", "", "b"}));
    BinaryReader::SplitString(",a", ',', pieces);
    EXPECT_EQ(pieces, Pieces({"", "a"}));
    BinaryReader::SplitString("", ',', pieces);
    EXPECT_TRUE(pieces.empty());

    BinaryReader::SplitStringNoEmpty("|a||b|", '|', pieces);
    EXPECT_EQ(pieces, Pieces({"a", "b"}));
    BinaryReader::SplitStringNoEmpty("||", '|', pieces);
    EXPECT_TRUE(pieces.empty());

    std::vector<int> numbers = {7};
    BinaryReader::SplitToInts("12,,-3,", ',', numbers);
    // Unlike SplitString, the trailing separator yields one more element here, and empty pieces
    // read as 0.
    EXPECT_EQ(numbers, std::vector<int>({12, 0, -3, 0}));
    BinaryReader::SplitToInts("4x, 5,+6,x7,99999999999", ',', numbers);
    // Each piece is read from its start as far as it makes a number: "4x" gives 4, "x7" gives 0,
    // and a value too large is held at the int maximum.
    EXPECT_EQ(numbers, std::vector<int>({4, 5, 6, 0, 2147483647}));
    BinaryReader::SplitToInts("", ',', numbers);
    EXPECT_EQ(numbers, std::vector<int>({0}));
}

TEST(BinaryReaderText, Replacing)
{
    std::string text = "aab";
    BinaryReader::ReplaceAll(text, "ab", "b");
    // ReplaceAll goes on behind each replacement, so the "ab" formed by the leading "a" and the
    // new "b" stays. ReplaceAllInPlace below also takes such new matches: "aab", "ab", "b".
    EXPECT_EQ(text, "ab");
    text = "aab";
    EXPECT_EQ(BinaryReader::ReplaceAllInPlace(text, "ab", "b"), "b");
    EXPECT_EQ(text, "b");

    text = "Au(T+D).ICBCM";
    BinaryReader::ReplaceAll(text, "+", "_");
    EXPECT_EQ(text, "Au(T_D).ICBCM");

    // A replacement holding the searched text: each occurrence once.
    text = "x.y.z";
    BinaryReader::ReplaceAll(text, ".", "..");
    EXPECT_EQ(text, "x..y..z");
    text = "x.y";
    EXPECT_EQ(BinaryReader::ReplaceAllInPlace(text, ".", "[.]"), "x[.]y");
    text = "abc";
    BinaryReader::ReplaceAll(text, "", "-");
    EXPECT_EQ(BinaryReader::ReplaceAllInPlace(text, "", "-"), "abc");
}

struct CutCase {
    std::string text;
    int maxCount;
    std::string cut;
};

TEST(BinaryReaderText, CutUtf8String)
{
    const std::string five = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94";  // 一二三四五
    const std::string three = five.substr(0, 9);
    // The limit counts characters, not bytes, and three are set aside for the dots. With a limit
    // of 6 a text of up to three characters stays whole, so "abcd" is cut although it has only
    // four; a limit of 3 or less leaves the dots alone.
    const CutCase cases[] = {
        {five, 6, three + "..."},
        {three, 6, three},
        {"", 6, ""},
        {"abcdefgh", 6, "abc..."},
        {"abc", 6, "abc"},
        {"abcd", 6, "abc..."},
        {"abcd", 7, "abcd"},
        {"abcd", 3, "..."},
        {"abcd", 0, "..."},
        // Two- and four-byte characters are never cut in half.
        {"\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7", 5, "\xC2\xB7\xC2\xB7..."},
        {"\xF0\x9F\x93\x88\xF0\x9F\x93\x88x", 4, "\xF0\x9F\x93\x88..."},
        // A sequence cut short at the end of the text keeps the text whole.
        {"ab\xE4\xB8", 6, "ab\xE4\xB8"},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(BinaryReader::CutUtf8String(c.text, c.maxCount), c.cut) << c.text << " " << c.maxCount;
}

}  // namespace
