/*
 * Builds the quote wall for each test, takes it down again, and gives the helpers that feed it and
 * read it back. SetUp loads symbols and texts before the wall exists, then starts the world, which
 * gets the wall through a maker function. Tests put groups in with loadWall(), open or close the
 * wall with showWall(), and compare tiles, type items and requested codes as plain strings. The
 * wall is a single shared instance, so TearDown destroys it and resets the settings that tests
 * change.
 */
#pragma once

// Tests of the quote wall: the real wall in the world scene of the dock
// tests (a main window of 1000 x 700 points), over the generated symbol
// list, with the language texts it shows.

#include "Classes/DockFixture.h"

#include "Classes/AdvancedQuotePanel.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/QuoteWall/QuoteExpandPanel.h"
#include "Classes/UIModule/QuoteWall/QuoteWallLayer.h"
#include "Classes/UIModule/QuoteWall/QuoteWallSearchPanel.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"
#include "support/LanguageRecords.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

class QuoteWallTest : public WorldDockTest {
protected:
    void SetUp() override
    {
        WorldDockTest::SetUp();
        ASSERT_TRUE(installSymbols(0));
        // Each row holds the key, a blank, the Chinese and the English text.
        ASSERT_TRUE(loadLanguageTable({{"allStock", "", "全部", "All"},
                                       {"globalMarket", "", "全球市场", "Global markets"},
                                       {"switchQuote", "", "Switch", "Switch"},
                                       {"quoteSearchResult", "", "%d results for \"%s\"", "%d results for \"%s\""}},
                                      false));
        WorldNeighbours::setQuoteWall(nullptr);
        // Must be set before start(), as the world asks it for the wall; the last check of SetUp
        // makes sure both are the same object.
        WorldNeighbours::quoteWallMaker = [] { return QuoteWallLayer::getInstance(); };
        world = start();
        wall = QuoteWallLayer::getInstance();
        ASSERT_NE(wall, nullptr);
        ASSERT_EQ(world->getQuoteWallLayer(), wall);
    }

    void TearDown() override
    {
        // The maker and the stored pointer are cleared before the wall is destroyed, so that
        // nothing reaches a wall that is gone.
        WorldNeighbours::quoteWallMaker = nullptr;
        WorldNeighbours::setQuoteWall(nullptr);
        QuoteWallLayer::destroyInstance();
        Quorvan::UIScale = 1;
        SettingData::getInstance()->miniWindowOpen.set(false);
        WorldDockTest::TearDown();
    }

    // The generated list with that many stocks per market, installed.
    static bool installSymbols(int stocksPerMarket)
    {
        // The list goes in compressed, and is installed only when parsing worked. Pointers to
        // symbols and groups taken before the call belong to the earlier list.
        const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(stocksPerMarket)));
        return StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
               StockData::getInstance()->installParsedList();
    }

    // The wall's groups from the JSON text.
    void loadWall(const std::string& text)
    {
        // This replaces the wall's groups and symbols; a board that is already built changes at
        // the wall's next show.
        rapidjson::Document json;
        json.Parse(text.c_str());
        wall->parseWallData(json);
    }

    // A toggle: the second call closes the wall again, which many tests use to hide it.
    void showWall() { world->switchLeftPanel(WorldScene::kQuoteWallPanel, false); }

    static std::vector<std::string> keysOf(const std::vector<StockInfo*>& symbols)
    {
        std::vector<std::string> keys;
        for (const StockInfo* symbol : symbols)
            keys.push_back(symbol->fullKey);
        return keys;
    }

    // A tile carries its symbol as user data. The const_cast is needed because getUserData() is
    // called on a non-const tile.
    static StockInfo* symbolOf(const PanelButton* tile)
    {
        return static_cast<StockInfo*>(const_cast<PanelButton*>(tile)->getUserData());
    }

    static std::string labelText(engine::Node* parent, int tag)
    {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByTag(tag));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    // The type bar's item of that display name.
    ScrollViewItem* typeItem(const std::string& name) const
    {
        // Compares the name in the symbol list, not the label's text, so the same name works in
        // any language. Null when no type has it.
        for (ScrollViewItem* item : wall->getTypeBar()->getTypeList()->getItems())
            if (static_cast<const StockGroup*>(item->getItemData())->showName == name)
                return item;
        return nullptr;
    }

    std::vector<std::string> subTypeNames() const
    {
        std::vector<std::string> names;
        for (ScrollViewItem* item : wall->getTypeBar()->getSubTypeList()->getItems())
            names.push_back(item->getText());
        return names;
    }

    std::vector<std::string> shownCodes() const
    {
        std::vector<std::string> codes;
        wall->collectShownCodes(codes);
        return codes;
    }

    // The wall adds the codes it wants quotes for to the vector it is handed.
    std::vector<std::string> quoteCodes() const
    {
        std::vector<std::string> codes;
        wall->onQuotes(codes);
        return codes;
    }

    WorldScene* world = nullptr;
    // Not owned: the pointer is good until TearDown destroys the instance.
    QuoteWallLayer* wall = nullptr;
};
