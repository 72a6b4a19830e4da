/*
 * Shows a scrolling table of symbols under a clipped row of column titles that follows it
 * sideways. Init builds the titles, the table and, a moment later, the menu; setPanelSize() gives
 * the working layout, showList() fills the table, and showPanel() and hidePanel() switch input on
 * and off. Scrolling moves the titles and asks the world for a new subscription when the offset
 * has changed. Row clicks, stars and menu items act on the StockInfo stored with the row or star.
 * Order changes are uploaded when edit mode ends or the panel hides.
 */
#include "Classes/AdvancedQuotePanel.h"

#include "Classes/AdvancedMenu.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"

#include <algorithm>

using namespace engine;

namespace {

const char* const kHoverSound = "res/audio/mouseHover.mp3";
const Color3B kSliderColour(90, 90, 90);
constexpr uint8_t kSliderOpacity = 100;
constexpr float kEditButtonOpacity = 150;

float scale()
{
    return Quorvan::UIScale;
}

const Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// Normal and selected state get the same image, so the button's look tells only the state it
// stands for, such as favourite or not.
void setButtonLook(PanelButton* button, const char* image, const char* tipKey)
{
    button->setNormalImage(image);
    button->setSelectedImage(image);
    button->setTipsInfo(tipKey, true);
}

}  // namespace

AdvancedQuotePanel* AdvancedQuotePanel::create(const Color3B& colour, float width, float height)
{
    auto* panel = new AdvancedQuotePanel();
    return autoreleasedIf(panel, panel->init(colour, width, height));
}

// Normally onExit() has already dropped the listener; this covers a panel that goes while still
// holding it.
AdvancedQuotePanel::~AdvancedQuotePanel()
{
    if (m_touchListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

bool AdvancedQuotePanel::init(const Color3B& colour, float width, float height)
{
    if (!Sprite::init())
        return false;
    setTextureRect(Rect(0, 0, width, height));
    setColor(colour);
    setOpacity(kOpacity);
    setVisible(false);
    buildHeader(width, height);
    buildTable(height);
    // Past this check the table, the clip, the title row and the line exist for the panel's whole
    // life, so later methods use them unchecked. The edit button and the menu may be null and are
    // tested at each use.
    if (m_table == nullptr || m_headerClip == nullptr)
        return false;
    // The menu goes over the rows once they exist.
    scheduleOnce(scheduleSelector(&AdvancedQuotePanel::makeMenu), 0);
    // Needs the titles, the table and the line, so it runs after both build steps.
    applySkin();
    return true;
}

void AdvancedQuotePanel::buildHeader(float width, float height)
{
    const float s = scale();
    const float full = kBaseWidth * s;
    m_headerClip = DrawingView::create();
    if (m_headerClip == nullptr)
        return;
    // The clip stays in place and cuts off titles that the row inside it carries past the edges
    // when the table scrolls sideways.
    m_headerClip->setContentSize(Size(full - kSideMargin * s, kHeaderHeight * s));
    m_headerClip->setAnchorPoint(Vec2(0, 1));
    m_headerClip->setPosition(kSideMargin / 2 * s, height);
    m_headerClip->setEventsEnabled(false);
    addChild(m_headerClip, kHeaderZOrder);

    m_headerRow = Sprite::create();
    m_headerRow->setTextureRect(Rect(0, 0, full - kSideMargin * s, kHeaderHeight * s));
    m_headerRow->setColor(Color3B::BLACK);
    m_headerRow->setAnchorPoint(Vec2::ZERO);
    m_headerRow->setPosition(-kHeaderShift * s, 0);
    m_headerRow->setOpacity(0);
    m_headerClip->addChild(m_headerRow, kHeaderZOrder);

    m_line = Sprite::create();
    m_line->setTextureRect(Rect(0, 0, width, s));
    m_line->setAnchorPoint(Vec2::ZERO);
    addChild(m_line, kLineZOrder);

    for (int i = 0; i < kColumnCount; ++i) {
        LangLabelTTF* title = LangLabelTTF::create(kColumnKeys[i], Quorvan::MainFontFile, 14 * s);
        if (title == nullptr)
            continue;
        title->setAnchorPoint(Vec2(0.5f, 0.5f));
        title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        // Provisional places, 100 points apart: the third title (i = 2) starts at 210 at scale 1.
        // layoutColumns() sets the x again once the panel has its size.
        title->setPosition((float(i) + 0.1f) * 100 * s, kHeaderHeight / 2 * s);
        // The tag is the column number from 1. layoutColumns() reads the column from it, so a
        // title that could not be made leaves its column empty instead of shifting the others.
        m_headerRow->addChild(title, 0, i + 1);
        m_titles.push_back(title);
    }

    m_editButton = PanelButton::create("btnEdit_sel.png", "btnEdit_sel.png");
    if (m_editButton != nullptr) {
        m_editButton->setPosition(33 * s, kHeaderHeight / 2 * s);
        m_editButton->setTipsInfo("editSort", true);
        m_editButton->setImageOpacity(kEditButtonOpacity);
        m_editButton->clickCallback = [this](PanelButton*) { toggleEditMode(); };
        // As a child of the title row, the button scrolls sideways with the titles.
        m_headerRow->addChild(m_editButton);
    }
}

void AdvancedQuotePanel::buildTable(float height)
{
    const float s = scale();
    const float full = kBaseWidth * s;
    m_table = StockScrollView::create(Size(full, height - kHeaderHeight * s), unsigned(kRowHeight * s));
    if (m_table == nullptr)
        return;
    m_table->setRowStyle(StockScrollView::kSymbolRows);
    m_table->setItemSize(Size(full, kRowHeight * s));
    m_table->setDirection(extension::ScrollView::Direction::BOTH);
    m_table->setRowClickCallback([this](ScrollViewItem* row) { openRowInChart(row); });
    m_table->setButtonCallback([this](PanelButton* star) { onStarClicked(star); });
    m_table->setButtonSecondCallback([](PanelButton*) {});
    // Runs as the table scrolls: the titles follow at once, while the subscription is renewed only
    // if the offset differs from the last one subscribed.
    m_table->setScrollCallback([this](MyScrollView*) {
        followTable();
        updateSubscription(true);
    });
    m_table->setRightClickCallback([this](Touch* touch, ScrollViewItem* row) { showMenu(touch, row); });
    m_table->createScrollBar("slider_big.png", Size(18 * s, 60 * s));
    for (Sprite* slider : {m_table->getVerticalSlider(), m_table->getHorizontalSlider()}) {
        if (slider != nullptr) {
            slider->setColor(kSliderColour);
            slider->setOpacity(kSliderOpacity);
        }
    }
    // The rows' columns start where the titles' do.
    m_table->setPosition(kSideMargin / 2 * s, 0);
    addChild(m_table, kTableZOrder);
}

void AdvancedQuotePanel::makeMenu(float /*elapsed*/)
{
    m_menu = AdvancedMenu::create([this](PopuMenuItem* item) { onMenuItem(item); });
    if (m_menu == nullptr)
        return;
    m_menu->setVisible(false);
    // While the menu is open its row stays highlighted; hiding the menu takes the highlight off.
    m_menu->setHideCallback([this](PopuMenu*) {
        if (m_menuRow != nullptr)
            m_menuRow->onMouseLeave();
    });
    addChild(m_menu, kMenuZOrder);
}

// ---- input

void AdvancedQuotePanel::onEnter()
{
    Sprite::onEnter();
    // A listener still held means the panel is already registered, so entering again adds no
    // second one. Without a window there is nothing to listen to.
    if (m_touchListener != nullptr || getGLView() == nullptr)
        return;
    m_touchListener = EventListenerTouchOneByOne::create(getGLView());
    // The panel keeps its own reference, so the pointer stays valid until onExit() or the
    // destructor removes the listener and releases it.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event*) {
        // Accepting a touch also swallows it, so touches inside the shown panel do not reach
        // listeners behind it. A hidden panel lets them through.
        return m_shown && m_swallowing && isVisible() && hitTestTouch(touch);
    };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void AdvancedQuotePanel::onExit()
{
    // The listener belongs to the window the panel leaves.
    if (m_touchListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
    Sprite::onExit();
}

bool AdvancedQuotePanel::hitTestTouch(Touch* touch) const
{
    const Size& size = getContentSize();
    // The touch is brought into the panel's own space, where the panel spans from 0,0 to its
    // content size wherever it is placed.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

// ---- showing

void AdvancedQuotePanel::showPanel()
{
    m_shown = true;
    setVisible(true);
    m_swallowing = true;
    m_table->setTouchEnabled(true);
    m_table->setMouseEnabled(true);
    if (m_editButton != nullptr)
        m_editButton->setEventsEnabled(true);
    m_table->setItemsButtonEnabled(true);
    // Titles do not move while the panel is hidden, so they catch up with the table here. This
    // must come after m_shown is set, or followTable() does nothing.
    followTable();
    // Subscribes without comparing offsets: showing the panel needs its symbols even if the table
    // has not moved since the last time.
    updateSubscription(false);
}

void AdvancedQuotePanel::hidePanel()
{
    m_shown = false;
    setVisible(false);
    m_swallowing = false;
    // Moves made from the menu are gathered in this flag and uploaded once, on hiding, rather than
    // at each move.
    if (m_orderChanged) {
        m_orderChanged = false;
        FavoritesData* favorites = FavoritesData::getInstance();
        favorites->uploadFavoritesByType(FavoritesData::KindFavorites);
        favorites->uploadFavoritesByType(FavoritesData::KindUserSort);
    }
    // Edit mode does not outlast the showing; leaving it goes through toggleEditMode(), which also
    // restores the button and uploads the user's order.
    leaveEditMode();
    m_table->setTouchEnabled(false);
    m_table->setMouseEnabled(false);
    if (m_editButton != nullptr)
        m_editButton->setEventsEnabled(false);
}

void AdvancedQuotePanel::closePanel()
{
    m_table->clearHoverItem();
    if (!isVisible())
        hidePanel();
}

void AdvancedQuotePanel::setPanelSize(float width, float height)
{
    const float s = scale();
    setTextureRect(Rect(0, 0, width, height));
    setContentSize(Size(width, height));
    m_table->setViewSize(Size(width - kSideMargin * s, height - (kHeaderHeight + kBottomMargin + kHeaderShift) * s));
    // The rows never get narrower than the base width. A smaller view scrolls sideways over them,
    // and a larger one stretches them to fill it.
    const float content = std::max(m_table->getViewSize().width, kBaseWidth * s);
    layoutColumns(content);
    // Read before the rows are rebuilt and put back afterwards, so that resizing keeps the user's
    // place in the list.
    const Vec2 offset = m_table->getContentOffset();
    m_table->setItemSize(Size(content, kRowHeight * s));
    m_table->reloadList();
    m_table->setContentOffset(offset, false);
    // Rest position for a hidden panel; when shown, followTable() replaces it at once with the one
    // matching the offset.
    m_headerRow->setPositionX(-kHeaderShift * s);
    followTable();
    m_headerClip->setPosition((kSideMargin / 2 + kHeaderShift) * s, height);
    m_headerClip->setContentSize(Size(width - kSideMargin * s, kHeaderHeight * s));
    m_line->setTextureRect(Rect(0, 0, width, s));
    m_line->setPosition(0, height - 45 * s);
}

void AdvancedQuotePanel::layoutColumns(float contentWidth)
{
    const float s = scale();
    m_headerRow->setTextureRect(Rect(0, 0, contentWidth, kHeaderHeight * s));
    // The width is cut into 13 parts. At a content width of 1300 a part is 100: the first title
    // sits at 80, the second at 200 and the third at 300.
    const float d = contentWidth / 13;
    for (LangLabelTTF* title : m_titles) {
        const int k = title->getTag() - 1;
        title->setPositionX(k == 0 ? 0.8f * d : float(k + 1) * d);
    }
}

void AdvancedQuotePanel::followTable()
{
    // Hidden, the titles stay where they are; showing catches up.
    if (m_shown)
        m_headerRow->setPositionX(m_table->getContentOffset().x - kHeaderShift * scale());
}

// ---- the symbols

void AdvancedQuotePanel::showList(const std::vector<StockInfo*>& symbols)
{
    // Edit mode ends while the table still holds the old symbols, so the order uploaded is not
    // mixed up with the new list.
    leaveEditMode();
    // The remembered row stands for the old list, so a menu choice made after the change does
    // nothing.
    m_menuRow = nullptr;
    // Forgets the old list's offset, so that the next scroll step subscribes the new symbols even
    // where the old list stood.
    m_subscribedOffset = Vec2(-1, -1);
    m_table->getSymbols() = symbols;
    m_table->reloadList();
}

// Codes the store does not know are skipped, so the table may show fewer rows than codes given;
// the rest keep their order.
void AdvancedQuotePanel::showSymbols(const std::vector<std::string>& codes)
{
    std::vector<StockInfo*> symbols;
    StockData* store = StockData::getInstance();
    for (const std::string& code : codes)
        if (StockInfo* symbol = store->getStockInfo(code))
            symbols.push_back(symbol);
    showList(symbols);
}

void AdvancedQuotePanel::showGroup(const StockGroup& group, const std::string& subclass)
{
    std::vector<StockInfo*> symbols;
    StockData::getInstance()->getGroupSymbols(group.typeName, group.showName, subclass, symbols);
    showList(symbols);
}

// The row's data is cast unchecked, so rows passed here must carry a StockInfo or null.
StockInfo* AdvancedQuotePanel::symbolOf(ScrollViewItem* row)
{
    return row != nullptr ? static_cast<StockInfo*>(row->getItemData()) : nullptr;
}

// Goes by the table's rows, while collectSymbols() goes by its symbol list. Both append to codes
// and leave what is already there.
void AdvancedQuotePanel::getSymbols(std::vector<std::string>& codes) const
{
    for (ScrollViewItem* row : m_table->getItems())
        if (StockInfo* symbol = symbolOf(row))
            codes.push_back(symbol->fullKey);
}

void AdvancedQuotePanel::collectSymbols(std::vector<std::string>& codes)
{
    for (StockInfo* symbol : m_table->getSymbols())
        codes.push_back(symbol->fullKey);
}

// Reaches only the rows that exist at the time of the call.
void AdvancedQuotePanel::setTipsNode(ShowTipsNode* tips)
{
    for (ScrollViewItem* row : m_table->getItems()) {
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(kRowButtonTag))) {
            button->setTipsNode(tips);
            button->setEventsEnabled(true);
        }
    }
}

void AdvancedQuotePanel::updateSubscription(bool compare)
{
    // Leaves before the offset is recorded, so a later call with the same offset still subscribes
    // once the world exists.
    if (!WorldScene::exists())
        return;
    const Vec2 offset = m_table->getContentOffset();
    if (compare && offset == m_subscribedOffset)
        return;
    m_subscribedOffset = offset;
    WorldScene::getInstance()->setAdvSubscription(true);
}

// ---- rows

void AdvancedQuotePanel::onStarClicked(PanelButton* star)
{
    playEffectIfEnabled(kHoverSound);
    if (star == nullptr || star->getParent() == nullptr)
        return;
    // The star's position is relative to its row, so it is turned into a world point to check that
    // the star lies within the table and not on a part scrolled out of it.
    const Vec2 point = star->getParent()->convertToWorldSpace(star->getPosition());
    auto* symbol = static_cast<StockInfo*>(star->getUserData());
    if (symbol == nullptr || !m_table->hitTest(int(point.x), int(point.y)))
        return;
    // A chart menu still open for the symbol would act on a stale state.
    if (SettingData::getInstance()->miniWindowOpen.get() && PopupLayer::exists())
        PopupLayer::getInstance()->hideChartPopuMenuFor(symbol->code);
    FavoritesData* favorites = FavoritesData::getInstance();
    // The click toggles: the star's image and tip change together with the stored state and name
    // what the next click will do.
    if (favorites->isFavorite(symbol)) {
        favorites->removeFavorites(symbol, true, true);
        setButtonLook(star, "addFavorites.png", "clickAddFavorites");
    } else {
        favorites->addFavorites(symbol, true);
        setButtonLook(star, "addFavorites_sel.png", "deleteFav");
    }
}

void AdvancedQuotePanel::leaveEditMode()
{
    if (m_table->isEditing())
        toggleEditMode();
}

void AdvancedQuotePanel::toggleEditMode()
{
    playEffectIfEnabled(kHoverSound);
    m_table->clearHoverItem();
    if (!m_table->isEditing()) {
        m_table->enterEditMode(true);
        if (m_editButton != nullptr)
            setButtonLook(m_editButton, "btnEditOK_sel.png", "exitEditSort");
        return;
    }
    m_table->exitEditMode(true);
    if (m_editButton != nullptr)
        setButtonLook(m_editButton, "btnEdit_sel.png", "editSort");
    // Only leaving edit mode uploads; entering it returned earlier.
    FavoritesData::getInstance()->uploadFavoritesByType(FavoritesData::KindUserSort);
}

void AdvancedQuotePanel::openRowInChart(ScrollViewItem* row)
{
    playEffectIfEnabled(kHoverSound);
    StockInfo* symbol = symbolOf(row);
    if (symbol == nullptr)
        return;
    // Takes off the hover highlight before the chart opens.
    row->onMouseLeave();
    ChartWindows* charts = WorldNeighbours::charts();
    const Vec2 point = row->getParent() != nullptr ? row->getParent()->convertToWorldSpace(row->getPosition())
                                                   : row->getPosition();
    const bool opened = charts != nullptr && charts->openStock(symbol->fullKey, point);
    // With the mini window closed, a chart that opened makes the world switch its left panel to
    // the quote wall and renew the subscription. The key event below is added whether or not a
    // chart opened.
    if (opened && !SettingData::getInstance()->miniWindowOpen.get() && WorldScene::exists()) {
        WorldScene* world = WorldScene::getInstance();
        world->switchLeftPanel(WorldScene::kQuoteWallPanel, false);
        world->setAdvSubscription(true);
    }
    SessionMgr::getInstance()->addKeyEvent(symbol->code);
}

// ---- the menu

void AdvancedQuotePanel::showMenu(Touch* touch, ScrollViewItem* row)
{
    if (m_menu == nullptr || touch == nullptr || !hitTestTouch(touch))
        return;
    // A right click on another row while the menu is open moves the highlight along, so two rows
    // are not lit at once.
    if (m_menuRow != nullptr && m_menuRow != row)
        m_menuRow->onMouseLeave();
    if (row != nullptr)
        row->onMouseEnter();
    // Clamping works in window coordinates, so it comes before the conversion to the space of the
    // menu's parent, in which positions are set.
    const Vec2 point = m_menu->clampToWindow(touch->getLocation());
    m_menu->setPosition(m_menu->getParent()->convertToNodeSpace(point));
    // May be null for a click beside the rows; the menu still opens, but onMenuItem() then finds
    // no symbol and does nothing.
    m_menuRow = row;
    m_menu->setItemChecked("addToOptional", true);
    // The item's key stays editSort while its text names what a click would do now: start or end
    // editing.
    m_menu->setItemText("editSort", m_table->isEditing() ? "exitEditSort" : "editSort");
    m_menu->showMenu();
}

void AdvancedQuotePanel::onMenuItem(PopuMenuItem* item)
{
    ScrollViewItem* row = m_menuRow;
    StockInfo* symbol = symbolOf(row);
    if (item != nullptr && symbol != nullptr) {
        switch (item->getTag()) {
        case AdvancedMenu::kChartWindow:
            openRowInChart(row);
            break;
        case AdvancedMenu::kAddToOptional:
            FavoritesData::getInstance()->addFavorites(symbol, true);
            break;
        case AdvancedMenu::kEditSort:
            toggleEditMode();
            break;
        case AdvancedMenu::kMoveToTop:
        case AdvancedMenu::kMoveToBottom:
            // Both moves share this branch; the flag is true for the top and false for the bottom.
            // The reload then builds the rows in the new order.
            m_table->moveRowSymbol(row, item->getTag() == AdvancedMenu::kMoveToTop);
            m_table->reloadList();
            // Even a move that leaves the order as it was counts: the
            // user asked for it.
            m_orderChanged = true;
            break;
        default:
            break;
        }
    }
    // The choice is used up, and after a reload the row may no longer stand for the same symbol.
    m_menuRow = nullptr;
}

// ---- looks

void AdvancedQuotePanel::applySkin()
{
    for (LangLabelTTF* title : m_titles)
        title->setColor(skin(5));
    m_table->applySkin();
    m_line->setColor(skin(11));
    if (m_editButton != nullptr)
        m_editButton->setImageColor(skin(5));
}
