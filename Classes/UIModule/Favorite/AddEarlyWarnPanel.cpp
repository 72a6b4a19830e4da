/*
 * Builds the popup that sets or changes a price alert on one symbol. Each side, upper and lower,
 * has a price field and a percent field kept in step: an edit or a step button on one rewrites the
 * other from the last price. The rings choose the one side that is sent. init must have built
 * every row before quotes, skins or showModify can work on them. confirm checks the chosen side
 * and sends it through WarnMessages, and the popup then stays open until the reply event closes it
 * or shows why it failed.
 */
#include "Classes/UIModule/Favorite/AddEarlyWarnPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WirePrice.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kLabelSize = 14;
constexpr float kRowStep = 50;
// Has to match the event name under which the WarnReply is dispatched, or the popup stays open
// after a successful save.
constexpr const char* kReplyEvent = "updateEarlyWarning";
constexpr const char* kRingFree = "ring_nor.png";
constexpr const char* kRingChosen = "ring_sel.png";

// Empty or non-numeric text reads as 0 and trailing characters are ignored, so callers that care
// about an empty field test for it themselves.
double numberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Two decimals in every case, so 0.2 becomes "0.20"; text longer than the buffer is cut, not
// overrun.
std::string percentText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The percentage of a threshold's distance from the price c: above it for
// the upper side, below it for the lower; against 0 the price itself counts.
float distancePercent(bool upper, float price, float c)
{
    // With no last price there is nothing to divide by: a threshold of 1.5 gives 150 for the upper
    // side and -150 for the lower.
    if (c == 0)
        return upper ? price * 100 : -price * 100;
    // Against a price of 200, an upper 210 and a lower 190 both give 5. A negative result means
    // the threshold lies on the wrong side of the price: an upper 190 gives -5.
    return upper ? (price - c) / c * 100 : (c - price) / c * 100;
}

// The distance is a fraction of the price, not a percentage, and the sum is done in double;
// callers narrow it to float just before formatting.
double defaultPrice(bool upper, float c)
{
    const double last = c;
    return upper ? last + last * AddEarlyWarnPanel::kDefaultDistance : last - last * AddEarlyWarnPanel::kDefaultDistance;
}

}  // namespace

AddEarlyWarnPanel* AddEarlyWarnPanel::create(const Color3B& colour, const Size& size, const std::string& stockCode)
{
    auto* panel = new AddEarlyWarnPanel();
    return autoreleasedIf(panel, panel->init(colour, size, stockCode));
}

// The listener's callback holds this panel, so it is taken off the dispatcher before the panel
// goes. The pointer is null when init failed before registering it.
AddEarlyWarnPanel::~AddEarlyWarnPanel()
{
    if (m_replyListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_replyListener);
        m_replyListener->release();
    }
}

// ---- build-up

bool AddEarlyWarnPanel::init(const Color3B& colour, const Size& size, const std::string& stockCode)
{
    if (!initPanel(colour, size, true))
        return false;
    setMaskShown(true);
    setAutoClose(true);
    setCloseOnOutside(true);
    setDraggable(false);
    setSwallowMode(kSwallowAll);

    m_stockCode = stockCode;
    // A code that StockData does not know makes init, and so create, fail: the rows below need the
    // symbol's price, format and decimals.
    StockInfo* known = stock();
    if (known == nullptr)
        return false;
    // Replaces m_stockCode with the symbol's full key, which the later lookups and the comparison
    // in onPriceUpdate use. It also sets the caption that buildSymbolRow shows.
    takeSymbol(*known);

    PanelButton* close = addCloseButton([this](PanelButton* button) { menuCallback(button); }, kCloseTag);
    if (close == nullptr)
        return false;
    addChildButton(close);
    addTitle(Size(size.width, scaled(30)), "addEarlyWarning", false, scaled(kLabelSize));

    const float h = size.height;
    // Cut to a whole number so that the quote row, and the rows measured down from it, start from
    // an even position.
    const float quoteY = float(int(h - scaled(120)));
    float y = quoteY - scaled(kRowStep);
    // The order of the calls is the layout: each "y -=" moves one row step down just before its
    // row is built. The first heading sits 50 scaled units below the quote row, the price rows at
    // 100 and 150, the second heading at 200 and the percent rows at 250 and 300. The first
    // failure skips the rest.
    if (!buildSymbolRow(float(int(h - scaled(70)))) || !buildQuoteRow(quoteY) || !addHeading("earlyText5", y) ||
        !buildInputRow(kUpperPrice, "earlyText1", y -= scaled(kRowStep)) ||
        !buildInputRow(kLowerPrice, "earlyText2", y -= scaled(kRowStep)) ||
        !addHeading("earlyText6", y -= scaled(kRowStep)) ||
        !buildInputRow(kUpperPercent, "earlyText3", y -= scaled(kRowStep)) ||
        !buildInputRow(kLowerPercent, "earlyText4", y -= scaled(kRowStep)))
        return false;
    // Writes to all four fields, so it has to follow the four input rows.
    fillDefaults(*known);
    // Starts with the upper side chosen, by the same path as a user's click; it needs all four
    // rings in place.
    onRingClicked(m_rings[kUpperPrice]);
    if (!buildConfirmButton())
        return false;

    // Replaces the "---" placeholders at once from the stored quote instead of waiting for the
    // next one to arrive.
    onPriceUpdate(m_stockCode, known->quote);
    setEnabledAll(true);
    updateSymbolImages();
    applySkin();
    // Registered last, when everything onWarnReply reads exists, and just once should init run
    // again.
    if (m_replyListener == nullptr) {
        m_replyListener = m_eventDispatcher->addCustomEventListener(
            m_director->getOpenGLView(), kReplyEvent, [this](EventCustom* event) { onWarnReply(event); });
        // The panel's own reference, given back in the destructor, keeps the pointer valid until
        // it is handed to removeEventListener.
        m_replyListener->retain();
    }
    return true;
}

Label* AddEarlyWarnPanel::addLabel(const std::string& text, float fontSize, const Vec2& anchor, const Vec2& position,
                                   int zOrder)
{
    // The parent holds the label after addChild; the returned pointer is for later updates, and
    // callers have to test it for null.
    Label* label = Label::createWithTTF(text, Quorvan::MainFontFile, fontSize);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label, zOrder);
    return label;
}

bool AddEarlyWarnPanel::buildSymbolRow(float y)
{
    const float w = getContentSize().width;
    const Size rowSize(w - scaled(30), scaled(30));
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("rectLine.png");
    // The button is as wide as the whole row, so a click anywhere on it opens the symbol chooser,
    // not just one on the arrow.
    m_symbolButton = PanelButton::createWithBackground("showDown.png", "showDown_sel.png", "", rowSize);
    if (frame == nullptr || m_symbolButton == nullptr)
        return false;
    frame->setContentSize(rowSize);
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(scaled(15), y);
    frame->setColor(skinColour(8));
    addChild(frame);

    m_symbolButton->setCaptionBgColor(Color4B::fromColor3B(getBgColor(), 255));
    m_symbolButton->setAnchorPoint(Vec2(0, 0.5f));
    m_symbolButton->setPosition(scaled(15), y);
    // Puts the arrow 20 scaled units in from the right end: at scale 1 a row 300 wide gives 280 /
    // 300, about 0.93.
    m_symbolButton->setImagePositionRatio((rowSize.width - scaled(20)) / rowSize.width, 0.5f);
    m_symbolButton->setTextOpacity(0);
    m_symbolButton->setTag(kSymbolTag);
    m_symbolButton->clickCallback = [this](PanelButton* button) { menuCallback(button); };
    addChild(m_symbolButton);

    // Made empty here; updateSymbolImages gives it a frame once the rows are built and again after
    // each change of symbol.
    m_symbolIcon = Sprite::create();
    m_marketLogo = Sprite::createWithSpriteFrameName("default_exchange.png");
    m_symbolLabel = addLabel(m_caption, scaled(kLabelSize), Vec2(0, 0.5f), Vec2(scaled(70), y), 5);
    if (m_symbolIcon == nullptr || m_marketLogo == nullptr || m_symbolLabel == nullptr)
        return false;
    // Labels in this list are recoloured by applySkin.
    m_skinLabels.push_back(m_symbolLabel);
    m_symbolIcon->setAnchorPoint(Vec2(0, 0.5f));
    m_symbolIcon->setPosition(scaled(25), y);
    addChild(m_symbolIcon, 5);
    m_marketLogo->setPosition(w - scaled(70), y);
    m_marketLogo->setOpacity(180);
    m_marketLogo->setScale(0.8f);
    addChild(m_marketLogo, 5);
    return true;
}

// init has looked the symbol up before this runs, and stock() has to find it here for the first
// price text.
bool AddEarlyWarnPanel::buildQuoteRow(float y)
{
    const float w = getContentSize().width;
    m_priceBox = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    Sprite* logo = Sprite::createWithSpriteFrameName("default_exchange.png");
    if (m_priceBox == nullptr || logo == nullptr)
        return false;
    m_priceBox->setContentSize(Size(w - scaled(30), scaled(40)));
    m_priceBox->setAnchorPoint(Vec2(0, 0.5f));
    m_priceBox->setPosition(scaled(15), y);
    m_priceBox->setColor(skinColour(8));
    m_priceBox->setOpacity(30);
    addChild(m_priceBox);
    logo->setAnchorPoint(Vec2(0, 0.5f));
    logo->setPosition(scaled(30), y);
    logo->setOpacity(180);
    logo->setScale(0.8f);
    addChild(logo);

    const StockInfo* known = stock();
    // The three quote labels stay out of m_skinLabels because onPriceUpdate colours them by rise
    // or fall, which a skin change must not overwrite.
    m_priceLabel = addLabel(known->formatPrice(known->quote.last), scaled(kLabelSize), Vec2(0, 0.5f),
                            Vec2(scaled(60), y), 0);
    m_changeLabel = addLabel("---", scaled(kLabelSize), Vec2(0, 0.5f), Vec2(w * 0.5f - scaled(5), y), 0);
    m_percentLabel = addLabel("---", scaled(kLabelSize), Vec2(1, 0.5f), Vec2(w - scaled(30), y), 0);
    return m_priceLabel != nullptr && m_changeLabel != nullptr && m_percentLabel != nullptr;
}

bool AddEarlyWarnPanel::addHeading(const char* key, float y)
{
    LangLabelTTF* heading = LangLabelTTF::create(key, Quorvan::MainFontFile, scaled(kLabelSize));
    if (heading == nullptr)
        return false;
    heading->setAnchorPoint(Vec2(0, 0.5f));
    heading->setPosition(scaled(15), y);
    heading->enableBold();
    addChild(heading);
    m_skinLabels.push_back(heading);
    return true;
}

// Builds one row from left to right: caption, ring, number box with its step buttons, unit. The
// ring, field and box are stored under the same index, which is how the other methods pair them.
bool AddEarlyWarnPanel::buildInputRow(Field field, const char* key, float y)
{
    const float w = getContentSize().width;
    // Decides the unit text, the number of decimals, the edit handler and the step handlers, so
    // price and percent rows share the rest of the code.
    const bool price = field == kUpperPrice || field == kLowerPrice;
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, scaled(kLabelSize));
    LangLabelTTF* unit =
        LangLabelTTF::create(price ? "earlyText7" : "earlyText8", Quorvan::MainFontFile, scaled(kLabelSize));
    PanelButton* ring = PanelButton::createWithBackground(kRingFree, kRingChosen, "",
                                                          Size(scaled(40), scaled(32)));
    CCCursorTextField* input =
        CCCursorTextField::create("", Quorvan::MainFontFile, scaled(kLabelSize), Size(scaled(100), scaled(30)));
    // All four parts are tested before the first is added, so a missing one leaves no half-built
    // row behind.
    if (label == nullptr || unit == nullptr || ring == nullptr || input == nullptr)
        return false;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(scaled(15), y);
    addChild(label);
    m_skinLabels.push_back(label);

    ring->setCaptionBgColor(Color4B::fromColor3B(getBgColor(), 255));
    ring->setImageColor(skinColour(kMarkSlot));
    ring->setImagePositionRatio(0.6f, 0.5f);
    ring->setAnchorPoint(Vec2(1, 0.5f));
    ring->setPosition(scaled(170), y);
    ring->setSelected(false);
    ring->setTextOpacity(0);
    ring->setTag(int(field) + 1);
    // onRingClicked tells the rings apart by their pointers in m_rings, not by tag.
    ring->clickCallback = [this](PanelButton* pressed) { onRingClicked(pressed); };
    addChild(ring);
    m_rings[field] = ring;

    input->maxLength = kMaxCharacters;
    input->setInputMode(Price);
    // Price fields follow the symbol, so addCallback has to set this again when another symbol is
    // chosen; percentages keep two decimals.
    input->setDecimals(price ? stock()->getDecimals() : 2);
    // Captures the kind of row by value, since the handler runs long after this method has
    // returned.
    input->setKeyCallback(Edited, [this, price](CCCursorTextField* edited) {
        if (price)
            onPriceEdited(edited);
        else
            onPercentEdited(edited);
    });
    MyNumberInputBox* box = MyNumberInputBox::create(input);
    if (box == nullptr)
        return false;
    box->setEnabled(true);
    box->setAnchorPoint(Vec2(0, 0));
    // The box is anchored at its bottom left corner, so half of its height of 30 is taken off to
    // centre it on the row.
    box->setPosition(scaled(180), y - scaled(15));
    // Starting at 180, the box leaves 90 scaled units on its right for the unit text: at scale 1 a
    // panel 400 wide gives a box of 130, from 180 to 310.
    box->setBoxSize(int(w - scaled(270)), int(scaled(30)));
    box->setAlignMode(0);
    box->setFramed(true);
    if (price) {
        // The field is looked up by index at the time of the click, so the callback can be set
        // before m_fields is filled below.
        box->setAddCallback([this, field](Node*) { stepPrice(m_fields[field], kPriceStepUnits); });
        box->setSubtractCallback([this, field](Node*) { stepPrice(m_fields[field], -kPriceStepUnits); });
    } else {
        box->setAddCallback([this, field](Node*) { stepPercent(m_fields[field], true); });
        box->setSubtractCallback([this, field](Node*) { stepPercent(m_fields[field], false); });
    }
    addChild(box);
    m_fields[field] = input;
    m_boxes[field] = box;

    unit->setAnchorPoint(Vec2(1, 0.5f));
    unit->setPosition(w - scaled(15), y);
    addChild(unit);
    m_skinLabels.push_back(unit);
    return true;
}

bool AddEarlyWarnPanel::buildConfirmButton()
{
    const float w = getContentSize().width;
    const Size size(w - scaled(60), scaled(36));
    // Both colour arguments come from the same skin slot.
    m_confirmButton = PanelButton::createFrameButton("whiteFrame.png", size, skinColour(4), skinColour(4));
    LangLabelTTF* caption = LangLabelTTF::create("ok", Quorvan::MainFontFile, scaled(kLabelSize));
    if (m_confirmButton == nullptr || caption == nullptr)
        return false;
    m_confirmButton->setAnchorPoint(Vec2(0.5f, 0));
    m_confirmButton->setPosition(w * 0.5f, scaled(25));
    m_confirmButton->setTag(kConfirmTag);
    m_confirmButton->clickCallback = [this](PanelButton* button) { menuCallback(button); };
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setColor(Color3B::WHITE);
    caption->setPosition(size.width / 2, size.height / 2);
    m_confirmButton->addChild(caption, 10, "name");
    addChild(m_confirmButton);
    addChildButton(m_confirmButton);
    return true;
}

// Copies what the panel shows instead of keeping the StockInfo pointer; stock() looks the record
// up again by key whenever it is needed.
void AddEarlyWarnPanel::takeSymbol(const StockInfo& known)
{
    m_stockCode = known.fullKey;
    m_caption = known.captionText();
    m_code = known.code;
    m_exchange = known.exchange;
}

// Puts both sides at the default distance from the last price, overwriting whatever was typed.
// While the last price is 0, both price fields come out as 0.
void AddEarlyWarnPanel::fillDefaults(const StockInfo& known)
{
    const float c = known.quote.last;
    m_fields[kUpperPrice]->setText(StockInfo::formatWith(known.getPriceFormat(), float(defaultPrice(true, c))));
    m_fields[kLowerPrice]->setText(StockInfo::formatWith(known.getPriceFormat(), float(defaultPrice(false, c))));
    m_fields[kUpperPercent]->setText(kDefaultPercent);
    m_fields[kLowerPercent]->setText(kDefaultPercent);
}

void AddEarlyWarnPanel::updateSymbolImages()
{
    if (StockInfo* known = stock()) {
        // Without a frame for this symbol the sprite keeps the one it had.
        if (SpriteFrame* icon = GetStockIconFrame(*known))
            m_symbolIcon->setSpriteFrame(icon);
    }
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Market logos are found by name, the exchange followed by "_exchange.png"; an exchange
    // without one gets the default logo.
    SpriteFrame* logo = frames->getSpriteFrameByName(m_exchange + "_exchange.png");
    if (logo == nullptr)
        logo = frames->getSpriteFrameByName("default_exchange.png");
    if (logo != nullptr)
        m_marketLogo->setSpriteFrame(logo);
    m_symbolLabel->setString(m_caption);
}

// ---- showing and closing

void AddEarlyWarnPanel::showPanel()
{
    PopuPanelBase::showPanel();
    setEnabledAll(true);
}

void AddEarlyWarnPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // Ends text input in every field, so that no keyboard stays attached to a popup that is going
    // away.
    for (CCCursorTextField* field : m_fields)
        field->closeIME();
    // With the record gone, a refill still pending from showModify does nothing if a quote arrives
    // before the panel is removed.
    m_record.reset();
    setEnabledAll(false);
    if (WorldScene::exists()) {
        WorldScene::getInstance()->setAdvSubscription(true);
        if (PopupLayer::exists())
            PopupLayer::getInstance()->onPopupClosed();
    }
    if (m_closing)
        return;
    // Set once and not cleared: a second hidePanel schedules no second removal, and onWarnReply
    // drops answers that come in from here on.
    m_closing = true;
    // Removal is left to an action because hidePanel can be running inside the click callback of
    // one of this panel's own buttons, which must outlive that call. It also lets onWarnReply go
    // on using members after hiding.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
}

// Enabling also brings back the symbol button and its arrow, undoing the lock that fillFromRecord
// puts on them, so the order of the two calls matters.
void AddEarlyWarnPanel::setEnabledAll(bool enabled)
{
    if (PanelButton* close = getCloseButton()) {
        close->setTouchEnabled(enabled);
        close->setMouseEnabled(enabled);
    }
    m_symbolButton->setVisible(enabled);
    m_symbolButton->setTouchEnabled(enabled);
    m_symbolButton->setMouseEnabled(enabled);
    m_symbolButton->setImageOpacity(255);
    for (MyNumberInputBox* box : m_boxes)
        box->setEnabled(enabled);
}

void AddEarlyWarnPanel::applySkin()
{
    PopuPanelBase::applySkin();
    // The base colours the popup while it is being built.
    if (m_confirmButton == nullptr)
        return;
    // The confirm button is the last control init builds, so past the test above the symbol
    // button, fields and boxes all exist.
    tintBackground(skinColour(7));
    for (Label* label : m_skinLabels)
        label->setColor(skinColour(3));
    if (Label* title = getTitleLabel())
        title->setColor(skinColour(3));
    m_symbolButton->setImageColor(skinColour(5));
    m_symbolLabel->setOpacity(255);
    for (CCCursorTextField* field : m_fields)
        field->setOpacity(255);
    for (MyNumberInputBox* box : m_boxes)
        box->applySkin();
}

// ---- the symbol and its quote

StockInfo* AddEarlyWarnPanel::stock() const { return StockData::getInstance()->getStockInfo(m_stockCode); }

// An unknown symbol counts as price 0, which sends distancePercent down its branch without a
// division.
float AddEarlyWarnPanel::lastPrice() const
{
    const StockInfo* known = stock();
    return known != nullptr ? known->quote.last : 0.0f;
}

// Receives the symbol picked in the chooser. Null leaves the panel on its present symbol with its
// fields untouched.
void AddEarlyWarnPanel::addCallback(StockInfo* chosen)
{
    if (chosen == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "_stock is nullptr");
        return;
    }
    takeSymbol(*chosen);
    // Set before fillDefaults, so that the new texts meet the new symbol's decimals.
    for (CCCursorTextField* field : {m_fields[kUpperPrice], m_fields[kLowerPrice]})
        field->setDecimals(chosen->getDecimals());
    // The old thresholds belong to another price level, so they are replaced; the chosen side
    // stays as it was.
    fillDefaults(*chosen);
    updateSymbolImages();
    onPriceUpdate(m_stockCode, chosen->quote);
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
}

void AddEarlyWarnPanel::onPriceUpdate(const std::string& stockCode, const QuoteRecord& quote)
{
    // Quotes for other symbols are ignored, as are those that come before the quote row has been
    // built.
    const StockInfo* known = stockCode == m_stockCode ? stock() : nullptr;
    if (known == nullptr || m_priceLabel == nullptr)
        return;
    m_priceLabel->setString(known->formatPrice(quote.last));
    // Zero shows as "--" and a rise gets a "+"; a fall already carries its minus from the
    // formatting. So 1.5 becomes "+1.50" at two decimals. The test is on the value, not the text,
    // so a tiny rise can read "+0.00".
    const auto signedText = [](float value, const std::string& text) {
        return value == 0 ? std::string("--") : (value > 0 ? "+" : "") + text;
    };
    m_changeLabel->setString(signedText(quote.change, known->formatPrice(quote.change)));
    // Percentages keep two decimals, as the popup's percentage fields do,
    // whatever the decimals of the symbol's price.
    m_percentLabel->setString(
        signedText(quote.changePercent, StockInfo::formatWith("%.2f", quote.changePercent) + "%"));
    // The rising colour for a rise, else the falling one.
    const Color3B colour = StockInfo::riseFallColor(quote.changePercent > 0 ? 1.0f : -1.0f, Color3B::WHITE);
    // The element type is spelled out because the four pointers have different classes, from which
    // no common type would be deduced.
    for (Node* node : std::initializer_list<Node*>{m_priceBox, m_priceLabel, m_changeLabel, m_percentLabel})
        node->setColor(colour);
    // Just the first quote after showModify refills the fields, giving percentages against a fresh
    // price. Clearing the flag keeps later quotes from overwriting what the user has typed since.
    if (m_fillPending && m_record) {
        m_fillPending = false;
        fillFromRecord(*m_record);
    }
}

void AddEarlyWarnPanel::getActiveOrder(std::vector<std::string>& codes)
{
    APPLOG(applog::LOG_LEVEL_INFO, "AddEarlyWarnPanel %s", m_stockCode.c_str());
    // Reports this popup's symbol among the codes in use, without doubling one that is already
    // listed.
    if (!m_stockCode.empty() && std::find(codes.begin(), codes.end(), m_stockCode) == codes.end())
        codes.push_back(m_stockCode);
}

// ---- modify mode

bool AddEarlyWarnPanel::showModify(const WarnInfo& record)
{
    // Without the input rows there is nothing to fill, so a panel whose init has not run refuses.
    if (m_fields[kUpperPrice] == nullptr)
        return false;
    if (LangLabelTTF* title = getTitleLabel())
        title->setLangKey("modifyEarlyWarning", true);
    // Kept as a copy; its presence makes confirm change this alert instead of making a new one.
    // The record's own code is not looked at, so the panel has to be created for the same symbol.
    m_record = record;
    // Fills at once from the quote at hand, and asks for one more fill when the next quote for the
    // symbol arrives.
    m_fillPending = true;
    fillFromRecord(record);
    return true;
}

void AddEarlyWarnPanel::fillFromRecord(const WarnInfo& record)
{
    const StockInfo* known = stock();
    if (known == nullptr)
        return;
    // An existing alert stays with its symbol, so the chooser button is locked and its arrow made
    // invisible.
    m_symbolButton->setTouchEnabled(false);
    m_symbolButton->setMouseEnabled(false);
    m_symbolButton->setImageOpacity(0);
    const float c = known->quote.last;
    const auto fillSide = [&](bool upper, float price) {
        const Field priceField = upper ? kUpperPrice : kLowerPrice;
        const Field percentField = upper ? kUpperPercent : kLowerPercent;
        // Choosing a side drops the other. For a record with both thresholds the lower one is
        // filled last and ends up chosen, though the fields of both are filled.
        selectSide(upper);
        const float d = distancePercent(upper, price, c);
        // The price has already passed the stored threshold, so the side falls back to the
        // defaults. At a price of 100 a stored upper 95 gives -5 and is replaced, while 104 is
        // kept and shows "4.00".
        if (d < 0) {
            m_fields[priceField]->setText(known->formatPrice(float(defaultPrice(upper, c))));
            m_fields[percentField]->setText(kDefaultPercent);
        } else {
            m_fields[priceField]->setText(known->formatPrice(price));
            m_fields[percentField]->setText(percentText(d));
        }
    };
    // A side the record does not have keeps the texts it had, normally the defaults from init.
    if (record.hasMore)
        fillSide(true, record.morePrice);
    if (record.hasLess)
        fillSide(false, record.lessPrice);
}

// ---- the fields

bool AddEarlyWarnPanel::isUpper(const CCCursorTextField* field) const
{
    // Whatever is not one of the two upper fields counts as lower, so callers pass one of the four
    // fields.
    return field == m_fields[kUpperPrice] || field == m_fields[kUpperPercent];
}

void AddEarlyWarnPanel::onRingClicked(PanelButton* ring)
{
    // selectSide touches all four rings, so nothing happens until the last row has stored its own.
    for (PanelButton* known : m_rings)
        if (known == nullptr)
            return;
    // The side of the clicked ring is the side chosen, whatever it was:
    // the ring the user clicks is the side that gets saved.
    selectSide(ring == m_rings[kUpperPrice] || ring == m_rings[kUpperPercent]);
}

// The price ring and the percent ring of a side switch together and the other side's pair switches
// off, so exactly one side is chosen after each call. confirm relies on this when it reads just
// the price rings.
void AddEarlyWarnPanel::selectSide(bool upper)
{
    for (Field ring : {kUpperPrice, kLowerPrice, kUpperPercent, kLowerPercent}) {
        // True when the ring's side equals the wanted one: for a lower ring with upper false, both
        // sides of the comparison are false and the ring is chosen.
        const bool chosen = (ring == kUpperPrice || ring == kUpperPercent) == upper;
        m_rings[ring]->setSelected(chosen);
        // The filled ring at rest marks the chosen side.
        m_rings[ring]->setNormalImage(chosen ? kRingChosen : kRingFree);
    }
}

void AddEarlyWarnPanel::onPriceEdited(CCCursorTextField* field)
{
    if (field == nullptr || stock() == nullptr)
        return;
    const bool upper = isUpper(field);
    // Nothing is clamped here, so a threshold on the wrong side shows a negative percentage. An
    // emptied field reads as 0: against 50 the upper side then shows "-100.00" and the lower
    // "100.00".
    const float p = distancePercent(upper, float(numberOf(field->getText())), lastPrice());
    m_fields[upper ? kUpperPercent : kLowerPercent]->setText(percentText(p));
}

void AddEarlyWarnPanel::onPercentEdited(CCCursorTextField* field)
{
    const StockInfo* known = stock();
    if (known == nullptr || (field != m_fields[kUpperPercent] && field != m_fields[kLowerPercent]))
        return;
    // A percent sign typed or pasted into the field is dropped before the number is read.
    std::string text = field->getText();
    BinaryReader::ReplaceAllInPlace(text, "%", "");
    const double w = numberOf(text) / 100;
    // Empty, zero or negative input leaves both fields alone, so the price does not jump while the
    // user is still typing.
    if (w <= 0)
        return;
    field->setText(text);
    const bool upper = field == m_fields[kUpperPercent];
    const double c = known->quote.last;
    // With a last price of 200, an entry of 5 gives 210 for the upper side and 190 for the lower.
    double price = upper ? c + w * c : c - w * c;
    // The lower formula serves as the limit for both sides: 100 percent would bring a lower
    // threshold to 0. An entry of 150 at a price of 200 becomes "100", with 400 for the upper side
    // or 0 for the lower.
    if (c - w * c <= 0) {
        field->setText("100");
        price = upper ? 2 * c : 0;
    }
    m_fields[upper ? kUpperPrice : kLowerPrice]->setText(known->formatPrice(float(price)));
}

void AddEarlyWarnPanel::stepPrice(CCCursorTextField* field, int units)
{
    const StockInfo* known = stock();
    if (known == nullptr || field == nullptr)
        return;
    const bool upper = isUpper(field);
    const std::string text = field->getText();
    // An empty field starts from the default threshold of its side, not from 0.
    if (text.empty()) {
        field->setText(known->formatPrice(float(defaultPrice(upper, known->quote.last))));
    } else {
        // One unit is the last decimal the symbol shows: with two decimals, 5 units make a step of
        // 0.05.
        const double step = std::pow(0.1, known->getDecimals()) * units;
        const double value = numberOf(text) + step;
        // Refuses a step that would end below one step's size, which keeps the price above zero.
        // From 0.08 a step of -0.05 would leave 0.03, so the text stays at 0.08.
        if (value < std::fabs(step))
            return;
        field->setText(known->formatPrice(float(value)));
    }
    // Brings the percent field of the same side into line with the new price.
    onPriceEdited(field);
}

void AddEarlyWarnPanel::stepPercent(CCCursorTextField* field, bool up)
{
    if (field == nullptr)
        return;
    const std::string text = field->getText();
    double value = 0.2;
    // Stepping down stops at one step, because onPercentEdited ignores 0 and the price would no
    // longer match. Stepping up has its limit there too, at 100.
    if (!text.empty())
        value = up ? numberOf(text) + kPercentStep : std::max(numberOf(text) - kPercentStep, kPercentStep);
    field->setText(percentText(value));
    onPercentEdited(field);
}

// ---- buttons

void AddEarlyWarnPanel::menuCallback(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled(kHoverSound);
    switch (button->getTag()) {
    case kSymbolTag: {
        // The chooser belongs to the popup layer, so without that layer the click has no effect
        // beyond its sound.
        AddStockPanel* chooser = PopupLayer::exists() ? PopupLayer::getInstance()->getAddStockPanel() : nullptr;
        if (chooser == nullptr)
            return;
        chooser->showWithCallback([this](StockInfo* chosen) { addCallback(chosen); });
        const Size window = Director::getInstance()->getWinSizeForView(nullptr);
        // The height passed is the top edge of a centred chooser: in a window 800 high, a chooser
        // of 400 gets 600.
        chooser->setPositionInWindow(
            Vec2(window.width * 0.5f, window.height * 0.5f + chooser->getContentSize().height * 0.5f));
        break;
    }
    case kConfirmTag:
        confirm();
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

void AddEarlyWarnPanel::tip(const char* key) const
{
    // Without a notice panel the message is dropped, so callers must not take it as shown.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

// Tests the chosen sides and shows a tip for the first failure found; the text of a side that is
// not chosen may be anything.
bool AddEarlyWarnPanel::checkSides(bool upper, bool lower)
{
    const std::string upperText = m_fields[kUpperPrice]->getText();
    const std::string lowerText = m_fields[kLowerPrice]->getText();
    // Taken from the label, so the thresholds are held against the price the user sees, with its
    // decimals. Both operands pass through numberOf and float, so equal texts compare as equal.
    const float current = float(numberOf(m_priceLabel->getString()));
    const char* failed = nullptr;
    // An empty field is caught before its number is compared, as it would read as 0. A threshold
    // equal to the price fails on either side: at 100, an upper 100 and a lower 100 are both
    // refused.
    if (upper && upperText.empty())
        failed = "enterEarlyWarn";
    else if (upper && current >= float(numberOf(upperText)))
        failed = "enterEarlyWarn1";
    else if (lower && lowerText.empty())
        failed = "enterEarlyWarn";
    else if (lower && float(numberOf(lowerText)) >= current)
        failed = "enterEarlyWarn2";
    else if (!upper && !lower)
        failed = "earlyText13";
    if (failed != nullptr)
        tip(failed);
    return failed == nullptr;
}

void AddEarlyWarnPanel::confirm()
{
    const bool upper = m_rings[kUpperPrice]->isSelected();
    const bool lower = m_rings[kLowerPrice]->isSelected();
    if (!checkSides(upper, lower))
        return;
    if (const StockInfo* known = stock()) {
        const std::string upperText = m_fields[kUpperPrice]->getText();
        const std::string lowerText = m_fields[kLowerPrice]->getText();
        const int decimals = known->getDecimals();
        // A side that is not chosen goes out as unset, positive for the upper and negative for the
        // lower. A chosen one is converted from the text in double, with the symbol's decimals.
        const int64_t more = upper ? decimalPriceToWire(numberOf(upperText), decimals) : WarnInfo::kPriceUnset;
        const int64_t less = lower ? decimalPriceToWire(numberOf(lowerText), decimals) : -WarnInfo::kPriceUnset;
        if (m_record) {
            // Nothing has changed, so the popup closes without sending. Both price fields are
            // compared, whichever side is chosen, and a record in another state is sent again even
            // with the same prices.
            if (m_record->morePrice == float(numberOf(upperText)) &&
                m_record->lessPrice == float(numberOf(lowerText)) && m_record->state == 1) {
                hidePanel();
                return;
            }
            // Remembered for onWarnReply, which words its failure tip by whether the alert was new
            // or changed.
            m_newAlert = false;
            // A copy goes out: the stored alert changes with the answer.
            WarnInfo changed = *m_record;
            // Only the two thresholds are replaced; the copy keeps the record's id and code, so
            // the request still names the same alert.
            changed.more = more;
            changed.less = less;
            WarnMessages::getInstance()->warnOpeartion(changed, WarnMessages::kSetAlert);
        } else {
            WarnInfo alert;
            // A new alert takes the next id from FavoritesData and goes out with the same command
            // as a change.
            alert.warnId = FavoritesData::getInstance()->nextWarnId();
            alert.code = m_stockCode;
            alert.more = more;
            alert.less = less;
            m_newAlert = true;
            WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
        }
    }
    // Runs right after the request is sent and does not wait for the answer, so it says nothing
    // about success.
    if (m_confirmCallback)
        m_confirmCallback();
}

// ---- the server's answer

void AddEarlyWarnPanel::onWarnReply(EventCustom* event)
{
    // The event's user data is cast unchecked, so whoever dispatches this event name has to pass a
    // PopupLayer::WarnReply.
    const auto* reply = event != nullptr ? static_cast<const PopupLayer::WarnReply*>(event->getUserData()) : nullptr;
    if (reply == nullptr || reply->kind != WarnMessages::kSetResult || m_closing)
        return;
    // After a failure the popup stays open with its fields as they are, so the user can correct
    // them or confirm again.
    if (reply->result != 1) {
        tip(m_newAlert ? "earlyWarningOper1" : "earlyWarningOper3");
        return;
    }
    // The choice and the prices are read before hidePanel begins to take the popup down.
    const bool upper = m_rings[kUpperPrice]->isSelected();
    const bool lower = m_rings[kLowerPrice]->isSelected();
    const float upperPrice = float(numberOf(m_fields[kUpperPrice]->getText()));
    const float lowerPrice = float(numberOf(m_fields[kLowerPrice]->getText()));
    hidePanel();
    const StockInfo* known = stock();
    if (known == nullptr || (!upper && !lower))
        return;
    // The language text names where the price goes: its "%s" takes the
    // price as the symbol shows it.
    std::string condition = LanguageDataBase::getText(upper ? "earlyText11" : "earlyText12");
    // A plain text replacement, not a format call, so a translation without the "%s" is shown as
    // it stands.
    BinaryReader::ReplaceAllInPlace(condition, "%s", known->formatPrice(upper ? upperPrice : lowerPrice));
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTipText(known->shownName() + "(" + m_stockCode + ") " + condition, kMessageSeconds);
}
