#pragma once

// The drawing tools of a gold pane (code XAUUSD.GOODS, period key 5) on the
// made-up bars' view, with the line tools installed and the user's files in
// a folder of their own; stored drawings built byte by byte.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "engine/core/FileUtils.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kGold = "XAUUSD.GOODS";

inline std::string hexOf(const std::string& bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02x" : " %02x", unsigned(uint8_t(c)));
        text += byte;
    }
    return text;
}

inline std::string le32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char(uint8_t(value >> (8 * i))));
    return bytes;
}

inline std::string le16(uint16_t value)
{
    return std::string{char(uint8_t(value)), char(uint8_t(value >> 8))};
}

// A record of the type with its points (time, price).
inline DrawingToolRecord recordOf(int type, std::vector<std::pair<uint32_t, float>> points)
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

inline std::string stored(const DrawingToolRecord& record)
{
    CCmdPacket stream;
    stream.initEmpty();
    DrawingRecordStream::write(stream, record);
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// A local file: period key, version, then (id, stored form) entries.
inline std::string localFile(int key, uint32_t version, const std::vector<std::pair<uint32_t, std::string>>& entries)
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
        engine::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        UserData::getInstance()->setUserDir("u42");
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
