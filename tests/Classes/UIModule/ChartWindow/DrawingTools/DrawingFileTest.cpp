// The drawing file of a pane's view: its name per code and period key, its
// bytes, the 50 drawings it keeps, loading it, the server's list and copy,
// and the records that no tool takes.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHorizontalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "engine/core/FileUtils.h"
#include "support/TempFolder.h"

#include <filesystem>

using namespace engine;

namespace {

constexpr const char* kGold = "XAUUSD.GOODS";

std::string hexOf(const std::string& bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02x" : " %02x", unsigned(uint8_t(c)));
        text += byte;
    }
    return text;
}

std::string le32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char(uint8_t(value >> (8 * i))));
    return bytes;
}

std::string le16(uint16_t value)
{
    return std::string{char(uint8_t(value)), char(uint8_t(value >> 8))};
}

// A record of the type with its points (time, price).
DrawingToolRecord recordOf(int type, std::vector<std::pair<uint32_t, float>> points)
{
    DrawingToolRecord record;
    record.type = type;
    record.lineWidth = 2;
    record.colorIndex = 3;
    for (const auto& [time, price] : points) {
        DrawingCtrlPoint point;
        point.time = time;
        point.price = price;
        record.points.push_back(point);
    }
    return record;
}

std::string stored(const DrawingToolRecord& record)
{
    CCmdPacket stream;
    stream.initEmpty();
    DrawingRecordStream::write(stream, record);
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// A local file: period key, version, then (id, stored form) entries.
std::string localFile(int key, uint32_t version, const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    std::string bytes = le32(uint32_t(key)) + le32(version) + le16(uint16_t(entries.size()));
    for (const auto& [id, body] : entries)
        bytes += le32(id) + le32(uint32_t(body.size())) + body;
    return bytes;
}

class DrawingFileTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        UserData::getInstance()->setUserDir("u42");
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingLineTools::install();
        pane = ChartWindow::create("", "", Size(800, 500));
        scene->addChild(pane);
        pane->setStock(StockData::getInstance()->getStockInfo(kGold), false);
        ASSERT_EQ(pane->getCode(), kGold);
        tools.reset(DrawingToolManager::create(view, pane));
        ASSERT_NE(tools, nullptr);
        tools->setPeriodKey(5);
        tools->resize(1000, 500);
    }

    void TearDown() override
    {
        tools.reset();
        pane->removeFromParent();
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingToolsTest::TearDown();
    }

    std::string path() const { return folder.path() + "/u42/drawing/" + kGold + "/draw5"; }
    void writeLocal(const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
        writeWholeFile(path(), bytes);
    }
    // The types of the tools, in list order.
    std::vector<int> toolTypes() const
    {
        std::vector<int> types;
        for (const DrawingBase* tool : tools->getTools())
            types.push_back(tool->getType());
        return types;
    }
    std::vector<std::string> noticeKeys() const
    {
        std::vector<std::string> keys;
        if (RemindManagerPanel::exists())
            for (RemindPanel* remind : RemindManagerPanel::getInstance()->getReminds())
                keys.push_back(remind->getKey());
        return keys;
    }

    TempFolder folder;
    ChartWindow* pane = nullptr;
    const DrawingToolRecord horizontal = [] {
        DrawingToolRecord record = recordOf(DRAW_HORIZONTAL_LINE, {{1700000000, 1800.5f}});
        record.locked = true;
        return record;
    }();
};

}  // namespace

TEST_F(DrawingFileTest, TheFileIsNamedAfterTheCodeAndThePeriodKeyOrKeyOneWhenShared)
{
    tools->beginLoad();
    EXPECT_EQ(tools->getFileName(), "drawing/XAUUSD.GOODS/draw5");
    EXPECT_EQ(tools->localPath(), path());
    ASSERT_FALSE(poster.names.empty());
    EXPECT_EQ(poster.names.back(), UserDataNet::kDrawingDownload);

    SettingData::getInstance()->sameDrawTool.set(true);
    tools->beginLoad();
    EXPECT_EQ(tools->getFileName(), "drawing/XAUUSD.GOODS/draw1");
}

TEST_F(DrawingFileTest, ALockedHorizontalLineIsTheOnlyEntryOfItsFile)
{
    tools->beginLoad();
    tools->setServerVersion(7, false);
    tools->setPeriodKey(5);
    DrawingToolRecord record = horizontal;
    record.id = 10000000;
    tools->loadServerList(7, {{10000000, stored(record)}});
    ASSERT_EQ(toolTypes(), std::vector<int>{DRAW_HORIZONTAL_LINE});
    EXPECT_TRUE(tools->getTools()[0]->isLocked());
    tools->setChanged(true);
    tools->saveDrawingTools(false);
    EXPECT_EQ(hexOf(readWholeFile(path())), "05 00 00 00 07 00 00 00 01 00 80 96 98 00 10 00 00 00 "
                                            "01 00 00 00 40 03 00 81 00 f1 53 65 00 10 e1 44");
    EXPECT_TRUE(tools->isChanged()) << "a save without upload leaves the flag";
}

TEST_F(DrawingFileTest, OnlyTheFirstFiftyDrawingsAreSavedAndTheUserIsTold)
{
    tools->beginLoad();
    std::map<uint64_t, std::string> list;
    for (uint32_t i = 0; i < 55; ++i) {
        DrawingToolRecord record = recordOf(DRAW_HORIZONTAL_LINE, {{timeOfBar(int(i % 40)), 100.0f + float(i)}});
        list[10000000 + i] = stored(record);
    }
    tools->loadServerList(3, list);
    ASSERT_EQ(tools->getTools().size(), 55u);
    tools->setChanged(true);
    tools->saveDrawingTools(true);
    EXPECT_FALSE(tools->isChanged());
    const std::string file = readWholeFile(path());
    ASSERT_GE(file.size(), 10u);
    EXPECT_EQ(file.substr(8, 2), le16(50));
    // The first fifty tools of the list, in order.
    size_t at = 10;
    for (size_t i = 0; i < 50; ++i) {
        ASSERT_LE(at + 8, file.size());
        EXPECT_EQ(file.substr(at, 4), le32(uint32_t(tools->getTools()[i]->getId()))) << i;
        at += 8 + size_t(uint8_t(file[at + 4]));
    }
    EXPECT_EQ(at, file.size());
    const std::vector<std::string> keys = noticeKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "drawingsOverLimit"), keys.end());
}

TEST_F(DrawingFileTest, TheNewerCopyIsLoadedAndATieLoadsTheLocalFile)
{
    DrawingToolRecord local = horizontal;
    const DrawingToolRecord remote = recordOf(DRAW_VERTICAL_LINE, {{timeOfBar(3), 120}});
    const std::string copy = le32(5) + le32(7) + le16(1) + stored(remote);
    struct Case {
        uint32_t localVersion;
        bool serverLoaded;
        int type;
    };
    for (const Case& c : {Case{7, false, DRAW_HORIZONTAL_LINE}, Case{6, true, DRAW_VERTICAL_LINE},
                          Case{8, false, DRAW_HORIZONTAL_LINE}}) {
        writeLocal(localFile(5, c.localVersion, {{10000004, stored(local)}}));
        tools->resetState();
        tools->beginLoad();
        EXPECT_EQ(tools->onServerFile(copy), c.serverLoaded) << c.localVersion;
        EXPECT_EQ(toolTypes(), std::vector<int>{c.type}) << c.localVersion;
        EXPECT_EQ(tools->getServerVersion(), c.serverLoaded ? 7u : c.localVersion);
    }
    // A server copy's drawings take fresh ids from the range.
    EXPECT_TRUE(tools->isLoaded());
    writeLocal("");
    tools->resetState();
    tools->onServerFile(copy);
    ASSERT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(tools->getTools()[0]->getId(), 10000000u);
}

TEST_F(DrawingFileTest, NoServerCopyLoadsTheLocalFileAndAnEmptyOneNothing)
{
    writeLocal(localFile(5, 4, {{10000009, stored(horizontal)}}));
    tools->beginLoad();
    EXPECT_EQ(tools->getServerVersion(), 4u) << "the local version goes with the download";
    tools->onServerFileResponse(true, "");
    EXPECT_TRUE(tools->getTools().empty());
    tools->onServerFileResponse(false, "");
    EXPECT_EQ(toolTypes(), std::vector<int>{DRAW_HORIZONTAL_LINE});
    EXPECT_EQ(tools->getTools()[0]->getId(), 10000009u);
}

TEST_F(DrawingFileTest, LoadingAgainReplacesTheDrawingsOfTheSameIds)
{
    writeLocal(localFile(5, 4, {{10000009, stored(horizontal)}, {10000010, stored(recordOf(2, {{timeOfBar(2), 1}}))}}));
    tools->beginLoad();
    tools->loadLocalFile();
    tools->loadLocalFile();
    // Records are read into the front: the file's order comes out reversed.
    EXPECT_EQ(toolTypes(), (std::vector<int>{DRAW_VERTICAL_LINE, DRAW_HORIZONTAL_LINE}));
}

TEST_F(DrawingFileTest, AFileOfAnotherPeriodKeyIsIgnoredUnlessDrawingsAreShared)
{
    writeLocal(localFile(15, 4, {{10000009, stored(horizontal)}}));
    tools->beginLoad();
    tools->loadLocalFile();
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_TRUE(tools->isLoaded());
}

// Entries are taken by their lengths: a long one whole, an empty one (a tool
// still being placed) and one of no tool's type dropped, and nothing read
// past the end of the file.
TEST_F(DrawingFileTest, EntriesAreReadByTheirLengthsAndNeverPastTheEnd)
{
    DrawingToolRecord text = recordOf(DRAW_TEXT, {{timeOfBar(1), 110}});
    text.text = std::string(3000, 'x');
    text.textValue1 = 11;
    text.textValue2 = 12;
    DrawingToolRecord strange = recordOf(31, {{1, 2}});
    const std::string cut = le32(10000003) + le32(400) + stored(horizontal);
    writeLocal(localFile(5, 4, {{10000001, stored(text)}, {10000002, ""}, {10000005, stored(strange)}}) + cut);
    // The count says four entries; the fourth claims more than is left.
    std::string bytes = readWholeFile(path());
    bytes[8] = 4;
    writeLocal(bytes);
    tools->beginLoad();
    tools->loadLocalFile();
    EXPECT_TRUE(tools->getTools().empty()) << "no text tool is installed here";
    ASSERT_EQ(tools->getRecords().size(), 1u);
    const DrawingToolRecord& kept = tools->getRecords()[0];
    EXPECT_EQ(kept.id, 10000001u);
    EXPECT_EQ(kept.text, text.text);
    // Written back unchanged.
    tools->setChanged(true);
    tools->saveDrawingTools(false);
    EXPECT_EQ(readWholeFile(path()), localFile(5, 4, {{10000001, stored(text)}}));
}

TEST_F(DrawingFileTest, TheLastDrawingGoneTheFileGoesAndTheServiceDeletesAll)
{
    writeLocal(localFile(5, 4, {{10000009, stored(horizontal)}}));
    tools->beginLoad();
    // Not loaded yet: an empty set removes nothing.
    tools->setChanged(true);
    tools->saveDrawingTools(true);
    EXPECT_TRUE(std::filesystem::exists(path()));

    tools->loadLocalFile();
    ASSERT_EQ(tools->getTools().size(), 1u);
    EXPECT_TRUE(tools->deleteTool(tools->getTools()[0]));
    poster.bodies.clear();
    poster.names.clear();
    tools->saveDrawingTools(true);
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_FALSE(tools->isChanged());
    ASSERT_EQ(poster.names, std::vector<std::string>{UserDataNet::kDrawingDelete});
    // User 0, drawing id 0, the code and the period key.
    EXPECT_EQ(poster.bodies[0].substr(8, 8), std::string(8, '\0'));
}

TEST_F(DrawingFileTest, AFailedWriteKeepsTheChangedFlag)
{
    // A file where the drawing folder should be.
    std::filesystem::create_directories(folder.path() + "/u42");
    writeWholeFile(folder.path() + "/u42/drawing", "in the way");
    tools->beginLoad();
    tools->loadServerList(1, {{10000000, stored(horizontal)}});
    tools->setChanged(true);
    tools->saveDrawingTools(true);
    EXPECT_TRUE(tools->isChanged());
}

TEST_F(DrawingFileTest, AServerListOfANewVersionIsWrittenToTheFile)
{
    tools->beginLoad();
    tools->loadServerList(9, {{10000000, stored(horizontal)}, {10000001, stored(recordOf(30, {{1, 2}}))}});
    EXPECT_EQ(tools->getServerVersion(), 9u);
    // The highlighter stays a record and goes back into the file.
    EXPECT_EQ(tools->getRecords().size(), 1u);
    const std::string file = readWholeFile(path());
    ASSERT_GE(file.size(), 10u);
    EXPECT_EQ(file.substr(0, 10), le32(5) + le32(9) + le16(2));
}
