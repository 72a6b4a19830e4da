/*
 * Runs the demo account's order entry, a single panel that either places market and limit orders
 * or, in stop mode, changes the stops of an existing ticket. showPanel makes it and init builds
 * its rows; the order area waits until a known symbol is set. m_mode decides through refreshState
 * which area is shown and which controls react. Quote events pass through applyQuote to the price
 * labels or, in stop mode, to the suggested stops. Clicks on its buttons meet in onButton, and
 * hide gives up s_instance before the panel leaves its parent.
 */
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SelectTransctionCodePanel.h"
#include "Classes/UIModule/Transaction/SelectTransctionPanel.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

// The panel that is open now, not owned. While it is set showPanel refuses a second one; hide, a
// failed init and the destructor clear it.
SimulatedTransaction* SimulatedTransaction::s_instance = nullptr;

namespace {

// Lengths before scaling by UIScale: a row 34 high every 42 leaves a gap of 8.
constexpr float kRowHeight = 34;
constexpr float kRowGap = 42;
constexpr float kMargin = 10;

// The key split at its first point: code, then exchange.
void splitKey(const std::string& key, std::string& code, std::string& exchange)
{
    // "600000.SH" gives the code 600000 and the exchange SH. Without a point the whole key is the
    // code and the exchange is empty; with several points, everything after the first goes to the
    // exchange.
    const size_t dot = key.find('.');
    code = dot == std::string::npos ? key : key.substr(0, dot);
    exchange = dot == std::string::npos ? "" : key.substr(dot + 1);
}

// Tries the name first, then the fallback. When the cache has neither, the sprite keeps the frame
// it had.
void setFrame(Sprite* sprite, const std::string& name, const std::string& fallback)
{
    if (sprite == nullptr)
        return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (SpriteFrame* frame = cache->getSpriteFrameByName(name))
        sprite->setSpriteFrame(frame);
    else if (SpriteFrame* other = cache->getSpriteFrameByName(fallback))
        sprite->setSpriteFrame(other);
}

}  // namespace

// Null means either that a panel is already open or that this one could not be made. The caller
// has to add the result to a parent before the autorelease pool is next emptied, or the panel is
// deleted again.
SimulatedTransaction* SimulatedTransaction::showPanel(const Color3B& colour, const Size& size, int mode,
                                                      const std::string& key)
{
    if (s_instance != nullptr)
        return nullptr;
    auto* panel = new (std::nothrow) SimulatedTransaction();
    if (panel == nullptr)
        return nullptr;
    s_instance = panel;
    if (!panel->init(colour, size, mode, key)) {
        s_instance = nullptr;
        panel->release();
        return nullptr;
    }
    // Its parent keeps it; it goes when it leaves the parent.
    panel->autorelease();
    return panel;
}

void SimulatedTransaction::install()
{
    // A null from showPanel is passed on, so users of this hook must test the result too.
    WorldNeighbours::demoOrderEntry = [](const Color3B& colour, const Size& size, bool onMainWindow, int mode,
                                         const std::string& key) -> DemoOrderEntry* {
        SimulatedTransaction* panel = showPanel(colour, size, mode, key);
        if (panel != nullptr)
            panel->setOnMainWindow(onMainWindow);
        return panel;
    };
}

SimulatedTransaction::~SimulatedTransaction()
{
    // The listener's lambda holds this panel, and a fixed priority listener does not go away with
    // a node, so it is taken off here. The release matches the retain in addEventListeners.
    if (m_quoteListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_quoteListener);
        m_quoteListener->release();
    }
    // hide clears s_instance some time before the panel is destroyed, and its callback may have
    // opened another panel by then. The comparison keeps that newer panel's pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

bool SimulatedTransaction::init(const Color3B& colour, const Size& requested, int mode, const std::string& key)
{
    const float s = Quorvan::UIScale;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Keeps a margin of 20 in width and 4 in height: at scale 1, a request for 900 on a view 800
    // wide becomes 780.
    const Size size(std::min(requested.width, visible.width - 20 * s),
                    std::min(requested.height, visible.height - 4 * s));
    if (!initPanel(colour, size, true))
        return false;
    // A ticket's stops have a title of their own: no new order is made.
    addTitle(Size(size.width, 30 * s), mode == kStopMode ? "transactionTitle_15" : "addOrder", true, 14 * s);
    setMaskShown(true);
    setAutoClose(false);
    setDraggable(true);
    setSwallowMode(1);
    addShadowFrame();
    // The symbol and the mode have to be in place before the rows are built: symbol() decides
    // whether the order area is made, and the button layout reads both m_aShare and m_mode.
    setSymbol(key);
    m_mode = mode;
    m_closeButton = addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag);

    addSymbolRows(size);
    addModifyArea(size);
    if (symbol() != nullptr)
        addOrderArea(size);

    // These three run once the controls exist: decimals and icons come from the symbol, then the
    // mode decides what is shown and enabled, then the skin colours go on.
    updateSymbolView();
    refreshState(true);
    applySkin();
    addEventListeners();
    return true;
}

// Makes a button whose clicks go to onButton, where the tag picks the action. The position is its
// lower left corner, and a null parent means the panel itself. With an empty caption key no
// caption is made; the drop-down rows use this and lay their own labels over the button.
PanelButton* SimulatedTransaction::addButton(const std::string& captionKey, int tag, const Size& size,
                                             const Vec2& position, Node* parent)
{
    const Color3B& frame = SkinDataBase::getCurColor(8);
    PanelButton* button = PanelButton::createColorFrame(frame, frame, size);
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(position);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    if (!captionKey.empty()) {
        // Centred for the first size only; layoutOrderButtons finds the caption again by tag 1
        // when the button changes width.
        createLangLabelAt(captionKey, 14 * Quorvan::UIScale, Color3B::WHITE,
                          Vec2(size.width / 2, size.height / 2), Vec2(0.5f, 0.5f), 1, button, 1);
    }
    (parent != nullptr ? parent : this)->addChild(button, 1);
    addChildButton(button);
    return button;
}

MyNumberInputBox* SimulatedTransaction::addNumberBox(const std::string& placeholderKey, const Size& size,
                                                     const Vec2& position, Node* parent)
{
    MyNumberInputBox* box = MyNumberInputBox::create(nullptr);
    if (box == nullptr)
        return nullptr;
    box->setBoxSize(int(size.width), int(size.height));
    box->setFramed(true);
    box->setPosition(position);
    box->getTextField()->setPlaceHolder(LanguageDataBase::getText(placeholderKey));
    (parent != nullptr ? parent : this)->addChild(box, 1);
    return box;
}

void SimulatedTransaction::addSymbolRows(const Size& size)
{
    const float s = Quorvan::UIScale;
    const float width = size.width - 2 * kMargin * s;
    // y is the lower edge of the current row and moves down by one gap per row. For a panel 500
    // high at scale 1 the rows start at 426 (symbol), 384 (order type), 342 (hands), 300 (take
    // profit) and 258 (stop loss).
    float y = size.height - 40 * s - kRowHeight * s;

    // Over the row's drop-down button, which fills the row.
    m_symbolIcon = Sprite::create();
    m_symbolIcon->setPosition(kMargin * s + 12 * s, y + kRowHeight * s / 2);
    addChild(m_symbolIcon, 2);
    m_exchangeIcon = Sprite::create();
    m_exchangeIcon->setPosition(kMargin * s + 36 * s, y + kRowHeight * s / 2);
    addChild(m_exchangeIcon, 2);
    m_nameLabel = createTextLabelAt("", 14 * s, SkinDataBase::getCurColor(5),
                                    Vec2(kMargin * s + 54 * s, y + kRowHeight * s / 2), Vec2(0, 0.5f), 0, this, 2);
    m_codeButton = addButton("", kCodeListTag, Size(width, kRowHeight * s), Vec2(kMargin * s, y), this);
    if (Sprite* triangle = Sprite::createWithSpriteFrameName("ic_triangle.png")) {
        triangle->setPosition(width - 12 * s, kRowHeight * s / 2);
        m_codeButton->addChild(triangle, 2);
    }

    y -= kRowGap * s;
    // The button and its label share this node so that refreshState can hide the order type row as
    // a whole in stop mode.
    m_orderTypeRow = Node::create();
    addChild(m_orderTypeRow, 1);
    m_orderTypeButton = addButton("", kOrderTypeTag, Size(width, kRowHeight * s), Vec2(kMargin * s, y),
                                  m_orderTypeRow);
    if (Sprite* triangle = Sprite::createWithSpriteFrameName("ic_triangle.png")) {
        triangle->setPosition(width - 12 * s, kRowHeight * s / 2);
        m_orderTypeButton->addChild(triangle, 2);
    }
    m_orderTypeLabel = createLangLabelAt("transactionTitle_13", 14 * s, SkinDataBase::getCurColor(5),
                                         Vec2(2 * kMargin * s, y + kRowHeight * s / 2), Vec2(0, 0.5f), 0,
                                         m_orderTypeRow, 3);

    y -= kRowGap * s;
    m_handsInput = addNumberBox("transactionTitle_2", Size(width, kRowHeight * s), Vec2(kMargin * s, y), this);
    m_handsInput->setAddCallback([this](Node*) { increaseHands(); });
    m_handsInput->setSubtractCallback([this](Node*) { decreaseHands(); });

    const Size rowSize(width, kRowHeight * s);
    y -= kRowGap * s;
    m_takeProfitInput = createIconTitleInput("", "transactionTitle_4", "transactionTitle_4", rowSize, 12,
                                             CursorTextFieldInputMode::Price);
    // The rows stand on their centres.
    const Vec2 centre(kMargin * s + width / 2, kRowHeight * s / 2);
    if (m_takeProfitInput != nullptr)
        m_takeProfitInput->setPosition(centre + Vec2(0, y));
    y -= kRowGap * s;
    m_stopLossInput = createIconTitleInput("", "transactionTitle_3", "transactionTitle_3", rowSize, 12,
                                           CursorTextFieldInputMode::Price);
    if (m_stopLossInput != nullptr)
        m_stopLossInput->setPosition(centre + Vec2(0, y));
}

// Needs a known symbol, since its quote is read without a test. init checks symbol() first, and
// the other callers reach this through takeKnownSymbol only after finding the key in StockData.
void SimulatedTransaction::addOrderArea(const Size& size)
{
    const float s = Quorvan::UIScale;
    const float width = size.width - 2 * kMargin * s;
    // One gap below the stop loss row: for a height of 500 at scale 1, 500 - 40 - 34 - 210 = 216.
    const float top = size.height - 40 * s - kRowHeight * s - 5 * kRowGap * s;
    m_orderArea = Node::create();
    addChild(m_orderArea, 1);

    const StockInfo* info = symbol();
    // The quote labels here and the limit price box below take up the same row. setOrderAreaState
    // shows one group and hides the other.
    m_marketGroup = Node::create();
    m_orderArea->addChild(m_marketGroup);
    m_bidTitle = createLangLabelAt("phoneBidPrice", 12 * s, SkinDataBase::getCurColor(10),
                                   Vec2(kMargin * s, top + kRowHeight * s / 2), Vec2(0, 0.5f), 0, m_marketGroup, 1);
    m_bidLabel = createTextLabelAt(info->formatPrice(info->quote.bid), 14 * s, SkinDataBase::getCurColor(2),
                                   Vec2(kMargin * s + 60 * s, top + kRowHeight * s / 2), Vec2(0, 0.5f), 0,
                                   m_marketGroup, 1);
    m_askTitle = createLangLabelAt("phoneAskPrice", 12 * s, SkinDataBase::getCurColor(10),
                                   Vec2(size.width / 2, top + kRowHeight * s / 2), Vec2(1, 0.5f), 0, m_marketGroup,
                                   1);
    m_askLabel = createTextLabelAt(info->formatPrice(info->quote.ask), 14 * s, SkinDataBase::getCurColor(1),
                                   Vec2(size.width - kMargin * s, top + kRowHeight * s / 2), Vec2(1, 0.5f), 0,
                                   m_marketGroup, 1);

    m_limitGroup = Node::create();
    m_orderArea->addChild(m_limitGroup);
    m_limitPriceBox =
        addNumberBox("transactionTitle_9", Size(width, kRowHeight * s), Vec2(kMargin * s, top), m_limitGroup);
    m_limitPriceBox->setInputMode(CursorTextFieldInputMode::Price);
    m_limitPriceBox->setAddCallback([this](Node*) { increasePrice(); });
    m_limitPriceBox->setSubtractCallback([this](Node*) { decreasePrice(); });

    // Two buttons and three margins of 10 fill the width: a panel 400 wide at scale 1 gives each
    // button 185. layoutOrderButtons sets the final width and height above the bottom edge.
    const Size buttonSize((size.width - 30 * s) / 2, 60 * s);
    m_buyButton = addButton("transactionBullish", kBuyTag, buttonSize, Vec2(kMargin * s, 0), m_orderArea);
    m_sellButton = addButton("transactionBearish", kSellTag, buttonSize,
                             Vec2(size.width - kMargin * s - buttonSize.width, 0), m_orderArea);
    layoutOrderButtons();
}

DropList* SimulatedTransaction::addOffsetList(int kind, const Vec2& position, Node* parent)
{
    const float s = Quorvan::UIScale;
    DropList* list = DropList::createWithOwner(SkinDataBase::getCurColor(7), Size(120 * s, kRowHeight * s), kind,
                                               [this](int index, int extra) { pickOffset(index, extra); });
    if (list == nullptr)
        return nullptr;
    // One item for each entry of DemoOrderEntryList, with its caption key made from the index. A
    // longer list therefore needs further transactionModifyDefference texts.
    for (size_t i = 0; i < Quorvan::DemoOrderEntryList.size(); ++i)
        list->addItem("transactionModifyDefference" + std::to_string(i));
    list->setShowItem("transactionModifyDefference0", DropList::kAlignLeft, "");
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(position);
    parent->addChild(list, 2);
    return list;
}

void SimulatedTransaction::addModifyArea(const Size& size)
{
    const float s = Quorvan::UIScale;
    const float width = size.width - 2 * kMargin * s;
    m_modifyArea = Node::create();
    addChild(m_modifyArea, 1);
    // The same start as the order area, because the two areas share this space and refreshState
    // leaves at most one of them visible.
    float y = size.height - 40 * s - kRowHeight * s - 5 * kRowGap * s;

    const Size fieldSize(width - 220 * s, kRowHeight * s);
    // Builds the two lines for one stop price: offset list and suggestion above, input field and
    // copy button below. y is captured by reference, so each call moves it down by two gaps;
    // started at 216 it puts the stop lines at 216 and 174, the profit lines at 132 and 90, and
    // leaves 48 for the submit button. The control parameters are references to members and are
    // filled in here.
    auto addRow = [&](const char* fieldKey, int copyTag, int kind, IconTitleInput*& field, Label*& suggestion,
                      PanelButton*& copy, DropList*& offsets) {
        createLangLabelAt("transactionTitle_6", 12 * s, SkinDataBase::getCurColor(5),
                          Vec2(kMargin * s, y + kRowHeight * s / 2), Vec2(0, 0.5f), 0, m_modifyArea, 1);
        offsets = addOffsetList(kind, Vec2(kMargin * s + 90 * s, y), m_modifyArea);
        suggestion = createTextLabelAt("", 14 * s, Color3B::WHITE,
                                       Vec2(size.width - kMargin * s - 90 * s, y + kRowHeight * s / 2),
                                       Vec2(1, 0.5f), 0, m_modifyArea, 1);
        y -= kRowGap * s;
        field = createIconTitleInput("", fieldKey, fieldKey, fieldSize, 12, CursorTextFieldInputMode::Price,
                                     m_modifyArea);
        if (field != nullptr)
            field->setPosition(kMargin * s + fieldSize.width / 2, y + fieldSize.height / 2);
        copy = addButton("transactionTitle_7", copyTag, Size(80 * s, kRowHeight * s),
                         Vec2(size.width - kMargin * s - 80 * s, y), m_modifyArea);
        y -= kRowGap * s;
    };
    addRow("StopPric", kCopyStopTag, 1, m_stopField, m_stopSuggestion, m_stopCopyButton, m_stopOffsetList);
    addRow("ProfitPrice", kCopyProfitTag, 2, m_profitField, m_profitSuggestion, m_profitCopyButton,
           m_profitOffsetList);
    m_submitButton = addButton("submit", kSubmitTag, Size(width, 40 * s), Vec2(kMargin * s, y - 10 * s),
                               m_modifyArea);
    m_tipLabel = createLangLabelAt("transactionErrorTip", 11 * s, SkinDataBase::getCurColor(10),
                                   Vec2(kMargin * s, y - 24 * s), Vec2(0, 1), 0, m_modifyArea, 1);
}

void SimulatedTransaction::layoutOrderButtons()
{
    // The buttons come with the order area, so there is nothing to place before it exists.
    if (m_buyButton == nullptr)
        return;
    const float s = Quorvan::UIScale;
    const Size& size = getContentSize();
    // An SH or SZ symbol has only the buy button, over the full width: 380 of a panel 400 wide at
    // scale 1, against 185 for each of two buttons.
    const float width = m_aShare ? size.width - 20 * s : (size.width - 30 * s) / 2;
    // A limit order's price row needs the room above the buttons.
    const float y = m_mode == kLimitMode ? 10 * s : 20 * s;
    m_buyButton->setContentSizeWithLabel(Size(width, 60 * s));
    m_buyButton->setPosition(kMargin * s, y);
    m_sellButton->setPosition(size.width - kMargin * s - m_sellButton->getContentSize().width, y);
    for (PanelButton* button : {m_buyButton, m_sellButton}) {
        // The captions are placed by coordinates, so they are centred again after the change of
        // width.
        if (Node* caption = button->getChildByTag(1))
            caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    }
    m_sellButton->setVisible(!m_aShare);
}

const StockInfo* SimulatedTransaction::symbol() const
{
    // Looked up on each call and not kept; null when the store does not know the key.
    return StockData::getInstance()->getStockInfo(m_symbolKey);
}

double SimulatedTransaction::handStep()
{
    // m_handType is set in updateSymbolView, so after a change of symbol the step is right only
    // once that has run.
    return TransactionManager::getInstance()->getMinHandsDNumberByTag(m_handType);
}

double SimulatedTransaction::priceTick() const
{
    const StockInfo* info = symbol();
    // The smallest price step follows from the decimals: 2 decimals give 0.01, while no decimals,
    // or an unknown symbol, give 1.
    return std::pow(10.0, -(info != nullptr ? info->getDecimals() : 0));
}

bool SimulatedTransaction::setSymbol(const std::string& key)
{
    // The key is taken even when the symbol is unknown; name, code, exchange and m_aShare then
    // keep their earlier values. The result says whether the symbol trades on SH or SZ, so false
    // covers an unknown key as well.
    m_symbolKey = key;
    const StockInfo* info = symbol();
    if (info == nullptr)
        return false;
    m_displayName = info->captionText();
    m_name = info->name;
    m_code = info->code;
    m_exchange = info->exchange;
    m_aShare = m_exchange == "SH" || m_exchange == "SZ";
    return m_aShare;
}

void SimulatedTransaction::setSymbol(const std::string& key, const std::string& hands)
{
    // Kept even when the symbol stays the same, because resetInputs() uses it later. An unknown
    // key is turned away below before it can replace the current symbol.
    m_pendingHands = hands;
    if (key == m_symbolKey || StockData::getInstance()->getStockInfo(key) == nullptr)
        return;
    setSymbol(key);
    takeKnownSymbol();
    // Must follow takeKnownSymbol, which may only now have made the labels the quote is written
    // to. symbol() is not null here, as the key was found above.
    applyQuote(m_symbolKey, symbol()->quote);
}

void SimulatedTransaction::takeKnownSymbol()
{
    // An entry opened without a known symbol has no order area yet: the
    // first symbol picked brings it, with its buy and sell buttons.
    if (m_orderArea == nullptr) {
        addOrderArea(getContentSize());
        refreshState(true);
        applySkin();
    }
    layoutOrderButtons();
    updateSymbolView();
}

void SimulatedTransaction::updateSymbolView()
{
    setFrame(m_symbolIcon, m_symbolKey + ".png", "defualt.png");
    setFrame(m_exchangeIcon, m_exchange + "_exchange.png", "default_exchange.png");
    if (m_nameLabel != nullptr)
        m_nameLabel->setString(m_displayName);
    // The caption number is the mode plus 13, so mode 1 shows transactionTitle_14. This is why a
    // change of mode has to call this method again.
    if (m_orderTypeLabel != nullptr)
        m_orderTypeLabel->setLangKey("transactionTitle_" + std::to_string(m_mode + 13), true);
    // Has to be renewed before the input mode is chosen: symbols of the fixed hands type accept
    // decimals in the hands field, the others whole numbers only.
    m_handType = TransactionManager::getInstance()->getTransactionTypeTag(m_exchange, m_code);
    if (m_handsInput != nullptr)
        m_handsInput->setInputMode(m_handType == TransactionManager::kFixedHands ? CursorTextFieldInputMode::Price
                                                                                 : CursorTextFieldInputMode::Integer);
    if (m_handsInput != nullptr)
        m_handsInput->setDecimals(2);
    const StockInfo* info = symbol();
    // Price fields take as many decimals as the symbol's prices have, and none while the symbol is
    // unknown.
    const int decimals = info != nullptr ? info->getDecimals() : 0;
    for (IconTitleInput* row : {m_stopLossInput, m_takeProfitInput, m_stopField, m_profitField}) {
        if (row != nullptr)
            row->getTextField()->setDecimals(decimals);
    }
    if (m_limitPriceBox != nullptr)
        m_limitPriceBox->setDecimals(decimals);
}

void SimulatedTransaction::resetInputs() { resetInputs(m_pendingHands); }

void SimulatedTransaction::resetInputs(const std::string& hands)
{
    // An empty text means the symbol's default hands, so the symbol has to be set before the
    // inputs are reset.
    m_handsInput->getTextField()->setText(hands.empty() ? getDefaultHands() : hands);
    for (IconTitleInput* row : {m_stopLossInput, m_takeProfitInput}) {
        if (row != nullptr)
            row->setText("0");
    }
    // A ticket id has to be set after this call, or it is lost.
    m_ticketId.clear();
}

std::string SimulatedTransaction::getDefaultHands() const
{
    if (m_symbolKey.empty())
        return "";
    std::string code;
    std::string exchange;
    // Works from the key and not from m_code and m_exchange, so it follows the current key even
    // when the store has no entry for it.
    splitKey(m_symbolKey, code, exchange);
    return TransactionManager::getInstance()->getDefaultHandsForSymbol(exchange, code);
}

void SimulatedTransaction::collectSymbol(std::vector<std::string>& keys) const
{
    // The caller gathers keys from several places into one list, so a key already in it is not
    // added again.
    if (std::find(keys.begin(), keys.end(), m_symbolKey) == keys.end())
        keys.push_back(m_symbolKey);
}

void SimulatedTransaction::show()
{
    if (m_shown)
        return;
    m_shown = true;
    PopuPanelBase::showPanel();
    // The general switch goes first; refreshState then turns off again whatever the current mode
    // does not use.
    setInputsEnabled(true);
    refreshState(true);
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
}

void SimulatedTransaction::hide()
{
    // Makes a second call harmless: the removal is scheduled and the callback run once per
    // showing.
    if (!m_shown)
        return;
    PopuPanelBase::hidePanel();
    if (WorldScene::exists())
        WorldScene::getInstance()->closeOrderConfirmation();
    if (SelectTransctionPanel* list = SelectTransctionPanel::getInstance())
        list->hidePanel();
    // Named with its class so that the base's version runs and not the one above, which fills in
    // default hands.
    BusinessPanelBase::resetInputs();
    for (IconTitleInput* row : getInputs())
        row->getTextField()->closeIME();
    for (MyNumberInputBox* box : {m_handsInput, m_limitPriceBox}) {
        if (box != nullptr)
            box->getTextField()->closeIME();
    }
    m_shown = false;
    refreshState(false);
    // The callback may open the next panel, so the owner lets go first.
    if (s_instance == this)
        s_instance = nullptr;
    // Copied first, since the callback may replace m_hideCallback while it is running.
    const std::function<void()> callback = m_hideCallback;
    // The removal waits for the action to run. hide is often called from a click on the panel's
    // own close button, and removing the panel at once could delete it while that handler is still
    // on the stack.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
    if (callback)
        callback();
}

void SimulatedTransaction::addEventListeners()
{
    // A second call must not register a second listener, as the destructor takes off just the one
    // it knows.
    if (m_quoteListener != nullptr)
        return;
    GLView* view = getDirectorServices()->getOpenGLView();
    m_quoteListener =
        EventListenerCustom::create(view, "updateAdvance", [this](EventCustom* event) { onQuoteEvent(event); });
    m_quoteListener->retain();
    m_eventDispatcher->addEventListenerWithFixedPriority(view, m_quoteListener, 1);
}

void SimulatedTransaction::onKeyReleased(EventKeyboard::KeyCode key, Event* event)
{
    if (takesEscapeOffStack(key, event))
        hide();
}

void SimulatedTransaction::placePanel(const Size& visible)
{
    setPosition(visible.width * 0.5f, visible.height * 0.95f);
}

void SimulatedTransaction::onWindowResized(float /*width*/, float /*height*/)
{
    // The list was placed from its button's position when it opened and does not follow the
    // button, so it is closed when the window changes.
    if (SelectTransctionPanel* list = SelectTransctionPanel::getInstance())
        list->hidePanel();
}

// Works out from enabled and m_mode alone what is visible and what reacts, so it can be repeated
// at will and has to be called after each change of either. Stop mode shows the modify area, the
// other modes the order area, and a disabled panel neither.
void SimulatedTransaction::refreshState(bool enabled)
{
    if (m_closeButton != nullptr)
        m_closeButton->setTouchEnabled(enabled);
    const bool orderModes = enabled && m_mode != kStopMode;
    for (PanelButton* button : {m_codeButton, m_orderTypeButton})
        button->setTouchEnabled(orderModes);
    for (IconTitleInput* row : {m_stopLossInput, m_takeProfitInput}) {
        if (row != nullptr)
            row->setEnabled(orderModes);
    }
    m_orderTypeRow->setVisible(m_mode != kStopMode);
    // In stop mode the symbol belongs to the ticket and cannot be changed, so its name and icons
    // are dimmed.
    const uint8_t opacity = enabled && m_mode == kStopMode ? 100 : 255;
    for (Node* node : {static_cast<Node*>(m_nameLabel), static_cast<Node*>(m_symbolIcon),
                       static_cast<Node*>(m_exchangeIcon), static_cast<Node*>(m_limitPriceBox)}) {
        if (node != nullptr)
            node->setOpacity(opacity);
    }
    if (!enabled) {
        setOrderAreaState(false, true);
        m_handsInput->setEnabled(false);
        setModifyAreaState(false);
    } else if (m_mode == kStopMode) {
        setOrderAreaState(false, true);
        setModifyAreaState(true);
    } else {
        setOrderAreaState(true, m_mode == kMarketMode);
        setModifyAreaState(false);
    }
}

void SimulatedTransaction::setOrderAreaState(bool visible, bool market)
{
    // The hands field lies outside the order area, so it is switched even while that area has not
    // been made.
    m_handsInput->setEnabled(visible);
    if (m_orderArea == nullptr)
        return;
    m_orderArea->setVisible(visible);
    m_buyButton->setTouchEnabled(visible);
    m_sellButton->setTouchEnabled(visible && !m_aShare);
    m_marketGroup->setVisible(market);
    m_limitGroup->setVisible(!market);
    m_limitPriceBox->setEnabled(visible && !market);
    layoutOrderButtons();
}

void SimulatedTransaction::setModifyAreaState(bool on)
{
    m_modifyArea->setVisible(on);
    for (DropList* list : {m_stopOffsetList, m_profitOffsetList}) {
        if (list != nullptr)
            list->setEventsEnabled(on);
    }
    for (PanelButton* button : {m_stopCopyButton, m_profitCopyButton, m_submitButton}) {
        if (button != nullptr)
            button->setTouchEnabled(on);
    }
    for (IconTitleInput* row : {m_stopField, m_profitField}) {
        if (row != nullptr)
            row->setEnabled(on);
    }
}

void SimulatedTransaction::showQuote(const QuoteRecord& quote, const std::string& format)
{
    if (m_orderArea == nullptr)
        return;
    char text[64];
    // The format has to take exactly one double. A text longer than the buffer is cut to 63
    // characters.
    std::snprintf(text, sizeof text, format.c_str(), double(quote.bid));
    m_bidLabel->setString(text);
    std::snprintf(text, sizeof text, format.c_str(), double(quote.ask));
    m_askLabel->setString(text);
    const float s = Quorvan::UIScale;
    m_askLabel->setPositionX(getContentSize().width - kMargin * s);
    // The title ends 5 to the left of the price, so it is moved after the new text has set the
    // label's width. In a panel 400 wide at scale 1 with a price 60 wide, the price ends at 390
    // and the title at 390 - 60 - 5 = 325.
    m_askTitle->setPositionX(m_askLabel->getPositionX() - m_askLabel->getContentSize().width - 5 * s);
}

// Returns the price as shown, not a fresh one; empty until the order area has been made.
// getBidText does the same.
std::string SimulatedTransaction::getAskText() const
{
    return m_askLabel != nullptr ? m_askLabel->getString() : "";
}

std::string SimulatedTransaction::getBidText() const
{
    return m_bidLabel != nullptr ? m_bidLabel->getString() : "";
}

void SimulatedTransaction::onQuoteEvent(EventCustom* event)
{
    const auto* update = static_cast<const AdvanceUpdate*>(event->getUserData());
    if (!m_shown || update == nullptr || update->kind == 2)
        return;
    // The event only names the symbol; the prices come from StockData, so the store has to be up
    // to date before the event is sent.
    if (const StockInfo* info = StockData::getInstance()->getStockInfo(update->code))
        applyQuote(update->code, info->quote);
}

void SimulatedTransaction::applyQuote(const std::string& key, const QuoteRecord& quote)
{
    // Quotes arrive for other symbols too, and only the panel's own may change what it shows.
    if (key != m_symbolKey)
        return;
    const StockInfo* info = symbol();
    if (info == nullptr)
        return;
    if (m_mode != kStopMode) {
        showQuote(quote, info->getPriceFormat());
        return;
    }
    // A bought ticket is closed at the bid and a sold one at the ask, so its stops are measured
    // from that price.
    m_referencePrice = m_side == 'B' ? quote.bid : quote.ask;
    updateSuggestions();
}

void SimulatedTransaction::updateSuggestions()
{
    const StockInfo* info = symbol();
    if (info == nullptr)
        return;
    const float tick = float(priceTick());
    // The sign mirrors the two prices for a sold ticket. With a reference of 100.00, a tick of
    // 0.01 and both offsets at 50, side B is offered a stop of 99.50 and a profit of 100.50; any
    // other side gets 100.50 and 99.50.
    const float g = m_side == 'B' ? 1.0f : -1.0f;
    m_stopSuggestion->setString(info->formatPrice(m_referencePrice - g * float(m_stopOffset) * tick));
    m_profitSuggestion->setString(info->formatPrice(m_referencePrice + g * float(m_profitOffset) * tick));
}

void SimulatedTransaction::applySkin()
{
    BusinessPanelBase::applySkin();
    setBgColor(SkinDataBase::getCurColor(7));
    tintBackground(SkinDataBase::getCurColor(7));
    for (Node* label : {static_cast<Node*>(m_nameLabel), static_cast<Node*>(m_orderTypeLabel)}) {
        if (label != nullptr)
            label->setColor(SkinDataBase::getCurColor(5));
    }
    for (Node* title : {static_cast<Node*>(m_bidTitle), static_cast<Node*>(m_askTitle)}) {
        if (title != nullptr)
            title->setColor(SkinDataBase::getCurColor(10));
    }
    for (Node* label : {static_cast<Node*>(m_stopSuggestion), static_cast<Node*>(m_profitSuggestion)}) {
        if (label != nullptr)
            label->setColor(Color3B::WHITE);
    }
    for (MyNumberInputBox* box : {m_handsInput, m_limitPriceBox}) {
        if (box != nullptr)
            box->applySkin();
    }
    // Both price labels are made together in addOrderArea, so one test covers the two.
    if (m_bidLabel != nullptr) {
        m_bidLabel->setColor(SkinDataBase::getCurColor(2));
        m_askLabel->setColor(SkinDataBase::getCurColor(1));
    }
    if (m_buyButton != nullptr) {
        // Buy takes skin colour 1 and sell colour 2; the user's inverted colour setting swaps
        // them. The bid and ask labels above keep theirs.
        const bool inverted = SettingData::getInstance()->inverColor.get();
        // The buttons at rest; a hovered button keeps the frame's colour.
        PanelButton::colorButtons({m_buyButton}, SkinDataBase::getCurColor(inverted ? 2 : 1), 1);
        PanelButton::colorButtons({m_sellButton}, SkinDataBase::getCurColor(inverted ? 1 : 2), 1);
    }
}

void SimulatedTransaction::openCodeList(Node* anchor)
{
    if (SelectTransctionCodePanel::getInstance() != nullptr || anchor == nullptr)
        return;
    const float s = Quorvan::UIScale;
    // A default for panels made from now on, so it is set before the list is created.
    PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - 20);
    SelectTransctionCodePanel* list =
        SelectTransctionCodePanel::create(SkinDataBase::getCurColor(7), Size(anchor->getContentSize().width, 360 * s),
                                          [this](ScrollViewItem* row) { onCodePicked(row); });
    if (list == nullptr)
        return;
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setMaskShown(false);
    popupParent()->addChild(list, getChildZOrder());
    // The list hangs from the button's lower edge: a corner at (100, 426) and a list 380 wide put
    // its top centre at (290, 426). World coordinates are used as the position in popupParent(),
    // which fits while that parent lies unscaled at the world's origin.
    const Vec2 corner = anchor->convertToWorldSpace(Vec2::ZERO);
    list->setPosition(corner.x + list->getContentSize().width / 2, corner.y);
    list->showPanel();
}

void SimulatedTransaction::openOrderTypeList(Node* anchor)
{
    if (anchor == nullptr)
        return;
    const float s = Quorvan::UIScale;
    PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - 20);
    SelectTransctionPanel* list =
        SelectTransctionPanel::create(SkinDataBase::getCurColor(7), Size(anchor->getContentSize().width, 90 * s),
                                      [this](ScrollViewItem* row) { onOrderTypePicked(row); });
    if (list == nullptr)
        return;
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setMaskShown(false);
    popupParent()->addChild(list, getChildZOrder());
    const Vec2 corner = anchor->convertToWorldSpace(Vec2::ZERO);
    list->setPosition(corner.x + list->getContentSize().width / 2, corner.y);
    list->showPanel();
}

Node* SimulatedTransaction::popupParent()
{
    // Beside the panel where it has a parent, so the list is not a child of the panel.
    if (Node* parent = getParent())
        return parent;
    return PopupLayer::getInstance();
}

void SimulatedTransaction::onCodePicked(ScrollViewItem* row)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (SelectTransctionCodePanel* list = SelectTransctionCodePanel::getInstance())
        list->hidePanel();
    // A row's text is its symbol key. Only a different, known symbol gets past here, which is what
    // lets the lines below use the order area and symbol() without further tests.
    if (row == nullptr || row->getText() == m_symbolKey || StockData::getInstance()->getStockInfo(row->getText()) == nullptr)
        return;
    setSymbol(row->getText());
    takeKnownSymbol();
    // layoutOrderButtons only shows or hides the button; whether it takes touches is set apart.
    m_sellButton->setTouchEnabled(!m_aShare);
    // Hands and prices typed for the previous symbol do not fit the new one. getDefaultHands reads
    // m_symbolKey, so this has to come after setSymbol.
    m_handsInput->getTextField()->setText(getDefaultHands());
    m_takeProfitInput->setText("0");
    m_stopLossInput->setText("0");
    m_limitPriceBox->getTextField()->setText("");
    applyQuote(m_symbolKey, symbol()->quote);
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
}

void SimulatedTransaction::onOrderTypePicked(ScrollViewItem* row)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (SelectTransctionPanel* list = SelectTransctionPanel::getInstance())
        list->hidePanel();
    // The row's tag is the mode it stands for. Tags above kLimitMode and the current mode change
    // nothing.
    if (row == nullptr || row->getTag() > kLimitMode || row->getTag() == m_mode)
        return;
    m_mode = row->getTag();
    refreshState(true);
    updateSymbolView();
}

void SimulatedTransaction::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    switch (button->getTag()) {
    case kCodeListTag:
        openCodeList(button);
        break;
    case kOrderTypeTag:
        openOrderTypeList(button);
        break;
    case kBuyTag:
        placeOrder('B');
        break;
    case kSellTag:
        placeOrder('S');
        break;
    case kCopyStopTag:
        copyStopLoss();
        break;
    case kCopyProfitTag:
        copyTakeProfit();
        break;
    case kSubmitTag:
        // The panel closes only when the submission reports success; otherwise it stays open with
        // the entered prices.
        if (submitStopPrices())
            closeAfterSubmit();
        break;
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}
