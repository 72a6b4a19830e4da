#pragma once

// Tests of the symbol pickers: the notices' window and popup layer with the
// market peer's symbol list (the 4,529 symbols its web service sends)
// installed in the symbol store, the popup layer in the running scene, and
// empty favourites.

#include "NoticeFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"
#include "engine/core/IMEDispatcher.h"
#include "peers/market/MarketBoard.h"

#include <string>
#include <vector>

class SymbolPickerTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        ASSERT_TRUE(registerMainFont());
        // The popup layer over the running scene, as in the main window.
        scene->addChild(PopupLayer::getInstance());
        // The market peer's list, installed anew for every case: another
        // fixture of the program may have installed a list of its own.
        static const std::string list = peers::MarketBoard().compressedList();
        resetFavorites();
        ASSERT_TRUE(StockData::getInstance()->parseSymbleList(reinterpret_cast<const uint8_t*>(list.data()),
                                                              list.size(), false));
        ASSERT_TRUE(StockData::getInstance()->installParsedList());
    }

    void TearDown() override
    {
        CCCursorTextField::closeAllIME();
        resetFavorites();
        NoticeTest::TearDown();
    }

    static void resetFavorites()
    {
        FavoritesData* favorites = FavoritesData::getInstance();
        favorites->dropSymbolReferences();
        favorites->clearLists();
    }

    static StockInfo* symbol(const std::string& fullKey)
    {
        StockInfo* found = StockData::getInstance()->getStockInfo(fullKey);
        EXPECT_NE(found, nullptr) << fullKey;
        return found;
    }

    // Text typed into the field that has the keyboard.
    static void type(const std::string& text)
    {
        engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }

    // One frame of the scheduler.
    void frame(float seconds = 0.02f) { director->getScheduler()->update(seconds); }

    // The favourites-group picker for the symbol, opened by the event the
    // popup layer answers; the last one in the layer.
    SelectFavGroup* openGroupPicker(StockInfo* symbol)
    {
        director->getEventDispatcher()->dispatchCustomEvent(mainView, "onShowSelectGroupPanel", symbol);
        SelectFavGroup* found = nullptr;
        for (engine::Node* child : PopupLayer::getInstance()->getChildren()) {
            if (auto* picker = dynamic_cast<SelectFavGroup*>(child))
                found = picker;
        }
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The language keys of the notices in the main window's stack.
    static std::vector<std::string> tipKeys()
    {
        std::vector<std::string> keys;
        if (RemindManagerPanel* notices = RemindManagerPanel::getInstance()) {
            for (RemindPanel* remind : notices->getReminds()) {
                if (auto* message = dynamic_cast<RemindMessagePanel*>(remind))
                    keys.push_back(message->getKey());
            }
        }
        return keys;
    }
};
