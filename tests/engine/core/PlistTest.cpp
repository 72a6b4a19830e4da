/*
 * Checks reading and writing of property lists and the SAX parser beneath markup reading. Text is
 * turned into Value trees by DictMaker, either directly from memory or through FileUtils from
 * files in a temporary folder. The writing tests send a tree to disk and read it back, or inspect
 * the generated text. The parser tests use a delegator that records each event as a string, so
 * that both ways of parsing can be compared with one expected list.
 */
#include "engine/core/DictMaker.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PlistWriter.h"
#include "engine/core/SAXDelegator.h"
#include "engine/core/SAXParser.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

ValueMap readMap(const std::string& text) { return engine::DictMaker().readMapFromData(text.data(), int(text.size())); }

class PlistTest : public testing::Test {
protected:
    // Drops the shared FileUtils so that no state passes from one test to the next. The temporary
    // folder is a member and outlives this call.
    void TearDown() override { FileUtils::destroyInstance(); }
    TempFolder temp;
};

TEST_F(PlistTest, ReadsNestedMapsArraysAndScalars)
{
    // The odd numbers are deliberate: "12x" gives its leading digits 12, " -7" is read past its
    // blank, and "abc" has no digits and gives 0.
    ValueMap map = readMap(plist(R"(<dict>
        <key>frames</key><dict><key>x.png</key><dict><key>w</key><integer>12x</integer></dict></dict>
        <key>scale</key><real>2.5</real>
        <key>name</key><string>Gold &amp; Silver</string>
        <key>flags</key><array><true/><false/><string>third</string></array>
        <key>negative</key><integer> -7</integer>
        <key>nothing</key><integer>abc</integer>
    </dict>)"));
    // Stops on a wrong type, as the nested lookups below need a map here.
    ASSERT_EQ(map["frames"].getType(), Value::Type::MAP);
    EXPECT_EQ(map["frames"].asValueMap().at("x.png").asValueMap().at("w").asInt(), 12);
    EXPECT_EQ(map["scale"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map["scale"].asDouble(), 2.5);
    EXPECT_EQ(map["name"].asString(), "Gold & Silver");
    const ValueVector& flags = map["flags"].asValueVector();
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0].getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(flags[0].asBool());
    EXPECT_FALSE(flags[1].asBool());
    EXPECT_EQ(flags[2].asString(), "third");
    EXPECT_EQ(map["negative"].asInt(), -7);
    // Text that is no number still produces an integer value, so the key is present with 0 and not
    // missing.
    EXPECT_EQ(map["nothing"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(map["nothing"].asInt(), 0);
}

TEST_F(PlistTest, UnknownValueElementsAreSkippedWithTheirKey)
{
    ValueMap map = readMap(plist(
        "<dict><key>when</key><date>2020-01-01T00:00:00Z</date><key>a</key><string>x</string>"
        "<key>a</key><string>later</string></dict>"));
    // Asked with count(), because map["when"] would insert the key and spoil the size check that
    // follows.
    EXPECT_EQ(map.count("when"), 0u);
    EXPECT_EQ(map.size(), 1u);
    // A key that appears twice keeps its last value.
    EXPECT_EQ(map["a"].asString(), "later");
}

TEST_F(PlistTest, ArraysOfContainers)
{
    std::string path = temp.write("list.plist", plist(R"(<array>
        <dict><key>id</key><integer>1</integer></dict>
        <array><string>a</string><array/></array>
        <dict><key>id</key><integer>2</integer></dict>
    </array>)"));
    // The containers are nested so that the reader must return to the outer list after each one
    // closes: the last dict has to become element 2 of the outer array, not an entry of the inner
    // one.
    ValueVector list = FileUtils::getInstance()->getValueVectorFromFile(path);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asValueMap().at("id").asInt(), 1);
    ASSERT_EQ(list[1].asValueVector().size(), 2u);
    EXPECT_EQ(list[1].asValueVector()[0].asString(), "a");
    EXPECT_EQ(list[1].asValueVector()[1].getType(), Value::Type::VECTOR);
    EXPECT_EQ(list[2].asValueMap().at("id").asInt(), 2);
}

TEST_F(PlistTest, DocumentsThatAreNotWhatWasAskedForDoNotFail)
{
    // An array read as a map has no single right answer, so the test accepts an empty map or one
    // entry and mainly asks that reading ends normally.
    EXPECT_TRUE(readMap(plist("<array><dict><key>a</key><true/></dict><string>x</string></array>")).size() <= 1);
    std::string path = temp.write("map.plist", plist("<dict><key>a</key><array><string>x</string></array></dict>"));
    // The result is ignored; the call just has to return.
    FileUtils::getInstance()->getValueVectorFromFile(path);
    EXPECT_TRUE(readMap("not xml at all").empty());
    EXPECT_TRUE(readMap("").empty());
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(temp.path("missing.plist")).empty());
}

TEST_F(PlistTest, AContainerReplacedAfterItClosedIsNeverWrittenInto)
{
    // The array under "k" closes and a later string under "k" frees it; the
    // second top-level array must not write into the freed one (ASan saw
    // exactly that).
    const std::string text = "<plist><dict><key>k</key><array><dict/></array><key>k</key><string>s</string></dict>"
                             "<array><string>x</string></array></plist>";
    // A later value for "k" replaces the array, and the second top-level container must leave that
    // string as it is.
    ValueMap map = readMap(text);
    ASSERT_EQ(map.count("k"), 1u);
    EXPECT_EQ(map["k"].asString(), "s");

    // The same situation with maps: the dict under "k" is replaced by false before another
    // top-level dict opens.
    const std::string dicts = plist("<dict><key>k</key><dict><key>a</key><true/></dict><key>k</key><false/></dict>"
                                    "<dict><key>b</key><string>y</string></dict>");
    map = readMap(dicts);
    EXPECT_FALSE(map["k"].asBool());
}

TEST_F(PlistTest, WrittenMapReadsBackTheSame)
{
    ValueMap inner;
    inner["price"] = Value(1234.5);
    // Stored as a float but read back as a double, since the file has one element for both. 0.25
    // is exact in binary, so the comparison needs no tolerance.
    inner["ratio"] = Value(0.25f);
    ValueVector list;
    // The characters <, & and > must be escaped on writing and restored on reading, or the file
    // would not parse.
    list.push_back(Value("text <&>"));
    list.push_back(Value(true));
    list.push_back(Value(ValueMap{{"deep", Value(-3)}}));
    ValueMap map;
    map["inner"] = Value(inner);
    map["list"] = Value(list);
    map["count"] = Value(42);
    map["off"] = Value(false);
    map["empty"] = Value(ValueMap());

    std::string path = temp.path("out.plist");
    // Stops here if writing fails, as there would be nothing to read back.
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(map, path));
    ValueMap back = FileUtils::getInstance()->getValueMapFromFile(path);
    EXPECT_EQ(back["count"].asInt(), 42);
    EXPECT_EQ(back["off"].getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(back["off"].asBool());
    EXPECT_EQ(back["inner"].asValueMap().at("price").asDouble(), 1234.5);
    EXPECT_EQ(back["inner"].asValueMap().at("ratio").asDouble(), 0.25);
    const ValueVector& backList = back["list"].asValueVector();
    ASSERT_EQ(backList.size(), 3u);
    EXPECT_EQ(backList[0].asString(), "text <&>");
    EXPECT_TRUE(backList[1].asBool());
    EXPECT_EQ(backList[2].asValueMap().at("deep").asInt(), -3);
    EXPECT_EQ(back["empty"].getType(), Value::Type::MAP);
    // Compared last: the lookups above use map[], which would add a missing key and make the sizes
    // differ.
    EXPECT_EQ(back.size(), map.size());
}

TEST_F(PlistTest, WrittenVectorReadsBackTheSame)
{
    // Mixes a number, a text and a nested vector, so that the nested one has to be written as an
    // array inside the outer array.
    ValueVector list{Value(1), Value("two"), Value(ValueVector{Value(3.5)})};
    std::string path = temp.path("out.plist");
    ASSERT_TRUE(FileUtils::getInstance()->writeValueVectorToFile(list, path));
    ValueVector back = FileUtils::getInstance()->getValueVectorFromFile(path);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].asInt(), 1);
    EXPECT_EQ(back[1].asString(), "two");
    EXPECT_EQ(back[2].asValueVector().at(0).asDouble(), 3.5);
}

TEST_F(PlistTest, WrittenText)
{
    ValueMap map;
    map["u"] = Value(7u);
    std::string text = engine::plistTextForMap(map);
    // rfind limited to position 0 can match only at the start, so this tests that the text begins
    // with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"/>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos) << text;
    // A kind a property list cannot hold keeps its key and gets no value.
    EXPECT_NE(text.find("<key>u</key>\n    </dict>"), std::string::npos) << text;

    ValueVector reals{Value(2.5), Value(0.5f)};
    text = engine::plistTextForVector(reals);
    // Reals are written with a fixed number of decimals and padded with zeros; a float gets seven,
    // a double more.
    EXPECT_NE(text.find("<real>2.5000000000000000</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>0.5000000</real>"), std::string::npos) << text;
}

TEST_F(PlistTest, WritingIntoAMissingFolderFails)
{
    // Writing does not create missing parent folders; it reports failure through its result.
    EXPECT_FALSE(FileUtils::getInstance()->writeValueMapToFile(ValueMap(), temp.path("no/such/folder/x.plist")));
}

// Records the events of a parse as text.
class Recorder : public engine::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        events.push_back(std::string("<") + name);
        // atts alternates names and values and ends with a null pointer. For face="Arial"
        // size="12" the event becomes "<font face Arial size 12".
        for (; *atts; ++atts)
            events.back() += std::string(" ") + *atts;
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("/") + name); }
    // The text is built from its length because s need not end with a zero byte.
    void textHandler(void*, const char* s, size_t len) override { events.push_back("'" + std::string(s, len) + "'"); }

    std::vector<std::string> events;
};

const char* const kMarkup = "<font face=\"Arial\" size=\"12\"><b>bold &lt;</b>plain<br/><![CDATA[raw]]></font>";
// Entities are decoded inside a single text event, an empty element gives a start and an end, and
// CDATA arrives as ordinary text.
const std::vector<std::string> kEvents = {"<font face Arial size 12", "<b", "'bold <'", "/b", "'plain'", "<br", "/br",
                                          "'raw'", "/font"};

TEST(SAXParser, BothBackEndsDeliverTheSameEvents)
{
    engine::SAXParser parser;
    Recorder whole;
    parser.setDelegator(&whole);
    // The parser hands events to whichever delegator was set last, so one parser can serve both
    // runs with separate recorders.
    EXPECT_TRUE(parser.parse(kMarkup, strlen(kMarkup)));
    EXPECT_EQ(whole.events, kEvents);

    // Exactly the markup's bytes, without a terminating zero after them.
    std::vector<char> buffer(kMarkup, kMarkup + strlen(kMarkup));
    Recorder fast;
    parser.setDelegator(&fast);
    EXPECT_TRUE(parser.parseIntrusive(buffer.data(), buffer.size()));
    EXPECT_EQ(fast.events, kEvents);
}

TEST(SAXParser, RejectedMarkup)
{
    // The events before the fault arrive, then the parse fails: rich text
    // shows what it could read.
    const struct {
        const char* markup;
        // What must have been delivered before the failure. A tag cut off or malformed gives no
        // event of its own: "</font" adds no "/font", and <i x=> adds no "<i". An open element is
        // not closed on the delegator's behalf either.
        std::vector<std::string> events;
    } cases[] = {
        {"<font><b>open</font", {"<font", "<b", "'open'"}},
        {"<font color='red'>a &amp; b<br/><i x=>", {"<font color red", "'a & b'", "<br", "/br"}},
        {"<font>text", {"<font", "'text'"}},
        {"stray <font/>", {}},
        {"<a><![CDATA[raw", {"<a"}},
        {"<!-- open comment", {}},
    };
    engine::SAXParser parser;
    for (const auto& c : cases) {
        Recorder fast;
        parser.setDelegator(&fast);
        EXPECT_FALSE(parser.parseIntrusive(c.markup, strlen(c.markup))) << c.markup;
        EXPECT_EQ(fast.events, c.events) << c.markup;
    }

    Recorder whole;
    parser.setDelegator(&whole);
    // The overload taking a std::string reads a file by path, unlike the one taking a pointer and
    // a length. A missing file fails before any event.
    EXPECT_FALSE(parser.parse(std::string("/no/such/file.xml")));
    EXPECT_TRUE(whole.events.empty());
}

}  // namespace
