/*
 * Builds and runs the order entry panel for bank contracts. showPanel creates it, init lays out
 * the controls and registers the listeners, and setContract chooses the contract whose symbol,
 * price unit and silver flag the rest relies on. A quote event for that symbol then passes through
 * applyBankQuote, showQuote and fillOrderBook into the labels; prices travel as whole millionths
 * and become text only at the end. Button presses meet in onButton, told apart by tag. hide gives
 * up s_instance and removes the panel, so the next showPanel builds a new one.
 */
#include "Classes/UIModule/Transaction/BusinessTransaction.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/BusinessTypeSelect.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/extension/ScrollView.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

// Marks the open panel but does not own it: showPanel sets it, and hide, the destructor or a
// failed init clears it.
BusinessTransaction* BusinessTransaction::s_instance = nullptr;
// The contract for which applyContract last reset the price field. Being static, it outlasts the
// panel.
std::string BusinessTransaction::s_appliedContract;

namespace {

// These lengths are unscaled; the layout code multiplies them by Quorvan::UIScale.
constexpr float kPanelWidth = 580;
constexpr float kPanelHeight = 520;
constexpr float kTitleHeight = 30;
constexpr float kMargin = 10;
constexpr float kBookWidth = 215;
constexpr float kBookHeight = 448;
constexpr float kBookRowHeight = 36;
constexpr float kColumnWidth = 320;
constexpr float kRowHeight = 34;
constexpr float kFontSize = 11;

// The rise colour, or the fall colour; swapped by the setting.
const Color3B& sideColour(bool rise)
{
    // With the setting off, a rise takes colour 1 and a fall colour 2; with it on, a rise takes 2
    // and a fall 1.
    const bool inverted = SettingData::getInstance()->inverColor.get();
    return SkinDataBase::getCurColor(rise != inverted ? 1 : 2);
}

std::string formatted(const char* format, double value)
{
    // snprintf cuts the text at 63 characters. A price held as 64-bit millionths needs at most 17
    // with two decimals, so it fits.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string wholeUnits(int64_t millionths)
{
    // The cast drops the fraction and does not round: 3512900000 millionths give "3512".
    return std::to_string(int64_t(double(millionths) * 1e-6));
}

} // namespace

BusinessTransaction* BusinessTransaction::showPanel(bool mainWindowMode)
{
    // A second call gets null, not the panel that is already open, so callers must be ready for
    // null.
    if (s_instance != nullptr)
        return nullptr;
    auto* panel = new (std::nothrow) BusinessTransaction();
    if (panel == nullptr)
        return nullptr;
    // Set before init runs. If init fails, it is cleared and the panel released, so that a later
    // call can try again.
    s_instance = panel;
    panel->m_mainWindowMode = mainWindowMode;
    const float s = Quorvan::UIScale;
    if (!panel->init(Size(kPanelWidth * s, kPanelHeight * s), true)) {
        s_instance = nullptr;
        panel->release();
        return nullptr;
    }
    // Its parent keeps it; it goes when it leaves the parent.
    panel->autorelease();
    // Until the panel has a parent only the autorelease pool holds it, so the caller must add it
    // to one before the pool is drained.
    return panel;
}

void BusinessTransaction::install()
{
    // The hook lets other code open the order entry as a BankOrderEntry without knowing this
    // class. It passes on the null that showPanel returns while a panel is open.
    WorldNeighbours::bankOrderEntry = [](bool onMainWindow) -> BankOrderEntry* { return showPanel(onMainWindow); };
}

BusinessTransaction::~BusinessTransaction()
{
    // The listeners capture this, so they must be gone before the members are.
    removeEventListeners();
    // The contract list hangs under another parent and was retained in openContractList, so it
    // would not go with this panel's children. It is taken off that parent and the retain is given
    // back.
    if (m_typeSelect != nullptr) {
        m_typeSelect->removeFromParent();
        m_typeSelect->release();
    }
    // After hide a newer panel may already be registered here; the test keeps this destructor from
    // clearing the newer one's entry.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessTransaction::init(const Size& size, bool /*flag*/)
{
    if (!initPanel(SkinDataBase::getCurColor(7), size, true))
        return false;
    const float s = Quorvan::UIScale;
    setSwallowMode(kSwallowAll);
    addShadowFrame();
    // This label is never shown. It holds the caption in the current language, which applyContract
    // uses as the placeholder of the price field.
    m_latestCaption =
        createLangLabelAt("LatestPrice", kFontSize * s, Color3B::WHITE, Vec2::ZERO, Vec2::ZERO, 0, this, 0);
    if (m_latestCaption != nullptr)
        m_latestCaption->setVisible(false);
    addTitleBar(size);

    // Unscaled, the right column starts at 580 - 10 - 320 = 250, clear of the order book, which
    // ends at 225. y is the lower edge of the current row and starts at 520 - 30 - 10 - 60 = 420;
    // each later row first subtracts its gap and its own height.
    const float left = size.width - kMargin * s - kColumnWidth * s;
    float y = size.height - kTitleHeight * s - 10 * s - 60 * s;
    createContractButton(Vec2(left, y));
    createOrderBook();

    y -= 30 * s;
    const Color3B& caption = SkinDataBase::getCurColor(10);
    createLangLabelAt("StopPrice2", kFontSize * s, caption, Vec2(left, y), Vec2(0, 0.5f), 41, this, 1);
    m_stopLimit =
        createTextLabelAt("--", kFontSize * s, sideColour(true), Vec2(left + 70 * s, y), Vec2(0, 0.5f), 42, this, 1);
    createLangLabelAt("ProfitPrice2", kFontSize * s, caption, Vec2(left + 165 * s, y), Vec2(0, 0.5f), 43, this, 1);
    m_profitLimit =
        createTextLabelAt("--", kFontSize * s, sideColour(false), Vec2(left + 235 * s, y), Vec2(0, 0.5f), 44, this, 1);

    y -= 20 * s + kRowHeight * s;
    m_priceRow = createInputRow("LatestPrice", Vec2(left, y), 20, 7);
    y -= 12 * s + kRowHeight * s;
    m_handsRow = createInputRow("ordersNumber", Vec2(left, y), 25, 5);
    // createInputRow sets decimal input for both rows, so the hands field has to be switched to
    // whole numbers afterwards.
    m_handsRow->getTextField()->setInputMode(CursorTextFieldInputMode::Integer);
    m_handsRow->getTextField()->setText("1");
    // Tab moves between the two fields; typing a price moves both buttons.
    CCCursorTextField* priceField = m_priceRow->getTextField();
    CCCursorTextField* handsField = m_handsRow->getTextField();
    // The field being left closes its input before the other opens, so the two do not hold the
    // keyboard together.
    const CCCursorTextField::KeyCallback toHands = [handsField](CCCursorTextField* field) {
        field->closeIME();
        handsField->openIME();
    };
    const CCCursorTextField::KeyCallback toPrice = [priceField](CCCursorTextField* field) {
        field->closeIME();
        priceField->openIME();
    };
    priceField->setKeyCallback(CursorTextFieldEvent::Tab, toHands);
    handsField->setKeyCallback(CursorTextFieldEvent::Tab, toPrice);
    priceField->setKeyCallback(CursorTextFieldEvent::Changed,
                               CCCursorTextField::KeyCallback([this](CCCursorTextField*) { refreshPrices(); }));

    y -= 16 * s + kRowHeight * s;
    const Size typeSize(100 * s, 34 * s);
    addButton("OpponentPrice", kOpponentPriceTag, typeSize, Vec2(left, y));
    addButton("QueuePrice", kQueuePriceTag, typeSize, Vec2(left + 110 * s, y));
    addButton("LatestPrice", kLatestPriceTag, typeSize, Vec2(left + 220 * s, y));

    y -= 12 * s + 80 * s;
    const Size sideSize(100 * s, 80 * s);
    // Buy and sell get no caption from addButton because they carry two labels, the side's name
    // above and its price below, which the loop adds.
    PanelButton* buy = addButton("", kBuyTag, sideSize, Vec2(left, y));
    PanelButton* sell = addButton("", kSellTag, sideSize, Vec2(left + 110 * s, y));
    const std::pair<PanelButton*, const char*> sides[] = {{buy, "transactionBullish"}, {sell, "transactionBearish"}};
    for (const auto& [button, key] : sides) {
        createLangLabelAt(key, 14 * s, Color3B::WHITE, Vec2(50 * s, 52 * s), Vec2(0.5f, 0.5f), 1, button, 1);
        Label* price =
            createTextLabelAt("0", 12 * s, Color3B::WHITE, Vec2(50 * s, 24 * s), Vec2(0.5f, 0.5f), 2, button, 1);
        (button == buy ? m_buyPrice : m_sellPrice) = price;
    }
    const Size closeSize(100 * s, 35 * s);
    // The two close buttons share the height of buy and sell: 35 + 10 + 35 fills the 80 exactly.
    addButton("bType_2_1", kCloseLongTag, closeSize, Vec2(left + 220 * s, y + 45 * s));
    addButton("bType_1_1", kCloseShortTag, closeSize, Vec2(left + 220 * s, y));

    y -= 20 * s;
    m_maxHands = createTextLabelAt(LanguageDataBase::getText("lotsNumber") + " 0", kFontSize * s, caption,
                                   Vec2(left, y), Vec2(0, 0.5f), 0, this, 1);

    // These calls write into the labels and fields made above, so they must stay behind them.
    // Listeners are added only now, so that no event reaches a half-built panel, and applySkin
    // gives buy and sell the side colours that addButton did not.
    setLimitTexts("", "");
    refreshPrices();
    showContract(m_code);
    updateMaxHands();
    addEventListeners();
    applySkin();
    return true;
}

void BusinessTransaction::addTitleBar(const Size& size)
{
    const float s = Quorvan::UIScale;
    if (LangLabelTTF* title = addTitle(Size(size.width, kTitleHeight * s), "addBOrder", true, 14 * s))
        title->setTag(0);
    // The close button reports through onButton like the others, so there is one place where
    // presses are handled.
    addCloseButton([this](PanelButton*) { onButton(kCloseTag); }, kCloseTag);
}

// A press arrives in onButton as the button's tag. The tag must therefore be unique among these
// buttons and the book rows, or getButton would return the first one that carries it. Returns null
// when the button cannot be made.
PanelButton* BusinessTransaction::addButton(const std::string& captionKey, int tag, const Size& size,
                                            const Vec2& position)
{
    const Color3B& frame = SkinDataBase::getCurColor(8);
    PanelButton* button = createColorButtonAt(tag, position, Vec2::ZERO, size, frame, frame, this,
                                              [this](PanelButton* pressed) { onButton(pressed->getTag()); });
    if (button == nullptr)
        return nullptr;
    if (!captionKey.empty())
        createLangLabelAt(captionKey, 14 * Quorvan::UIScale, Color3B::WHITE, Vec2(size.width / 2, size.height / 2),
                          Vec2(0.5f, 0.5f), 1, button, 1);
    addChildButton(button);
    m_buttons.push_back(button);
    return button;
}

// Looks through the panel's buttons first and then the book rows; null when neither has the tag.
// The plus and minus buttons of the input rows are in neither list.
PanelButton* BusinessTransaction::getButton(int tag) const
{
    for (PanelButton* button : m_buttons) {
        if (button->getTag() == tag)
            return button;
    }
    for (PanelButton* row : m_bookRows) {
        if (row->getTag() == tag)
            return row;
    }
    return nullptr;
}

void BusinessTransaction::createContractButton(const Vec2& position)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = addButton("", kContractTag, Size(kColumnWidth * s, 60 * s), position);
    if (button == nullptr)
        return;
    if (Sprite* triangle = Sprite::createWithSpriteFrameName("ic_triangle.png")) {
        triangle->setPosition(kColumnWidth * s - 16 * s, 30 * s);
        button->addChild(triangle, 2);
    }
    // The label exists only if the button does, which is why showContract tests it for null.
    m_contractLabel =
        createTextLabelAt(m_code, 14 * s, Color3B::WHITE, Vec2(kMargin * s, 30 * s), Vec2(0, 0.5f), 3, button, 2);
}

void BusinessTransaction::createOrderBook()
{
    const float s = Quorvan::UIScale;
    const Size viewSize(kBookWidth * s, kBookHeight * s);
    Node* content = Node::create();
    content->setContentSize(viewSize);
    auto* view = extension::ScrollView::create(viewSize, content);
    if (view == nullptr)
        return;
    view->setPosition(kMargin * s, kMargin * s);
    // The book has nothing to scroll: eleven rows and the divider, at 36 each, take 432 of the 448
    // units of height.
    view->setTouchEnabled(false);
    addChild(view, 1);

    const Color3B& text = SkinDataBase::getCurColor(5);
    const Color3B& panel = SkinDataBase::getCurColor(7);
    float top = viewSize.height;
    // The row number is also the index into the price and volume lists of a quote, so the order of
    // the rows here must match the order in applyBankQuote. Prices and volumes are anchored at
    // their right edge to keep the digits in line.
    auto addCells = [&](Node* parent, int row, const std::string& level, bool keyed, const Color3B& colour) {
        const float middle = kBookRowHeight * s / 2;
        if (keyed)
            createLangLabelAt(level, kFontSize * s, SkinDataBase::getCurColor(10), Vec2(8 * s, middle), Vec2(0, 0.5f),
                              1, parent, 1);
        m_bookPrices[size_t(row)] =
            createTextLabelAt("--", 12 * s, colour, Vec2(120 * s, middle), Vec2(1, 0.5f), 2, parent, 1);
        m_bookVolumes[size_t(row)] = createTextLabelAt("--", kFontSize * s, text, Vec2(viewSize.width - 8 * s, middle),
                                                       Vec2(1, 0.5f), 3, parent, 1);
    };
    // The latest price first, then ask 5 down to ask 1, a divider, bid 1 to
    // bid 5.
    top -= kBookRowHeight * s;
    // The latest price sits on a plain node, not a button, so it cannot be pressed and getButton
    // does not find it.
    Node* latest = Node::create();
    latest->setPosition(0, top);
    content->addChild(latest);
    addCells(latest, 0, "newest", true, text);
    for (int row = 1; row < kBookRows; ++row) {
        top -= kBookRowHeight * s;
        // The divider uses up a whole row height with its line in the middle. Unscaled, top is 196
        // on reaching bid 1, the line goes to 196 + 18 = 214, and bid 1 itself moves down to 160.
        if (row == kBidOneRow) {
            Sprite* divider = Sprite::create();
            divider->setTextureRect(Rect(0, 0, viewSize.width, 1));
            divider->setColor(SkinDataBase::getCurColor(8));
            divider->setPosition(viewSize.width / 2, top + kBookRowHeight * s / 2);
            content->addChild(divider);
            top -= kBookRowHeight * s;
        }
        const bool ask = row < kBidOneRow;
        PanelButton* button = createColorButtonAt(
            kBookRowTag + row, Vec2(0, top), Vec2::ZERO, Size(viewSize.width, kBookRowHeight * s), panel,
            SkinDataBase::getCurColor(8), content, [this](PanelButton* pressed) { onButton(pressed->getTag()); });
        // A row that could not be made gets no labels, which is why fillOrderBook and
        // applySideColours test for null.
        if (button == nullptr)
            continue;
        addChildButton(button);
        m_bookRows.push_back(button);
        // The table's level texts: 0 to 4 name ask 5 down to ask 1, 6 to 10
        // bid 1 to bid 5, in the order of the rows.
        const int level = ask ? row - 1 : row;
        addCells(button, row, "icbc_sb_" + std::to_string(level), true, sideColour(!ask));
    }
}

// The minus and plus buttons get baseTag + 100 and + 101, so the price row with 20 reports 120 and
// 121 to onButton, and the hands row with 25 reports 125 and 126. Base tags must be at least two
// apart to keep them distinct. The panel owns the returned box as its child.
MyNumberInputBox* BusinessTransaction::createInputRow(const std::string& titleKey, const Vec2& position, int baseTag,
                                                      int maxLength)
{
    const float s = Quorvan::UIScale;
    constexpr float kTitleWidth = 80;
    createLangLabelAt(titleKey, 12 * s, SkinDataBase::getCurColor(10),
                      Vec2(position.x, position.y + kRowHeight * s / 2), Vec2(0, 0.5f), 0, this, 1);
    MyNumberInputBox* box = MyNumberInputBox::create(nullptr);
    if (box == nullptr)
        return nullptr;
    box->setBoxSize(int((kColumnWidth - kTitleWidth) * s), int(kRowHeight * s));
    box->setFramed(true);
    box->setPosition(position.x + kTitleWidth * s, position.y);
    box->getTextField()->setTag(kFieldTag);
    box->getTextField()->setMaxLength(maxLength);
    box->getTextField()->setInputMode(CursorTextFieldInputMode::Decimal);
    box->getSubtractButton()->setTag(baseTag + 100);
    box->getAddButton()->setTag(baseTag + 101);
    box->setSubtractCallback([this, baseTag](Node*) { onButton(baseTag + 100); });
    box->setAddCallback([this, baseTag](Node*) { onButton(baseTag + 101); });
    addChild(box, 1);
    return box;
}

// An empty text means that no limit is known and shows as "--".
void BusinessTransaction::setLimitTexts(const std::string& stopText, const std::string& profitText)
{
    m_stopLimit->setString(stopText.empty() ? "--" : stopText);
    m_profitLimit->setString(profitText.empty() ? "--" : profitText);
}

// ---- contracts

void BusinessTransaction::setContract(const std::vector<std::string>& symbols, const std::string& code)
{
    // This must come first, since applyBankQuote drops quotes for a symbol other than m_symbol. Of
    // the whole list, only the chosen contract's own symbol changes the display.
    setContract(code);
    for (const std::string& symbol : symbols) {
        if (const StockInfo* info = StockData::getInstance()->getStockInfo(symbol))
            applyBankQuote(symbol, info->quote, IcbcData::getInstance()->getRecord(symbol));
    }
}

// Switches the panel to a contract without touching the typed price; applyContract is the one that
// resets it. It is also called with m_code itself to read the current contract's data again.
void BusinessTransaction::setContract(const std::string& code)
{
    BusinessManager* bank = BusinessManager::getInstance();
    m_code = code;
    m_symbol = code + BusinessManager::kBankMarketSuffix;
    m_priceUnit = bank->getPriceUnit(code);
    m_priceStep = m_priceUnit != 0 ? 1.0 : 0.001;
    // showContract sets m_silver, which decides how the quote below is written and which input the
    // price field accepts, so it has to run before both.
    showContract(code);
    // The largest lots are the new contract's.
    updateMaxHands();
    const StockInfo* info = StockData::getInstance()->getStockInfo(m_symbol);
    // Without stock data the contract is still chosen, but quote and input mode stay as they were.
    // Once the panel is shown, an "updateContract" event runs this method again and fills them in.
    if (info == nullptr)
        return;
    applyBankQuote(m_symbol, info->quote, IcbcData::getInstance()->getRecord(m_symbol));
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
    m_priceRow->getTextField()->setInputMode(m_silver ? CursorTextFieldInputMode::Integer
                                                      : CursorTextFieldInputMode::Decimal);
}

void BusinessTransaction::showContract(const std::string& code)
{
    if (m_contractLabel != nullptr)
        m_contractLabel->setString(code);
    // Kept as a member because the formatting of limits and book prices reads it at each quote.
    m_silver = BusinessManager::isSilverContract(code);
    // A spot contract has its two close buttons disabled and drawn in colour 3. The state is set
    // again for every contract, so changing to another kind enables them.
    const bool spot = BusinessManager::getContractKind(code) == 1;
    for (int tag : {kCloseLongTag, kCloseShortTag}) {
        PanelButton* button = getButton(tag);
        if (button == nullptr)
            continue;
        button->setTouchEnabled(!spot);
        PanelButton::colorButtons({button}, SkinDataBase::getCurColor(spot ? 3 : 8), 4);
    }
}

void BusinessTransaction::applyContract(const std::string& code)
{
    setContract(code);
    // Picking the same contract again renews its data but keeps the price type and whatever the
    // user has typed.
    if (code == s_appliedContract)
        return;
    // A new contract starts at the latest price: the field is emptied and shows the caption as its
    // placeholder, since a price typed for the old contract would mean nothing here.
    m_priceType = kLatestPrice;
    m_priceRow->getTextField()->setPlaceHolder(m_latestCaption != nullptr ? m_latestCaption->getString() : "");
    m_priceRow->getTextField()->setText("");
    showContract(code);
    refreshPrices();
    s_appliedContract = code;
}

Node* BusinessTransaction::popupParent()
{
    // The list becomes a sibling of this panel where possible; a panel without a parent uses the
    // popup layer.
    if (Node* parent = getParent())
        return parent;
    return PopupLayer::getInstance();
}

void BusinessTransaction::openContractList(PanelButton* button)
{
    // A press while the list is open does nothing, so it is not placed and shown twice.
    if (button == nullptr || (m_typeSelect != nullptr && m_typeSelect->isVisible()))
        return;
    const float s = Quorvan::UIScale;
    if (m_typeSelect == nullptr) {
        // The default has to be set before the list is created. With this panel at -100, say, it
        // becomes -120.
        PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - 20);
        m_typeSelect =
            BusinessTypeSelect::create(SkinDataBase::getCurColor(7), Size(button->getContentSize().width, 225 * s),
                                       [this](ScrollViewItem* row) { selectType(row); });
        if (m_typeSelect == nullptr)
            return;
        // The list is made once and used again for later presses. This retain is matched by the
        // release in the destructor.
        m_typeSelect->retain();
        m_typeSelect->setAnchorPoint(Vec2(0.5f, 1));
        m_typeSelect->setMaskShown(false);
        popupParent()->addChild(m_typeSelect, getChildZOrder());
    }
    // The list is anchored at the middle of its top edge, so half its width is added to the
    // button's left corner. As both have the same width, the list hangs flush under the button.
    const Vec2 corner = button->convertToWorldSpace(Vec2::ZERO);
    m_typeSelect->setPosition(corner.x + m_typeSelect->getContentSize().width / 2, corner.y);
    m_typeSelect->showPanel();
}

void BusinessTransaction::selectType(ScrollViewItem* row)
{
    // The list closes and the sound plays even when no row was picked; only the change of contract
    // needs a row, whose text is the contract code.
    if (m_typeSelect != nullptr)
        m_typeSelect->hidePanel();
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (row == nullptr)
        return;
    APPLOG(applog::LOG_LEVEL_DEBUG, "BusinessTransaction::selectType :%s", row->getText().c_str());
    applyContract(row->getText());
}

void BusinessTransaction::addSymbolTo(std::vector<std::string>& codes) const
{
    // Several callers may add to the same list, so a symbol already in it is not added again.
    if (std::find(codes.begin(), codes.end(), m_symbol) == codes.end())
        codes.push_back(m_symbol);
}

// ---- quotes

void BusinessTransaction::onAdvanceQuote(EventCustom* event)
{
    // The event's user data is taken to be an AdvanceUpdate, so whoever sends "updateAdvance" must
    // attach one or null. Updates are ignored until show has run, as are those of a kind other
    // than 2 or for another exchange.
    const auto* update = event != nullptr ? static_cast<const AdvanceUpdate*>(event->getUserData()) : nullptr;
    if (!m_shown || update == nullptr || update->kind != 2 || update->code.find("ICBCM") == std::string::npos)
        return;
    const StockInfo* info = StockData::getInstance()->getStockInfo(update->code);
    if (info == nullptr)
        return;
    applyBankQuote(update->code, info->quote, IcbcData::getInstance()->getRecord(update->code));
    // A lot's cost is the contract's price: the largest lots follow it (an
    // entry opened before the first quote showed none).
    if (update->code == m_symbol)
        updateMaxHands();
}

void BusinessTransaction::applyBankQuote(const std::string& symbol, const QuoteRecord& quote, const IcbcRecord* record)
{
    // Quotes for other contracts also come through here, and a quote without its bank record has
    // no levels to show.
    if (symbol != m_symbol || record == nullptr)
        return;
    QuoteSet quotes;
    // The last price is scaled to millionths to match the record's own figures: 3.52 becomes
    // 3520000. Rounding matters because the product can land just below the whole number, and a
    // plain cast would lose one.
    quotes.prices.push_back(std::llround(double(quote.last) * 1e6));
    quotes.volumes.push_back(quote.volume);
    // Asks are added from the fifth level to the first and bids from the first to the fifth, so
    // sellPrices[0] lands in row 5 and buyPrices[0] in row 6, on either side of the divider. With
    // the latest price that makes eleven entries.
    for (int level = 4; level >= 0; --level) {
        quotes.prices.push_back(int64_t(record->sellPrices[level]));
        quotes.volumes.push_back(int64_t(record->sellVolumes[level]));
    }
    for (int level = 0; level < 5; ++level) {
        quotes.prices.push_back(int64_t(record->buyPrices[level]));
        quotes.volumes.push_back(int64_t(record->buyVolumes[level]));
    }
    quotes.firstLimit = int64_t(record->upperLimit);
    quotes.secondLimit = int64_t(record->lowerLimit);
    showQuote(quotes);
}

void BusinessTransaction::showQuote(const QuoteSet& quotes)
{
    // Silver limits are shown in whole units with the fraction cut off, other contracts' limits
    // through FormatDouble2.
    auto limitText = [this](int64_t value) {
        return m_silver ? wholeUnits(value) : FormatDouble2(double(value) * 1e-6, true);
    };
    setLimitTexts(limitText(quotes.secondLimit), limitText(quotes.firstLimit));
    fillOrderBook(quotes);
}

void BusinessTransaction::fillOrderBook(const QuoteSet& quotes)
{
    // A set of the wrong length is dropped whole, since its entries would land in the wrong rows.
    if (quotes.prices.size() != size_t(kBookRows) || quotes.volumes.size() != size_t(kBookRows))
        return;
    for (size_t row = 0; row < size_t(kBookRows); ++row) {
        if (m_bookPrices[row] == nullptr)
            continue;
        const int64_t price = quotes.prices[row];
        m_bookPrices[row]->setString(m_silver ? wholeUnits(price) : formatted("%.2lf", double(price) * 1e-6));
        m_bookVolumes[row]->setString(std::to_string(quotes.volumes[row]));
    }
    // The prices on the panel are worked out again once the whole book is in place.
    refreshPrices();
}

// ---- showing

void BusinessTransaction::show()
{
    // Showing an open panel again must not register the listener twice. It reads the contract's
    // unit and quote anew when the contract data changes, while the listener from
    // addEventListeners renews only the largest lots.
    if (!m_shown) {
        m_shown = true;
        if (DirectorServices* director = getDirectorServices())
            m_shownContractListener = director->getEventDispatcher()->addCustomEventListener(
                director->getOpenGLView(), "updateContract", [this](EventCustom*) { setContract(m_code); });
    }
    // Dimmed and dragged in the main window; the mini window takes it as
    // it is.
    setMaskShown(isInMainWindow());
    setDraggable(isInMainWindow());
    PopuPanelBase::showPanel();
    // Showing wakes every button; a spot contract's close buttons sleep on.
    showContract(m_code);
}

void BusinessTransaction::hide()
{
    // Makes a second call harmless, for instance a logout after the user has closed the panel.
    if (!m_shown)
        return;
    PopuPanelBase::hidePanel();
    if (m_typeSelect != nullptr)
        m_typeSelect->hidePanel();
    if (WorldScene::exists())
        WorldScene::getInstance()->closeOrderConfirmation();
    m_shown = false;
    // Given up now, although the panel lives a little longer, so that a new one can be opened at
    // once.
    if (s_instance == this)
        s_instance = nullptr;
    // Removal is left to an action because it can destroy the panel, and the caller of hide may
    // still be running inside one of its callbacks.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
}

void BusinessTransaction::onBusinessLogout(EventCustom* /*event*/)
{
    hide();
}

void BusinessTransaction::addEventListeners()
{
    DirectorServices* director = getDirectorServices();
    // A quote listener already in place means all three are registered, so a repeated call adds
    // nothing.
    if (director == nullptr || m_quoteListener != nullptr)
        return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    GLView* view = director->getOpenGLView();
    m_quoteListener = dispatcher->addCustomEventListener(view, "updateAdvance",
                                                         [this](EventCustom* event) { onAdvanceQuote(event); });
    m_contractListener =
        dispatcher->addCustomEventListener(view, "updateContract", [this](EventCustom*) { updateMaxHands(); });
    // The largest lots are the funds over a lot's cost: they follow the
    // balance as it comes, or an entry opened before it shows none.
    m_balanceListener = dispatcher->addCustomEventListener(view, "updateBusinessBalance",
                                                           [this](EventCustom*) { updateMaxHands(); });
}

void BusinessTransaction::removeEventListeners()
{
    DirectorServices* director = getDirectorServices();
    // The list includes the listener that show adds, which is null if the panel was never shown.
    // Pointers are cleared even without a director, so calling this twice does no harm.
    for (EventListenerCustom** listener :
         {&m_quoteListener, &m_contractListener, &m_shownContractListener, &m_balanceListener}) {
        if (*listener != nullptr && director != nullptr)
            director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void BusinessTransaction::applySkin()
{
    PopuPanelBase::applySkin();
    setBgColor(SkinDataBase::getCurColor(7));
    tintBackground(SkinDataBase::getCurColor(7));
    for (MyNumberInputBox* box : {m_priceRow, m_handsRow}) {
        if (box != nullptr)
            box->applySkin();
    }
    // The side colours and the state of the close buttons go on last, over whatever the base class
    // has coloured.
    applySideColours();
    showContract(m_code);
}

void BusinessTransaction::applySideColours()
{
    if (PanelButton* buy = getButton(kBuyTag))
        PanelButton::colorButtons({buy}, sideColour(true), 4);
    if (PanelButton* sell = getButton(kSellTag))
        PanelButton::colorButtons({sell}, sideColour(false), 4);
    // Row 0, the latest price, keeps its neutral colour. Rows 1 to 5 are asks in the fall colour,
    // and from row 6 on they are bids in the rise colour.
    for (int row = 1; row < kBookRows; ++row) {
        if (m_bookPrices[size_t(row)] != nullptr)
            m_bookPrices[size_t(row)]->setColor(sideColour(row >= kBidOneRow));
    }
    if (m_stopLimit != nullptr) {
        m_stopLimit->setColor(sideColour(true));
        m_profitLimit->setColor(sideColour(false));
    }
}
