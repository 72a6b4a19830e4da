// Writes the first corpus of every fuzz target, each file made by our own
// writers: fuzz_seeds <corpus folder> <generated resources folder>.
#include "engine/audio/SoundFiles.h"
#include "installer/skin/BmpBytes.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"
#include "support/PackBytes.h"
#include "support/MessageFields.h"
#include "support/PictureBytes.h"

#include "Classes/Common/Base64.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/LayoutTemplateJson.h"
#include "Classes/DataBase/SettingData.h"
#include "engine/core/PlistWriter.h"
#include "engine/core/Value.h"
#include "floater/data/AutostartEntry.h"
#include "netcore/MsgPacket.h"
#include "netcore/Scramble.h"
#include "netcore/packer.h"

#include <minizip/zip.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// main sets this before calling a seed function. Targets get a subfolder each, while zipSeeds and
// soundSeeds also put scratch files directly in it and remove them after reading them back.
fs::path s_corpus;

// Files land in <corpus>/<target>/<name>. The stream is a temporary, so the file is flushed and
// closed at the end of the statement, and a second call with the same target and name replaces the
// first file.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(s_corpus / target);
    std::ofstream(s_corpus / target / name, std::ios::binary) << bytes;
}

// Copies by iterator range, so zero bytes inside a binary seed survive the change to a string.
void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened gives an empty string, not an error. A caller that puts a selector
// byte in front then writes a seed of that byte alone.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the length from the packet, not from a terminator, because integers and doubles in the
// body contain zero bytes.
std::string bodyOf(const MsgPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.data()), packet.length());
}

// Does the GatewayFrames target's work backwards: it scrambles each body with the link key and
// then frames it, where the target cuts frames and then unscrambles.
void gatewaySeeds()
{
    // Must stay equal to the key in the GatewayFrames target. With another key the frames would
    // still be cut, but their bodies would unscramble to noise and the field readers would get no
    // meaningful message.
    const std::string key = "3141592653";
    MsgPacket quote;
    quote.resetCmd16(2001);
    quote.writeString("EURUSD");
    quote.writeDouble(1.0825);
    quote.writeInt64(1700000000);
    quote.writeUInt32(7);
    MsgPacket wide;
    // 70001 is above 65535, so this id cannot be held in 16 bits and the seed really needs the
    // 32-bit command form.
    wide.resetCmd32(70001);
    wide.writeUInt8(1);
    wide.writeUInt16(500);
    wide.writeString("text");
    std::string stream;
    for (const MsgPacket* packet : {&quote, &wide}) {
        // A copy, because xorBuffer changes the bytes in place. It has to run before pack, since
        // the target unscrambles the body after the frame has been taken off.
        std::string body = bodyOf(*packet);
        xorBuffer(reinterpret_cast<uint8_t*>(body.data()), uint32_t(body.size()), key);
        stream += sockfw::ext::packer::pack(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
    }
    // A frame without a message at the end of the stream, so that parse has something to report
    // through its idle frame count.
    stream += sockfw::ext::packer::idleFrame();
    seed("GatewayFrames", "two-messages-and-idle", stream);
}

void cmdPacketSeeds()
{
    CCmdPacket stream(256);
    // The values need the width they are written with: 300 does not fit in 8 bits and 70000 does
    // not fit in 16, so a read of the wrong width shows up as a different number.
    stream.writeUInt8(3);
    stream.writeUInt16(300);
    stream.writeUInt32(70000);
    stream.writeString8("name");
    stream.writeString16("a longer text");
    stream.writeUInt64(1);
    // One zero byte goes ahead of the packet, so the packet's own data starts at offset 1 of the
    // seed.
    seed("CmdPacket", "records", std::string(1, '\0') +
                                     std::string(reinterpret_cast<const char*>(stream.getData()), stream.getLength()));
}

void packSeeds()
{
    // The two names are among those that the ExtendFile target looks up, so its lookups have
    // entries to find. It also asks for "abc", which here is the content of an entry and not a
    // name.
    std::string pack;
    // The 2 matches the two entries appended below; change both together.
    putPackNumber(pack, 2, 4);
    putPackEntry(pack, "a", "abc");
    putPackEntry(pack, "res/database/config.xc", "hi");
    seed("ExtendFile", "two-entries", pack);
}

void databaseSeeds(const fs::path& generated)
{
    // The reader is stored as a raw byte of value 0 to 5, not as a digit character. config.xc
    // appears twice because two readers get the same file.
    const struct {
        char reader;
        const char* file;
    } tables[] = {{0, "config.xc"}, {1, "config.xc"}, {2, "language.xc"}, {3, "SkinColor.xc"},
                  {4, "TradingPeriodConfig.xc"}, {5, "tcCode.xc"}};
    // The number in the seed's name keeps the two config.xc seeds apart, as "0-config.xc" and
    // "1-config.xc". Without it the second would overwrite the first.
    for (const auto& table : tables)
        seed("DataBases", std::to_string(int(table.reader)) + "-" + table.file,
             std::string(1, table.reader) + fileBytes(generated / "database" / table.file));
    // Reader 6 gets a short document written here, so this seed does not depend on the generated
    // folder.
    seed("DataBases", "6-articles",
         std::string(1, 6) + "<?xml version=\"1.0\"?><root><article id=\"1\" title=\"Gold\">up</article></root>");
}

// One tiny picture per format. The pixel data has to agree with the size and depth given beside
// it, so a change to one needs a change to the other.
void pictureSeeds()
{
    PngPicture rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // 2 x 2 pixels of 4 channels at one byte each make 16 bytes.
    rgba.rows = Bytes(16, 0x80);
    const Bytes png = pngBytes(rgba);
    seed("Picture", "rgba.png", png);
    const std::string pngText(png.begin(), png.end());
    // The same PNG inside gzip, which leads a reader through unpacking first and picture decoding
    // second.
    seed("Picture", "rgba.png.gz", compressed(pngText));
    seed("Picture", "grey.jpg", jpegBytes(4, 4, 1, Bytes(16, 0x40), 90));
    seed("Picture", "grey.tif", tiffGreyBytes(2, 2, Bytes(4, 0x10)));
    // 2 x 2 pixels of 24 bits take 2 * 2 * 3 = 12 bytes.
    seed("Picture", "rgb.tga", tgaBytes(2, 2, 2, 24, true, Bytes(12, 0x20)));
    // One run-length packet covers the picture: in 0x83 the top bit marks a run and the low seven
    // bits give 3, plus 1, so 4 pixels. The single 32-bit pixel 1, 2, 3, 4 is repeated for the 2 x
    // 2 area.
    seed("Picture", "rle.tga", tgaBytes(10, 2, 2, 32, false, Bytes{0x83, 1, 2, 3, 4}));
    // DXT1 stores a block of 4 x 4 pixels in 8 bytes, so this picture is exactly one block.
    seed("Picture", "dxt1.dds", ddsBytes("DXT1", 4, 4, 1, Bytes(8, 0x55)));
    seed("Picture", "rgba.pvr", pvr3Bytes(pvr3ChannelFormat("rgba", {8, 8, 8, 8}), 2, 2, 1, Bytes(16, 0x7F)));
    seed("Picture", "etc.pkm", pkmBytes(4, 4, Bytes(8, 0x33)));
    seed("Picture", "atc.ktx", ktxBytes(0x8C92, 4, 4, {Bytes(8, 0x11)}));

    // The explicit length 3 keeps the zero byte; built from the bare literal, the string would
    // stop after two bytes. The rectangle ends at 7,7 and so lies inside 10 by 8, the first two
    // bytes.
    seed("NinePatch", "inner", std::string("\x0A\x08\x00", 3) + "{{1,1},{6,6}}");
    // The rectangle is as large as the first two bytes, 0x0A and 0x08, say: 10 by 8.
    seed("NinePatch", "whole", std::string("\x0A\x08\x00", 3) + "{{0,0},{10,8}}");
    seed("NinePatch", "rotated", std::string("\x0C\x06\x01", 3) + "{{2,1},{5,8}}");
}

void compressedSeeds()
{
    // One letter 200 times packs very small, so the seeds are short but unpack to much more than
    // their own size.
    const std::string text(200, 'q');
    const Bytes gzip = compressed(text);
    seed("Compressed", "text.gz", gzip);
    const Bytes zlib = compressed(text, true);
    seed("Compressed", "text.zlib", zlib);
    // The ccz container: "CCZ!", compression type 0 (zlib), version 2,
    // reserved, then the big-endian length and the zlib stream.
    Bytes ccz;
    appendText(ccz, "CCZ!");
    putBigEndian(ccz, 0, 2);
    putBigEndian(ccz, 2, 2);
    putBigEndian(ccz, 0, 4);
    // This is the length of the unpacked text, not of the zlib stream: 200 is written as 00 00 00
    // C8. It completes a header of 4 + 2 + 2 + 4 + 4 = 16 bytes.
    putBigEndian(ccz, text.size(), 4);
    // Takes the zlib form, not the gzip one, to agree with compression type 0 in the header.
    append(ccz, zlib);
    seed("Compressed", "text.ccz", ccz);
}

void propertyListSeeds()
{
    using namespace engine;
    // The maps are built from the inside out: a frame, then the map of frames by name, then the
    // root. Between them they hold text, truth values, whole numbers and fractions.
    ValueMap frame;
    frame["frame"] = Value("{{0,0},{16,16}}");
    frame["rotated"] = Value(false);
    frame["count"] = Value(3);
    frame["scale"] = Value(1.5);
    ValueMap frames;
    frames["a.png"] = Value(frame);
    ValueMap root;
    root["frames"] = Value(frames);
    root["list"] = Value(ValueVector{Value(1), Value("two"), Value(true)});
    seed("PropertyList", "sheet.plist", plistTextForMap(root));
    // The list seed has a byte of value 1 in front of its text; the dictionary seed above has no
    // such prefix.
    seed("PropertyList", "list.plist", std::string("\x01") + plistTextForVector(ValueVector{Value(1), Value(2.5)}));
}

void settingsSeeds()
{
    seed("Settings", "settings.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n    <user>trader</user>\n"
         "    <count>3</count>\n    <remember>true</remember>\n    <blob>aGk=</blob>\n</userDefaultRoot>\n");
}

// minizip writes to a path, so the archive is built as a scratch file and read back as a seed.
void zipSeeds()
{
    const fs::path path = s_corpus / "entries.zip";
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const char* name : {"a.txt", "folder/", "folder/b.txt"}) {
        zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        // A name that ends in "/" stands for a folder and gets no content, while "a.txt" gets
        // "content of a.txt".
        const std::string content = std::string(name).back() == '/' ? "" : "content of " + std::string(name);
        zipWriteInFileInZip(zip, content.data(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    // Must come before the file is read back: closing writes the central directory, without which
    // the archive has no list of its entries.
    zipClose(zip, nullptr);
    seed("ZipEntries", "three-entries.zip", fileBytes(path));
    fs::remove(path);
}

// Takes two finished sounds from the generated folder and makes the others through scratch files
// in the corpus folder, which are removed so that they do not lie beside the target folders.
void soundSeeds(const fs::path& generated)
{
    for (const char* name : {"click.mp3", "alert.mp3"})
        seed("SoundMp3", name, fileBytes(generated / "audio" / name));
    const fs::path mp3 = s_corpus / "silent.mp3";
    writeSilentMp3(mp3, 4, true);
    seed("SoundMp3", "silent-stereo.mp3", fileBytes(mp3));
    fs::remove(mp3);
    const fs::path ogg = s_corpus / "tone.ogg";
    for (int channels : {1, 2}) {
        // The same path serves both rounds, so each tone must be read back before the next is
        // written. The channel count in the seed's name keeps them apart as tone1.ogg and
        // tone2.ogg.
        writeOggTone(ogg, channels, 22050, 3000);
        seed("SoundOgg", "tone" + std::to_string(channels) + ".ogg", fileBytes(ogg));
    }
    fs::remove(ogg);
}

void jsonSeeds()
{
    // Runs before toJsonText, so the settings seed is made from the initialised items.
    SettingData::getInstance()->initItems();
    seed("JsonReplies", "settings.json", SettingData::getInstance()->toJsonText(true));
    rapidjson::Document root;
    root.SetObject();
    std::vector<ChartLayoutTemplate> templates(2);
    templates[0].code = "EURUSD";
    templates[1].code = "XAUUSD";
    serializeLayoutTemplates("layouts", root, templates);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    root.Accept(writer);
    seed("JsonReplies", "layouts.json", std::string(text.GetString(), text.GetSize()));
    // A few symbols are enough to show the fuzzer the list's shape.
    std::vector<GeneratedSymbol> symbols = generatedSymbols(0);
    // Cuts the list but never lengthens it: 100 symbols become 6, while 4 stay 4. A plain resize
    // to 6 could append empty symbols.
    symbols.resize(std::min<size_t>(symbols.size(), 6));
    seed("JsonReplies", "symbols.json", symbolListJson(symbols));
    seed("JsonReplies", "hot-symbols.json", R"({"data":[{"code":"600000","exchange":"SH"},{"code":"EURUSD","exchange":"FX"}]})");
    seed("JsonReplies", "live-event.json", R"({"title": "Fed decision", "is_live": 1})");
    seed("JsonReplies", "releases.json",
         R"({"status": 200, "message": "OK", "data": [{"pub_time_unix": 1767261600, "pub_time": "2026-01-01",)"
         R"( "name": "Non-farm", "actual": "210", "consensus": "180", "previous": "150"}]})");
}

// A quote record: eight prices around the last one and two numbers.
Fields& quoteFields(Fields& fields, int64_t last)
{
    // The order of the values is the order on the wire. For a last price of 2350000000 they begin
    // 2350000000, 2349999900, 2350000100; the fourth is 5000 whatever the price. The cast on it is
    // needed because a braced list in a range loop must hold one type.
    for (int64_t value : {last, last - 100, last + 100, int64_t(5000), last + 900, last, last - 900, last - 50})
        fields.i64(value);
    // Returns the object it was given, so that a caller can go on appending, as the quote seed
    // does with two more fields.
    return fields.u32(7).u32(0);
}

// One alert record without what precedes it. The list and the trigger message share it, so a
// change here alters both seeds.
Fields& alertFields(Fields& fields)
{
    return fields.u8(0).u32(42).u32(3).text("XAUUSD.GOODS").u32(0).i64(2400500000).i64(-9999999999999999LL);
}

// One report record, used in two messages: 30007 has it straight after a 32-bit 42, and 30022 has
// a 16-bit 1 between the two.
Fields& demoReportFields(Fields& fields)
{
    fields.text("D100001").text("1").text("XAUUSD").text("GOODS").f64(2350.5).i64(1).u8('0').u8('B');
    fields.i64(1).i64(0).i64(1700000000000).i64(0).i64(0);
    return fields.f64(2350.5).u8('2').f64(0).i64(0).f64(0).u16(0).f64(0).f64(0).f64(100);
}

// The number given to Fields is the opcode. These seeds carry no selector byte, because the target
// offers the same bytes to the quote dispatcher and to the trade dispatcher.
void gatewayMessageSeeds()
{
    const std::string target = "GatewayMessages";
    Fields quote(10005);
    quoteFields(quote.text("XAUUSD.GOODS"), 2350000000).u32(1).u8(0);
    seed(target, "quote", quote.str());
    Fields bars(10007);
    // The 32-bit 2 matches the two passes of the loop below. Each pass adds six 64-bit values, 48
    // bytes, beginning with a time; the two times are 60 seconds apart.
    bars.text("XAUUSD.GOODS").u8(1).u32(2);
    for (int64_t time : {int64_t(1700000000), int64_t(1700000060)})
        bars.i64(time).i64(2351000000).i64(2350000000).i64(2349000000).i64(2350500000).u64(10);
    seed(target, "bars", bars.str());
    seed(target, "short-quote", Fields(10021).text("EURUSD.FXCM").u32(3).i64(1085000).i64(1080000).str());
    // The list and the trigger have the same opcode, 10017, and differ in the 16-bit field after
    // it: 1 here, 5 for the trigger, which also has a quote record behind its alert.
    Fields list(10017);
    seed(target, "alert-list", alertFields(list.u16(1).u16(1)).str());
    Fields trigger(10017);
    seed(target, "alert-trigger", quoteFields(alertFields(trigger.u16(5)), 2401000000).str());
    seed(target, "user-news",
         Fields(21107).u16(1).u16(1).text("n1").text("title").text("text").text("https://example.org/")
             .u32(1700000000).u8(0).u8(1).u8(0).str());
    Fields report(30007);
    seed(target, "demo-report", demoReportFields(report.u32(42)).str());
    Fields orders(30022);
    seed(target, "demo-orders", demoReportFields(orders.u32(42).u16(1)).str());
    seed(target, "demo-account",
         Fields(30010).u32(42).f64(100000).f64(2350).u32(1).f64(100010).f64(97660).f64(10).str());
    seed(target, "bank-balance", Fields(4015).text(R"({"return_code":0,"cur_account_balance":50000000})").str());
}

// Passes the size along, so strings with zero bytes, such as the four-zero position below, are
// encoded in full.
std::string base64Of(const std::string& bytes)
{
    return Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void signInReplySeeds()
{
    const std::string target = "SignInReplies";
    // The first byte picks the reply.
    auto reply = [&target](const std::string& name, char which, const Fields& fields) {
        // The selector is written as a raw byte, and the fields follow without an opcode.
        seed(target, name, std::string(1, which) + fields.str());
    };
    reply("login", 0,
          Fields().u16(1).u32(0).u32(42).text("session").text("127.0.0.1").u16(9).text("trade").text("127.0.0.1")
              .u16(9).u8(0).text("centre").text("").text("profile"));
    // Shares selector 0 with the accepted login. The first 16-bit field tells them apart, 1 there
    // and 7 here, and different fields follow it.
    reply("login-refused", 0, Fields().u16(7).text("visitor1").text(R"({"status":3,"message":"no"})"));
    reply("fast-register", 1, Fields().u16(1).text("visitor1").text("pw").text("profile"));
    reply("register", 2, Fields().u16(200).text(R"({"data":{"mobile_masked":"138****0000"}})"));
    const std::string position(4, '\0');
    // The first five bytes are a 1 in four bytes, low byte first, and then 0x0C, which is 12, the
    // length of "XAUUSD.GOODS". The explicit 5 keeps the zeros in the literal.
    const std::string members = std::string("\1\0\0\0\x0C", 5) + "XAUUSD.GOODS";
    // The binary values go in as Base64, whose characters need no escaping inside a JSON string.
    // Placed there raw, the zero bytes would make the document invalid.
    const std::string document = R"({"setting":{"skin":1,"version":3},"1":{"XAUUSD.GOODS":")" + base64Of(position) +
                                 R"("},"6":{"metals":")" + base64Of(position) + R"("},"7":{"metals":")" +
                                 base64Of(members) + R"("}})";
    reply("all-download", 3, Fields().u16(1).text(document));
    // Raw bytes have no length of their own, so the 32-bit 3 before them announces the three bytes
    // of "abc".
    reply("drawing-download", 4,
          Fields().u16(1).text("XAUUSD.GOODS").u32(1).u32(2).u32(1).u64(77).u32(3).bytes("abc"));
    reply("drawing-upload", 5, Fields().u16(1).u64(5).text("XAUUSD.GOODS").u32(1));
    reply("setting-change", 6, Fields().u16(1).u64(4));
    reply("favorite-add", 8, Fields().u16(1).u8(1).text("XAUUSD.GOODS"));
}

void bankSeeds()
{
    // The J in the raw string delimiters is needed: "Au(T+D)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string in the middle of the text.
    seed("BankReplies", "customer.json",
         R"J({"return_code":0,"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":1,)J"
         R"J("card_no":"6222","medium_id":"621","bindMediumIdList":[{"bind_medium":"6222"}],)J"
         R"J("customer_detail":[{"contract_id":"Au(T+D)","icbc_long_margin_rate":1500}]})J");
    // actual_row says 2 while position_detail holds one element, so a reader meets a row count
    // that differs from the array's length.
    seed("BankReplies", "positions.json",
         R"J({"actual_row":2,"position_detail":[{"contract_id":"Au(T+D)","long_position":2,)J"
         R"J("long_position_average":46012,"short_position":1,"stop_loss_and_profits":[{"tradeDirection":2,"id":7}]}]})J");
    seed("BankReplies", "storage.json",
         R"J({"actual_row":1,"storage_detail":[{"contract_id":"Au99.99","variety_id":"AU","total_storage":5}]})J");
    // The amount of 5000000000 is above 4294967295 and so needs more than 32 bits.
    seed("BankReplies", "transfers.json",
         R"J({"actual_row":2,"discrepancy_detail":[{"client_id":1,"icbc_serial_no":"S1","amount":5000000000}]})J");
    seed("BankReplies", "fees.json", R"J({"actual_row":2,"fee_detail":[{"trade_date":"2024-03-01","io_fee":3}]})J");
    seed("BankReplies", "statement.json",
         R"J({"debt":5,"delivery_detail":[{"delivery_id":"AU"}],"contract_detail":[{"contract_id":"Au(T+D)"}]})J");
}

void channelSeeds()
{
    // One message in host byte order: kind, id (or data word), byte count,
    // the bytes.
    auto message = [](uint32_t kind, uint32_t id, const std::string& bytes) {
        std::string out;
        // Three words of 4 bytes make a 12-byte header. The window message is only that header
        // with a count of 0, and the other is 12 + 9 = 21 bytes.
        for (uint32_t word : {kind, id, uint32_t(bytes.size())})
            out.append(reinterpret_cast<const char*>(&word), sizeof word);
        return out + bytes;
    };
    seed("MessageChannel", "window-message", message(1, 0x8001, ""));
    // The count of 9 takes in the eight characters of "log line" and the zero byte after them.
    seed("MessageChannel", "copy-data", message(2, 1, std::string("log line\0", 9)));
}

}  // namespace

// Two bar records, packed as a history file; a file name of the gateway's reply.
void historyFileSeeds()
{
    // Twelve values, written low byte first on any host, give 96 bytes: two records of six 64-bit
    // values. The first value of each is its time, and the second record is 60 seconds later.
    std::string records;
    for (int64_t value : {1700000000ll, 2010000000ll, 2000000000ll, 1990000000ll, 2005000000ll, 1200ll,
                          1700000060ll, 2020000000ll, 2005000000ll, 2000000000ll, 2015000000ll, 900ll})
        for (int byte = 0; byte < 8; ++byte)
            records.push_back(char(uint64_t(value) >> (8 * byte)));
    seed("HistoryFile", "two-bars.gz", compressed(records));
    // The two long numbers in the name are the times of the two bars above.
    seed("HistoryFile", "name", std::string("f3.1.1700000000.1700000060.3"));
    // The same bars as a K-line list of the one-minute and the 2-hour chart.
    seed("ChartFeed", "minutes", std::string(1, '\x01') + records);
    // The chart seeds hold the records unpacked behind one byte, 0x01 or 0x10, whereas the history
    // file seed is compressed and has no such byte.
    seed("ChartFeed", "two-hours", std::string(1, '\x10') + records);
}

// A drawing file of a horizontal line and a text fixed to the view, and the
// same drawings as a server copy.
void drawingFileSeeds()
{
    // Writes the given number of bytes, low byte first, so le(3, 2) is 03 00.
    auto le = [](uint64_t value, int bytes) {
        std::string out;
        for (int byte = 0; byte < bytes; ++byte)
            out.push_back(char(value >> (8 * byte)));
        return out;
    };
    // The pieces add up to 1 + 4 + 2 + 1 + 4 + 4 = 16 bytes.
    const std::string line = std::string("\x01", 1) + le(0x40000000, 4) + le(3, 2) + std::string("\x81", 1) +
                             le(1700000000, 4) + le(0x44e11000, 4);
    // The le(5, 2) is the length of "fixed" and must follow any change of that word. The whole
    // drawing is 31 bytes.
    const std::string text = std::string("\x16", 1) + le(0x40000000, 4) + le(3, 2) + std::string("\x01", 1) +
                             le(33, 4) + le(0x3e800000, 4) + le(5, 2) + "fixed" + le(0, 4) + le(0, 4);
    // Ten bytes shared by both forms; the last two hold 2, the number of drawings that follow.
    const std::string head = le(5, 4) + le(7, 4) + le(2, 2);
    // The local form puts a 4-byte number and a 4-byte length, 16 and then 31, before each
    // drawing, for 10 + 8 + 16 + 8 + 31 = 73 bytes. The server copy leaves both out and has 57.
    seed("DrawingFile", "local", head + le(10000000, 4) + le(line.size(), 4) + line + le(10000001, 4) +
                                     le(text.size(), 4) + text);
    seed("DrawingFile", "server-copy", head + line + text);
}

void floaterSeeds()
{
    seed("FloaterText", "plain.desktop", autostartEntryText("/opt/q/QuorvanFloater"));
    // The path gathers characters with a meaning of their own in an entry: blank, percent, quote,
    // dollar, backquote, backslash and a line break. The FloaterText target checks that such a
    // path reads back unchanged.
    seed("FloaterText", "quoted.desktop", autostartEntryText("/opt/my q/100%/a\"b$c`d\\e\nf/QuorvanFloater"));
    // A bare path instead of an entry, with two characters of three UTF-8 bytes each, for the
    // conversions between UTF-8 and wide text.
    seed("FloaterText", "chinese.txt", "/home/\xE9\xBB\x84\xE9\x87\x91/QuorvanFloater");
    const std::string push = R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "n1",)"
                             R"( "time": "2026-12-16 09:30:00", "data": {"content": "<p>Gold<br/>up</p>", "pic": ""}})";
    seed("FloaterInputs", "news-push.json", push);
    // Once ended every floater: a line-break tag left open before 30,000
    // blanks, and a server entry of 30,000 characters.
    seed("FloaterInputs", "open-line-break.json",
         R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "n2", "time": "",)"
         R"( "data": {"content": "<br)" + std::string(30000, ' ') + R"(x"}})");
    // Longer than common fuzzer inputs, but well under the 262144 bytes that the FloaterInputs
    // target sets as its limit. That target aborts if a part of the split entry is empty or still
    // has a colon.
    seed("FloaterInputs", "server-entry.txt", std::string(30000, '1') + ":8080");
    seed("FloaterInputs", "favorite.json",
         R"({"skin": 1, "language": 0, "inverseColor": false, "favorite": [{"code": "XAUUSD", "exchange": "GOODS",)"
         R"( "cn": "\u9ec4\u91d1", "decimal": 2}]})");
}

// The calendar's and the news flash's replies (first byte: 0 releases,
// 1 events, 2 holidays, 3 news).
void calendarSeeds()
{
    const std::string target = "CalendarReplies";
    seed(target, "releases", std::string(1, '\0') +
                                 R"({"status": 200, "data": [{"indicator_id": 77, "data_id": 3001, "affect": 0,)"
                                 R"( "star": 4, "previous": "0.9", "consensus": "1.0", "actual": "1.2", "unit": "%",)"
                                 R"( "country": "Japan", "time_period": "Q4", "indicator_name": "GDP",)"
                                 R"( "pub_time": "2025-01-10 07:50:00", "pub_time_unix": 1736466600}]})");
    // Once ended the program: a first element that is no object.
    seed(target, "releases-first-no-object",
         std::string(1, '\0') + R"({"data": [1, {"pub_time": "2025-01-10 07:50:00", "actual": "1"}]})");
    seed(target, "events", std::string(1, '\1') +
                               R"({"data": [{"id": 9, "time_status": "", "event_time": "2025-01-10 09:30:00",)"
                               R"( "country": "US", "region": "", "star": 3, "event_content": "Speech"}]})");
    // The first element is a string here, where the releases seed above has a number.
    seed(target, "events-first-no-object", std::string(1, '\1') + R"({"data": ["e", {"event_time": "2025-01-10"}]})");
    seed(target, "holidays", std::string(1, '\2') +
                                 R"({"data": [{"id": 1, "date": "2025-01-10", "country": "JP", "name": "Holiday",)"
                                 R"( "exchange_name": "TSE", "rest_note": "closed"}]})");
    // One item of each type: type 0 with marked-up content and type 1 with figures. Its "actual"
    // is the text "nan", which C's number parsing accepts as a value that is not a number.
    seed(target, "news-page",
         std::string(1, '\3') +
             R"({"status": 200, "data": [{"id": "n1", "time": "2025-01-10 07:30:00", "type": 0, "channel": [1],)"
             R"( "data": {"content": "<b>Gold</b> up<br/>now"}}, {"id": "n2", "time": "2025-01-10 07:20:00",)"
             R"( "type": 1, "channel": [1], "data": {"country": "US", "name": "CPI", "actual": "nan",)"
             R"( "consensus": "3.1", "data_id": 12}}]})");
    // Once ended every client: a line-break tag left open before 30,000
    // blanks, and an actual far out of the int range.
    seed(target, "news-open-line-break",
         std::string(1, '\3') + R"({"id": "n3", "type": 0, "channel": [1], "action": 1, "data": {"content": "<br)" +
             std::string(30000, ' ') + R"(x"}})");
    // The figure is a JSON number, while the consensus is text. Times 100 it is 2147483648, one
    // more than the largest 32-bit int.
    seed(target, "news-huge-actual",
         std::string(1, '\3') + R"({"id": "n4", "type": 1, "data": {"actual": 21474836.48, "consensus": "1"}})");
}

// The installer skin's pictures (first byte: 0 ".bmp", 1 ".png", 2 ".gif")
// and layouts.
void skinSeeds()
{
    using skintest::Pixel;
    const std::vector<Pixel> quad = {Pixel{0, 0, 255, 255}, Pixel{0, 255, 0, 128}, Pixel{255, 0, 0, 0},
                                     Pixel{9, 9, 9, 255}};
    seed("SkinPicture", "bottom-up-24.bmp", std::string(1, 0) + skintest::bmpBytes(2, 2, 24, quad));
    seed("SkinPicture", "top-down-32.bmp", std::string(1, 0) + skintest::bmpBytes(2, 2, 32, quad, true));
    // The Bmp target gets the same pictures without the selector byte that SkinPicture has in
    // front.
    seed("Bmp", "bottom-up-24.bmp", skintest::bmpBytes(2, 2, 24, quad));
    seed("Bmp", "top-down-32.bmp", skintest::bmpBytes(2, 2, 32, quad, true));
    PngPicture rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = Bytes(16, 0x80);
    const Bytes png = pngBytes(rgba);
    seed("SkinPicture", "rgba.png", std::string(1, 1) + std::string(png.begin(), png.end()));
    seed("SkinLayout", "background.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Window size=\"615,415\" bkcolor=\"#c5c5c5\" windowtype=\"transparent\" roundcorner=\"8,8\">\n"
         "  <Font name=\"微软雅黑\" size=\"40\" tag=\"font3\"/>\n"
         "  <Image id=\"1\" path=\"a.bmp\" pos=\"0,0,0,0,615,415\" alpha=\"128\" rotation=\"30\" gray=\"true\"/>\n"
         "  <String text=\"安装\" font=\"font3\" color=\"5ba900\" format=\"37\" pos=\"3,0,20,10,60,20\" fontTag=\"1\"/>\n"
         "  <Button pos=\"1,0,40,8,10,10\" text=\"x\"><Item/></Button>\n"
         "</Window>\n");
}

// A record as an installation writes it, then its file list in UTF-16.
void installListSeeds()
{
    // Builds the list as UTF-16 with the low byte first by putting a zero after each character,
    // which is right only for ASCII names. "res/" becomes 8 bytes, and its line break adds 0A 00.
    std::string list;
    for (const char* name : {"crashsend", "res.ext", "Quorvan", "QuorvanFloater", "res/", "res/a"}) {
        for (const char* c = name; *c != '\0'; ++c)
            list += std::string(1, *c) + std::string(1, '\0');
        list += std::string("\n\0", 2);
    }
    // The byte 0xFF parts the record from the list. It cannot occur in UTF-8 text, so it cannot be
    // taken for part of a path in the record.
    seed("InstallLists", "installed",
         "AppPath=/home/u/.local/share/Tessal/Quorvan/Quorvan\nInstDir=/home/u/.local/share/Tessal/Quorvan\n"
         "DisplayVersion=2.3.5.0\nEntry=/home/u/Desktop/Quorvan.desktop\n\xFF" + list);
    // "..", a NUL, "/x": a name whose parts a check sees as one.
    seed("InstallLists", "climbing", std::string("InstDir=/a/../b\n\xFF") + std::string(".\0.\0\0\0/\0x\0\n\0", 12));
}

// Returns 2 on a wrong argument count, before anything is written. The seed functions write to
// separate names and do not read each other's files.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <corpus folder> <generated resources folder>\n", argv[0]);
        return 2;
    }
    s_corpus = argv[1];
    // Needed before the zip and sound seeds, whose scratch files are opened directly in this
    // folder without passing through seed. An existing folder is accepted; a failure throws.
    fs::create_directories(s_corpus);
    const fs::path generated = argv[2];
    gatewaySeeds();
    cmdPacketSeeds();
    packSeeds();
    databaseSeeds(generated);
    pictureSeeds();
    compressedSeeds();
    propertyListSeeds();
    settingsSeeds();
    zipSeeds();
    soundSeeds(generated);
    channelSeeds();
    jsonSeeds();
    historyFileSeeds();
    drawingFileSeeds();
    gatewayMessageSeeds();
    signInReplySeeds();
    bankSeeds();
    floaterSeeds();
    calendarSeeds();
    skinSeeds();
    installListSeeds();
    return 0;
}
