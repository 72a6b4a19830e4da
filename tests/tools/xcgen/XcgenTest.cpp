/*
 * Checks the conversion of five kinds of text source into binary records, both through direct
 * calls and by running the command-line program. The first tests build the expected bytes with
 * number16, text16 and join and compare them with what convert returns. A table of refused sources
 * then pins the exact error messages, and another test pins the length limit. The last test runs
 * the built program through runXcgen, checks its exit codes and compares its files with the bytes
 * of a direct call.
 */
#include "tools/xcgen/ConfigSource.h"
#include "tools/xcgen/XcConvert.h"

#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian 16-bit length and the bytes.
Bytes text16(const std::string& text)
{
    // The casts keep the low 16 bits of the size, so "login" becomes 05 00 and its five letters.
    // Texts given here must stay below 65536 bytes for the length to be right.
    Bytes bytes = {uint8_t(text.size()), uint8_t(text.size() >> 8)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Low byte first, the same order as the length in text16: 38 gives 26 00 in hex.
Bytes number16(unsigned value)
{
    return {uint8_t(value), uint8_t(value >> 8)};
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Returns the bytes of a source that must convert. EXPECT is used because ASSERT cannot stand in a
// function that returns a value; after a refusal the error is reported and the test goes on with
// whatever the bytes hold.
Bytes convert(XcKind kind, const std::string& text)
{
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(convertSource(kind, text, bytes, error)) << error;
    return bytes;
}

TEST(Xcgen, ConfigEntriesWithVariablesSubstitutedAndLeftOut)
{
    // One text covers a comment, CRLF line ends, a blank line, blanks around a name and a value,
    // an empty value and a variable built from another one. The "#" in the last value does not
    // start a comment and must stay.
    const std::string text = "# ports\r\n"
                             "$port = 18443\r\n"
                             "$web = https://127.0.0.1:${port}\r\n"
                             "\r\n"
                             "  login =  ${web}/account/  \r\n"
                             "empty =\r\n"
                             "qr = ${web}/qr_status?sid=#x\r\n";
    ConfigSource source;
    std::string error;
    ASSERT_TRUE(parseConfigSource(text, source, error)) << error;
    EXPECT_EQ(source.variable("port"), "18443");
    EXPECT_EQ(source.value("qr"), "https://127.0.0.1:18443/qr_status?sid=#x");

    // Five names are set, but the two that start with "$" are variables and are not written, which
    // leaves a count of 3. The entries keep the order of the source: login comes before empty.
    EXPECT_EQ(convert(XcKind::Config, text),
              join({number16(3), text16("login"), text16("https://127.0.0.1:18443/account/"), text16("empty"),
                    text16(""), text16("qr"), text16("https://127.0.0.1:18443/qr_status?sid=#x")}));
}

TEST(Xcgen, LanguageRowsWithEscapes)
{
    // In the C++ literal "\t" is a real tab that parts the fields, while "\\t" reaches the
    // converter as a backslash and a t. The third field thus becomes three UTF-8 bytes, a tab and
    // one backslash, 5 bytes in all.
    const std::string text = "# comment\nkey\ttip\t\xE4\xB8\xAD\\t\\\\\tline\\nnext\n";
    EXPECT_EQ(convert(XcKind::Language, text),
              join({number16(1), text16("key"), text16("tip"), text16("\xE4\xB8\xAD\t\\"), text16("line\nnext")}));
}

TEST(Xcgen, SkinTextsSlotBySlotThenOpacities)
{
    // The opacities come first and the slots run from 17 down to 0, so the test passes only when
    // the output is ordered by slot number and not by line.
    std::string text = "opacity 200 100\n";
    for (int slot = 17; slot >= 0; --slot)
        text += std::to_string(slot) + "  " + std::to_string(slot) + ",0,0  0,0," + std::to_string(slot) + "  # use\n";
    // 18 slots with two colours each and two opacities make 38 texts.
    Bytes expected = number16(38);
    for (int slot = 0; slot < 18; ++slot)
        expected = join({expected, text16(std::to_string(slot) + ",0,0"), text16("0,0," + std::to_string(slot))});
    expected = join({expected, text16("200"), text16("100")});
    EXPECT_EQ(convert(XcKind::Skin, text), expected);
}

TEST(Xcgen, TradingPeriodRecord)
{
    // After the name come allWeek, the dst table, the daily intervals and seven weekdays. An
    // interval may run past midnight, as 21:00-02:30 does.
    const std::string text = "ICBCM 0 2 09:00-11:30,21:00-02:30 09:00-02:30 -- . -- . . 00:00-00:00\n";
    // The third number counts the daily intervals, here 2. Room for four is always written, so
    // four empty texts follow the two pairs. A weekday given as "." becomes an empty text, while
    // "--" is kept as it is.
    EXPECT_EQ(convert(XcKind::Periods, text),
              join({number16(1),     text16("ICBCM"),       number16(0),     number16(2), number16(2),  text16("09:00"),
                    text16("11:30"), text16("21:00"),       text16("02:30"), text16(""),  text16(""),   text16(""),
                    text16(""),      text16("09:00-02:30"), text16("--"),    text16(""),  text16("--"), text16(""),
                    text16(""),      text16("00:00-00:00")}));
}

TEST(Xcgen, TcCodeWritesTheFeedCodeFirst)
{
    EXPECT_EQ(convert(XcKind::TcCode, "XAUUSD.GOODS XAU\n"),
              join({number16(1), text16("XAU"), text16("XAUUSD.GOODS")}));
}

// A source that must be refused, with the whole message expected for it.
struct BadSource {
    XcKind kind;
    std::string text;
    std::string error;
};

TEST(Xcgen, MalformedSourcesNameTheirLine)
{
    // Slots 0 to 16 only. One case below adds the opacity line and still lacks slot 17, the other
    // adds slot 17 and still lacks the opacities. Their messages name no line, since no single
    // line is at fault.
    std::string skin;
    for (int slot = 0; slot < 17; ++slot)
        skin += std::to_string(slot) + " 1,2,3 1,2,3\n";
    const BadSource cases[] = {
        {XcKind::Config, "a = 1\nnothing here\n", "line 2: expected name = value"},
        {XcKind::Config, " = 1\n", "line 1: empty name"},
        {XcKind::Config, "a = 1\na = 2\n", "line 2: \"a\" is set twice"},
        {XcKind::Config, "$p = 1\n$p = 2\n", "line 2: \"p\" is set twice"},
        {XcKind::Config, "a = ${p}\n$p = 1\n", "line 1: unknown variable ${p}"},
        {XcKind::Config, "a = ${p\n", "line 1: unterminated ${ in the value"},
        {XcKind::Config, "a = \xC3\n", "line 1: not UTF-8"},
        {XcKind::Language, "a\t\tx\n", "line 1: expected 4 tab-separated fields, found 3"},
        {XcKind::Language, "a\t\tx\ty\tz\n", "line 1: expected 4 tab-separated fields, found 5"},
        {XcKind::Language, "\t\tx\ty\n", "line 1: empty key or blanks around it"},
        {XcKind::Language, "a\t\tx\ty\na\t\tx\ty\n", "line 2: key \"a\" given twice"},
        {XcKind::Language, "a\t\tx\t\n", "line 1: key \"a\" needs a Chinese and an English text"},
        {XcKind::Language, "a\t\tx\\q\ty\n", "line 1: unknown escape (only \\t, \\n and \\\\)"},
        {XcKind::Language, "a\t\tx\ty\\\n", "line 1: unknown escape (only \\t, \\n and \\\\)"},
        {XcKind::Language, "a\t\t\xE4\xB8\ty\n", "line 1: not UTF-8"},
        {XcKind::Skin, skin + "opacity 1 2\n", "slot 17 is missing"},
        {XcKind::Skin, skin + "17 1,2,3 1,2,3\n", "the opacity line is missing"},
        {XcKind::Skin, "18 1,2,3 1,2,3\n", "line 1: slot \"18\" is not 0 to 17"},
        {XcKind::Skin, "0 1,2,3 1,2\n",
         "line 1: slot given twice or a colour that is not red,green,blue from 0 to 255"},
        {XcKind::Skin, "0 1,2,3 256,0,0\n",
         "line 1: slot given twice or a colour that is not red,green,blue from 0 to 255"},
        {XcKind::Skin, "opacity 1 -2\n", "line 1: opacity given twice or not a number from 0 to 255"},
        {XcKind::Periods, "A 0 0 . -- . . . . . .\n",
         "line 1: weekday 1 must be hh:mm-hh:mm, \".\" or \"--\" after an earlier interval"},
        {XcKind::Periods, "A 0 0 . . -- . . . . .\n",
         "line 1: weekday 2 must be hh:mm-hh:mm, \".\" or \"--\" after an earlier interval"},
        {XcKind::Periods, "A 0 0 01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00,09:00-10:00 . . . . . . .\n",
         "line 1: daily intervals must be \".\" or up to 4 hh:mm-hh:mm joined by ','"},
        {XcKind::Periods, "A 0 0 09:00-24:00 . . . . . . .\n",
         "line 1: daily intervals must be \".\" or up to 4 hh:mm-hh:mm joined by ','"},
        {XcKind::Periods, "A 2 0 . . . . . . . .\n", "line 1: allWeek must be 0 or 1 and the dst table 0 to 6"},
        {XcKind::Periods, "A 0 7 . . . . . . . .\n", "line 1: allWeek must be 0 or 1 and the dst table 0 to 6"},
        {XcKind::Periods, "A 0 0 . . . . . . .\n",
         "line 1: expected name, allWeek, dst table, daily intervals and 7 weekdays"},
        {XcKind::Periods, "A 0 0 . . . . . . . .\nA 0 0 . . . . . . . .\n", "line 2: product \"A\" given twice"},
        {XcKind::TcCode, "A\n", "line 1: expected a symbol code and the feed's code"},
        {XcKind::TcCode, "A x\nA y\n", "line 2: symbol \"A\" given twice"},
    };
    for (const BadSource& bad : cases) {
        // Fresh for each row, so that a message left by the row before cannot make this one pass.
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(convertSource(bad.kind, bad.text, bytes, error)) << bad.text;
        EXPECT_EQ(error, bad.error) << bad.text;
    }
}

TEST(Xcgen, TextsTooLongForTheirLengthAreRefused)
{
    // 65535 is the largest length two bytes can hold; 65536 would wrap to 0. The accepted call
    // reuses the same variables after the refused one.
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(convertSource(XcKind::Config, "a = " + std::string(65536, 'x') + "\n", bytes, error));
    EXPECT_EQ(error, "a text of 65536 bytes does not fit the 16-bit length");
    EXPECT_TRUE(convertSource(XcKind::Config, "a = " + std::string(65535, 'x') + "\n", bytes, error));
}

// Runs the program with the given arguments and returns its exit code, which is read only after
// the wait has returned. The program's own path goes first in the list.
int runXcgen(const std::vector<std::string>& arguments)
{
    std::vector<std::string> args = {XCGEN_PROGRAM};
    args.insert(args.end(), arguments.begin(), arguments.end());
    SpawnedProgram program(args);
    EXPECT_TRUE(program.started());
    EXPECT_TRUE(program.waitServing([] {}));
    return program.exitCode();
}

TEST(Xcgen, CommandLineWritesPlainOrScrambledFiles)
{
    TempFolder temp;
    const std::string source = temp.write("exconfig.txt", "stockList = https://example.org/list.txt\n");
    // The expected bytes come from a direct call on the same file, so the program is checked
    // against the converter itself.
    const Bytes plain = convert(XcKind::Config, readWholeFile(source));

    ASSERT_EQ(runXcgen({"config", source, temp.path("plain.xc")}), 0);
    EXPECT_EQ(readWholeFile(temp.path("plain.xc")), std::string(plain.begin(), plain.end()));

    // The key is XORed into every byte, the count and lengths included: the first byte, 01,
    // becomes A6.
    ASSERT_EQ(runXcgen({"config", source, temp.path("scrambled.xc"), "--key", "0xA7"}), 0);
    std::string scrambled = readWholeFile(temp.path("scrambled.xc"));
    // Must stop the test when it fails, as the loop below indexes both by the plain size.
    ASSERT_EQ(scrambled.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(uint8_t(scrambled[i]), uint8_t(plain[i] ^ 0xA7)) << i;

    // Exit code 1 stands for a source that cannot be converted or read, 2 for a wrong command
    // line: an unknown kind, or a key that does not fit one byte.
    temp.write("bad.txt", "no equals sign\n");
    EXPECT_EQ(runXcgen({"config", temp.path("bad.txt"), temp.path("bad.xc")}), 1);
    EXPECT_EQ(runXcgen({"config", temp.path("missing.txt"), temp.path("bad.xc")}), 1);
    EXPECT_EQ(runXcgen({"unknown", source, temp.path("bad.xc")}), 2);
    EXPECT_EQ(runXcgen({"config", source, temp.path("bad.xc"), "--key", "0x100"}), 2);
    // All four failed runs were given this output path, and none may leave a file there.
    EXPECT_FALSE(std::ifstream(temp.path("bad.xc")).good());
}

} // namespace
