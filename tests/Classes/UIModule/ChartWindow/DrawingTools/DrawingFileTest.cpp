// The drawing file of a pane's view: its name per code and period key, its
// bytes, the 50 drawings it keeps, loading it, the server's list and copy,
// and the records that no tool takes.

#include "DrawingFileFixture.h"

using namespace engine;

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
