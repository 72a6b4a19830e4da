/*
 * Checks the table that turns a trading symbol into its feed code, and the store that keeps one
 * analysis article per key from XML replies. The code table is static, so a load stays in force
 * until another one succeeds, and the steps of its test build on each other. Each article test has
 * a store of its own and feeds it XML from article(), whose arguments vary the id, the status and
 * the pivot element. Together they settle what a refused load leaves behind and what a new article
 * takes over from the one before it, which is nothing but the update mark.
 */
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/TcPointData.h"

#include "DataBaseTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TC_Code, SymbolToFeedCodeWithTheLastOfARepeatedSymbol)
{
    CCmdPacket packet;
    packet.initEmpty();
    // The count is of pairs, not of strings: six texts follow, each feed code before its symbol.
    packet.writeUInt16(3);
    for (const char* text : {"XAU", "XAUUSD.GOODS", "EURUSD", "EURUSD.FXCM", "GOLD", "XAUUSD.GOODS"})
        packet.writeString16(text);
    // Back to the start, since loading reads from the current position and writing has moved it to
    // the end.
    packet.seek(0);
    ASSERT_TRUE(TC_Code::loadCodes(packet));
    // The first and third pairs share this symbol, so GOLD from the third replaces XAU from the
    // first.
    EXPECT_EQ(TC_Code::getCode("XAUUSD.GOODS"), "GOLD");
    EXPECT_EQ(TC_Code::getCode("EURUSD.FXCM"), "EURUSD");
    // An unknown symbol gives an empty text, not an error.
    EXPECT_EQ(TC_Code::getCode("BTCUSD.RCT"), "");

    for (const Bytes& damaged : damagedCopies(databaseOf(XcKind::TcCode, realSource("tcCode.txt"))))
        EXPECT_FALSE(TC_Code::loadCodes(*streamOf(damaged))) << damaged.size();
    // Still GOLD from the hand-made packet: a refused load must leave the earlier table as it was.
    // The real table says XAU, so a partly applied copy could show here.
    EXPECT_EQ(TC_Code::getCode("XAUUSD.GOODS"), "GOLD");

    ASSERT_TRUE(TC_Code::loadCodes(*streamOf(databaseOf(XcKind::TcCode, realSource("tcCode.txt")))));
    EXPECT_EQ(TC_Code::getCode("XAUUSD.GOODS"), "XAU");
    EXPECT_EQ(TC_Code::getCode("EURUSD.FXCM"), "EURUSD");
}

// The id also goes into the title, so a test can tell which article a title came from. Passing an
// empty pivot leaves the element out altogether.
std::string article(const std::string& id, const std::string& status, const std::string& pivot = "<pivot>1.5</pivot>")
{
    return "<article id=\"" + id + "\" status=\"" + status +
           "\"><analysis type=\"ta\"><content>"
           "<header><date>2024-03-05</date><hour>09:30</hour><author>Desk</author><media>Feed</media>"
           "<code>XAU</code><code>GOLD</code><symbol>XAUUSD</symbol>"
           "<country>US</country><name>Gold</name><product>Metals</product><term>short</term>"
           "<option><watch>1</watch><watch>-2</watch><watch>x</watch><watch>40</watch>"
           "<chartlevels><resistance3>2400.5</resistance3><resistance2>2390</resistance2>"
           "<resistance1>2380</resistance1><support1>2360</support1><support2>2350</support2>"
           "<support3>2340.25</support3><last>2370</last>" +
           pivot +
           "</chartlevels></option></header>"
           "<story><keywords>gold/ usd//rates</keywords><title>Title " +
           id +
           "</title><summary>Sum</summary>"
           "<paragraph>one</paragraph><paragraph/><other>x</other><paragraph>two</paragraph></story>"
           "</content></analysis></article>";
}

TEST(TcPointData, ArticleFields)
{
    TcPointData store;
    ASSERT_TRUE(store.readRequestXml("<?xml version=\"1.0\"?><feed>" + article("7", "old") + "</feed>", "XAU"));
    // Articles are found by the key passed with the reply, not by a code inside the XML.
    const TcPoint* point = store.getPoint("XAU");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->id, "7");
    EXPECT_EQ(point->status, "old");
    EXPECT_EQ(point->date, "2024-03-05");
    EXPECT_EQ(point->hour, "09:30");
    EXPECT_EQ(point->author, "Desk");
    EXPECT_EQ(point->media, "Feed");
    EXPECT_EQ(point->code1, "XAU");
    EXPECT_EQ(point->code2, "GOLD");
    // The two code elements fill code1 and code2 in order, and code3 comes from the symbol
    // element.
    EXPECT_EQ(point->code3, "XAUUSD");
    EXPECT_EQ(point->country, "US");
    EXPECT_EQ(point->name, "Gold");
    EXPECT_EQ(point->product, "Metals");
    EXPECT_EQ(point->term, "short");
    EXPECT_EQ(point->watch1, 1);
    EXPECT_EQ(point->watch2, -2);
    // The third watch is "x", which reads as 0 but still takes its place, so 40 lands in watch4
    // and does not move up.
    EXPECT_EQ(point->watch3, 0);
    EXPECT_EQ(point->watch4, 40);
    EXPECT_FLOAT_EQ(point->resistance3, 2400.5f);
    EXPECT_FLOAT_EQ(point->resistance2, 2390.f);
    EXPECT_FLOAT_EQ(point->resistance1, 2380.f);
    EXPECT_FLOAT_EQ(point->support1, 2360.f);
    EXPECT_FLOAT_EQ(point->support2, 2350.f);
    EXPECT_FLOAT_EQ(point->support3, 2340.25f);
    EXPECT_FLOAT_EQ(point->last, 2370.f);
    EXPECT_FLOAT_EQ(point->pivot, 1.5f);
    EXPECT_EQ(point->keywords, "gold/ usd//rates");
    // Slashes are dropped and nothing is put in their place: "usd//rates" becomes "usdrates",
    // while the space after "gold/" stays.
    EXPECT_EQ(point->keywordsJoined, "gold usdrates");
    EXPECT_EQ(point->title, "Title 7");
    EXPECT_EQ(point->summary, "Sum");
    // The empty paragraph and the element of another name add no entry.
    EXPECT_EQ(point->paragraphs, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(point->visible);
    // Nothing was stored under this key before, so there is nothing to update.
    EXPECT_FALSE(point->updated);
    EXPECT_EQ(store.getPoint("XAG"), nullptr);
}

TEST(TcPointData, TheLastArticleStaysAndANewOneMarksAnUpdate)
{
    TcPointData store;
    // Within one reply the second article already finds the first stored.
    ASSERT_TRUE(store.readRequestXml("<feed>" + article("1", "new") + article("2", "old", "") + "</feed>", "XAU"));
    EXPECT_EQ(store.getPoint("XAU")->id, "2");
    // An article was already there, but the status "old" does not count as an update.
    EXPECT_FALSE(store.getPoint("XAU")->updated);
    // The second article has no pivot, so the field is 0 and not the 1.5 of the first.
    EXPECT_FLOAT_EQ(store.getPoint("XAU")->pivot, 0.f);

    ASSERT_TRUE(store.readRequestXml("<feed>" + article("3", "new") + "</feed>", "XAU"));
    // Both conditions hold now: the status is "new" and the key already has an article.
    EXPECT_TRUE(store.getPoint("XAU")->updated);
    ASSERT_TRUE(store.readRequestXml("<feed>" + article("4", "new") + "</feed>", "EUR"));
    // The status is "new" again, but this key had no article yet; the one under XAU does not
    // count.
    EXPECT_FALSE(store.getPoint("EUR")->updated);

    // An article without analysis keeps only its attributes.
    ASSERT_TRUE(store.readRequestXml("<feed><article id=\"5\" status=\"new\"/></feed>", "XAU"));
    EXPECT_EQ(store.getPoint("XAU")->id, "5");
    // Empty and not "Title 3": the new article replaces the whole record and is not merged into
    // it.
    EXPECT_EQ(store.getPoint("XAU")->title, "");
    EXPECT_TRUE(store.getPoint("XAU")->paragraphs.empty());
}

TEST(TcPointData, RepliesThatAreRefused)
{
    TcPointData store;
    AppLogCapture log;
    EXPECT_FALSE(store.readRequestXml("", "XAU"));
    EXPECT_FALSE(store.readRequestXml("<feed><article>", "XAU"));
    // The XML is sound here, so the empty key alone causes the refusal.
    EXPECT_FALSE(store.readRequestXml("<feed>" + article("1", "new") + "</feed>", ""));
    EXPECT_FALSE(store.parseXmlData(nullptr, "XAU"));
    // A feed without articles is a valid reply that stores nothing, which is why the lookup below
    // still finds no point.
    EXPECT_TRUE(store.readRequestXml("<feed/>", "XAU"));
    EXPECT_EQ(store.getPoint("XAU"), nullptr);
    const std::string text = log.text();
    // The counts are exact, so a message logged twice, or one logged for the accepted feed, fails
    // as well.
    EXPECT_EQ(countOf(text, "XML_ERROR_EMPTY_DOCUMENT -> xml Structural error"), 2);
    EXPECT_EQ(countOf(text, "key is empty"), 1);
    EXPECT_EQ(countOf(text, "error xml format"), 1);
}

} // namespace
