/*
 * Shows quotes in one of three views: a board of grouped tiles from a downloaded file, a grid of
 * tiles for a chosen type, or a table. The type bar holds the mode and the choice; each choice
 * comes back through showGroup, which fills the matching view. A new symbol list rebuilds the
 * types and fetches the file again, and the parsed groups become tiles in buildBoard. All views
 * share the space above the band, set by placeViews. While the wall is shown, the scene asks it
 * which symbols need quotes.
 */
#include "Classes/UIModule/QuoteWall/QuoteWallLayer.h"

#include "Classes/AdvancedQuotePanel.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MainScene.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/PopupLayer.h"
#include "Classes/Common/UIScale.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/QuoteWall/QuoteExpandPanel.h"
#include "Classes/UIModule/QuoteWall/QuoteWallSearchPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

using engine::Color3B;
using engine::Label;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

const char* const kHoverSound = "res/audio/mouseHover.mp3";
// The built-in address of the wall's file when the configuration has none.
const char* const kDefaultHost = "https://www.quorvan.com";
// The flash rectangle that a quote binding adds to a tile.
constexpr int kFlashRectTag = 32351;

const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

bool miniWindowMode() { return SettingData::getInstance()->miniWindowOpen.get(); }

Size mainWindowSize()
{
    return engine::Director::getInstance()->getWinSizeForView(engine::Director::getInstance()->getOpenGLView());
}

// What a tile shows, by its kind, in points of interface scale 1.
struct TileLayout {
    // Heights are measured upwards from the tile's lower edge, so the big tile's name is centred
    // at 150 - 40 = 110. codeGap is the space left between the lower edge of the name and the
    // centre of the code.
    float width, height;
    float nameSize, nameWidth, nameY;
    float codeSize, codeGap;
    float priceSize, priceY;
    float percentSize, percentY;
};
constexpr TileLayout kBigTile = {400, 150, 18, 220, 150 - 40, 14, 10, 20, 30, 40, 150 - 50};
constexpr TileLayout kSmallTile = {195, 70, 14, 100, 70 - 16, 11, 5, 14, 12, 18, 48};

}  // namespace

QuoteWallLayer* QuoteWallLayer::s_instance = nullptr;

QuoteWallLayer::QuoteWallLayer()
{
    setAutoClose(false);
    setShowType(0);
}

QuoteWallLayer::~QuoteWallLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (engine::DirectorServices* director = engine::getDirectorServices())
        for (engine::EventListenerCustom* listener : {m_listListener, m_languageListener})
            if (listener != nullptr)
                director->getEventDispatcher()->removeEventListener(listener);
}

QuoteWallLayer* QuoteWallLayer::create()
{
    auto* wall = new QuoteWallLayer();
    if (!wall->init()) {
        delete wall;
        return nullptr;
    }
    wall->autorelease();
    return wall;
}

QuoteWallLayer* QuoteWallLayer::getInstance()
{
    // If the wall cannot be made, the pointer stays null and the next call tries again.
    if (s_instance == nullptr) {
        s_instance = create();
        // Made once for the process: it moves between the two windows and
        // outlives every scene that holds it.
        if (s_instance != nullptr)
            s_instance->retain();
    }
    return s_instance;
}

void QuoteWallLayer::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    QuoteWallLayer* wall = s_instance;
    // Cleared first, so nothing that runs while the wall is taken out can reach it through the
    // pointer. The release below pays back the retain of getInstance.
    s_instance = nullptr;
    wall->removeFromParent();
    wall->release();
}

void QuoteWallLayer::install()
{
    // Only the maker is registered; the wall itself is built when it is first asked for.
    WorldNeighbours::quoteWallMaker = []() -> QuoteWall* { return getInstance(); };
}

bool QuoteWallLayer::init()
{
    const float s = Quorvan::UIScale;
    const Size window = mainWindowSize();
    if (!PopuPanelBase::initPanel(skin(6), window, false))
        return false;
    setAnchorPoint(Vec2(0, 0));

    m_band = PanelButton::createColorFrame(skin(7), skin(7), Size(168 * s, kBandHeight * s));
    if (m_band == nullptr)
        return false;
    // Hung from the middle of its lower edge, so a height of 0 rests the band on the wall's bottom
    // and the bar's height rests it on the open bar.
    m_band->setAnchorPoint(Vec2(0.5f, 0));
    m_band->clickCallback = [this](PanelButton*) { onBandClicked(); };
    addChild(m_band, 5);

    m_switch = PanelButton::create("switchQuote_sel.png", "switchQuote_sel.png");
    if (m_switch == nullptr)
        return false;
    m_switch->setAnchorPoint(Vec2(0, 0.5f));
    m_switch->clickCallback = [this](PanelButton* sender) { onSwitchClicked(sender); };
    m_switch->setTipsInfo("switchQuote", true);
    m_switch->setTipsMode(5);
    m_band->addChild(m_switch, 5);

    m_arrow = Sprite::createWithSpriteFrameName("expand_arrow.png");
    if (m_arrow == nullptr)
        return false;
    m_arrow->setAnchorPoint(Vec2(1, 0.5f));
    m_band->addChild(m_arrow, 1);
    m_arrow->setName("arrow");
    m_bandTitle = Label::create("", Quorvan::MainFontFile, 14 * s);
    m_band->addChild(m_bandTitle, 1);
    m_bandTitle->setName("name");

    m_typeBar = QuoteExpandPanel::create(this);
    if (m_typeBar == nullptr)
        return false;
    // The bar starts closed, and its visibility is later the one sign of whether it is open.
    m_typeBar->onHide();
    addChild(m_typeBar, 5);

    // Must be made before buildViews, which copies this pointer into the tile view's click
    // callback.
    m_list = AdvancedQuotePanel::create(skin(7), float(int(window.width)), float(int(window.height)));
    if (m_list == nullptr)
        return false;
    m_list->setAnchorPoint(Vec2(0, 0));
    m_list->setVisible(false);
    addChild(m_list, 2);

    m_searchPanel = QuoteWallSearchPanel::create(window);
    if (m_searchPanel == nullptr)
        return false;
    m_searchPanel->setAnchorPoint(Vec2(0, 0));
    addChild(m_searchPanel, 4);
    m_searchPanel->hidePanel();

    // buildViews reports failure only by leaving a view null, hence the test that follows.
    buildViews();
    if (m_tileView == nullptr || m_boardView == nullptr)
        return false;
    applySkin();
    // Comes after the list, both views and the bar, as it works on all of them.
    setDisplayMode(kTileMode);

    // A list that is already loaded may send no further event, so it is handled here at once.
    if (StockData::getInstance()->isLoaded())
        onSymbolListReady();
    // Each new list brings the types and the wall's file again: the type
    // bar's items point at the groups of the list they were made from.
    if (engine::DirectorServices* director = engine::getDirectorServices())
        m_listListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "on_parse_symble_list", [this](engine::EventCustom*) { onSymbolListReady(); });
    if (engine::DirectorServices* director = engine::getDirectorServices())
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](engine::EventCustom*) { onLanguageChanged(); });
    return true;
}

void QuoteWallLayer::onLanguageChanged()
{
    // The tiles name their symbols in the new language.
    m_boardStale = true;
    // A hidden wall just keeps the mark, and showPanel builds the board when it opens.
    if (m_shown)
        buildBoard();
    // The type bar and the band name the types anew, and the tiles of the
    // chosen type name their symbols anew.
    if (!m_typeBar->followLanguage())
        m_typeBar->reselectType();
}

void QuoteWallLayer::buildViews()
{
    const Size window = mainWindowSize();
    m_tileView = StockScrollView::create(window, 45);
    if (m_tileView != nullptr) {
        m_tileView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        m_tileView->setPosition(0, 0);
        m_tileView->setScrollBarWanted(true);
        m_tileView->createScrollBar("slider_big.png", Size(18, 60));
        if (Sprite* slider = m_tileView->getVerticalSlider()) {
            slider->setColor(Color3B(90, 90, 90));
            slider->setOpacity(100);
        }
        const float s = Quorvan::UIScale;
        m_tileView->setItemSize(Size(kSmallWidth * s, kSmallHeight * s));
        m_tileView->setValueC(80);
        // The callback needs only the list, so it holds that pointer and not the wall.
        AdvancedQuotePanel* list = m_list;
        m_tileView->setRowClickCallback([list](ScrollViewItem* tile) { list->openRowInChart(tile); });
        m_tileView->setButtonCallback([](PanelButton*) { playEffectIfEnabled(kHoverSound); });
        m_tileView->setButtonSecondCallback([](PanelButton*) {});
        m_tileView->setRowStyle(StockScrollView::kQuoteTiles);
        // Scrolling can call this many times; passing true drops the calls where the offset is
        // unchanged.
        m_tileView->setScrollCallback([this](MyScrollView*) { checkTileViewOffset(true); });
        addChild(m_tileView, 1);
    }
    m_boardView = MyScrollView::create(window, 45);
    if (m_boardView != nullptr) {
        // The board may be wider as well as taller than the window, so it scrolls both ways,
        // unlike the tile grid.
        m_boardView->setDirection(engine::extension::ScrollView::Direction::BOTH);
        m_boardView->setPosition(0, 0);
        m_boardView->setScrollBarWanted(true);
        m_boardView->setItemSize(window);
        m_boardView->setValueC(80);
        addChild(m_boardView, 1);
    }
}

// ---- the file

void QuoteWallLayer::onSymbolListReady()
{
    // The rows of the table and the grid are cleared before the types are rebuilt, as they were
    // made for the previous list.
    m_list->getTable()->recycleAllRows();
    m_list->closePanel();
    m_tileView->refreshView();
    m_typeBar->buildTypeList();
    requestWallData();
    // For a wall that is not on show this also switches off the input that setDisplayMode turned
    // on during init.
    if (!m_shown)
        hidePanel();
}

void QuoteWallLayer::requestWallData()
{
    const std::string url = ConfigDataBase::getString(kConfigKey, std::string(kDefaultHost) + kDownloadPath);
    NetClient::sendGet(url, "", [this](NetClient::HttpClient* client, NetClient::HttpResponse* response) {
        onDownloadCallback(client, response);
    });
}

void QuoteWallLayer::onDownloadCallback(engine::network::HttpClient*, engine::network::HttpResponse* response)
{
    rapidjson::Document json;
    // A failed request leaves the groups and symbols already held as they are.
    if (!NetClient::RequestToJson(response, json)) {
        APPLOG(applog::LOG_LEVEL_WARN, "request QuoteWall Data fail");
        return;
    }
    parseWallData(json);
}

void QuoteWallLayer::parseWallData(const rapidjson::Document& json)
{
    m_groups.clear();
    m_wallSymbols.clear();
    StockData* store = StockData::getInstance();
    for (const char* name : kGroupNames) {
        // One group is kept for each name, even an empty one, so a group's index stays its
        // position among the names and its place on the board.
        m_groups.push_back(parseGroup(json, name));
        for (const QuoteWallEntry& entry : m_groups.back())
            if (StockInfo* symbol = store->getStockInfo(entry.code))
                m_wallSymbols.push_back(symbol);
    }
    m_boardStale = true;
}

std::vector<QuoteWallEntry> QuoteWallLayer::parseGroup(const rapidjson::Document& json, const std::string& name)
{
    std::vector<QuoteWallEntry> group;
    if (!json.IsObject())
        return group;
    // The "_MAX" array is read first, so a group's big entries come before its small ones.
    // buildBoard depends on this order.
    for (const std::string& key : {name + "_MAX", name}) {
        const auto member = json.FindMember(key.c_str());
        if (member == json.MemberEnd() || !member->value.IsArray())
            continue;
        // The key with the suffix is the longer of the two, and that alone marks its entries as
        // big.
        const uint8_t big = key.size() > name.size() ? 1 : 0;
        // An item that is not a string still becomes an entry, with an empty code.
        for (const auto& item : member->value.GetArray())
            group.push_back(QuoteWallEntry{big, item.IsString() ? item.GetString() : ""});
    }
    return group;
}

// ---- the board

std::string QuoteWallLayer::tileBackground(bool big)
{
    // Skin 1 has its own pair of images and all other skins share the second pair.
    const bool first = SkinDataBase::getInstance()->getCurSkin() == 1;
    return std::string(big ? "quote_big_bg_" : "quote_small_bg_") + (first ? "1" : "2") + ".png";
}

void QuoteWallLayer::buildBoard()
{
    // Tiles that are still current are kept, which makes it cheap to call this on each showing.
    if (!m_boardView->getItems().empty() && !m_boardStale)
        return;
    m_boardView->refreshView();
    m_bigTiles.clear();
    m_smallTiles.clear();
    m_boardPlaces.clear();
    m_boardStale = false;

    // The size is provisional; placeBoard sets the real one at the end.
    ScrollViewItem* board = ScrollViewItem::createWithColor(Size(kGap, kBoardHeight), skin(6));
    if (board == nullptr)
        return;
    board->setPressEffectEnabled(false);
    board->setAnchorPoint(Vec2(0, 0));
    m_boardView->addItem(board);

    // Each group's tiles in its own column, from the column's top left.
    StockData* store = StockData::getInstance();
    for (size_t i = 0; i < m_groups.size(); ++i) {
        float depth = 0;
        int column = 0;
        for (const QuoteWallEntry& entry : m_groups[i]) {
            StockInfo* symbol = store->getStockInfo(entry.code);
            // Skipped before any space is counted, so an unknown symbol leaves no hole in the
            // column.
            if (symbol == nullptr)
                continue;
            const bool big = entry.big != 0;
            // Positions are kept at scale 1, with y counted downwards from the group's top. A big
            // tile takes the full width; small ones stand in pairs.
            const Vec2 inColumn(big ? 0 : (kSmallWidth + kGap) * float(column), depth);
            if (big) {
                depth += kBigHeight + kGap;
            } else {
                // The depth grows after the second tile of a pair. For one big and three small
                // tiles, the first two small ones share the row below the big one and the third
                // starts a new row. A big tile after a lone small one would land on it, which the
                // order from parseGroup prevents.
                if (column == 1)
                    depth += kSmallHeight + kGap;
                column = 1 - column;
            }
            if (PanelButton* tile = addTile(symbol, big)) {
                board->addChild(tile);
                // The place is stored so that placeBoard can arrange the tiles for another width
                // without making them again.
                m_boardPlaces.push_back(BoardPlace{tile, i, inColumn});
            }
        }
    }
    placeBoard(m_boardView->getViewSize().width);
}

int QuoteWallLayer::boardColumnsFor(float width) const
{
    const int groups = int(m_groups.size());
    // n columns need n tiles, n gaps and one more gap at the edge, so that gap is taken off before
    // dividing by a tile with its gap.
    const float fitting = std::floor((width / Quorvan::UIScale - kGap) / (kBigWidth + kGap));
    // No more columns than groups, and at least one even without groups or in a very narrow view,
    // as placeBoard divides by this number.
    return std::max(1, std::min(groups, int(fitting)));
}

void QuoteWallLayer::placeBoard(float width)
{
    if (m_boardView->getItems().empty())
        return;
    ScrollViewItem* board = m_boardView->getItems().front();
    // The groups stand side by side as far as the view is wide, further
    // groups in rows below: a column past the view's right edge was cut.
    const int columns = boardColumnsFor(width);
    // Rounds up: 5 groups in 2 columns give (5 + 1) / 2 = 3 rows.
    const size_t rows = m_groups.empty() ? 0 : (m_groups.size() + size_t(columns) - 1) / size_t(columns);
    std::vector<float> rowDepths(rows, 0.0f);
    for (const BoardPlace& place : m_boardPlaces) {
        // The tile's height is already scaled, while the stored places are not, so it is brought
        // back to scale 1 before they are added.
        const float height = place.tile->getContentSize().height / Quorvan::UIScale;
        float& depth = rowDepths[place.group / size_t(columns)];
        // A row is as deep as the lowest tile of its deepest group, with a gap under it.
        depth = std::max(depth, place.inColumn.y + height + kGap);
    }
    float stacked = kGap;
    for (float depth : rowDepths)
        stacked += depth;
    const float height = std::max(kBoardHeight, stacked);
    // Heights run upwards, so rows are laid from the top down. With a height of 600, a gap of 10
    // and a first row 300 deep, the tops are 590 and 290.
    std::vector<float> rowTops(rows, height - kGap);
    for (size_t row = 1; row < rows; ++row)
        rowTops[row] = rowTops[row - 1] - rowDepths[row - 1];

    const float s = Quorvan::UIScale;
    for (const BoardPlace& place : m_boardPlaces) {
        // Group 4 in 3 columns stands in column 4 % 3 = 1 and row 4 / 3 = 1, both counted from 0.
        const float x0 = kGap + (kBigWidth + kGap) * float(place.group % size_t(columns));
        const float top = rowTops[place.group / size_t(columns)];
        // This is the tile's upper left corner, matching the anchor set in addTile, and the one
        // step where the places are scaled.
        place.tile->setPosition((x0 + place.inColumn.x) * s, (top - place.inColumn.y) * s);
    }
    const Size size(((kBigWidth + kGap) * float(std::min<size_t>(size_t(columns), m_groups.size())) + kGap) * s,
                    height * s);
    // The background and the scroll content get the same size, so scrolling ends where the board
    // ends.
    board->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    m_boardView->setContentSize(size);
    m_boardView->relayout(false);
}

PanelButton* QuoteWallLayer::addTile(StockInfo* symbol, bool big)
{
    const float s = Quorvan::UIScale;
    const TileLayout& layout = big ? kBigTile : kSmallTile;
    const Size size(layout.width * s, layout.height * s);
    const std::string background = tileBackground(big);
    PanelButton* tile = PanelButton::createWithSize(background, background, size);
    if (tile == nullptr)
        return nullptr;
    // The touch goes on to the view underneath, so a drag that begins on a tile can still scroll
    // the board.
    tile->setSwallowTouches(false);
    // onTileClicked reads the symbol back from here.
    tile->setUserData(symbol);
    tile->setDelayedCallback([this](PanelButton* pressed) { onTileClicked(pressed); });
    // placeBoard positions tiles by their upper left corner and depends on this anchor.
    tile->setAnchorPoint(Vec2(0, 1));

    Sprite* mark = Sprite::createWithSpriteFrameName("quote_flash.png");
    if (mark != nullptr) {
        mark->setScale(2);
        mark->setAnchorPoint(Vec2(1, 1));
        mark->setPosition(size.width, size.height);
        tile->addChild(mark, 1, RowTag::Flash);
    }
    // Takes places and font sizes at scale 1 and scales them here, so callers must not scale them
    // first.
    const auto label = [&](const std::string& text, const char* font, float fontSize, const Vec2& anchor, float x,
                           float y, int slot, int zOrder, int tag) {
        Label* made = Label::create(text, font, fontSize * s);
        made->setAnchorPoint(anchor);
        made->setPosition(x * s, y * s);
        made->setColor(skin(slot));
        tile->addChild(made, zOrder, tag);
        return made;
    };
    // A small tile has room for a short name only, so its name is cut to a limit of 9; a big tile
    // shows it whole.
    const std::string name = big ? symbol->shownName() : BinaryReader::CutUtf8String(symbol->shownName(), 9);
    Label* nameLabel =
        label(name, Quorvan::MainFontFile, layout.nameSize, Vec2(0, 0.5f), 10, layout.nameY, 5, 10, RowTag::QuoteName);
    nameLabel->setDimensions(layout.nameWidth * s, 0);
    if (!big)
        nameLabel->setLineSpacing(-4 * s);
    Label* code = label(symbol->code, Quorvan::MainFontFile, layout.codeSize, Vec2(0, 0.5f), 10, 0, 10, 10,
                        RowTag::TileCode);
    // As wide as the name above it: wider, its box ran under the percent.
    code->setDimensions(layout.nameWidth * s, 0);
    // The name may wrap, so the code is placed from its real height, after its width and line
    // spacing are set. On a big tile at scale 1, a name 24 high puts the code at 110 - 12 - 10 =
    // 88.
    code->setPositionY(nameLabel->getPositionY() - nameLabel->getContentSize().height / 2 - layout.codeGap * s);
    Label* price = label("---", Quorvan::NumberFontFile, layout.priceSize, Vec2(0, 0.5f), 10, layout.priceY, 10, 5,
                         RowTag::QuotePrice);
    Label* change = label("---", Quorvan::NumberFontFile, layout.priceSize, Vec2(1, 0.5f), layout.width - 10,
                          layout.priceY, 10, 5, RowTag::QuoteChange);
    Label* percent = label("---", Quorvan::NumberFontFile, layout.percentSize, Vec2(1, 0.5f), layout.width - 10,
                           layout.percentY, 5, 5, RowTag::QuotePercent);
    symbol->addPriceLabels(price, change, percent, mark, 0, true, !big, !big);
    // Looked up after addPriceLabels, which is what adds it. Level 1 keeps it under the texts at
    // levels 5 and 10.
    if (engine::Node* flash = tile->getChildByTag(kFlashRectTag))
        flash->setLocalZOrder(1);
    (big ? m_bigTiles : m_smallTiles).push_back(tile);
    return tile;
}

// ---- showing

void QuoteWallLayer::showPanel()
{
    // A value meant to differ from a real offset, so the next scroll check counts as a move and
    // asks for quotes.
    m_lastOffset = Vec2(-1, 0);
    // Set before relayout is called below, which does nothing for a wall that is not shown.
    m_shown = true;
    // The type names were made when the symbol list came, maybe before the
    // language in force was set.
    m_typeBar->followLanguage();
    // Applies the stored mode again, which switches the right view's input back on after hidePanel
    // and chooses the current type once more.
    setDisplayMode(m_typeBar->getMode());
    setVisible(true);
    // The mouse too: a right press on the wall must not reach the chart
    // pane under it and open its menu.
    setEventsEnabled(true);
    m_switch->setEventsEnabled(true);
    // A hide still waiting from before must not close the wall that has just opened.
    stopActionByTag(kHideActionTag);
    buildBoard();
    m_typeBar->ensureSelection();
    // The zeros are replaced by the chart area in the main window. In mini window mode they would
    // be taken as the real size, so the call is left out.
    if (!miniWindowMode())
        relayout(0, 0);
    // Asks for quotes even if the offset is the same as before.
    checkTileViewOffset(false);
    SessionMgr::getInstance()->addFuncEvent("baojia");
}

void QuoteWallLayer::hidePanel()
{
    m_shown = false;
    m_searchPanel->hidePanel();
    // Touch and mouse input are switched off one by one for each view, next to the wall's own
    // events.
    m_tileView->setTouchEnabled(false);
    m_tileView->setMouseEnabled(false);
    m_switch->setEventsEnabled(false);
    m_boardView->setTouchEnabled(false);
    m_boardView->setMouseEnabled(false);
    m_typeBar->onHide();
    setEventsEnabled(false);
    setVisible(false);
    m_list->hidePanel();
}

void QuoteWallLayer::relayout(float width, float height)
{
    // A hidden wall is not arranged; showPanel does it on opening in the main window.
    if (!m_shown)
        return;
    if (miniWindowMode()) {
        setPosition(0, 0);
    } else if (WorldScene::exists()) {
        const engine::Rect area = WorldScene::getInstance()->getChartArea();
        setPosition(area.origin);
        width = float(int(area.size.width));
        height = float(int(area.size.height));
    }
    setContentSize(Size(width, height));
    // The order matters: the bar's size gives the band its height, the band's place gives
    // placeViews its lower edge, and the view sizes come before the board's offset.
    m_typeBar->setPanelSize(width, height);
    m_band->setPosition(width / 2, m_typeBar->isVisible() ? m_typeBar->getContentSize().height : 0);
    placeViews();
    placeBoard(width);
    // The lowest offset brings the board's top edge into view, where the first groups are.
    m_boardView->setContentOffset(Vec2(0, m_boardView->minContainerOffset().y), false);
}

void QuoteWallLayer::placeViews()
{
    // The board, the type's tiles, the list and the search's results end
    // above the band (and the type bar under it when open): what lay under
    // them could be neither read nor pressed.
    const Size wall = getContentSize();
    const float bottom = m_band->getPositionY() + m_band->getContentSize().height;
    // A wall lower than the band and the open bar gives the views a height of 0, not a negative
    // one.
    const float height = std::max(0.0f, wall.height - bottom);
    m_boardView->setPosition(0, bottom);
    m_boardView->setViewSize(Size(wall.width, height));
    m_tileView->setPosition(0, bottom);
    m_tileView->initGrid(wall.width, height, false);
    m_list->setPosition(0, bottom);
    m_list->setPanelSize(wall.width, height);
    m_searchPanel->setPosition(0, bottom);
    m_searchPanel->relayout(wall.width, height);
}

void QuoteWallLayer::attachToWindow(bool toMainWindow)
{
    // Stays null when the mini window is asked for but does not exist, and the controls are then
    // given no tips node.
    ShowTipsNode* tips = nullptr;
    if (toMainWindow)
        tips = MainScene::getInstance()->getTips();
    else if (MiniWindow::exists())
        tips = MiniWindow::getInstance();
    m_list->setTipsNode(tips);
    m_switch->setTipsNode(tips);
    m_typeBar->setInMainWindow(toMainWindow);
    m_list->getTable()->setItemsButtonEnabled(true);
    m_tileView->setItemsButtonEnabled(true);
}

// Visibility and input change together, so a hidden view does not take presses meant for the one
// on show.
void QuoteWallLayer::setTileViewActive(bool active)
{
    m_tileView->setVisible(active);
    m_tileView->setTouchEnabled(active);
    m_tileView->setMouseEnabled(active);
}

void QuoteWallLayer::setBoardViewActive(bool active)
{
    m_boardView->setVisible(active);
    m_boardView->setTouchEnabled(active);
    m_boardView->setMouseEnabled(active);
}

int QuoteWallLayer::getDisplayMode() const { return m_typeBar->getMode(); }

void QuoteWallLayer::setDisplayMode(int mode)
{
    // Stored first, because reselectType ends in showGroup, which reads the mode to decide which
    // view to fill.
    m_typeBar->setMode(mode);
    if (mode == kTileMode) {
        m_list->hidePanel();
        // In tile mode this is the starting state; showGroup swaps in the board when the global
        // market is chosen.
        setTileViewActive(true);
        m_tileView->setItemsButtonEnabled(true);
    } else {
        m_list->showPanel();
        setTileViewActive(false);
        setBoardViewActive(false);
        m_list->getTable()->setItemsButtonEnabled(true);
    }
    m_typeBar->reselectType();
}

void QuoteWallLayer::showGroup(const StockGroup* type, const std::string& subType)
{
    if (type == nullptr)
        return;
    // The first sub-type stands for the whole type and is passed on as an empty sub-class. It is
    // known by its text, so both sides must use the same language key.
    const std::string subclass = subType == LanguageDataBase::getText("allStock") ? std::string() : subType;
    // Compared by address, since this group's name changes with the language.
    const bool global = type == m_typeBar->getGlobalMarketType();
    if (m_typeBar->getMode() == kListMode) {
        if (global) {
            std::vector<std::string> codes;
            for (StockInfo* symbol : m_wallSymbols)
                codes.push_back(symbol->fullKey);
            m_list->showSymbols(codes);
        } else {
            m_list->showGroup(*type, subclass);
        }
        return;
    }
    // The old rows are given back before the symbol list they show is replaced.
    m_tileView->recycleAllRows();
    setTileViewActive(!global);
    setBoardViewActive(global);
    if (!global)
        StockData::getInstance()->getGroupSymbols(type->typeName, type->showName, subclass, m_tileView->getSymbols());
    // The symbols were written straight into the view's own list, so the grid is laid out again to
    // show them.
    m_tileView->initGrid(m_tileView->getViewSize().width, m_tileView->getViewSize().height, false);
    // A new choice brings other symbols into view, so their quotes are asked for at once.
    if (WorldScene::exists())
        WorldScene::getInstance()->requestPanelQuotes();
}

// ---- the band

void QuoteWallLayer::setBandTitle(const std::string& text)
{
    const float s = Quorvan::UIScale;
    m_bandTitle->setString(text);
    const float height = m_band->getContentSize().height;
    // Measured after the new text is set. The 60 points leave 30 on each side, so a text of 200 at
    // scale 1 gives 260 unless the minimum is larger.
    const float width = std::max(kMinBandWidth * s, m_bandTitle->getContentSize().width + 60 * s);
    m_band->setImageSize(Size(width, height));
    m_bandTitle->setPosition(width / 2, height / 2);
    m_arrow->setPosition(width - 10 * s, height / 2);
    m_switch->setPosition(0, height / 2);
}

void QuoteWallLayer::onBandClicked()
{
    const float width = getContentSize().width;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (m_typeBar->isVisible()) {
        m_typeBar->onHide();
        // The band drops to the bottom edge when the bar closes and sits on the bar when it opens,
        // so placeViews must run afterwards.
        m_band->setPosition(width / 2, 0);
        m_arrow->setSpriteFrame(frames->getSpriteFrameByName("expand_arrow.png"));
    } else {
        m_typeBar->onShow();
        m_band->setPosition(width / 2, m_typeBar->getContentSize().height);
        m_arrow->setSpriteFrame(frames->getSpriteFrameByName("open_arrow.png"));
    }
    placeViews();
    m_boardView->setContentOffset(Vec2(0, m_boardView->minContainerOffset().y), false);
}

void QuoteWallLayer::onSwitchClicked(PanelButton* sender)
{
    playEffectIfEnabled(kHoverSound);
    if (sender != nullptr)
        setDisplayMode(m_typeBar->getMode() == kTileMode ? kListMode : kTileMode);
}

void QuoteWallLayer::onTileClicked(PanelButton* tile)
{
    if (auto* symbol = static_cast<StockInfo*>(tile->getUserData()))
        PopupLayer::getInstance()->openSymbolInChart(symbol->fullKey);
    // In the main window the wall covers the chart, so the left panel is switched after the symbol
    // is opened. In mini window mode the wall is left as it is.
    if (!miniWindowMode() && WorldScene::exists()) {
        WorldScene* world = WorldScene::getInstance();
        world->switchLeftPanel(WorldScene::kQuoteWallPanel, false);
        world->setAdvSubscription(true);
    }
}

void QuoteWallLayer::checkTileViewOffset(bool onlyWhenMoved)
{
    if (!WorldScene::exists())
        return;
    const Vec2 offset = m_tileView->getContentOffset();
    if (onlyWhenMoved && offset == m_lastOffset)
        return;
    // Remembered even for a forced check, so the next scroll is compared with the offset last
    // asked for.
    m_lastOffset = offset;
    WorldScene::getInstance()->requestPanelQuotes();
}

// ---- the scene's subscriptions

void QuoteWallLayer::collectShownCodes(std::vector<std::string>& codes)
{
    // In list mode nothing is added here; onQuotes adds the table's symbols.
    if (m_typeBar->getMode() != kTileMode)
        return;
    if (m_tileView->isVisible()) {
        std::vector<ScrollViewItem*> tiles;
        // In the grid only the tiles now in view count, which is why a scroll has to ask for
        // quotes again.
        m_tileView->getVisibleItems(tiles);
        for (ScrollViewItem* tile : tiles)
            if (auto* symbol = static_cast<StockInfo*>(tile->getItemData()))
                codes.push_back(symbol->fullKey);
        return;
    }
    // For the board all of the wall's symbols are added, wherever it is scrolled. Codes are
    // appended to what the caller already has.
    for (StockInfo* symbol : m_wallSymbols)
        codes.push_back(symbol->fullKey);
}

void QuoteWallLayer::onQuotes(std::vector<std::string>& codes)
{
    if (!m_shown)
        return;
    if (m_typeBar->getMode() == kListMode)
        m_list->getSymbols(codes);
    // Open search results are added in either mode, as they lie over the view in use.
    if (m_searchPanel->isVisible())
        m_searchPanel->collectCodes(codes);
}

// ---- skin

void QuoteWallLayer::applySkin()
{
    tintBackground(skin(6));
    m_band->setImageColor(skin(7));
    m_switch->setNormalImageColor(skin(10));
    m_switch->setSelectedImageColor(skin(5));
    m_bandTitle->setColor(skin(5));
    m_arrow->setColor(skin(10));
    m_list->applySkin();
    m_list->setColor(skin(7));
    for (ScrollViewItem* board : m_boardView->getItems())
        board->setColor(skin(6));
    // Board tiles are kept across a change of skin and repainted in place. Their labels are found
    // by the tags from addTile, and the image name is worked out from the skin now in force, so
    // the skin must be switched before this runs.
    const auto reskin = [](const std::vector<PanelButton*>& tiles, bool big) {
        const std::string background = tileBackground(big);
        for (PanelButton* tile : tiles) {
            tile->setNormalImage(background);
            tile->setSelectedImage(background);
            for (int tag : {RowTag::QuoteName, RowTag::QuotePercent})
                if (engine::Node* label = tile->getChildByTag(tag))
                    label->setColor(skin(5));
            for (int tag : {RowTag::TileCode, RowTag::QuotePrice, RowTag::QuoteChange})
                if (engine::Node* label = tile->getChildByTag(tag))
                    label->setColor(skin(10));
        }
    };
    reskin(m_bigTiles, true);
    reskin(m_smallTiles, false);
}
