/*
 * Prepares the symbol store for watch-list cases and puts it back afterwards, and records what the
 * favourites store would send. FavoriteTest plugs its RecordingRequests into FavoritesData in
 * SetUp; from then on adds, deletes and uploads land in vectors, uploads already decoded into keys
 * and records. The symbols live in the shared StockData and outlast a case, which is why SetUp
 * saves the fields that cases alter and TearDown writes them back. The static helpers turn lists,
 * rows and labels into strings that can be compared.
 */
#pragma once

// Tests of the watch-list panel and its popups: the symbol pickers' window
// with the market peer's symbol list, the favourites store with its uploads
// written into a log, and a panel of 380 x 560 points shown in the running
// scene.

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/PopuPanel/SymbolPickerFixture.h"

#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Favorite/FavoritePanel.h"
#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The store's requests, as the user-data service would get them.
class RecordingRequests : public FavoritesRequests {
public:
    struct Upload {
        int kind = 0;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    // The third argument is ignored; kind and key are what the recorder keeps.
    void requestFavoriteAdd(uint8_t kind, const std::string& key, const std::string&) override
    {
        adds.emplace_back(kind, key);
    }
    void requestFavoriteDelete(uint8_t kind, const std::string& key) override { deletes.emplace_back(kind, key); }
    void requestFavoriteUpload(uint8_t kind, const std::string& payload) override
    {
        uploads.push_back(Upload{kind, decode(payload)});
    }

    // The uploads of a kind.
    std::vector<Upload> ofKind(int kind) const
    {
        std::vector<Upload> found;
        for (const Upload& upload : uploads)
            if (upload.kind == kind)
                found.push_back(upload);
        return found;
    }

    std::vector<std::pair<int, std::string>> adds;
    std::vector<std::pair<int, std::string>> deletes;
    // Kept in the order sent, across all kinds; cases clear it after their own preparation.
    std::vector<Upload> uploads;

private:
    // uint32 count, then per entry a uint16-long key and a uint32-long record.
    static std::vector<std::pair<std::string, std::string>> decode(const std::string& payload)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        size_t at = 0;
        // Reads a little-endian number and moves the shared position on. At the payload's end it
        // stops, leaving the missing high bytes zero. The cast to uint8_t keeps a byte of 128 or
        // more from being sign-extended over the higher bits.
        const auto read = [&](size_t bytes) {
            uint32_t value = 0;
            for (size_t i = 0; i < bytes && at < payload.size(); ++i, ++at)
                value |= uint32_t(uint8_t(payload[at])) << (8 * i);
            return value;
        };
        const uint32_t count = read(4);
        // For a single entry with key "DXY.NYF" the count takes 4 bytes, the key 2 + 7, and its
        // record starts after 4 more, at offset 17. The second condition ends the loop when the
        // count promises more than the payload holds.
        for (uint32_t i = 0; i < count && at < payload.size(); ++i) {
            const size_t keyLength = read(2);
            std::string key = payload.substr(at, keyLength);
            at += keyLength;
            const size_t recordLength = read(4);
            std::string record = payload.substr(at, recordLength);
            at += recordLength;
            entries.emplace_back(std::move(key), std::move(record));
        }
        return entries;
    }
};

// Derived fixtures that override SetUp or TearDown must call these, or the symbols and the request
// pointer are not restored.
class FavoriteTest : public SymbolPickerTest {
protected:
    static constexpr int kPanelWidth = 380;
    static constexpr int kPanelHeight = 560;

    void SetUp() override
    {
        SymbolPickerTest::SetUp();
        // Remembered before a case can switch it.
        m_language = LanguageDataBase::getCurLanguage();
        FavoritesData::getInstance()->setRequests(&requests);
        SettingData::getInstance()->miniWindowOpen.set(false);
        SessionMgr::getInstance()->clearEvents();
        for (const char* key : kSymbols) {
            StockInfo* known = symbol(key);
            // Saved before the ranks are reset below, in the order of kSymbols, on which TearDown
            // relies to pair the two by index.
            m_saved.push_back(Saved{known->name, known->quote, known->favoriteIndex, known->favoriteRank});
            known->favoriteIndex = StockInfo::kUnranked;
            known->favoriteRank = StockInfo::kUnranked;
        }
    }

    void TearDown() override
    {
        // A case may have drawn at another interface scale.
        Quorvan::UIScale = 1.0f;
        // The recorder is a member of this fixture, so the store must let go of it before the
        // fixture is destroyed.
        FavoritesData::getInstance()->setRequests(nullptr);
        // Runs over what was saved, not over kSymbols, so a SetUp that stopped early restores just
        // the symbols it had reached.
        for (size_t i = 0; i < m_saved.size(); ++i) {
            StockInfo* known = StockData::getInstance()->getStockInfo(kSymbols[i]);
            known->name = m_saved[i].name;
            known->quote = m_saved[i].quote;
            known->favoriteIndex = m_saved[i].index;
            known->favoriteRank = m_saved[i].rank;
        }
        m_saved.clear();
        if (LanguageDataBase::getCurLanguage() != m_language)
            changeLanguage(m_language);
        // The base goes last, since the steps above still use what it set up.
        SymbolPickerTest::TearDown();
    }

    // A shown panel in the scene, with its first tab chosen.
    FavoritePanel* makePanel(bool widthClamping = true)
    {
        FavoritePanel* panel =
            FavoritePanel::create(skin()[7], kPanelWidth, kPanelHeight, widthClamping);
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel);
        panel->setPanelSize(kPanelWidth, kPanelHeight);
        // Showing comes after the panel is in the scene and has its size.
        panel->onShow();
        return panel;
    }

    static void setFavorites(const std::vector<std::string>& keys)
    {
        // The keys' order becomes the favourites' order; each key must name a symbol the store
        // knows.
        std::vector<StockInfo*> symbols;
        for (const std::string& key : keys)
            symbols.push_back(symbol(key));
        FavoritesData::getInstance()->setFavorites(symbols);
    }

    static std::vector<std::string> keysOf(const std::vector<StockInfo*>& symbols)
    {
        std::vector<std::string> keys;
        for (const StockInfo* known : symbols)
            keys.push_back(known->fullKey);
        return keys;
    }
    static std::vector<std::string> favoriteKeys() { return keysOf(FavoritesData::getInstance()->getFavoriteList()); }

    // The symbols of a list's rows, top down.
    static std::vector<std::string> rowKeys(MyScrollView* list)
    {
        std::vector<std::string> keys;
        // The cast is unchecked: use this for lists whose rows carry a StockInfo, and compare row
        // texts for others.
        for (ScrollViewItem* row : list->getItems())
            keys.push_back(static_cast<StockInfo*>(row->getItemData())->fullKey);
        return keys;
    }

    static ScrollViewItem* rowOf(MyScrollView* list, const std::string& text)
    {
        // The first row with exactly that text, or null, which callers have to expect.
        for (ScrollViewItem* row : list->getItems())
            if (row->getText() == text)
                return row;
        return nullptr;
    }

    static std::string labelText(engine::Node* parent, const std::string& name)
    {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByName(name));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    // Every dialog of that kind in the popup layer, where the main
    // window's dialogs go.
    template <class T>
    static std::vector<T*> layerChildren()
    {
        // Hidden children are included; callers that want open dialogs check isVisible themselves.
        std::vector<T*> found;
        for (engine::Node* child : PopupLayer::getInstance()->getChildren())
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
        return found;
    }

    // The name that a list type is shown by.
    static std::string typeName(size_t index)
    {
        std::vector<std::string> names;
        FavoritesData::getTypeNames(names);
        // at() throws on an index past the last type instead of reading beyond the names.
        return names.at(index);
    }

    // The symbols the tests change; the fixture puts them back.
    static constexpr const char* kSymbols[] = {"XAUUSD.GOODS", "XAGUSD.GOODS", "EURUSD.FXCM", "DXY.NYF",
                                               "USDJPY.FXCM", "000001.SH"};
    RecordingRequests requests;

private:
    // The fields of one symbol that cases overwrite, held by value so that later changes do not
    // reach them.
    struct Saved {
        std::string name;
        QuoteRecord quote;
        uint16_t index;
        uint16_t rank;
    };
    std::vector<Saved> m_saved;
    int m_language = 1;
};
