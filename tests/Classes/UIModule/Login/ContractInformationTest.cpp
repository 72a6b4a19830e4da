// The contract details popup against the market peer's contract service:
// the names asked for, the cache and the refresh, the failures, and the
// file's texts as the popup reads them.
#include "SignInFixture.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Login/ContractInformationPanel.h"
#include "peers/market/ContractService.h"
#include "peers/market/MarketScript.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A file that can't be opened reads as "", the same as an empty one, so a comparison with served
// bytes also fails when the file is missing.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // A failed ASSERT leaves this helper only and the calling test runs on; the macro also needs
    // the function to return void.
    ASSERT_TRUE(BinaryReader::SaveFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// A contract file of the record stream as given (before the key).
std::string fileOf(std::string stream)
{
    // The key goes on before the packing, so a reader has to inflate first and XOR afterwards. XOR
    // with the same byte undoes itself: a count byte of 0x01 is packed as 0xA6 and comes back as
    // 0x01.
    for (char& c : stream)
        c = char(uint8_t(c) ^ 0xA7);
    const std::vector<uint8_t> packed = compressed(stream);
    return std::string(packed.begin(), packed.end());
}

// Letters that hardly compress, so that a file of them stays within the
// inflation bound.
std::string lettersOf(size_t length)
{
    std::string text;
    // The fixed seed makes the text the same on every run. The product wraps at 32 bits, which is
    // defined for unsigned numbers, and the letter comes from the upper 16 bits because the low
    // bits of such a generator repeat after a few steps.
    uint32_t state = 12345;
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        text += char('a' + (state >> 16) % 26);
    }
    return text;
}

// No value means that the file was refused, while an empty list means that it was read but held no
// usable row. The tests below keep the two apart.
std::optional<std::vector<ContractRow>> rowsOf(const std::string& file)
{
    return ContractInformationPanel::readRows(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

class ContractInformationTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // The first %s takes the exchange and the second the code, which is why the peer records
        // "GOODS/XAUUSD".
        ASSERT_TRUE(overrideConfig("contractUrl", m_peer.webAddress("/contract/%s/%s")));
        panel = ContractInformationPanel::create(engine::Color3B(30, 30, 30), 640 * s(), 560 * s());
        ASSERT_NE(panel, nullptr);
        // The panel starts hidden, so a test that finds it visible knows that the request showed
        // it.
        panel->setVisible(false);
        scene->addChild(panel, 100);
        // This is the room the popup may use and not the size it ends up with; the popup fits
        // itself to its rows inside it.
        panel->setContentSize(engine::Size(1400, 1000));
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the panel may still be
        // null here.
        if (panel != nullptr) {
            panel->hidePanel();
            panel->removeFromParent();
        }
        settle();
        // Taking the tips empties their list, so none of them is counted in the next test.
        takeTips();
        SignInTest::TearDown();
    }

    static float s() { return Quorvan::UIScale; }

    // The request made and its reply handled.
    void ask(const std::string& code, const std::string& exchange)
    {
        // When a readable cache file exists, this call sends no request and the rows come from the
        // file; otherwise the two steps below bring the reply in.
        panel->requestInformation(code, exchange);
        settle();
        advance(0);
    }

    size_t fetches() { return requests("contract"); }
    // At least one contract request must have been made before, as back() on an empty list is
    // undefined.
    std::string lastFetch() { return m_peer.script().requests("contract").back().body; }

    // The exchange comes first here, while ask() takes the code first.
    std::string cacheOf(const std::string& exchange, const std::string& code)
    {
        return ContractInformationPanel::cachePath(exchange, code);
    }

    // A missing row and a row with an empty value both give "", so the tests compare with texts
    // that are not empty.
    std::string valueOf(const std::string& name) const
    {
        for (const ContractRow& row : panel->getRows())
            if (row.name == name)
                return row.value;
        return "";
    }

    // The key is code and exchange joined by a dot, and it must be on the peer's board because the
    // result of find is dereferenced unchecked. The rows are encoded anew on each call, so
    // comparing bytes relies on encode giving the same bytes for the same rows.
    std::string servedFile(const std::string& key)
    {
        return peers::ContractService::encode(peers::ContractService::rowsOf(*m_peer.board().find(key)));
    }

    ContractInformationPanel* panel = nullptr;
};

TEST(ContractServiceNames, CodesAndExchangesAreAskedForAsTheServiceNamesThem)
{
    // For CZC, SHF and DCE the digits go: SR409 is asked for as SR. For CMX and NYM the last two
    // characters go, so GC2412 becomes GC24 and CL becomes empty; the single C has fewer than two
    // and becomes empty as well. Letters turn to capitals, a plus sign to an underscore, and NY$
    // is asked for as NYF.
    const struct {
        const char* exchange;
        const char* code;
        const char* askedExchange;
        const char* askedCode;
    } cases[] = {
        {"CZC", "SR409", "CZC", "SR"},      {"SHF", "rb2410", "SHF", "RB"},   {"DCE", "i2409", "DCE", "I"},
        {"CF", "IF", "CF", "IF"},           {"CMX", "GC2412", "CMX", "GC24"}, {"NYM", "CL", "NYM", ""},
        {"NYM", "C", "NYM", ""},            {"NY$", "USDJPY", "NYF", "USDJPY"}, {"GOODS", "xau+usd", "GOODS", "XAU_USD"},
        {"ICBCM", "Au(T+D)", "ICBCM", "AU(T_D)"}, {"FXCM", "eurusd", "FXCM", "EURUSD"},
    };
    for (const auto& c : cases) {
        // The mapping rewrites both strings in place, so it works on copies and the case keeps its
        // input for the messages.
        std::string exchange = c.exchange;
        std::string code = c.code;
        ContractInformationPanel::mapCodeForService(exchange, code);
        EXPECT_EQ(exchange, c.askedExchange) << c.exchange << " " << c.code;
        EXPECT_EQ(code, c.askedCode) << c.exchange << " " << c.code;
    }
}

TEST_F(ContractInformationTest, NamesThatCouldLeaveTheCacheFolderNameNoFile)
{
    EXPECT_EQ(cacheOf("GOODS", "XAUUSD"),
              engine::FileUtils::getInstance()->getWritablePath() + "hCache/contractInfo/GOODS/XAUUSD.xc");
    // Both parts become pieces of a path. Two dots would climb out of the folder, either slash
    // would open another level, and an empty part would leave a folder or file without a name. The
    // line feed and 0x7f stand for control characters.
    const std::pair<const char*, const char*> unsafe[] = {
        {"GOODS", "../XAUUSD"}, {"..", "XAUUSD"}, {"GOODS", "A/B"}, {"GO\\ODS", "XAUUSD"},
        {"GOODS", "XAU\nUSD"},  {"GOODS", ""},    {"", "XAUUSD"},   {"GOODS", "XAU\x7fUSD"},
    };
    for (const auto& [exchange, code] : unsafe)
        EXPECT_EQ(cacheOf(exchange, code), "") << exchange << " " << code;
}

TEST(ContractFile, TextLengthsTakeOneByteBelow128AndTwoUpTo16383)
{
    // The low seven bits come first, with 0x80 added when a second byte follows. For 300 the low
    // bits are 0x2c, written as 0xac, and 300 / 128 gives the second byte 2. The largest length is
    // 127 + 127 * 128 = 16383.
    const struct {
        size_t length;
        std::string prefix;
    } cases[] = {
        {1, "\x01"}, {127, "\x7f"}, {128, std::string("\x80\x01", 2)}, {300, std::string("\xac\x02", 2)},
        {16383, std::string("\xff\x7f", 2)},
    };
    for (const auto& c : cases) {
        const std::string value = lettersOf(c.length);
        // The stream opens with the row count in two bytes, low byte first. The length is passed
        // to std::string because the zero byte would otherwise end the literal.
        const std::string stream = std::string("\x01\x00", 2) + "\x04name" + c.prefix + value;
        const auto rows = rowsOf(fileOf(stream));
        ASSERT_TRUE(rows.has_value()) << c.length;
        ASSERT_EQ(rows->size(), 1u) << c.length;
        EXPECT_EQ((*rows)[0].name, "name");
        EXPECT_EQ((*rows)[0].value, value) << c.length;
        // The peer's files use the same prefixes.
        EXPECT_EQ(rowsOf(peers::ContractService::encode({{"name", value}}))->at(0).value, value);
    }
}

TEST(ContractFile, DamagedOrOversizedFilesReadNothingAndBadRowsAreSkipped)
{
    // A second length byte of 0x80 or more reads as an empty text.
    const auto bent = rowsOf(fileOf(std::string("\x02\x00", 2) + std::string("\x85\x80", 2) + "\x01v" +
                                    "\x02ok\x03yes"));
    // Both length bytes are used up without any text, so "v" is still read as the value of a
    // nameless row, which is dropped. The reader therefore stands at the right place for the
    // second row.
    ASSERT_TRUE(bent.has_value());
    ASSERT_EQ(bent->size(), 1u);
    EXPECT_EQ((*bent)[0].name, "ok");
    // Rows without a name are left out, and so are those counted past the end.
    const auto nameless = rowsOf(fileOf(std::string("\x05\x00", 2) + "\x00\x02no" + "\x01" "a\x01" "b"));
    // The count says five but the stream holds two rows: the nameless one is dropped, a=b stays,
    // and reading stops at the end. The literal is split before a and b because both are hex
    // digits and would be drawn into the \x01 escape.
    ASSERT_TRUE(nameless.has_value());
    ASSERT_EQ(nameless->size(), 1u);
    EXPECT_EQ((*nameless)[0].value, "b");
    // Nothing usable still reads: the popup shows empty.
    EXPECT_TRUE(rowsOf(fileOf(std::string("\x00\x00", 2)))->empty());

    const std::string good = fileOf(std::string("\x01\x00", 2) + "\x01n\x01v");
    EXPECT_FALSE(rowsOf("this is not a gzip stream").has_value());
    // A gzip stream ends with a checksum and a length, so half of one is incomplete and is refused
    // instead of giving some of its rows.
    EXPECT_FALSE(rowsOf(good.substr(0, good.size() / 2)).has_value());
    EXPECT_FALSE(rowsOf("").has_value());
    // Content beyond 20 times the file is refused whole, never cut.
    const std::string huge = fileOf(std::string("\x01\x00", 2) + "\x01n" + std::string("\xff\x7f", 2) +
                                    std::string(16383, 'z'));
    // The content is 2 bytes of count, 2 of name, 2 of length and 16383 letters, 16389 in all.
    // This makes sure that the packed file is under 820 bytes, so that 20 times its size really
    // falls short of the content.
    ASSERT_GT(16389u, huge.size() * ContractInformationPanel::kInflateFactor);
    EXPECT_FALSE(rowsOf(huge).has_value());
}

TEST_F(ContractInformationTest, TheFirstRequestFetchesShowsAndCachesTheNextReadsTheCache)
{
    ask("XAUUSD", "GOODS");
    ASSERT_EQ(fetches(), 1u);
    EXPECT_EQ(lastFetch(), "GOODS/XAUUSD");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(valueOf("Code"), "XAUUSD.GOODS");
    EXPECT_EQ(panel->getList()->getItems().size(), panel->getRows().size());
    const std::string path = cacheOf("GOODS", "XAUUSD");
    // The cache keeps the body as it was received, still packed and keyed.
    EXPECT_EQ(readFile(path), servedFile("XAUUSD.GOODS"));

    // Hiding empties the rows, so what the second request shows has to come from the file; the
    // fetch count stays at 1.
    panel->hidePanel();
    EXPECT_TRUE(panel->getRows().empty());
    ask("XAUUSD", "GOODS");
    EXPECT_EQ(fetches(), 1u);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(valueOf("Code"), "XAUUSD.GOODS");

    // The refresh fetches again and writes the file over.
    writeFile(path, fileOf(std::string("\x01\x00", 2) + "\x04" "Code\x03old"));
    // The planted value appears although the same symbol is already on show, so the file is read
    // again on every such request.
    ask("XAUUSD", "GOODS");
    EXPECT_EQ(valueOf("Code"), "old");
    // A refresh passes over the readable cache file, or the count would stay at 1 and "old" would
    // remain.
    panel->onRefresh();
    settle();
    advance(0);
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(valueOf("Code"), "XAUUSD.GOODS");
    EXPECT_EQ(readFile(path), servedFile("XAUUSD.GOODS"));
    EXPECT_TRUE(takeTips().empty());
}

TEST_F(ContractInformationTest, FuturesAreAskedForByTheirProductAndTheServiceKnowsThem)
{
    // SHFF1 loses its digit, while CMXF1 loses its last two characters and is left with CMX.
    const struct {
        const char* code;
        const char* exchange;
        const char* asked;
    } cases[] = {
        {"SHFF1", "SHF", "SHF/SHFF"}, {"CZCF2", "CZC", "CZC/CZCF"}, {"CMXF1", "CMX", "CMX/CMX"}, {"NYMF0", "NYM", "NYM/NYM"},
    };
    for (const auto& c : cases) {
        ask(c.code, c.exchange);
        EXPECT_EQ(lastFetch(), c.asked);
        EXPECT_TRUE(panel->isVisible()) << c.code;
        EXPECT_EQ(valueOf("Exchange"), c.exchange);
        // The path is built from the code the panel now holds and not from c.code, so the check
        // follows the form the panel keeps.
        EXPECT_TRUE(BinaryReader::IsFileExist(cacheOf(c.exchange, panel->getCode()))) << c.code;
    }
    EXPECT_TRUE(takeTips().empty());
}

TEST_F(ContractInformationTest, AnUnknownSymbolShowsNoDataHidesAndCachesNothing)
{
    ask("NOPE", "GOODS");
    EXPECT_EQ(fetches(), 1u);
    // This tip differs from the one for a failed transfer, which the next test expects.
    EXPECT_EQ(takeTips(), std::vector<std::string>{"noData 5"});
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(BinaryReader::IsFileExist(cacheOf("GOODS", "NOPE")));
}

TEST_F(ContractInformationTest, FailedTransfersAndUnreadableBodiesAreToldAndNeverCached)
{
    for (const auto fault : {peers::ScriptedAnswer::HttpError, peers::ScriptedAnswer::EmptyBody,
                             peers::ScriptedAnswer::ShortBody, peers::ScriptedAnswer::Garbage}) {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        // A queued answer serves one request, so each round meets its own fault and the request
        // after the loop gets the normal reply.
        m_peer.script().queueAnswer("contract", answer);
        ask("EURUSD", "FXCM");
        EXPECT_EQ(takeTips(), std::vector<std::string>{"loadresContractFailed 5"}) << fault;
        EXPECT_FALSE(panel->isVisible()) << fault;
        EXPECT_FALSE(BinaryReader::IsFileExist(cacheOf("FXCM", "EURUSD"))) << fault;
    }
    // The next request asks the service again.
    ask("EURUSD", "FXCM");
    // Four failed requests and this one make five; a cached failure would have kept the count at
    // four.
    EXPECT_EQ(fetches(), 5u);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ContractInformationTest, AnUnreadableCacheFileIsDeletedAndFetchedOnce)
{
    const std::string path = cacheOf("GOODS", "XAGUSD");
    // This text is no gzip stream, so readRows gives no value and the panel turns to the service.
    writeFile(path, "damaged");
    ask("XAGUSD", "GOODS");
    EXPECT_EQ(fetches(), 1u);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(valueOf("Code"), "XAGUSD.GOODS");
    EXPECT_EQ(readFile(path), servedFile("XAGUSD.GOODS"));
    EXPECT_TRUE(takeTips().empty());
}

TEST_F(ContractInformationTest, AnEarlierSymbolsLateReplyIsCachedUnderItsOwnNameAndNotShown)
{
    // Nothing is settled between the two requests, so the first reply is handled when the panel
    // already stands on EURUSD.
    panel->requestInformation("XAUUSD", "GOODS");
    ask("EURUSD", "FXCM");
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(panel->getExchange(), "FXCM");
    EXPECT_EQ(valueOf("Code"), "EURUSD.FXCM");
    // The file name follows the request and not the panel's current symbol, or the gold rows would
    // be stored as EURUSD.
    EXPECT_EQ(readFile(cacheOf("GOODS", "XAUUSD")), servedFile("XAUUSD.GOODS"));
    EXPECT_EQ(readFile(cacheOf("FXCM", "EURUSD")), servedFile("EURUSD.FXCM"));
}

TEST_F(ContractInformationTest, ThePopupFitsItsRowsAndNeverPassesTheRoom)
{
    ask("XAUUSD", "GOODS");
    const engine::Size roomy = panel->getContentSize();
    // The height is the rows plus 60 units, at most 560: rows of 300 units give 360, and rows of
    // 700 stop at 560. All of these are scaled by s().
    float rows = 0;
    for (ScrollViewItem* item : panel->getList()->getItems())
        rows += item->getContentSize().height;
    EXPECT_EQ(roomy.width, 640 * s());
    EXPECT_FLOAT_EQ(roomy.height, std::min(rows + 60 * s(), 560 * s()));

    // The room is now the smaller limit both ways, so the popup takes it exactly and the list is
    // laid out anew, with no row lost or doubled.
    panel->setContentSize(engine::Size(500, 120));
    EXPECT_EQ(panel->getContentSize(), engine::Size(500, 120));
    EXPECT_EQ(panel->getList()->getViewSize().width, 500 - 20 * s());
    EXPECT_EQ(panel->getRows().size(), panel->getList()->getItems().size());
}

}  // namespace
