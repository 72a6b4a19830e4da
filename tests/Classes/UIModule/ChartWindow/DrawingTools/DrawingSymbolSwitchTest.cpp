// A pane's drawings stay with their symbol when the pane shows another one:
// the pane's own view with the real drawing tools, over a gold and a silver
// chart of one-minute bars, the user's files in a folder of their own.
#include "DrawingFileFixture.h"

#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kSilver = "XAGUSD.GOODS";

class DrawingSymbolSwitchTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        UserData::getInstance()->setUserDir("u7");
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingLineTools::install();
        ChartNeighbours::drawingTools = [](DrawingKLine& view, ChartWindow& pane) -> KLineDrawingTools* {
            return DrawingToolManager::create(&view, &pane);
        };
        pane = newPane();
        pane->setInUse(true);
        pane->layoutChildren(800, 500);
        show(kGold);
    }

    void TearDown() override
    {
        pane->removeFromParent();
        ChartNeighbours::drawingTools = nullptr;
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingToolsTest::TearDown();
    }

    void show(const char* code)
    {
        pane->setStock(StockData::getInstance()->getStockInfo(code), false);
        ASSERT_EQ(pane->getCode(), code);
    }

    // Thirty one-minute bars: the list that a symbol's chart gets first.
    void giveBars()
    {
        ChartTest::fill(pane, 30);
        scheduler()->update(0);
    }

    DrawingToolManager& manager() const
    {
        auto* tools = dynamic_cast<DrawingToolManager*>(pane->getKLineView()->getToolManager());
        EXPECT_NE(tools, nullptr);
        return *tools;
    }

    // A horizontal line placed by the user's click on the pane's view.
    void drawLine()
    {
        ASSERT_TRUE(manager().startDrawing(DRAW_HORIZONTAL_LINE));
        manager().onMouseDown(pane->getKLineView()->pointOfBar(10, 2310));
        ASSERT_EQ(manager().getTools().size(), 1u);
        ASSERT_TRUE(manager().isChanged());
    }

    std::string fileOf(const std::string& code) const { return folder.path() + "/u7/drawing/" + code + "/draw1"; }

    // The types of the entries of a drawing file; empty when there is none.
    static std::vector<int> entryTypes(const std::string& path)
    {
        std::vector<int> types;
        if (!std::filesystem::exists(path))
            return types;
        std::string bytes = readWholeFile(path);
        CCmdPacket stream;
        stream.initWithBuffer(reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()), false);
        stream.readUInt32();
        stream.readUInt32();
        const uint16_t count = stream.readUInt16();
        for (uint16_t i = 0; i < count && !stream.readFailed(); ++i) {
            stream.readUInt32();
            const uint32_t length = stream.readUInt32();
            const int32_t at = stream.getCursor();
            DrawingToolRecord record;
            CCmdPacket entry;
            entry.initWithBuffer(reinterpret_cast<uint8_t*>(bytes.data()) + at, int32_t(length), false);
            if (DrawingRecordStream::read(entry, record))
                types.push_back(record.type);
            if (at + int32_t(length) < stream.getLength())
                stream.seek(at + int32_t(length));
        }
        return types;
    }

    TempFolder folder;
    ChartWindow* pane = nullptr;
};

}  // namespace

TEST_F(DrawingSymbolSwitchTest, ADrawingNewerThanTheLastUploadStaysWithItsSymbol)
{
    giveBars();
    drawLine();
    ASSERT_FALSE(std::filesystem::exists(fileOf(kGold))) << "not saved before the switch";

    show(kSilver);
    EXPECT_EQ(entryTypes(fileOf(kGold)), std::vector<int>{DRAW_HORIZONTAL_LINE});
    EXPECT_NE(std::find(poster.names.begin(), poster.names.end(), "drawing-upload"), poster.names.end())
        << "the switch uploads what it saves";
    giveBars();
    EXPECT_TRUE(manager().getTools().empty()) << "gold's line is not silver's";
    pane->saveDrawingTools();
    EXPECT_TRUE(entryTypes(fileOf(kSilver)).empty());

    show(kGold);
    manager().loadLocalFile();
    giveBars();
    ASSERT_EQ(manager().getTools().size(), 1u);
    EXPECT_EQ(manager().getTools()[0]->getType(), DRAW_HORIZONTAL_LINE);
}

// The service's list came before the bars: its drawings wait as records,
// which must not become the next symbol's tools nor enter its file.
TEST_F(DrawingSymbolSwitchTest, ADownloadThatCameBeforeTheBarsDoesNotFollowTheNextSymbol)
{
    DrawingToolRecord line = recordOf(DRAW_HORIZONTAL_LINE, {{1700000100, 2305.0f}});
    line.id = 10000000;
    manager().loadServerList(3, {{10000000, stored(line)}});
    ASSERT_TRUE(manager().getTools().empty()) << "no bars yet";

    show(kSilver);
    giveBars();
    EXPECT_TRUE(manager().getTools().empty());
    drawLine();
    show(kGold);
    EXPECT_EQ(entryTypes(fileOf(kSilver)), std::vector<int>{DRAW_HORIZONTAL_LINE}) << "silver's own line only";
}

// A reply that finds no file for the code and period (or none at all)
// leaves nothing of what was held before.
TEST_F(DrawingSymbolSwitchTest, NoLocalFileLeavesNoRecordsBehind)
{
    DrawingToolRecord line = recordOf(DRAW_HORIZONTAL_LINE, {{1700000100, 2305.0f}});
    line.id = 10000000;
    manager().loadServerList(3, {{10000000, stored(line)}});
    std::filesystem::remove(fileOf(kGold));
    manager().loadLocalFile();
    giveBars();
    EXPECT_TRUE(manager().getTools().empty());
}
