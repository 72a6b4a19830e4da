/*
 * Switches one area between two views: ask and bid frames for a market order, and a text field for
 * a limit order. The tabs lead through onTabClick to setMarketMode and setLimitMode, each of which
 * turns the other off, so one view replaces the other. Quotes come in as "updateAdvance" events;
 * onQuote picks out those of the current symbol and showQuote rewrites both labels from the
 * symbol's own record. highlightSide colours the quote frames and keeps a small count, so that
 * overlapping highlights do not clear each other too early.
 */
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kMaxHighlights = 2;
// Skin slots.
constexpr int kRiseSlot = 1;
constexpr int kFallSlot = 2;
constexpr int kChosenSlot = 4;
constexpr int kTextSlot = 5;
constexpr int kFrameSlot = 8;
constexpr int kFaintSlot = 10;

void colourChild(Node* parent, const char* name, const Color3B& colour)
{
    if (Node* child = parent->getChildByName(name))
        child->setColor(colour);
}

}  // namespace

TradePricePanel* TradePricePanel::create(const std::string& /*unused1*/, const std::string& /*unused2*/,
                                         const Size& size)
{
    auto* panel = new TradePricePanel();
    return autoreleasedIf(panel, panel->initPanel(size));
}

TradePricePanel::~TradePricePanel()
{
    // The listener's callback holds a bare pointer to this panel and it is registered by priority
    // rather than by node, so it has to be removed here. It is null when initPanel stopped early;
    // the release pairs with the retain made there.
    if (m_quoteListener) {
        m_eventDispatcher->removeEventListener(m_quoteListener);
        m_quoteListener->release();
    }
}

bool TradePricePanel::initPanel(const Size& size)
{
    if (!Node::init())
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    // The 30 units are the tabs' 28 and 2 of space. At scale 1 and a height of 130, 100 remain:
    // the bid frame spans 0 to 50, the ask frame 51 to 101, and the tabs begin at 102.
    const float quoteHeight = h - 30 * scale;
    setContentSize(size);

    // makeTab and makeQuoteFrame size their parts from the panel's content size, so it must be set
    // before this point.
    m_marketTab = makeTab("transactionMarketPrice", kMarketTag);
    m_limitTab = makeTab("transactionLimitPrice", kLimitTag);
    if (!m_marketTab || !m_limitTab)
        return false;
    m_marketTab->setAnchorPoint(Vec2(0, 1));
    m_marketTab->setPosition(0, h);
    m_limitTab->setAnchorPoint(Vec2(1, 1));
    m_limitTab->setPosition(w, h);

    m_askFrame = makeQuoteFrame("quoteAskPrice", quoteHeight / 2 + scale, m_askLabel);
    m_bidFrame = makeQuoteFrame("quoteBidPrice", 0, m_bidLabel);
    if (!m_askFrame || !m_bidFrame || !addFieldBody(120 * scale, 65 * scale))
        return false;
    m_textField->setAlignment(TextHAlignment::CENTER, m_textField->getVerticalAlignment());

    m_side = kNoSide;
    m_highlightCount = 0;
    applySkin();
    // Sets the starting visibility: both quote frames and the market line on, the field and the
    // limit line off. It touches every part, so all must exist by now.
    setMarketMode(true);

    // Registered last, so a quote cannot reach labels that are not made yet and a failed initPanel
    // leaves no listener behind.
    m_quoteListener = EventListenerCustom::create(getDirectorServices()->getOpenGLView(), "updateAdvance",
                                                  [this](EventCustom* event) { onQuote(event); });
    m_quoteListener->retain();
    m_eventDispatcher->addEventListenerWithFixedPriority(getDirectorServices()->getOpenGLView(), m_quoteListener,
                                                         1);
    return true;
}

PanelButton* TradePricePanel::makeTab(const char* captionKey, int tag)
{
    const float scale = Quorvan::UIScale;
    const Color3B& frame = SkinDataBase::getCurColor(kFrameSlot);
    // Each tab is one unit short of half the width. At scale 1 in a panel 200 wide that gives two
    // tabs of 99, and since they are anchored to opposite edges, a gap of 2 between them.
    PanelButton* tab =
        PanelButton::createColorFrame(frame, frame, Size(getContentSize().width / 2 - scale, 28 * scale));
    if (!tab)
        return nullptr;
    tab->setTag(tag);
    const Size& tabSize = tab->getContentSize();
    LangLabelTTF* caption = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, 14 * scale);
    if (!caption)
        return nullptr;
    caption->setPosition(tabSize.width / 2, tabSize.height / 2);
    // The names "tips" and "line" are how the mode switches and applySkin find these children
    // later; a misspelt name would be passed over silently.
    caption->setName("tips");
    tab->addChild(caption, 1);
    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, tabSize.width, scale));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(0, 0);
    line->setName("line");
    tab->addChild(line, 1);
    tab->clickCallback = [this](PanelButton* sender) { onTabClick(sender); };
    addChild(tab);
    return tab;
}

// Makes one half-height row with a title and a price label. The label comes back through
// valueLabel, which is set only when the frame and title could be made.
Scale9Sprite* TradePricePanel::makeQuoteFrame(const char* key, float y, Label*& valueLabel)
{
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float half = (getContentSize().height - 30 * scale) / 2;
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!frame)
        return nullptr;
    frame->setContentSize(Size(w, half));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(0, y);
    addChild(frame);

    LangLabelTTF* title = LangLabelTTF::create(key, Quorvan::MainFontFile, 11 * scale);
    if (!title)
        return nullptr;
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(5 * scale, half / 2);
    title->setName("tips");
    frame->addChild(title);

    // The label starts at 35 units, after the title, and ends 5 units before the right edge: at
    // scale 1 and a width of 200 it runs from 35 to 195. Longer prices shrink to fit that box.
    valueLabel = Label::create("--", Quorvan::MainFontFile, 11 * scale, Size(w - 40 * scale, half),
                               TextHAlignment::CENTER, TextVAlignment::CENTER);
    valueLabel->setOverflow(Label::Overflow::SHRINK);
    valueLabel->setAnchorPoint(Vec2(0, 0.5f));
    valueLabel->setPosition(35 * scale, half / 2);
    frame->addChild(valueLabel);
    return frame;
}

void TradePricePanel::onTabClick(PanelButton* sender)
{
    if (!sender)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender->getTag() == kMarketTag)
        setMarketMode(true);
    else if (sender->getTag() == kLimitTag)
        setLimitMode(true);
}

void TradePricePanel::setEnabled(bool enabled)
{
    m_textField->setTouchEnabled(enabled);
    m_marketTab->setEventsEnabled(enabled);
    m_limitTab->setEventsEnabled(enabled);
}

void TradePricePanel::setStock(StockInfo* symbol)
{
    // Kept as a bare pointer and read again on later quotes, so the symbol must stay alive until
    // another is set or the panel goes.
    m_symbol = symbol;
    // Zeroed before the reset below: with a count of 2, highlightSide(kNoSide) would only step
    // down to 1 and leave the old symbol's colours.
    m_highlightCount = 0;
    m_side = kNoSide;
    highlightSide(kNoSide);
    // Until the symbol's next quote the labels would go on showing the
    // prices of the symbol before.
    showQuote();
}

// Turning this on turns limit mode off, and the other way round. The nested call passes false,
// which never calls back, so the pair cannot loop. Passing false only changes the display:
// m_orderMode keeps its value until one of the modes is turned on.
void TradePricePanel::setMarketMode(bool on)
{
    if (on) {
        setLimitMode(false);
        m_orderMode = kMarketMode;
    }
    colourChild(m_marketTab, "tips", SkinDataBase::getCurColor(on ? kChosenSlot : kFaintSlot));
    if (Node* line = m_marketTab->getChildByName("line"))
        line->setVisible(on);
    m_askFrame->setVisible(on);
    m_bidFrame->setVisible(on);
}

void TradePricePanel::setLimitMode(bool on)
{
    m_fieldFrame->setVisible(on);
    m_textField->setVisible(on);
    if (Node* line = m_limitTab->getChildByName("line"))
        line->setVisible(on);
    m_textField->setTouchEnabled(on);
    if (on) {
        setMarketMode(false);
        // The field takes the keyboard as soon as limit mode starts, and gives it up below when
        // the mode ends.
        m_textField->openIME();
        m_orderMode = kLimitMode;
    } else {
        m_textField->closeIME();
    }
    colourChild(m_limitTab, "tips", SkinDataBase::getCurColor(on ? kChosenSlot : kFaintSlot));
    // The cover is null until showCover first asks for it; from then on it follows the field's
    // visibility.
    if (m_cover)
        m_cover->setVisible(on);
}

void TradePricePanel::onQuote(EventCustom* event)
{
    const auto* update = static_cast<const AdvanceUpdate*>(event->getUserData());
    // The update only says which symbol changed. The prices come from m_symbol->quote, so that
    // record must already hold the new values when the event is sent.
    if (update && m_symbol && update->code == m_symbol->fullKey)
        showQuote();
}

void TradePricePanel::showQuote()
{
    if (!m_symbol)
        return;
    // A side without a price yet (only the symbol's short quote came) shows
    // none rather than 0.
    const auto shown = [this](float price) { return price > 0 ? m_symbol->formatPrice(price) : std::string("--"); };
    m_bidLabel->setString(shown(m_symbol->quote.bid));
    m_askLabel->setString(shown(m_symbol->quote.ask));
}

// Counts highlights so that a reset belonging to an earlier one does not wipe a later one. Two ask
// highlights give a count of 2; the first reset lowers it to 1 and returns with the colours kept,
// the second reaches 0 and clears them. A third highlight leaves the count at 2, so two resets are
// still enough.
void TradePricePanel::highlightSide(int side)
{
    if (m_highlightCount > 0 && side == kNoSide) {
        --m_highlightCount;
        if (m_highlightCount > 0)
            return;
    }
    m_highlightCount = std::max(m_highlightCount, 0);
    m_side = side;

    Color3B askColour = SkinDataBase::getCurColor(kRiseSlot);
    Color3B bidColour = SkinDataBase::getCurColor(kFallSlot);
    // With the inverted setting, ask takes the fall colour and bid the rise colour. Only the
    // highlighted frame uses either.
    if (SettingData::getInstance()->inverColor.get())
        std::swap(askColour, bidColour);
    // Both sides go back to their plain text colours first, so moving the highlight from ask to
    // bid leaves no white text on the ask side.
    colourChild(m_askFrame, "tips", SkinDataBase::getCurColor(kFaintSlot));
    colourChild(m_bidFrame, "tips", SkinDataBase::getCurColor(kFaintSlot));
    m_askLabel->setColor(SkinDataBase::getCurColor(kTextSlot));
    m_bidLabel->setColor(SkinDataBase::getCurColor(kTextSlot));

    switch (side) {
    case kNoSide:
        m_askFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
        m_bidFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
        m_highlightCount = 0;
        break;
    case kAskSide:
        m_highlightCount = std::min(m_highlightCount + 1, kMaxHighlights);
        m_askLabel->setColor(Color3B::WHITE);
        colourChild(m_askFrame, "tips", Color3B::WHITE);
        m_askFrame->setColor(askColour);
        m_bidFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
        break;
    case kBidSide:
        m_highlightCount = std::min(m_highlightCount + 1, kMaxHighlights);
        m_bidLabel->setColor(Color3B::WHITE);
        colourChild(m_bidFrame, "tips", Color3B::WHITE);
        m_bidFrame->setColor(bidColour);
        m_askFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
        break;
    default:
        break;
    }
}

void TradePricePanel::showCover()
{
    // In market mode the field is hidden, so the cover is made but stays hidden until
    // setLimitMode(true) shows it.
    if (Scale9Sprite* cover = colouredCover())
        cover->setVisible(m_orderMode == kLimitMode);
}

void TradePricePanel::applySkin()
{
    // initPanel builds the field after the tabs and quote frames, so a null field means there is
    // nothing ready to colour.
    if (!m_textField)
        return;
    colourFieldBody();
    for (PanelButton* tab : {m_marketTab, m_limitTab}) {
        tab->setNormalImageColor(SkinDataBase::getCurColor(kFrameSlot));
        tab->setHoverColor(SkinDataBase::getCurColor(0));
        // True when the tab matches the mode: in limit mode the limit tab compares false with
        // false and counts as current, while the market tab compares true with false and does not.
        const bool current = (tab == m_marketTab) == (m_orderMode == kMarketMode);
        colourChild(tab, "tips", SkinDataBase::getCurColor(current ? kChosenSlot : kFaintSlot));
        colourChild(tab, "line", SkinDataBase::getCurColor(kChosenSlot));
    }
    highlightSide(m_side);
}
