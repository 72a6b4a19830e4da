/*
 * Builds and runs the common base of a trading page: list chooser, history button, separators,
 * figure labels, list headers, loading sprite and empty placeholder. initPage makes the fixed
 * parts, setPageSize places them, and showPage and hidePage switch the page on and off. Lists and
 * headers sit in two vectors that share one index, which indexOf finds from the list key. Quote
 * events go through onAdvanceQuote to the virtual applyQuote, and other virtual steps leave rows
 * and figures to subclasses in the same way. The owner's filter state shifts the list area, so it
 * has to be set before setPageSize runs.
 */
#include "Classes/UIModule/TradingArea/TransactionLayer.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "Classes/UIModule/TradingArea/TransactionMaster.h"
#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

#include <algorithm>

using namespace engine;
using namespace TradingAreaKit;

namespace {

// Child order inside the page. The chooser has the highest value so that its opened list is drawn
// over the separators, the loading sprite and the placeholder. kToggleZOrder counts inside the
// account card, not the page.
constexpr int kSeparatorZOrder = 500;
constexpr int kChooserZOrder = 9999;
constexpr int kLoadingZOrder = 999;
constexpr int kPlaceholderZOrder = 20;
constexpr int kFigureZOrder = 10;
constexpr int kToggleZOrder = 30;
constexpr int kHeaderCellType = 13;
constexpr float kLoadingDefaultSeconds = 10;

const char* toggleImage(bool hidden) { return hidden ? "icon_hideTradePwd.png" : "icon_showTradePwd.png"; }

}  // namespace

TransactionLayer::TransactionLayer()
    : m_headerHeight(scaled(50)), m_colourA(skin(2)), m_colourB(skin(1))
{
}

TransactionLayer::~TransactionLayer()
{
    // The advance listener's lambda holds a bare `this`, so it must be gone before the page is.
    // Virtual calls no longer reach a subclass here, and the qualified name says so.
    TransactionLayer::removeEventListeners();
}

// Only a failing Layer::init makes this return false. A chooser, history button, overlay or
// placeholder that cannot be made stays null, and the other methods test for that.
bool TransactionLayer::initPage(const Vec2& origin, const Size& size)
{
    if (!Layer::init())
        return false;
    setPosition(origin);
    // Set before the parts are made, because createOverlay and createListChooser read it.
    m_pageSize = size;
    setContentSize(size);
    createOverlay();
    setOverlayVisible(false);
    // These heights last until setPageSize places both lines by index. At scale 1 and a page
    // height of 800 they start at 600 and 545, then move to 510 and 455 while the list offset is
    // -350.
    addSeparator(Vec2(0, size.height - scaled(200)), Size(size.width - scaled(2), scaled(1)));
    addSeparator(Vec2(0, size.height - scaled(255)), Size(size.width - scaled(2), scaled(1)));
    createListChooser();
    createHistoryButton();
    m_loadingSprite = Sprite::createWithSpriteFrameName("loading_00.png");
    // An empty sprite stands in for a missing frame, so the loading code still has a node to show
    // and hide.
    if (m_loadingSprite == nullptr)
        m_loadingSprite = Sprite::create();
    m_loadingSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_loadingSprite, kLoadingZOrder, kLoadingTag);
    setLoading(false, 0);
    return true;
}

// ---- showing

void TransactionLayer::showPage()
{
    setVisible(true);
    setControlsEnabled(true);
    // Visibility and controls are restored on every call; the steps below run only when the page
    // goes from hidden to shown.
    if (m_shown)
        return;
    // Has to come before showOnlyList, which returns at once while the page is not marked as
    // shown.
    m_shown = true;
    showOnlyList(m_selectedListKey);
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
    // The setting is read anew because it can have changed while this page was hidden.
    setDataHidden(SettingData::getInstance()->hideTransactionData.get());
}

void TransactionLayer::hidePage()
{
    setVisible(false);
    setControlsEnabled(false);
    // Switched off even when the page was not marked as shown, so a list added before the first
    // showPage does not stay active.
    for (SimulatedOrderScroll* list : m_lists) {
        list->setTouchEnabled(false);
        list->setMouseEnabled(false);
        list->setVisible(false);
    }
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->hide();
    // Open row menus are closed only on the change from shown to hidden.
    if (!m_shown)
        return;
    m_shown = false;
    for (SimulatedOrderScroll* list : m_lists)
        list->closeRowMenu();
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
}

void TransactionLayer::setControlsEnabled(bool enabled)
{
    if (m_chooser != nullptr)
        m_chooser->setEventsEnabled(enabled);
    if (m_card != nullptr)
        m_card->setEventsEnabled(enabled);
}

void TransactionLayer::refreshCurrentList()
{
    // The base showList ignores these arguments; an override receives the current key, filter type
    // -1 and the force flag.
    showList(m_currentListKey, -1, true);
}

// The base has no rows to update and just returns true. onAdvanceQuote does not use the result.
bool TransactionLayer::applyQuote(const std::string&, const QuoteRecord&, const void*)
{
    return true;
}

void TransactionLayer::showOnlyList(int key)
{
    // An unknown key leaves the present lists as they are instead of hiding them all.
    const int shownIndex = indexOf(key);
    if (shownIndex < 0 || !m_shown)
        return;
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const bool on = int(i) == shownIndex;
        // There may be fewer headers than lists, so the index is checked before the header is
        // touched.
        if (i < m_headers.size())
            m_headers[i]->setVisible(on);
        m_lists[i]->setTouchEnabled(on);
        m_lists[i]->setMouseEnabled(on);
        m_lists[i]->setVisible(on);
    }
}

void TransactionLayer::updateEmptyPlaceholder(int rowCount)
{
    if (m_emptyPlaceholder == nullptr)
        return;
    if (rowCount > 0)
        m_emptyPlaceholder->hide();
    else if (isVisible())
        m_emptyPlaceholder->show();
}

void TransactionLayer::setOverlayVisible(bool visible)
{
    if (m_overlay != nullptr)
        m_overlay->setVisible(visible);
}

// ---- the shell's tool row

void TransactionLayer::resetOrRefresh()
{
    if (m_owner == nullptr)
        return;
    // The filter row goes first, because setPageSize reads its state through getListTopOffset.
    m_owner->setFilterShown(false);
    setPageSize(m_pageSize.width, m_pageSize.height);
}

void TransactionLayer::showList(int, int, bool)
{
    if (m_owner == nullptr)
        return;
    // An empty caption means no filter row. The row is switched before the layout so that the list
    // area takes the matching height.
    const std::string caption = getFilterCaption();
    m_owner->setFilterShown(!caption.empty());
    m_owner->setFilterText(caption);
    setPageSize(m_pageSize.width, m_pageSize.height);
}

// Distance from the page's top edge down to the list area, as a negative number. The filter row
// costs another 30 units, but only while the owner is also in reset mode.
float TransactionLayer::getListTopOffset() const
{
    if (m_owner != nullptr && m_owner->isFilterShown() && m_owner->isResetMode())
        return -scaled(380);
    return -scaled(350);
}

void TransactionLayer::onViewHistory(PanelButton* button)
{
    if (button == nullptr || m_owner == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // The page kind tells the owner which page asked for its history.
    m_owner->showHistoryPanel(m_pageKind);
}

// ---- layout

void TransactionLayer::setPageSize(float width, float height)
{
    setContentSize(Size(width, height));
    m_pageSize = Size(width, height);
    if (m_chooser != nullptr)
        m_chooser->setPosition(scaled(110), height - scaled(250));
    if (m_historyButton != nullptr)
        m_historyButton->setPosition(scaled(280), height - scaled(250));
    // At scale 1 and height 800 with offset -350, top is 450: the lines lie at 510 and 455, and
    // the headers start at 460. With -380 all of them drop by 30.
    const float top = height + getListTopOffset();
    const float lineY[] = {top + scaled(60), top + scaled(5)};
    // The index decides which line is which: the separator added first is the upper one. Any
    // beyond the second keep their own size and place.
    for (size_t i = 0; i < m_separators.size() && i < 2; ++i) {
        m_separators[i]->setTextureRect(Rect(0, 0, width - scaled(2), scaled(1)));
        m_separators[i]->setPosition(0, lineY[i]);
    }
    layoutHeaders();
    for (MyScrollView* header : m_headers)
        header->setPosition(scaled(5), top + scaled(10));
    if (m_loadingSprite != nullptr)
        m_loadingSprite->setPosition(width / 2, scaled(50));
    if (m_overlay != nullptr)
        m_overlay->setTextureRect(Rect(0, 0, width, height));
    // Placed at the page's origin, the placeholder fills the space from the bottom edge up to the
    // list area's top.
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->setSize(width, top);
    if (m_card != nullptr) {
        m_card->setImageSize(Size(width - scaled(20), scaled(164)));
        m_card->setPosition(width / 2, height - scaled(140));
        if (m_dataToggle != nullptr)
            m_dataToggle->setPosition(width - scaled(90), m_dataToggle->getPositionY());
    }
}

void TransactionLayer::setColorInverted(bool inverted)
{
    for (SimulatedOrderScroll* list : m_lists)
        list->setColorInverted(inverted);
}

void TransactionLayer::layoutHeaders()
{
    // View and content get the same size, so a header has nothing to scroll.
    const Size size(m_pageSize.width - scaled(10), m_headerHeight);
    for (MyScrollView* header : m_headers) {
        header->setContentSize(size);
        header->setViewSize(size);
    }
}

// The new header's place in m_headers is the index headerOf looks up, so headers must be made in
// the order in which appendList adds their lists.
void TransactionLayer::createListHeader(const Size& area)
{
    MyScrollView* header = MyScrollView::create(Size(area.width - scaled(10), scaled(50)), unsigned(scaled(50)));
    if (header == nullptr)
        return;
    header->setDirection(extension::ScrollView::Direction::HORIZONTAL);
    header->setAnchorPoint(Vec2::ZERO);
    header->setBounceable(false);
    header->setTouchEnabled(false);
    header->setMouseEnabled(false);
    addChild(header);
    // Touch and mouse are off because a header only shows titles; dragging it would part the
    // titles from their columns.
    m_headers.push_back(header);
}

ScrollViewItem* TransactionLayer::addHeaderCell(const Size& size, const Color3B& colour, uint8_t opacity,
                                                const Vec2& anchor, int column, MyScrollView* header)
{
    ScrollViewItem* cell = ScrollViewItem::createWithColor(size, colour);
    if (cell == nullptr || header == nullptr)
        return nullptr;
    cell->setPosition(0, 0);
    cell->setOpacity(opacity);
    cell->setAnchorPoint(anchor);
    // The column number travels with the cell, so later layout can tell which title it is.
    cell->setUserValue(column);
    cell->setClickable(false);
    header->addItem(cell);
    cell->setItemType(kHeaderCellType);
    return cell;
}

// ---- loading

void TransactionLayer::setLoading(bool on, float seconds)
{
    m_loadingFlag = on;
    // Drops the timer of an earlier call, which would otherwise end the new loading too soon.
    // Switching off needs this as well, or onLoadingDone would still report a time-out.
    unschedule(scheduleSelector(&TransactionLayer::onLoadingDone));
    if (m_loadingSprite == nullptr)
        return;
    m_loadingSprite->stopAllActions();
    m_loadingSprite->setVisible(on);
    if (!on)
        return;
    m_loadingSprite->setColor(skin(5));
    // kLoadingForever is not passed on: it is replaced by 10 seconds, so this wait ends too.
    scheduleOnce(scheduleSelector(&TransactionLayer::onLoadingDone),
                 seconds == kLoadingForever ? kLoadingDefaultSeconds : seconds);
    if (Animate* animate = AnimationMgr::getAnimate("loading"))
        m_loadingSprite->runAction(RepeatForever::create(animate));
}

void TransactionLayer::onLoadingDone(float)
{
    // Runs only when the time is up without a setLoading(false), which would have removed the
    // timer. The subclass hears of it before the sprite is hidden.
    onLoadingTimeout();
    if (m_loadingSprite != nullptr) {
        m_loadingSprite->stopAllActions();
        m_loadingSprite->setVisible(false);
    }
}

// ---- advanced quotes

void TransactionLayer::addEventListeners()
{
    // A second call must not register again, or each quote would be handled twice.
    if (m_advanceListener != nullptr)
        return;
    m_advanceListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GLView::getCurrentGLView(), kAdvanceEvent, [this](EventCustom* event) { onAdvanceQuote(event); });
}

void TransactionLayer::removeEventListeners()
{
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Listeners collected in m_pageListeners are removed along with the advance one. Clearing the
    // vector and the pointer makes a repeated call harmless.
    for (EventListenerCustom* listener : m_pageListeners)
        if (listener != nullptr)
            events->removeEventListener(listener);
    m_pageListeners.clear();
    if (m_advanceListener == nullptr)
        return;
    events->removeEventListener(m_advanceListener);
    m_advanceListener = nullptr;
}

void TransactionLayer::onAdvanceQuote(EventCustom* event)
{
    const auto* update = event != nullptr ? static_cast<const AdvanceUpdate*>(event->getUserData()) : nullptr;
    // A hidden page drops its quotes, so its figures are only as fresh as the last one it saw
    // while visible.
    if (update == nullptr || !isVisible())
        return;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(update->code);
    if (symbol == nullptr)
        return;
    const std::string& code = symbol->fullKey;
    // The update's kind and the code must agree: kind 2 counts only for codes containing ICBCM,
    // kind 1 only for the others. A kind 1 update for an ICBCM code is dropped.
    const bool bank = code.find("ICBCM") != std::string::npos;
    const void* entry = nullptr;
    if (update->kind == 2) {
        if (!bank)
            return;
        entry = IcbcData::getInstance()->getRecord(code);
    } else if (update->kind == 1) {
        if (bank)
            return;
        entry = AdvanceQuoteMap::getInstance()->getRecord(code);
    }
    // `entry` is untyped because the two sources differ; an override has to judge by the code
    // which record it holds. Any kind other than 1 or 2 arrives with a null entry.
    applyQuote(code, symbol->quote, entry);
}

// ---- the account card and its figures

void TransactionLayer::createFigureLabels(const std::vector<std::string>& titleKeys)
{
    const float s = Quorvan::UIScale;
    for (size_t k = 0; k < titleKeys.size() && k < 5; ++k) {
        const int titleTag = kFirstFigureTag + int(2 * k);
        createLangLabelAt(titleKeys[k], 11 * s, Color3B::WHITE, Vec2::ZERO, Vec2(0, 0.5f), titleTag, this,
                          kFigureZOrder);
        // The values tagged 130 and 132 form the upper row and are set larger than the rest.
        const float valueSize = (titleTag + 1 == 130 || titleTag + 1 == 132) ? 18 * s : 14 * s;
        createTextLabelAt("-", valueSize, Color3B::WHITE, Vec2::ZERO, Vec2(0, 0.5f), titleTag + 1, this,
                          kFigureZOrder);
    }
    m_figuresCreated = true;
}

void TransactionLayer::layoutFigureLabels(float width, float height)
{
    if (!m_figuresCreated)
        return;
    // The card's centre height, the same as in setPageSize. At scale 1 and height 800 it is 660,
    // which puts the upper pair at 700 and 678 and the lower pair at 640 and 620.
    const float d = height - scaled(140);
    const auto place = [this](int tag, float x, float y) {
        // With fewer than five pairs some tags have no label; those are skipped and count as width
        // 0.
        if (Node* label = getChildByTag(tag))
            label->setPosition(x, y);
    };
    const auto widthOf = [this](int tag) {
        Node* label = getChildByTag(tag);
        return label != nullptr ? label->getContentSize().width : 0.0f;
    };
    const float upper = d + scaled(40), upperValue = d + scaled(18);
    const float lower = d - scaled(20), lowerValue = d - scaled(40);
    place(129, scaled(40), upper);
    place(130, scaled(40), upperValue);
    place(123, scaled(40), lower);
    place(124, scaled(40), lowerValue);
    // Centres the wider of the two labels and aligns both on its left edge. For a width of 600 and
    // labels of 80 and 120, x is 300 - 60 = 240. The upper pair reuses this x, so the column lines
    // up.
    const float centreX = width / 2 - std::max(widthOf(125), widthOf(126)) / 2;
    place(125, centreX, lower);
    place(126, centreX, lowerValue);
    // Depends on the present text width, so a longer value stays inside the right margin only
    // after another layout.
    const float rightX = width - scaled(40) - std::max(widthOf(127), widthOf(128));
    place(127, rightX, lower);
    place(128, rightX, lowerValue);
    place(131, centreX, upper);
    place(132, centreX, upperValue);
}

void TransactionLayer::addDataToggle()
{
    // The toggle lives on the card, so the card has to be made first.
    if (m_card == nullptr)
        return;
    m_dataToggle = PanelButton::createWithBackground(toggleImage(m_dataHidden), toggleImage(m_dataHidden),
                                                     "whiteFrame.png", Size(scaled(60), scaled(50)));
    if (m_dataToggle == nullptr)
        return;
    // The white eye on the frame's own white was a blank square: the frame
    // takes the skin's button colour.
    const Color3B& frame = SkinDataBase::getCurColor(8);
    m_dataToggle->setCaptionBgColor(Color4B(frame.r, frame.g, frame.b, 255));
    m_dataToggle->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_dataToggle->setTipsInfo("showHideTrasactionData", true);
    m_dataToggle->setTipsMode(3);
    m_dataToggle->setPosition(scaled(150), scaled(115));
    m_dataToggle->clickCallback = [this](PanelButton* button) { onDataToggle(button); };
    m_card->addChild(m_dataToggle, kToggleZOrder);
}

void TransactionLayer::onDataToggle(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    const bool hidden = !m_dataHidden;
    // Saved before anything is redrawn, so whoever handles the event below already reads the new
    // choice.
    SettingData::getInstance()->hideTransactionData.set(hidden);
    setDataHidden(hidden);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(getGLView(), kDataShowEvent, nullptr);
}

void TransactionLayer::setDataHidden(bool hidden)
{
    // Kept even without a toggle, so that addDataToggle later starts with the right picture. The
    // figures are refreshed only when there is a toggle.
    m_dataHidden = hidden;
    if (m_dataToggle == nullptr)
        return;
    m_dataToggle->setNormalImage(toggleImage(hidden));
    m_dataToggle->setSelectedImage(toggleImage(hidden));
    refreshAccountFigures();
}

// ---- parts made once

void TransactionLayer::createOverlay()
{
    m_overlay = plainRect(m_pageSize, skin(7), Vec2::ZERO);
    if (m_overlay != nullptr) {
        m_overlay->setPosition(0, 0);
        // A negative order keeps the overlay behind the page's other children.
        addChild(m_overlay, -1);
    }
    createEmptyPlaceholder();
}

void TransactionLayer::createEmptyPlaceholder()
{
    m_emptyPlaceholder = TransactionOrderEmpty::create();
    if (m_emptyPlaceholder == nullptr)
        return;
    addChild(m_emptyPlaceholder, kPlaceholderZOrder);
    m_emptyPlaceholder->hide();
    m_emptyPlaceholder->setPosition(0, 0);
    // The button's click goes on to the virtual onPlaceholderOrder, where a subclass decides what
    // to open.
    m_emptyPlaceholder->setOrderCallback([this](PanelButton* button) { onPlaceholderOrder(button); });
}

void TransactionLayer::createListChooser()
{
    makeListChooser(Size(scaled(200), scaled(45)), Vec2(scaled(110), m_pageSize.height - scaled(250)));
}

void TransactionLayer::makeListChooser(const Size& size, const Vec2& position)
{
    m_chooser = DropList::create(skin(7), size, [this](int index) { onChooserPicked(index); });
    if (m_chooser == nullptr)
        return;
    m_chooser->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_chooser->setPosition(position);
    m_chooser->onPanelShown = [this](int state) { onChooserToggled(state); };
    if (DropListPanel* panel = m_chooser->getListPanel())
        panel->setVisible(false);
    addChild(m_chooser, kChooserZOrder);
    // Comes after m_chooser is set, since filling needs it. The call is virtual and reaches the
    // subclass because initPage runs on a finished object, not from the constructor.
    fillListChooser();
}

void TransactionLayer::createHistoryButton()
{
    const Size size(scaled(100), scaled(45));
    // Made at the origin; setPageSize moves it beside the chooser.
    m_historyButton = createColorButtonAt(0, Vec2::ZERO, Vec2(0.5f, 0.5f), size, skin(8), skin(8), this,
                                          [this](PanelButton* button) { onViewHistory(button); });
    if (m_historyButton == nullptr)
        return;
    // The caption in the panels' text colour: colour 4 is nearly the
    // button's own.
    createLangLabelAt("viewHistory", scaled(14), skin(5), Vec2(size.width / 2, size.height / 2), Vec2(0.5f, 0.5f),
                      1, m_historyButton, 1);
}

void TransactionLayer::addSeparator(const Vec2& position, const Size& size)
{
    Sprite* line = plainRect(size, skin(11), Vec2::ZERO);
    if (line == nullptr)
        return;
    line->setPosition(position);
    addChild(line, kSeparatorZOrder);
    // Order counts: setPageSize treats the first two entries as the upper and lower line.
    m_separators.push_back(line);
}

// ---- lists

SimulatedOrderScroll* TransactionLayer::listOf(int key) const
{
    const int index = indexOf(key);
    // A key with no list gives -1 and so null, which callers must test for.
    return index >= 0 && size_t(index) < m_lists.size() ? m_lists[size_t(index)] : nullptr;
}

MyScrollView* TransactionLayer::headerOf(int key) const
{
    const int index = indexOf(key);
    return index >= 0 && size_t(index) < m_headers.size() ? m_headers[size_t(index)] : nullptr;
}

int TransactionLayer::indexOf(int key) const
{
    const auto found = m_listIndexByKey.find(key);
    return found != m_listIndexByKey.end() ? found->second : -1;
}

void TransactionLayer::appendList(int key, SimulatedOrderScroll* list)
{
    // The size before the push is the new list's index. Lists and saved offsets grow together and
    // must keep matching places. A key should be added once: adding it again points it at the new
    // list, and the old one can no longer be found by key.
    m_listIndexByKey[key] = int(m_lists.size());
    m_lists.push_back(list);
    m_savedOffsets.push_back(topOffsetOf(list));
}

Vec2 TransactionLayer::topOffsetOf(MyScrollView* list)
{
    // Mixes the two limits, the largest x with the smallest y. appendList stores the result as the
    // starting offset of a new list.
    return Vec2(list->maxContainerOffset().x, list->minContainerOffset().y);
}

// ---- skin

void TransactionLayer::applySkin()
{
    if (m_chooser != nullptr)
        m_chooser->setTextColor(skin(5));
    if (m_overlay != nullptr)
        m_overlay->setColor(skin(7));
    for (Sprite* line : m_separators)
        line->setColor(skin(11));
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->applySkin();
    if (m_historyButton != nullptr) {
        m_historyButton->setNormalImageColor(skin(8));
        m_historyButton->setSelectedImageColor(skin(8));
    }
    for (MyScrollView* header : m_headers)
        for (ScrollViewItem* cell : header->getItems())
            if (Node* caption = cell->getChildByTag(1))
                caption->setColor(skin(10));
}
