/*
 * Sets up a drawing tool manager on a real pane and gives tests the means to put bytes where it
 * looks for its local file. A test writes a file with localFile and writeLocal, lets the manager
 * load it, and compares the resulting tools or the file written back. The user folder, the
 * shared-drawings setting and the installed tools are in place before the manager is created.
 */
#pragma once

// The drawing tools of a gold pane (code XAUUSD.GOODS, period key 5) on the
// made-up bars' view, with the line tools installed and the user's files in
// a folder of their own.

#include "DrawingRecordBytes.h"
#include "DrawingToolsFixture.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "engine/core/FileUtils.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>


// A local file: period key, version, then (id, stored form) entries.
inline std::string localFile(int key, uint32_t version, const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    // Ten bytes come before the entries, and each entry adds eight for its id and length. One
    // 16-byte horizontal line thus makes a file of 34 bytes.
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
        engine::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        UserData::getInstance()->setUserDir("u42");
        // The setting outlives a test, and when true it changes the file name to draw1, so it is
        // cleared both here and in TearDown.
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingLineTools::install();
        pane = ChartWindow::create("", "", engine::Size(800, 500));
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
        // The manager was created on the pane, so it goes before the pane leaves the scene.
        tools.reset();
        pane->removeFromParent();
        SettingData::getInstance()->sameDrawTool.set(false);
        DrawingToolsTest::TearDown();
    }

    // Ends in 5 to match the period key set in SetUp.
    std::string path() const { return folder.path() + "/u42/drawing/" + kGold + "/draw5"; }
    void writeLocal(const std::string& bytes)
    {
        // The folder of the code does not exist in a fresh temporary folder.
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

    TempFolder folder;
    ChartWindow* pane = nullptr;
    // It carries no id of its own choosing; tests give one on a copy or in the file entry.
    const DrawingToolRecord horizontal = [] {
        DrawingToolRecord record = recordOf(DRAW_HORIZONTAL_LINE, {{1700000000, 1800.5f}});
        record.lineWidth = 2;
        record.colorIndex = 3;
        record.locked = true;
        return record;
    }();
};
