/*
 * Builds a chart pane's buy and sell panel and keeps its fields, buttons and preview lines in step
 * with the chosen symbol. setStock stores the symbol and enters bank or demo mode, which resets
 * the field texts, input modes, stepper callback and button parts. The steppers treat the field
 * text as the state: they read it, add a step, check the result and write it back. Hovering passes
 * the typed or live price to the pane's K-line decorations. The symbol, account mode and enabled
 * flag are shared by nearly all of this, so the symbol has to be stored before a mode is entered.
 */
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// The exchange whose symbols are only bought.
constexpr const char* kBuyOnlyExchange = "SH";
// Longest text a hands stepper may write, in characters. Stepping "9999999999" up would need 11,
// so the field stays as it is.
constexpr size_t kMaxFieldText = 10;
// Stands in for zero when comparing doubles: a step down from 0.01 by 0.01 counts as nothing left,
// even if a tiny remainder survives.
constexpr double kSmallestValue = 0.000001;
// The fields' frames lie under everything of theirs.
constexpr int kFrameZ = -1;

const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }

// The width of the fields and buttons.
float columnWidth() { return (150 - 10) * Quorvan::UIScale; }

// The format is chosen at run time, so the flag must agree with it: whole goes with an integer
// conversion such as "%d", otherwise the format must take a double such as "%.2f". A mismatch is
// undefined behaviour. Text beyond 63 characters is cut.
std::string printed(const char* format, double value, bool whole)
{
    char text[64];
    if (whole)
        std::snprintf(text, sizeof text, format, int(value));
    else
        std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

ChartTradePanel* ChartTradePanel::create(ChartWindow* pane)
{
    auto* panel = new ChartTradePanel();
    return autoreleasedIf(panel, panel->init(pane));
}

// Makes the four parts first, then frames the fields, connects the buttons and finally listens for
// language changes. Any missing part ends it with false, so the methods below can use the fields
// and buttons without null checks.
bool ChartTradePanel::init(ChartWindow* pane)
{
    if (!Node::init())
        return false;
    m_pane = pane;
    const float s = Quorvan::UIScale;
    const Size fieldSize(columnWidth(), 80 * s);
    m_priceField =
        TradePricePanel::create("recordTitle_2_9", LanguageDataBase::getText("emptyInputTips"), fieldSize);
    m_handsField = TradeInputPanel::create("Quantity", LanguageDataBase::getText("transactionNumber"), fieldSize);
    m_buyButton = makeButton("chart_buy.png", "stockTickBuy");
    m_sellButton = makeButton("chart_sell.png", "stockTickSel");
    if (!m_priceField || !m_handsField || !m_buyButton || !m_sellButton)
        return false;
    // Each field gets its own background frame of the same size. The top left anchor lets layout()
    // place a field by its top edge.
    for (Node* field : {static_cast<Node*>(m_priceField), static_cast<Node*>(m_handsField)}) {
        Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("panelBg1Rect.png");
        if (!frame)
            return false;
        frame->setContentSize(fieldSize);
        frame->setAnchorPoint(Vec2::ZERO);
        frame->setColor(skin()[7]);
        field->addChild(frame, kFrameZ);
        field->setAnchorPoint(Vec2(0, 1));
        addChild(field);
    }
    m_buyButton->hoverCallback = [this](PanelButton* button) { onBuyHover(button); };
    m_buyButton->clickCallback = [this](PanelButton* button) { onBuyClicked(button); };
    m_sellButton->hoverCallback = [this](PanelButton* button) { onSellHover(button); };
    m_sellButton->clickCallback = [this](PanelButton* button) { onSellClicked(button); };
    // makeButton gave both buttons skin colour 1; this gives the sell button its own.
    setColorsSwapped(false);

    // The pointer is kept for the destructor, because the callback captures this panel and must
    // not outlive it.
    if (DirectorServices* director = getDirectorServices())
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](EventCustom*) { refreshTexts(); });
    refreshTexts();
    return true;
}

ChartTradePanel::~ChartTradePanel()
{
    // The director may already be gone at shutdown, and then there is no dispatcher left to remove
    // the listener from.
    DirectorServices* director = getDirectorServices();
    if (m_languageListener && director)
        director->getEventDispatcher()->removeEventListener(m_languageListener);
}

// Both account modes share one button: an icon for the bank, a "SimulationExercise" tip for the
// demo account and a caption for both. The children get names because the panel keeps no pointers
// to them. Nothing is added to the panel when a part is missing.
PanelButton* ChartTradePanel::makeButton(const char* iconName, const char* captionKey)
{
    const float s = Quorvan::UIScale;
    const Size size(columnWidth(), 90 * s);
    PanelButton* button = PanelButton::createFrameButton("transactionBtn.png", size, skin()[1], skin()[1]);
    Sprite* icon = Sprite::createWithSpriteFrameName(iconName);
    LangLabelTTF* tip = LangLabelTTF::create("SimulationExercise", Quorvan::MainFontFile, 11 * s);
    LangLabelTTF* caption = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, 14 * s);
    if (!button || !icon || !tip || !caption)
        return nullptr;
    button->setAnchorPoint(Vec2(0, 1));
    button->setHoverCapture(false);
    icon->setAnchorPoint(Vec2(0.5f, 0));
    icon->setName("icon");
    tip->setName("tip");
    caption->setName("name");
    button->addChild(icon, kButtonChildZ);
    button->addChild(tip, kButtonChildZ);
    button->addChild(caption, kButtonChildZ);
    addChild(button);
    // First positions only: with a height of 90 the icon and tip sit at 70 and the caption at 20,
    // all times the UI scale. placeCaptions() moves them once the mode or height is known.
    placeButtonChildren(button, size.height - 20 * s, size.height - 20 * s, 20 * s);
    return button;
}

// Looks the children up by the names given in makeButton and uses them unchecked, so a renamed
// child must be changed in both places.
void ChartTradePanel::placeButtonChildren(PanelButton* button, float iconY, float tipY, float captionY)
{
    const float x = button->getContentSize().width / 2;
    button->getChildByName("icon")->setPosition(x, iconY);
    button->getChildByName("tip")->setPosition(x, tipY);
    button->getChildByName("name")->setPosition(x, captionY);
}

// ---- symbol and mode

void ChartTradePanel::setStock(StockInfo* symbol)
{
    // A null symbol leaves the former symbol and its mode in place, which also lets show() run
    // before a symbol is set.
    if (!symbol)
        return;
    // Must come before the mode is entered: both modes read m_symbol for the contract type,
    // decimals or exchange.
    m_symbol = symbol;
    m_priceField->setStock(symbol);
    if (symbol->exchange == ChartWindow::kBankExchange)
        enterBankMode();
    else
        enterDemoMode();
    refreshTexts();
}

void ChartTradePanel::enterBankMode()
{
    m_accountMode = kBankMode;
    // Silver contracts are priced in whole numbers, the others with two decimals; stepBankPrice()
    // makes the same split.
    const bool silver = BusinessManager::isSilverContract(m_symbol ? m_symbol->code : "");
    // A buy-only demo symbol may have hidden the sell button, so it is brought back here. Its
    // input still follows m_enabled, since the symbol can change while the panel is off.
    m_sellButton->setVisible(true);
    m_sellButton->setEventsEnabled(m_enabled);
    for (PanelButton* button : {m_buyButton, m_sellButton}) {
        button->getChildByName("icon")->setVisible(true);
        button->getChildByName("tip")->setVisible(false);
        button->setImageSize(button->getContentSize());
    }
    m_handsField->setInputMode(Integer);
    m_handsField->setText("1");
    // Replaces the demo stepper, so the arrows follow the bank's rule of whole hands from 1 up.
    m_handsField->stepCallback = [this](bool up) { stepBankLots(up); };
    // Drops the price typed for the former symbol, which would otherwise be taken as a price for
    // this one.
    m_priceField->setText("");
    m_priceField->setInputMode(silver ? Integer : Price);
    m_priceField->setDecimals(silver ? 0 : 2);
    placeCaptions();
}

void ChartTradePanel::enterDemoMode()
{
    m_accountMode = kDemoMode;
    // The tag sets the smallest hands text, the input mode and the decimals. Hundredths accept
    // "0.01" with two decimals, the other tags whole numbers. Without registered rules the tag is
    // 0 and the field starts at "1".
    const int tag = demoTag();
    for (PanelButton* button : {m_buyButton, m_sellButton}) {
        button->getChildByName("icon")->setVisible(false);
        button->getChildByName("tip")->setVisible(true);
    }
    m_handsField->setText(demoMinHands(tag));
    m_handsField->stepCallback = [this](bool up) { stepDemoLots(up); };
    m_handsField->setInputMode(tag == kHundredthsTag ? Price : Integer);
    m_handsField->setDecimals(tag == kHundredthsTag ? 2 : 0);
    const int decimals = m_symbol ? m_symbol->getDecimals() : 0;
    m_priceField->setText("");
    m_priceField->setInputMode(decimals > 0 ? Price : Integer);
    m_priceField->setDecimals(decimals);
    // For a buy-only exchange the sell button is both hidden and without input; setEventsEnabled()
    // later reads that visibility to keep it off.
    const bool buyOnly = m_symbol && m_symbol->exchange == kBuyOnlyExchange;
    m_sellButton->setVisible(!buyOnly);
    m_sellButton->setEventsEnabled(!buyOnly && m_enabled);
    placeCaptions();
}

void ChartTradePanel::show()
{
    setVisible(true);
    setEventsEnabled(true);
    // Comes after input is turned on, so that the mode sees m_enabled as true. Entering the mode
    // again clears the typed price and puts the hands back to their starting value.
    setStock(m_symbol);
}

void ChartTradePanel::hide()
{
    setVisible(false);
    setEventsEnabled(false);
}

void ChartTradePanel::setEventsEnabled(bool enabled)
{
    // Remembered because entering a mode sets the sell button's input again and needs to know
    // whether the panel is on.
    m_enabled = enabled;
    m_buyButton->setEventsEnabled(enabled);
    // A buy-only symbol keeps its sell button off.
    m_sellButton->setEventsEnabled(enabled && m_sellButton->isVisible());
    m_handsField->setEnabled(enabled);
    m_priceField->setEnabled(enabled);
}

void ChartTradePanel::refreshTexts()
{
    m_handsField->setPlaceHolder(LanguageDataBase::getText("businessOpen_title_9"));
    m_priceField->setPlaceHolder(LanguageDataBase::getText("inputPrice"));
}

// ---- looks

void ChartTradePanel::layout(float width, float height)
{
    // Works from the top down. With a scale of 1 and a height of 400, the price field's top is at
    // 400, the hands field's at 315, and each button is (400 - 190) / 2 = 105 high. The buy
    // button's top is at 230 and the sell button's at 120, leaving 15 below. Under a height of 190
    // the buttons shrink to 0 instead of going negative.
    const float s = Quorvan::UIScale;
    setContentSize(Size(width, height));
    m_priceField->setPosition(0, height);
    m_handsField->setPosition(0, height - 85 * s);
    const float bh = std::max(0.0f, (height - 190 * s) * 0.5f);
    for (PanelButton* button : {m_buyButton, m_sellButton}) {
        button->setContentSize(Size(button->getContentSize().width, bh));
        // The images fill the buttons, whatever their height.
        button->setImageSize(button->getContentSize());
    }
    m_buyButton->setPosition(0, height - 170 * s);
    m_sellButton->setPosition(0, height - 170 * s - bh - 5 * s);
    placeCaptions();
}

// Depends on the button height, so it runs after both a layout and a mode change. The child hidden
// in the current mode is handed its own y again and stays where it was. For a height of 105 and a
// scale of 1 the middle is 52.5: demo puts the tip at 42.5 and the caption at 62.5, bank the
// icon's foot at 42.5 and the caption at 34.5.
void ChartTradePanel::placeCaptions()
{
    const float s = Quorvan::UIScale;
    for (PanelButton* button : {m_buyButton, m_sellButton}) {
        const float middle = button->getContentSize().height * 0.5f;
        if (m_accountMode == kDemoMode)
            placeButtonChildren(button, button->getChildByName("icon")->getPositionY(), middle - 10 * s,
                                middle + 10 * s);
        else
            placeButtonChildren(button, middle - 10 * s, button->getChildByName("tip")->getPositionY(),
                                middle - 18 * s);
    }
}

void ChartTradePanel::setColorsSwapped(bool swapped)
{
    m_buyButton->setImageColor(skin()[swapped ? 2 : 1]);
    m_sellButton->setImageColor(skin()[swapped ? 1 : 2]);
}

// ---- hover

double ChartTradePanel::livePrice(bool buy) const
{
    if (!m_symbol)
        return 0;
    return m_symbol->quote.sidePrice(buy);
}

std::string ChartTradePanel::getOrderPriceText(char side) const
{
    // A typed price wins over the quote and is returned unchanged, whatever the order mode.
    // Without a symbol the result may be empty.
    const std::string text = m_priceField->getText();
    if (!text.empty() || !m_symbol)
        return text;
    return m_symbol->formatPrice(float(livePrice(side == 'B')));
}

void ChartTradePanel::showPreview(bool buy, bool shown)
{
    // The decorations are asked for on each call and may be missing, in which case there is
    // nothing to draw on.
    KLineDecorations* lines = m_pane ? m_pane->getViewDecorations() : nullptr;
    if (!lines)
        return;
    if (buy && shown)
        lines->showBuyPreview(getOrderPriceText('B'));
    else if (buy)
        lines->hideBuyPreview();
    else if (shown)
        lines->showSellPreview(getOrderPriceText('S'));
    else
        lines->hideSellPreview();
}

void ChartTradePanel::onBuyHover(PanelButton* button)
{
    // The same callback serves entering and leaving, told apart by isHovered(); a null button
    // counts as leaving. A buyer pays the ask, so that side of the price field lights up.
    const bool hovered = button && button->isHovered();
    showPreview(true, hovered);
    m_priceField->highlightSide(hovered ? TradePricePanel::kAskSide : TradePricePanel::kNoSide);
}

void ChartTradePanel::onSellHover(PanelButton* button)
{
    const bool hovered = button && button->isHovered();
    showPreview(false, hovered);
    m_priceField->highlightSide(hovered ? TradePricePanel::kBidSide : TradePricePanel::kNoSide);
}

void ChartTradePanel::updateHoverPriceLine()
{
    // Showing the preview again reads the price anew, so the line moves with the quote unless a
    // price is typed.
    if (m_sellButton->isHovered())
        showPreview(false, true);
    else if (m_buyButton->isHovered())
        showPreview(true, true);
}

// ---- steppers

void ChartTradePanel::stepBankLots(bool up)
{
    const std::string text = m_handsField->getText();
    if (text.empty()) {
        m_handsField->setText("1");
        return;
    }
    // Text that is not a number counts as 0, so a step up gives 1. A step down from 1 gives 0,
    // which is refused below and leaves the field at 1.
    const long long n = std::atoll(text.c_str()) + (up ? 1 : -1);
    const std::string next = std::to_string(n);
    if (n < 1 || next.size() > kMaxFieldText)
        return;
    m_handsField->setText(next);
}

void ChartTradePanel::stepDemoLots(bool up)
{
    const int tag = demoTag();
    const std::string text = m_handsField->getText();
    // Text the rules refuse is replaced by the minimum and not stepped. Missing rules also count
    // as a refusal, so the field then goes to "1".
    if (text.empty() || demoHandsInvalid(text, tag)) {
        m_handsField->setText(demoMinHands(tag));
        return;
    }
    // The smallest order is also the step: 0.05 goes up to 0.06 for hundredths, and 100 to 200 for
    // lots.
    const double step = std::atof(demoMinHands(tag).c_str());
    const double value = std::atof(text.c_str()) + (up ? step : -step);
    if (value < kSmallestValue)
        return;
    const std::string next = tag == kHundredthsTag ? printed("%.2f", value, false) : printed("%d", value, true);
    // The length is tested before checkHand(), because checkHand() shows a notice of its own when
    // it refuses. A refused step leaves the old text.
    DemoHandRules* rules = ChartTradeNeighbours::handRules();
    if (next.size() <= kMaxFieldText && rules && rules->checkHand(demoHandsCount(next, tag), tag))
        m_handsField->setText(next);
}

void ChartTradePanel::stepBankPrice(bool up)
{
    if (BusinessManager::isSilverContract(m_symbol ? m_symbol->code : ""))
        adjustPrice(up ? 1 : -1, "%d");
    else
        adjustPrice(up ? 0.01 : -0.01, "%.2f");
}

void ChartTradePanel::stepDemoPrice(bool up)
{
    // One unit of the last decimal: 2 decimals give 0.01, none give 1. The empty format selects
    // the symbol's own price format.
    const double step = std::pow(0.1, m_symbol ? m_symbol->getDecimals() : 0);
    adjustPrice(up ? step : -step, "");
}

void ChartTradePanel::adjustPrice(double step, const std::string& format)
{
    if (!m_symbol)
        return;
    const std::string text = m_priceField->getText();
    if (text.empty()) {
        // The first press on an empty field only fills in the last price; the step applies from
        // the next press.
        m_priceField->setText(m_symbol->formatPrice(m_symbol->quote.last));
        return;
    }
    const std::string used = format.empty() ? m_symbol->getPriceFormat() : format;
    // Tests the format passed in, not the one used, so the symbol's own format is printed with a
    // double even for a step of 1. With "%d" and a step of 1, "5230" becomes "5231" in
    // whole-number arithmetic.
    const bool whole = std::fabs(step) == 1 && format.find('d') != std::string::npos;
    const double value = whole ? double(std::atoll(text.c_str())) + step : std::atof(text.c_str()) + step;
    // Half a step of slack: a decimal step never adds up exactly.
    if (value < std::fabs(step) * 0.5)
        return;
    m_priceField->setText(printed(used.c_str(), value, whole));
}

// ---- the demo account's rules

int ChartTradePanel::demoTag() const
{
    // Looked up on each call and not kept, since the owner may register or unregister the rules at
    // any time.
    DemoHandRules* rules = ChartTradeNeighbours::handRules();
    return rules && m_symbol ? rules->getTransactionTypeTag(m_symbol->exchange, m_symbol->code) : kWholeHandsTag;
}

bool ChartTradePanel::demoHandsInvalid(const std::string& text, int tag) const
{
    DemoHandRules* rules = ChartTradeNeighbours::handRules();
    return !rules || rules->judgeTransactionNumberByTag(text, tag);
}

std::string ChartTradePanel::demoMinHands(int tag) const
{
    DemoHandRules* rules = ChartTradeNeighbours::handRules();
    return rules ? rules->getMinHandsNumberByTag(tag) : "1";
}

int64_t ChartTradePanel::demoHandsCount(const std::string& text, int tag)
{
    // Hundredths become fixed point with five decimals, so "0.05" counts as 5000, while "3" under
    // another tag counts as 3.
    return tag == kHundredthsTag ? ParseFixed5(text) : std::atoll(text.c_str());
}
