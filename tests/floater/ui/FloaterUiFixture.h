#pragma once

#include "floater/data/CHandleMsg.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/data/SkinBase.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SkinArchive.h"
#include "os/Folders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Whether two 0xRRGGBB colours match, each channel within 24: the edges of
// glyphs are blended.
inline bool nearColour(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

// Every case starts with the build's skin archive open, the settings at their
// start values and a fresh quote model, and leaves them so.
class FloaterUiTest : public testing::Test {
protected:
    void SetUp() override
    {
        reset();
        ASSERT_TRUE(floater::kit::SkinArchive::open(FLOATER_SKIN_ARCHIVE));
    }
    void TearDown() override
    {
        reset();
        floater::kit::SkinArchive::close();
    }

    static void reset()
    {
        floater::CHandleMsg::destroyInstance();
        NewsManager::destroyInstance();
        QuotesManager::destroyInstance();
        QuorvanData* data = QuorvanData::getInstance();
        data->setLanguage(1);
        data->setInverseColor(false);
        data->setNewsPopupEnabled(true);
        applySkinToAll(0);
        std::filesystem::remove(sourcePath("favorite.json"));
        std::filesystem::remove(sourcePath("chart_window.json"));
    }

    // The symbol files lie in the main program's writable folder.
    static std::string sourcePath(const std::string& name)
    {
        bool ready = false;
        return os::writableFolder(&ready) + name;
    }
    static void writeSource(const std::string& name, const std::string& text)
    {
        std::ofstream(sourcePath(name), std::ios::binary) << text;
    }
    // One symbol as the main program writes it.
    static std::string symbol(const std::string& code, const std::string& exchange, const std::string& name)
    {
        return R"({"cn": ")" + name + R"(", "code": ")" + code + R"(", "exchange": ")" + exchange +
               R"(", "decimal": 2})";
    }

    // The layout of the archive built into the manager (as its root).
    static bool load(const std::string& entry, floater::kit::PaintManager& manager,
                     floater::kit::ControlFactory* factory = nullptr)
    {
        std::string text;
        floater::kit::LayoutBuilder builder;
        if (!floater::kit::SkinArchive::read(entry, &text) || !builder.parse(text))
            return false;
        manager.attachRoot(builder.create(&manager, factory));
        return manager.getRoot() != nullptr;
    }
};
