/*
 * Builds the header strip of a chart pane, ties its labels to the shown symbol and answers its
 * buttons. init makes the parts first and colours them last, since applySkin touches nearly every
 * one. setStock is the centre of the rest: it takes the bindings off the former symbol, puts them
 * on the new one, writes the texts and then has the headline measured and the buttons recoloured.
 * On the three buttons skin colour 4 marks an active state (a favourite, an alert, an open order
 * panel) and colour 10 the resting one.
 */
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";
constexpr const char* kButtonBackground = "chart_btn_bg.png";
// The tooltips of the strip stand below their buttons.
constexpr int kTipsMode = 4;
constexpr int kNameZ = 100;
constexpr uint8_t kCaptionOpacity = 50;

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// The top left anchor makes the y given in the layouts the top of the text, and lets a label
// shrink without moving that corner. Callers check for null.
Label* makeLabel(const std::string& text, float size)
{
    Label* label = Label::createWithTTF(text, Quorvan::MainFontFile, size * Quorvan::UIScale, Size::ZERO,
                                        TextHAlignment::CENTER);
    if (label != nullptr)
        label->setAnchorPoint(Vec2(0, 1));
    return label;
}

}  // namespace

ChartTopPanel* ChartTopPanel::create(ChartWindow* pane)
{
    auto* panel = new ChartTopPanel();
    return autoreleasedIf(panel, panel->init(pane));
}

ChartTopPanel::~ChartTopPanel()
{
    // The symbol store and the favourites hold raw pointers to the mark and
    // to this panel: neither may outlive it.
    unbindStateLabel();
    // -1 stands for no registration, the state of a pane that is not in use.
    if (m_favoritesListener != -1)
        FavoritesData::getInstance()->removeChangeListener(m_favoritesListener);
    if (m_alertListener != nullptr) {
        if (DirectorServices* director = getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_alertListener);
        m_alertListener->release();
    }
}

bool ChartTopPanel::init(ChartWindow* pane)
{
    if (!Node::init())
        return false;
    m_pane = pane;
    setAnchorPoint(Vec2::ZERO);
    // Only the height is set here; the layouts take the available width from the pane.
    setContentSize(Size(0, kHeight * Quorvan::UIScale));
    if (!buildSymbolParts() || !buildButtons() || !buildLabels())
        return false;
    DirectorServices* director = getDirectorServices();
    if (m_alertListener == nullptr && director != nullptr) {
        // The lambda holds a raw pointer to this panel, hence the removal in the destructor. A
        // pane that is hidden or not in use skips the event; onWindowShown and setStock bring its
        // button up to date later.
        m_alertListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), kAlertEvent, [this](EventCustom*) {
                if (m_pane != nullptr && m_pane->isVisible() && m_pane->isInUse())
                    refreshAlertButton();
            });
        m_alertListener->retain();
    }
    // Needs the parts from all three build steps. The alert button keeps its image colours for
    // now, because refreshAlertButton does nothing until onWindowShown.
    applySkin();
    return true;
}

bool ChartTopPanel::buildSymbolParts()
{
    const float s = Quorvan::UIScale;
    m_icon = Sprite::createWithSpriteFrameName("defualt.png");
    m_stateLabel = LangFrameLabel::create("", "whiteFrame.png", Size(20, 20), 14 * s);
    m_nameButton = LangLabelButton::create("", 20 * s, false, false);
    m_arrow = Sprite::createWithSpriteFrameName("open_arrow.png");
    m_codeLabel = Label::createWithTTF("", Quorvan::MainFontFile, 11 * s);
    if (m_icon == nullptr || m_stateLabel == nullptr || m_nameButton == nullptr || m_arrow == nullptr ||
        m_codeLabel == nullptr)
        return false;
    m_icon->setAnchorPoint(Vec2(0, 1));
    m_icon->setPosition(0, 90 * s);
    addChild(m_icon);
    // The name and code are placed from the size of this first picture; setStock changes the
    // picture later without moving them.
    const Size& icon = m_icon->getContentSize();
    m_stateLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_stateLabel->setPosition(icon.width / 2, icon.height / 2);
    m_stateLabel->setVisible(false);
    // The one constant serves as both the z order and the tag.
    m_icon->addChild(m_stateLabel, kStateLabelTag, kStateLabelTag);

    m_nameButton->setCaptionTextStyle(20 * s);
    m_nameButton->setAnchorPoint(Vec2(0, 1));
    m_nameButton->setPosition(icon.width + 6 * s, 95 * s);
    m_nameButton->setTipsMode(kTipsMode);
    m_nameButton->clickCallback = [this](LangLabelButton*) { onNameClicked(); };
    addChild(m_nameButton, kNameZ);
    m_arrow->setAnchorPoint(Vec2(0, 1));
    // A first place only: layoutHeadline moves the arrow sideways with each new name, while the
    // height of 85 stays.
    m_arrow->setPosition(m_nameButton->getPositionX() + m_nameButton->getContentSize().width + 5 * s, 85 * s);
    addChild(m_arrow);
    m_codeLabel->setAnchorPoint(Vec2(0, 1));
    m_codeLabel->setPosition(icon.width + 6 * s, 70 * s);
    addChild(m_codeLabel);
    return true;
}

// The x is the button's centre at scale 1. The alert button, 28 wide at 12, spans -2 to 26, the
// favourite button at 48 spans 34 to 62, and the trade button, 66 wide at 102, spans 69 to 135. A
// change of one width has to keep these gaps.
PanelButton* ChartTopPanel::makeButton(const char* image, float width, float x, const char* tipKey)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithBackground(image, image, kButtonBackground, Size(width * s, 28 * s));
    if (button == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(x * s, 37 * s);
    button->setTipsMode(kTipsMode);
    if (tipKey != nullptr)
        button->setTipsInfo(tipKey, true);
    // Shown by the pane while the pointer is over its chart.
    button->setVisible(false);
    addChild(button);
    return button;
}

bool ChartTopPanel::buildButtons()
{
    const float s = Quorvan::UIScale;
    m_alertButton = makeButton("chart_add_warn.png", 28, 12, "addEarlyWarning");
    // No tip here, because it depends on whether the symbol is a favourite; refreshFavoriteButton
    // sets it.
    m_favoriteButton = makeButton("chart_add_favorite.png", 28, 48, nullptr);
    m_tradeButton = makeButton("chart_contract.png", 66, 102, "trade");
    LangLabelTTF* caption = LangLabelTTF::create("trade", Quorvan::MainFontFile, 14 * s);
    if (m_alertButton == nullptr || m_favoriteButton == nullptr || m_tradeButton == nullptr || caption == nullptr)
        return false;
    m_alertButton->clickCallback = [this](PanelButton* button) {
        if (button != nullptr)
            onAlertClicked();
    };
    m_favoriteButton->clickCallback = [this](PanelButton* button) {
        if (button != nullptr)
            onFavoriteClicked();
    };
    m_tradeButton->clickCallback = [this](PanelButton* button) {
        if (button != nullptr)
            onTradeClicked();
    };
    // Moves the picture to the left to leave room for the caption, centred at 43 of the button's
    // 66 points.
    m_tradeButton->setImagePositionRatio(0.2f, 0.5f);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(43 * s, m_tradeButton->getContentSize().height / 2);
    // colourTradeButton finds the caption by this name.
    caption->setName("name");
    m_tradeButton->addChild(caption);
    m_tradeButton->addSkinImage(caption);
    return true;
}

bool ChartTopPanel::buildLabels()
{
    m_priceLabel = makeLabel("--", 18);
    m_changeLabel = makeLabel("--", 11);
    m_percentLabel = makeLabel("--", 11);
    if (m_priceLabel == nullptr || m_changeLabel == nullptr || m_percentLabel == nullptr)
        return false;
    for (Label* label : {m_priceLabel, m_changeLabel, m_percentLabel})
        addChild(label);
    for (int pair = 0; pair < kPairs; ++pair) {
        m_keyLabels[pair] = LangLabelTTF::create("", Quorvan::MainFontFile, 11 * Quorvan::UIScale);
        m_valueLabels[pair] = makeLabel("--", 11);
        if (m_keyLabels[pair] == nullptr || m_valueLabels[pair] == nullptr)
            return false;
        m_keyLabels[pair]->setAnchorPoint(Vec2(0, 1));
        addChild(m_keyLabels[pair]);
        addChild(m_valueLabels[pair]);
    }
    // The four plain prices show as "--" until the first quote; updateQuote gives them their keys.
    setPairsVisible(4);
    return true;
}

// ---- the symbol

StockInfo* ChartTopPanel::bindingHolder() const
{
    if (m_symbol == nullptr)
        return nullptr;
    // After a new symbol list the record under this key can be another object than m_symbol, and
    // the bindings are taken off that one. The old pointer serves only when the store has no
    // record for the key.
    StockInfo* current = StockData::getInstance()->getStockInfo(m_symbol->fullKey);
    return current != nullptr ? current : m_symbol;
}

void ChartTopPanel::unbindStateLabel()
{
    // Without a symbol there is no holder and nothing happens, which covers a panel destroyed
    // after a failed init.
    if (StockInfo* holder = bindingHolder())
        holder->removeStateLabel(m_stateLabel);
}

void ChartTopPanel::setStock(StockInfo* symbol)
{
    if (symbol == nullptr)
        return;
    m_stateLabel->setVisible(false);
    // Has to run while m_symbol is still the former symbol, because bindingHolder looks the record
    // up through it. The same holds for the price binding taken off below.
    unbindStateLabel();
    symbol->addStateLabel(m_stateLabel);
    if (StockInfo* holder = bindingHolder()) {
        holder->removeShowNode(m_priceLabel);
        // Another symbol must not show the old one's price until its own arrives. For the same
        // symbol, as in refreshStock, the texts stay and the price does not flicker.
        if (m_symbol != symbol)
            for (Label* label : {m_priceLabel, m_changeLabel, m_percentLabel})
                label->setString("");
    }
    // The widest quote was measured on the former symbol's digits, which say nothing about the new
    // one's.
    if (m_symbol != symbol)
        m_widestQuote = 0;
    m_symbol = symbol;
    // The percent label comes before the change label in this call, the reverse of the order in
    // the lists above.
    symbol->addShowNode(m_priceLabel, m_percentLabel, m_changeLabel, nullptr, false, 0, nullptr);
    if (SpriteFrame* frame = GetStockIconFrame(*symbol))
        m_icon->setSpriteFrame(frame);
    m_nameButton->setTipsText(symbol->typeName);
    // In Chinese the button carries the shortened name with the code beneath it; in other
    // languages the code itself is on the button, so the separate label would repeat it.
    if (LanguageDataBase::getCurLanguage() == LanguageDataBase::kChinese) {
        m_nameButton->setPlainText(BinaryReader::CutUtf8String(symbol->name, kNameLength));
        m_codeLabel->setString(symbol->code);
        m_codeLabel->setVisible(true);
    } else {
        m_nameButton->setPlainText(symbol->code);
        m_codeLabel->setVisible(false);
    }
    // Comes after the texts, since the layout measures them.
    layoutHeadline();
    refreshFavoriteButton();
    refreshAlertButton();
}

void ChartTopPanel::refreshStock()
{
    setStock(m_symbol);
}

// ---- the buttons

void ChartTopPanel::setButtonsVisible(bool visible)
{
    for (PanelButton* button : {m_favoriteButton, m_alertButton, m_tradeButton})
        button->setVisible(visible);
    // The high tip may stand where they come.
    if (m_pane != nullptr && m_pane->getKLineView() != nullptr)
        m_pane->getKLineView()->getDecorations().onHeadlineLaidOut();
}

void ChartTopPanel::onWindowShown()
{
    // Set first, because refreshAlertButton returns at once while the flag is false.
    m_shown = true;
    refreshAlertButton();
}

void ChartTopPanel::onInUseChanged()
{
    FavoritesData* favorites = FavoritesData::getInstance();
    if (m_pane != nullptr && m_pane->isInUse()) {
        // The check keeps repeated calls for a pane in use from registering a second listener,
        // whose id would overwrite the first.
        if (m_favoritesListener == -1)
            m_favoritesListener = favorites->addChangeListener([this](int) { refreshFavoriteButton(); });
        return;
    }
    // m_symbol is kept, so the strip still knows its symbol; the mark is bound again by the next
    // setStock.
    unbindStateLabel();
    if (m_favoritesListener != -1)
        favorites->removeChangeListener(m_favoritesListener);
    m_favoritesListener = -1;
}

void ChartTopPanel::refreshFavoriteButton()
{
    const bool favourite = m_symbol != nullptr && FavoritesData::getInstance()->isInAnyList(m_symbol);
    m_favoriteButton->setImageColor(skinColour(favourite ? 4 : 10));
    // The tip names what a click would do now, not the present state.
    m_favoriteButton->setTipsInfo(favourite ? "deleteFavorite" : "addToFavorite", true);
}

bool ChartTopPanel::hasAlert() const
{
    return m_symbol != nullptr && FavoritesData::getInstance()->hasWarning(m_symbol);
}

void ChartTopPanel::refreshAlertButton()
{
    if (m_alertButton == nullptr || !m_shown)
        return;
    // With an alert the image gets a single colour; without one the normal and selected states are
    // coloured apart.
    if (hasAlert()) {
        m_alertButton->setImageColor(skinColour(4));
        return;
    }
    m_alertButton->setNormalImageColor(skinColour(10));
    m_alertButton->setSelectedImageColor(skinColour(5));
}

void ChartTopPanel::onNameClicked()
{
    playEffectIfEnabled(kHoverSound);
    // The popup lies outside this panel, so it is given the button's origin in world coordinates.
    PopupLayer::getInstance()->showAddStockPanel(m_pane, m_nameButton->convertToWorldSpace(Vec2::ZERO));
    if (m_pane != nullptr)
        m_pane->activate();
}

void ChartTopPanel::onFavoriteClicked()
{
    playEffectIfEnabled(kHoverSound);
    if (m_symbol == nullptr)
        return;
    FavoritesData* favorites = FavoritesData::getInstance();
    if (favorites->isInAnyList(m_symbol))
        favorites->removeEverywhere(m_symbol, true, false);
    else
        favorites->addFavorites(m_symbol, true);
    // The favourites listener exists only while the pane is in use, so the button is refreshed
    // here without relying on it.
    refreshFavoriteButton();
}

void ChartTopPanel::onAlertClicked()
{
    playEffectIfEnabled(kHoverSound);
    if (!PriceAlertLimit::mayAdd())
        return;
    PopupLayer* popups = PopupLayer::getInstance();
    // A symbol that already has an alert leads to the list of alerts; the popup for a new one
    // opens only when there is none.
    if (hasAlert()) {
        if (PopuPanelBase* list = popups->getEarlyWarningPanel())
            list->showPanel();
        return;
    }
    if (m_pane != nullptr)
        popups->showAddEarlyWarnPanel(m_pane->getCode());
}

void ChartTopPanel::onTradeClicked()
{
    playEffectIfEnabled(kHoverSound);
    ChartRightPanel* column = m_pane != nullptr ? m_pane->getRightPanel() : nullptr;
    // The toggle answers false when trading is refused, so the button then takes the resting
    // colour, as it does without a column.
    colourTradeButton(column != nullptr && column->toggleTradePanel());
}

void ChartTopPanel::colourTradeButton(bool open)
{
    const Color3B& colour = skinColour(open ? 4 : 10);
    m_tradeButton->setNormalImageColor(colour);
    if (Node* caption = m_tradeButton->getChildByName("name"))
        caption->setColor(colour);
}

// ---- skin

void ChartTopPanel::applySkin()
{
    for (Label* label : {m_codeLabel, m_priceLabel, m_changeLabel, m_percentLabel})
        label->setColor(skinColour(10));
    m_nameButton->setTextColor(skinColour(5), skinColour(10));
    m_arrow->setColor(skinColour(5));
    for (PanelButton* button : {m_favoriteButton, m_alertButton, m_tradeButton})
        button->setCaptionBgColor(Color4B::fromColor3B(skinColour(10), kCaptionOpacity));
    m_favoriteButton->setImageColor(skinColour(10));
    // The open state belongs to the column, so it is asked for here; before the pane has a column
    // the button counts as closed.
    ChartRightPanel* column = m_pane != nullptr ? m_pane->getRightPanel() : nullptr;
    colourTradeButton(column != nullptr && column->isTradePanelOpen());
    // Colours 1 and 2 are the rise and fall that showPrice took from the last quote. No quote is
    // at hand to compute them again, so those values are left alone and the others get the text
    // colour.
    for (Label* value : m_valueLabels)
        if (value->getColor() != skinColour(1) && value->getColor() != skinColour(2))
            value->setColor(skinColour(5));
    refreshFavoriteButton();
    refreshAlertButton();
}
