#pragma once

#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/data/SkinBase.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SkinArchive.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
        QuotesManager::destroyInstance();
        QuorvanData* data = QuorvanData::getInstance();
        data->setLanguage(1);
        data->setInverseColor(false);
        applySkinToAll(0);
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
