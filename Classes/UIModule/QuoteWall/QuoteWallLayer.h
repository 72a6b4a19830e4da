#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/QuoteWall/QuoteWallEntry.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/Vec2.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class AdvancedQuotePanel;
class MyScrollView;
class PanelButton;
class QuoteExpandPanel;
class QuoteWallSearchPanel;
class StockInfo;
class StockScrollView;
struct StockGroup;

// The quote wall: a board over the chart area (or the whole mini window) of
// quote tiles in four columns, commodities, indices, foreign exchange and
// bonds, whose symbols come from a file downloaded once the symbol list is
// there. The tiles' labels are bound to their symbols, so live quotes
// rewrite, colour and flash them without the wall. A band at the bottom
// opens the type bar, which shows any type and sub-type of the symbol list
// as tiles instead, or, after the band's switch, in the quote table; a
// search box lists every symbol that matches. One process-wide instance;
// main thread only.
class QuoteWallLayer : public PopuPanelBase, public QuoteWall {
public:
    static constexpr int kTouchPriority = -450;
    // Points of interface scale 1.
    static constexpr float kBigWidth = 400;
    static constexpr float kBigHeight = 150;
    static constexpr float kSmallWidth = 195;
    static constexpr float kSmallHeight = 70;
    static constexpr float kGap = 10;
    static constexpr float kBoardHeight = 970;
    static constexpr float kBandHeight = 30;
    static constexpr float kMinBandWidth = 128;
    // The groups of the file, in board order.
    static constexpr const char* kGroupNames[] = {"GOODS", "INDEX", "FORCE", "BOND"};
    static constexpr const char* kDownloadPath = "/quorvan/quoteWall/quoteWall.json";
    static constexpr const char* kConfigKey = "quoteWall";
    static constexpr int kHideActionTag = 13743;
    // Display modes.
    enum Mode { kListMode = 0, kTileMode = 1 };

    // The single instance, made on the first call (null when it cannot be
    // made; the next call tries again). It lives until the process ends.
    static QuoteWallLayer* getInstance();
    // Forgets the instance: the next getInstance makes a new one (tests).
    static void destroyInstance();
    // The main scene and the mini window get the process's wall.
    static void install();

    virtual void showGroup(const StockGroup* type, const std::string& subType);
    virtual int getSpareValue() const { return m_spare; }
    virtual void setSpareValue(int value) { m_spare = value; }
    virtual bool isShown() const { return m_shown; }
    virtual StockScrollView* getGroupTileView() const { return m_tileView; }
    virtual QuoteWallSearchPanel* getSearchPanel() const { return m_searchPanel; }
    virtual MyScrollView* getBoardView() const { return m_boardView; }
    virtual void buildViews();

    bool init() override;
    int getTouchPriority() const override { return kTouchPriority; }
    void showPanel() override;
    void hidePanel() override;
    void centerInWindow(int, int) override {}
    void applySkin() override;

    // QuoteWall
    PopuPanelBase* getPanel() override { return this; }
    void collectShownCodes(std::vector<std::string>& codes) override;
    void onQuotes(std::vector<std::string>& codes) override;
    void relayout(float width, float height) override;
    void attachToWindow(bool toMainWindow) override;

    // The symbol list is there: the type bar's types again, then the file.
    void onSymbolListReady();
    // Another language: the board and the tiles name their symbols anew.
    void onLanguageChanged();
    void requestWallData();
    void onDownloadCallback(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The file's groups and the wall's symbols replace those held; the
    // board is built again at the next show.
    void parseWallData(const rapidjson::Document& json);
    // One group of the file: its "_MAX" entries, then its plain ones.
    static std::vector<QuoteWallEntry> parseGroup(const rapidjson::Document& json, const std::string& name);
    // The board of the groups; nothing when it is built from the groups held.
    void buildBoard();
    // 1 tiles, 0 list; the type bar then shows its current type again.
    void setDisplayMode(int mode);
    int getDisplayMode() const;
    void setBandTitle(const std::string& text);
    void onBandClicked();
    void onSwitchClicked(PanelButton* sender);
    void onTileClicked(PanelButton* tile);
    // Subscribes the group tile view's symbols again when it scrolled to
    // another offset (or always, without onlyWhenMoved).
    void checkTileViewOffset(bool onlyWhenMoved);

    const std::vector<std::vector<QuoteWallEntry>>& getGroups() const { return m_groups; }
    const std::vector<StockInfo*>& getWallSymbols() const { return m_wallSymbols; }
    const std::vector<PanelButton*>& getBigTiles() const { return m_bigTiles; }
    const std::vector<PanelButton*>& getSmallTiles() const { return m_smallTiles; }
    QuoteExpandPanel* getTypeBar() const { return m_typeBar; }
    AdvancedQuotePanel* getList() const { return m_list; }
    PanelButton* getBand() const { return m_band; }
    PanelButton* getSwitchButton() const { return m_switch; }
    engine::Label* getBandTitle() const { return m_bandTitle; }
    const engine::Vec2& getLastTileViewOffset() const { return m_lastOffset; }

protected:
    QuoteWallLayer();
    ~QuoteWallLayer() override;

private:
    static QuoteWallLayer* create();
    void setTileViewActive(bool active);
    void setBoardViewActive(bool active);
    // The tiles' background frames of the current skin.
    static std::string tileBackground(bool big);
    PanelButton* addTile(StockInfo* symbol, bool big);
    // The board's view, the type's tiles, the list and the search's results
    // over the wall above the band.
    void placeViews();
    // The groups side by side as far as the width holds, the rest in rows
    // below; the board takes the size of what it holds.
    void placeBoard(float width);
    int boardColumnsFor(float width) const;

    // A board tile, its group and its top left in the group's column
    // (points of scale 1 from the column's top left, downwards).
    struct BoardPlace {
        PanelButton* tile;
        size_t group;
        engine::Vec2 inColumn;
    };

    static QuoteWallLayer* s_instance;

    int m_spare = 0;
    bool m_shown = false;
    StockScrollView* m_tileView = nullptr;
    QuoteWallSearchPanel* m_searchPanel = nullptr;
    MyScrollView* m_boardView = nullptr;
    AdvancedQuotePanel* m_list = nullptr;
    engine::Vec2 m_lastOffset;
    QuoteExpandPanel* m_typeBar = nullptr;
    PanelButton* m_band = nullptr;
    PanelButton* m_switch = nullptr;
    engine::Label* m_bandTitle = nullptr;
    engine::Sprite* m_arrow = nullptr;
    std::vector<StockInfo*> m_wallSymbols;
    std::vector<std::vector<QuoteWallEntry>> m_groups;
    std::vector<PanelButton*> m_bigTiles;
    std::vector<PanelButton*> m_smallTiles;
    std::vector<BoardPlace> m_boardPlaces;
    // The board shows groups older than those held.
    bool m_boardStale = true;
    engine::EventListenerCustom* m_listListener = nullptr;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
