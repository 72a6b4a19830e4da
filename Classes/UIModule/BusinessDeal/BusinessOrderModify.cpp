/*
 * Lets the user set, change or cancel the stop-loss and take-profit order of one bank position.
 * open builds the popup for a position key, and the position is looked up anew whenever it is
 * needed, because bank updates can change or remove it. Whether the position has a stop id decides
 * the mode: one confirm button, or a cancel and a modify button with the boxes filled in. Two
 * custom events keep the mode and the reference prices current. A button press goes through
 * menuCallback to sendRequest, and the answer reaches a static handler that does not need the
 * popup.
 */
#include "Classes/UIModule/BusinessDeal/BusinessOrderModify.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/BankSideChannel.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessNotification.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;
using BankPanelKit::notice;
using BankPanelKit::skinColour;

// Set in the constructor and cleared in the destructor, so a popup that is hidden but not yet
// removed still counts as open.
BusinessOrderModify* BusinessOrderModify::s_instance = nullptr;

namespace {

// Indexed by row, from the bottom up. The box tag is the row plus one, so both tables have to keep
// the order of the tags.
constexpr float kRowY[] = {174, 251, 328};
constexpr const char* kRowCaptions[] = {"ordersNumber", "businessModify_title_5", "businessModify_title_6"};

std::string symbolOf(const std::string& contractId)
{
    return contractId + BusinessManager::kBankMarketSuffix;
}

// Lots not yet tied up by closing orders: 10 held with 3 frozen leave 7.
int availableHands(const BankPosition& position)
{
    return position.position - position.offsetFrozen;
}

}  // namespace

// ---- opening

void BusinessOrderModify::open(const BankPosition& position)
{
    // While a popup exists, opening another position does nothing; the popup keeps the position it
    // was made for.
    if (s_instance != nullptr)
        return;
    const float s = Quorvan::UIScale;
    // The popup gets the position's key, not the record itself. A stop id other than 0 means that
    // an order is already set.
    BusinessOrderModify* popup = create(skinColour(7), Size(kWidth * s, kHeight * s),
                                        bankPositionKey(position.contractId, position.isLong), position.stopId != 0);
    if (popup == nullptr)
        return;
    WidgetMiniWindow* mini = WidgetNeighbours::miniWindow();
    Scene* miniScene = mini != nullptr ? mini->getScene() : nullptr;
    // The mini window is used when the setting is on and the window really has a scene; otherwise
    // the popup goes to the main window.
    if (SettingData::getInstance()->miniWindowOpen.get() && miniScene != nullptr) {
        popup->setMaskShown(false);
        popup->setDraggable(false);
        popup->setInMainWindow(false);
        miniScene->addChild(popup);
        const Size size = mini->getSize();
        popup->centerInWindow(int(size.width), int(size.height));
        // The notice behind this button opens on the popup layer, not in the mini window's scene,
        // so the button is hidden here.
        popup->setInfoButtonShown(false);
    } else {
        popup->setDraggable(true);
        popup->setMaskShown(true);
        if (!BankPanelKit::hostPopup(popup))
            return;
        const Size window = Director::getInstance()->getWinSizeForView(nullptr);
        popup->centerInWindow(int(window.width), int(window.height));
        popup->setInfoButtonShown(true);
    }
    popup->showPanel();
    // Done last, so that an open that failed on the way leaves the scene's input as it was.
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(false);
}

void BusinessOrderModify::closePanel()
{
    if (s_instance != nullptr)
        s_instance->hidePanel();
}

BusinessOrderModify* BusinessOrderModify::create(const Color3B& colour, const Size& size,
                                                 const std::string& positionKey, bool hasStop)
{
    auto* popup = new BusinessOrderModify();
    return autoreleasedIf(popup, popup->init(colour, size, positionKey, hasStop));
}

BusinessOrderModify::BusinessOrderModify()
{
    s_instance = this;
}

BusinessOrderModify::~BusinessOrderModify()
{
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // The listeners hold this object in their callbacks, so they must go before it does. They are
    // null when init failed before adding them.
    for (EventListenerCustom* listener : {m_advanceListener, m_ordersListener})
        if (listener != nullptr)
            events->removeEventListener(listener);
    if (s_instance == this)
        s_instance = nullptr;
}

// Returns false when the position has gone meanwhile, before anything is built. The order matters
// further down: buttons, boxes and labels have to exist before showMode and refreshReferencePrices
// fill them.
bool BusinessOrderModify::init(const Color3B& colour, const Size& size, const std::string& positionKey,
                               bool hasStop)
{
    m_positionKey = positionKey;
    const BankPosition* position = findPosition();
    if (position == nullptr)
        return false;
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    m_contractId = position->contractId;
    m_hasStop = hasStop;
    m_isLong = position->isLong;
    m_isSilver = BusinessManager::isSilverContract(m_contractId);
    const float s = Quorvan::UIScale;
    const float w = size.width;

    addTitle(Size(w, 30 * s), hasStop ? "businessModify_title_14" : "businessModify_title_0", false, 14 * s);
    addCloseButton([this](PanelButton* button) { menuCallback(button); }, kCloseTag);

    m_infoButton = LangLabelButton::create("businessModify_title_2", 11 * s, false, true);
    if (m_infoButton != nullptr) {
        m_infoButton->setTag(kInfoTag);
        m_infoButton->setAnchorPoint(Vec2(1, 0.5f));
        m_infoButton->setPosition(w - 15 * s, 20 * s);
        m_infoButton->setCaptionColorBoth(skinColour(4));
        m_infoButton->clickCallback = [this](LangLabelButton* button) { menuCallback(button); };
        addChild(m_infoButton, 1);
    }

    // The confirm button takes the same strip as the cancel and modify pair, and showMode shows
    // one or the other. At scale 1 and a width of 330, confirm covers 15 to 315, cancel 15 to 150
    // and modify 180 to 315, with a gap of 30 between the two.
    const float span = w - 30 * s;
    const float halfWidth = span / 2 - 15 * s;
    m_confirmButton = addBottomButton(kConfirmTag, 15 * s + span / 2, span, "businessModify_title_1");
    m_cancelStopButton = addBottomButton(kCancelStopTag, 15 * s + halfWidth / 2, halfWidth, "businessModify_title_12");
    m_modifyButton = addBottomButton(kModifyTag, w - 15 * s - halfWidth / 2, halfWidth, "businessModify_title_13");

    for (int row = 0; row < 3; ++row) {
        const float y = kRowY[row] * s;
        const int tag = row + 1;
        Label* caption = nullptr;
        if (LangLabelTTF* label = createLangLabelAt(kRowCaptions[row], 14 * s, skinColour(5), Vec2(15 * s, y),
                                                    Vec2(0, 0.5f), 0, this, 1))
            caption = label;
        // The box is 36 high, so 18 is taken off to centre it on the row's line.
        createNumberBox(Vec2(w - 15 * s - 228 * s, y - 18 * s), Size(228 * s, 36 * s), tag);
        const std::string hint =
            tag == kHandsBox ? std::string() : LanguageDataBase::getText("businessModify_title_8");
        Label* under = createTextLabelAt(hint, 11 * s, skinColour(5), Vec2(w - 15 * s, y - 38 * s), Vec2(1, 0), 0,
                                         this, 1);
        // The lots row has no reference price. Its lower label starts empty and is filled by
        // updateHandsHint.
        if (tag == kHandsBox) {
            m_handsHintLabel = under;
            continue;
        }
        // The reference price starts 4 units after the caption, whose width depends on the
        // language; without a caption it moves to the left margin.
        const float x = caption != nullptr ? 15 * s + caption->getContentSize().width + 4 * s : 15 * s;
        Label* reference = createTextLabelAt("--", 11 * s, skinColour(5), Vec2(x, y), Vec2(0, 0.5f), 0, this, 1);
        (tag == kStopLossBox ? m_stopLossRefLabel : m_takeProfitRefLabel) = reference;
    }
    for (const auto& [tag, box] : m_numberBoxes) {
        // Lots are whole numbers for each contract and silver prices are whole too. Other prices
        // take two decimals, which matches the 0.01 step of onPlus and onMinus.
        const bool whole = tag == kHandsBox || m_isSilver;
        box->setInputMode(whole ? Integer : Price);
        if (!whole)
            box->setDecimals(2);
    }
    showMode(hasStop, *position);
    refreshReferencePrices(symbolOf(m_contractId));
    applySkin();

    // Added as the last step, so that no event reaches a half-built popup. The destructor removes
    // both.
    if (m_advanceListener == nullptr) {
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        GLView* view = Director::getInstance()->getOpenGLView();
        m_advanceListener =
            events->addCustomEventListener(view, "updateAdvance", [this](EventCustom* e) { onQuotePush(e); });
        m_ordersListener =
            events->addCustomEventListener(view, "updateBOrder", [this](EventCustom* e) { onPositionUpdated(e); });
    }
    return true;
}

// Returns null when the button cannot be made. The caller stores that as it is, and showMode skips
// null buttons.
PanelButton* BusinessOrderModify::addBottomButton(int tag, float x, float width, const std::string& captionKey)
{
    const float s = Quorvan::UIScale;
    PanelButton* button =
        BankPanelKit::captionedButton(skinColour(4), Size(width, 36 * s), captionKey, 14 * s, Color3B::WHITE, tag);
    if (button == nullptr)
        return nullptr;
    // The lower edge stands at 50; 18 is half the button's height.
    button->setPosition(x, 50 * s + 18 * s);
    button->clickCallback = [this](PanelButton* pressed) { menuCallback(pressed); };
    addChildButton(button);
    addChild(button, 1);
    return button;
}

MyNumberInputBox* BusinessOrderModify::createNumberBox(const Vec2& position, const Size& size, int tag)
{
    MyNumberInputBox* box = MyNumberInputBox::create(nullptr);
    if (box == nullptr)
        return nullptr;
    box->setBoxSize(int(size.width), int(size.height));
    box->setFramed(true);
    box->setPosition(position);
    box->getTextField()->setPlaceHolder(LanguageDataBase::getText("businessModify_title_7"));
    // Each box passes its own tag, so one pair of handlers serves the three boxes and tells lots
    // from prices.
    box->setAddCallback([this, tag](Node*) { onPlus(tag); });
    box->setSubtractCallback([this, tag](Node*) { onMinus(tag); });
    addChild(box, 1);
    // Only boxes that were made enter the map, so code that walks it needs no null test.
    m_numberBoxes[tag] = box;
    return box;
}

// ---- showing and hiding

void BusinessOrderModify::setInfoButtonShown(bool shown)
{
    if (m_infoButton == nullptr)
        return;
    m_infoButton->setVisible(shown);
    // Events go off together with the picture, so that a hidden button cannot be pressed.
    m_infoButton->setEventsEnabled(shown);
}

void BusinessOrderModify::hidePanel()
{
    PopuPanelBase::hidePanel();
    // Removal waits for the next frame, since hiding is often started by a press on one of the
    // popup's own buttons.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}

void BusinessOrderModify::onBusinessLogout(EventCustom*)
{
    hidePanel();
}

void BusinessOrderModify::applySkin()
{
    PopuPanelBase::applySkin();
    for (const auto& entry : m_numberBoxes)
        entry.second->applySkin();
}

// ---- the position and its mode

const BankPosition* BusinessOrderModify::findPosition() const
{
    // The pointer leads into the manager's own map, so it is for use at once and not for keeping.
    // Null means that the position is no longer held.
    const auto& positions = BusinessManager::getInstance()->getPositions();
    const auto found = positions.find(m_positionKey);
    return found != positions.end() ? &found->second : nullptr;
}

const StockInfo* BusinessOrderModify::findSymbol() const
{
    return StockData::getInstance()->getStockInfo(symbolOf(m_contractId));
}

MyNumberInputBox* BusinessOrderModify::boxOf(int tag) const
{
    const auto found = m_numberBoxes.find(tag);
    return found != m_numberBoxes.end() ? found->second : nullptr;
}

std::string BusinessOrderModify::textOf(int box) const
{
    MyNumberInputBox* found = boxOf(box);
    // A box that could not be made reads as empty, just like one the user left blank.
    return found != nullptr ? found->getTextField()->getString() : std::string();
}

std::string BusinessOrderModify::priceText(double price) const
{
    if (m_isSilver) {
        char text[32];
        // Silver prices are whole numbers: the cast drops a fraction, so 7523.0 is written as
        // "7523".
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(price));
        return text;
    }
    return FormatDouble2(price, true);
}

// Switches buttons and boxes to the given mode but leaves m_hasStop to the caller. Without a stop
// order the boxes are emptied, so values of a cancelled order do not stay behind.
void BusinessOrderModify::showMode(bool hasStop, const BankPosition& position)
{
    const auto show = [](PanelButton* button, bool shown) {
        if (button == nullptr)
            return;
        button->setVisible(shown);
        button->setEventsEnabled(shown);
    };
    show(m_confirmButton, !hasStop);
    show(m_cancelStopButton, hasStop);
    show(m_modifyButton, hasStop);
    if (hasStop) {
        fillFromPosition(position);
    } else {
        for (const auto& entry : m_numberBoxes)
            entry.second->getTextField()->setString("");
    }
    updateHandsHint(position);
}

// Puts the existing order into the boxes. A zero means that the part is not set, and its box is
// left as it is instead of showing 0.
void BusinessOrderModify::fillFromPosition(const BankPosition& position)
{
    const double step = BusinessManager::getInstance()->getPriceStep(m_contractId);
    const auto fill = [this](int tag, const std::string& text) {
        if (MyNumberInputBox* box = boxOf(tag))
            box->getTextField()->setString(text);
    };
    if (position.stopLots != 0)
        fill(kHandsBox, std::to_string(position.stopLots));
    // Prices come in hundredths of the contract's step: 46001000 * 0.01 * 0.001 gives 460.01
    // without a price unit, and 752300 * 0.01 * 1.0 gives 7523 with one.
    if (position.stopLossPrice != 0)
        fill(kStopLossBox, FormatDouble2(position.stopLossPrice * 0.01 * step, true));
    if (position.takeProfitPrice != 0)
        fill(kTakeProfitBox, FormatDouble2(position.takeProfitPrice * 0.01 * step, true));
}

void BusinessOrderModify::updateHandsHint(const BankPosition& position)
{
    if (m_handsHintLabel != nullptr)
        m_handsHintLabel->setString(LanguageDataBase::getText("businessModify_title_11") +
                                    std::to_string(availableHands(position)));
}

void BusinessOrderModify::onPositionUpdated(EventCustom* event)
{
    const auto* data = event != nullptr ? static_cast<const BankOrderEvent*>(event->getUserData()) : nullptr;
    // Only kind 0, the value BusinessManager posts for positions, matters here; storage updates
    // pass by.
    if (data == nullptr || data->kind != 0)
        return;
    const BankPosition* position = findPosition();
    if (position == nullptr)
        return;
    const bool hasStop = position->stopId != 0;
    // The boxes are refilled just when the order appears or disappears. Refilling on each update
    // would overwrite what the user is typing.
    if (hasStop == m_hasStop)
        return;
    showMode(hasStop, *position);
    m_hasStop = hasStop;
}

// ---- prices

void BusinessOrderModify::onQuotePush(EventCustom* event)
{
    const auto* update = event != nullptr ? static_cast<const AdvanceUpdate*>(event->getUserData()) : nullptr;
    // Cheap tests come first, because quotes for other markets pass through here too. The contract
    // itself is compared after the lookup.
    if (update == nullptr || update->kind != 2 || update->code.find("ICBCM") == std::string::npos)
        return;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(update->code);
    if (symbol != nullptr && symbol->code == m_contractId)
        refreshReferencePrices(symbol->fullKey);
}

void BusinessOrderModify::refreshReferencePrices(const std::string& symbolCode)
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(symbolCode);
    // Without a known quote the labels keep what they show, "--" at the start.
    if (symbol == nullptr || m_stopLossRefLabel == nullptr || m_takeProfitRefLabel == nullptr)
        return;
    const auto formatted = [](const char* key, double price) {
        return FillTextValue(LanguageDataBase::getText(key), FormatDouble2(price, true));
    };
    const double bid = symbol->quote.bid;
    const double ask = symbol->quote.ask;
    // Text 10 goes with the bid and text 9 with the ask. A long position shows the bid at the stop
    // loss and the ask at the take profit; a short one has them the other way round.
    if (m_isLong) {
        m_stopLossRefLabel->setString(formatted("businessModify_title_10", bid));
        m_takeProfitRefLabel->setString(formatted("businessModify_title_9", ask));
    } else {
        m_stopLossRefLabel->setString(formatted("businessModify_title_9", ask));
        m_takeProfitRefLabel->setString(formatted("businessModify_title_10", bid));
    }
}

// Tells whether the typed prices may be sent. One of the two may be empty, but not both. A refusal
// for a wrong price shows one notice, with the take profit looked at first.
bool BusinessOrderModify::validatePrices(const std::string& stopLossText, const std::string& takeProfitText)
{
    if (stopLossText.empty() && takeProfitText.empty()) {
        notice("businessModify_err_0");
        return false;
    }
    const StockInfo* symbol = findSymbol();
    if (symbol == nullptr)
        return false;
    const double bid = symbol->quote.bid;
    const double stopLoss = std::atof(stopLossText.c_str());
    const double takeProfit = std::atof(takeProfitText.c_str());
    // An empty text would read as 0 and look like a wrong price, so emptiness is tested first. For
    // a long position at a bid of 460.00, a take profit of 459 and a stop loss of 461 are both
    // refused, while 460.00 itself passes.
    const bool profitWrong = !takeProfitText.empty() && (m_isLong ? takeProfit < bid : takeProfit > bid);
    const bool lossWrong = !stopLossText.empty() && (m_isLong ? stopLoss > bid : stopLoss < bid);
    if (profitWrong) {
        notice("business_modify_err_2");
        return false;
    }
    if (lossWrong) {
        notice("business_modify_err_3");
        return false;
    }
    return true;
}

void BusinessOrderModify::onPlus(int tag)
{
    MyNumberInputBox* box = boxOf(tag);
    const BankPosition* position = findPosition();
    if (box == nullptr || position == nullptr)
        return;
    CCCursorTextField* field = box->getTextField();
    const std::string text = field->getString();
    if (tag == kHandsBox) {
        // Counting up ends at the lots still available: with 7 available, "6" becomes 7 and "7"
        // stays 7. An empty box starts at 1.
        const int hands = text.empty() ? 1 : std::min(std::atoi(text.c_str()) + 1, availableHands(*position));
        field->setString(std::to_string(hands));
        return;
    }
    if (text.empty()) {
        // An empty price box starts from the market instead of from 0.01, using the same bid or
        // ask that refreshReferencePrices shows beside that box.
        if (const StockInfo* symbol = findSymbol()) {
            // The side's own exit price: a long side sells at the bid.
            const bool atBid = (tag == kStopLossBox) == m_isLong;
            field->setString(priceText(atBid ? symbol->quote.bid : symbol->quote.ask));
        }
        return;
    }
    // One step is 1 for silver and 0.01 for the others: 7523 becomes 7524, 460.01 becomes 460.02.
    if (m_isSilver)
        field->setString(std::to_string(std::atoi(text.c_str()) + 1));
    else
        field->setString(FormatDouble2(std::atof(text.c_str()) + 0.01, true));
}

void BusinessOrderModify::onMinus(int tag)
{
    MyNumberInputBox* box = boxOf(tag);
    if (box == nullptr)
        return;
    CCCursorTextField* field = box->getTextField();
    const std::string text = field->getString();
    if (tag == kHandsBox) {
        // Counting down stops at 1, so the buttons do not lead to an order for zero lots. An empty
        // box becomes 1 here as well.
        const int hands = std::atoi(text.c_str());
        if (text.empty())
            field->setString("1");
        else if (hands >= 2)
            field->setString(std::to_string(hands - 1));
        return;
    }
    if (text.empty()) {
        if (const StockInfo* symbol = findSymbol())
            field->setString(priceText(tag == kStopLossBox ? symbol->quote.bid : symbol->quote.ask));
        return;
    }
    if (m_isSilver) {
        // Silver prices stop at 1 in the same way.
        const int value = std::atoi(text.c_str());
        if (value >= 2)
            field->setString(std::to_string(value - 1));
        return;
    }
    const double value = std::atof(text.c_str()) - 0.01;
    // A price must stay above zero: from 0.01 the result is about 0 and the text is kept. The
    // small limit, in place of a plain 0, absorbs floating-point remainders.
    if (value >= 0.000001)
        field->setString(FormatDouble2(value, true));
}

// ---- the request

void BusinessOrderModify::menuCallback(Node* sender)
{
    // Common handler of the buttons, told apart by their tags. Set, modify and cancel look the
    // position up again, and nothing is sent once it has gone.
    if (sender == nullptr)
        return;
    BankPanelKit::playHover();
    switch (sender->getTag()) {
    case kCloseTag:
        hidePanel();
        break;
    case kInfoTag: {
        // The notice lies outside this popup, so a press in it would count as a press outside and
        // close the popup. The popup is also passed as opener, because the callback uses it: if
        // the popup goes first, the notice closes without running the callback.
        setAutoClose(false);
        // Back on a little after the notice closes, so that the press
        // inside the notice does not close this popup.
        BusinessNotification::showPanel(
            [this] {
                runAction(
                    Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { setAutoClose(true); })));
            },
            this);
        break;
    }
    // Setting and modifying share their checks and differ in two values, the id and the type. A
    // new order carries id 0, a change the id of the existing order.
    case kConfirmTag:
    case kModifyTag: {
        const BankPosition* position = findPosition();
        if (position == nullptr)
            return;
        const std::string stopLossText = textOf(kStopLossBox);
        const std::string takeProfitText = textOf(kTakeProfitBox);
        const std::string handsText = textOf(kHandsBox);
        if (handsText.empty()) {
            notice("businessModify_err_1");
            return;
        }
        if (!validatePrices(stopLossText, takeProfitText))
            return;
        BusinessManager* bank = BusinessManager::getInstance();
        // Contracts without a price unit are priced in thousandths.
        const double m = bank->getPriceUnit(m_contractId) != 0 ? 1 : 1000;
        // Scales a typed price to the form in which the order is stored. Where priceToValue gives
        // 46001 for "460.01", a contract without a price unit sends 46001000, which
        // fillFromPosition turns back into 460.01.
        const auto value = [&](const std::string& text) {
            return int64_t(bank->priceToValue(text, m_contractId, false) * m);
        };
        const bool modify = sender->getTag() == kModifyTag;
        sendRequest(std::atoll(handsText.c_str()), modify ? position->stopId : 0, value(stopLossText),
                    value(takeProfitText), modify ? kModifyType : kSetType);
        closeAfterSend();
        break;
    }
    case kCancelStopTag: {
        const BankPosition* position = findPosition();
        if (position == nullptr)
            return;
        // A cancel is told by the order's id alone. Lots and prices are 0 and the boxes are not
        // read, so wrong text in them cannot block it.
        sendRequest(0, position->stopId, 0, 0, kCancelType);
        closeAfterSend();
        break;
    }
    default:
        break;
    }
}

// Builds the text from its arguments alone and reads no state of the popup. The user id is written
// under two keys, "tessalId" and "userId".
std::string BusinessOrderModify::requestDocument(int64_t clientId, uint64_t userId, const std::string& contractId,
                                                 int64_t hands, int64_t id, int64_t stopLoss, int64_t takeProfit,
                                                 int tradeDirection, int type)
{
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    // Whole numbers as they are: through a double, ids above 2^53 would
    // change, and the service's answer would then name another client.
    const auto number = [&](const char* key, int64_t value) {
        // StringRef keeps the pointer without copying, so keys must be literals that outlive the
        // document. The contract id is copied through the allocator instead.
        document.AddMember(rapidjson::StringRef(key), rapidjson::Value(value), allocator);
    };
    number("clientId", clientId);
    document.AddMember("contractId", rapidjson::Value(contractId.c_str(), allocator), allocator);
    number("entrustNumber", hands);
    number("id", id);
    number("stopLossPrice", stopLoss);
    number("stopProfitPrice", takeProfit);
    document.AddMember("tessalId", rapidjson::Value(userId), allocator);
    document.AddMember("tradeDirection", tradeDirection, allocator);
    document.AddMember("type", type, allocator);
    document.AddMember("userId", rapidjson::Value(userId), allocator);
    return SortedJsonText(document);
}

void BusinessOrderModify::sendRequest(int64_t hands, int64_t id, int64_t stopLoss, int64_t takeProfit, int type)
{
    // A long position goes out as direction 2, a short one as 1.
    const std::string document =
        requestDocument(BusinessManager::getInstance()->getClientId(), UserData::getInstance()->getUserId(),
                        m_contractId, hands, id, stopLoss, takeProfit, m_isLong ? 2 : 1, type);
    // The document carries the customer's client id: neither it nor its
    // sealed form reaches the log.
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessOrderModify::menuCallback: request of type %d", type);
    // A configured address takes precedence; the built one is the fallback.
    const std::string url =
        ConfigDataBase::getString(kUrlKey, std::string(Quorvan::MakerWebSite) + "/stop_loss_and_profit/setUp");
    // Nothing went out (no side-channel key, no connection pool): the user
    // learns now that nothing was set.
    if (BankSideChannel::post(url, document, &HandleIcbcMetalTakeProfitStopLoss) == nullptr)
        HandleIcbcMetalTakeProfitStopLoss(nullptr, nullptr);
}

// Static, so an answer that comes after the popup has gone still works. Only a reply that parses
// to a JSON object reaches BusinessManager; the other cases run on to the log line and the failure
// notice. sendRequest also calls it with nulls to show that notice when nothing was sent.
void BusinessOrderModify::HandleIcbcMetalTakeProfitStopLoss(network::HttpClient*, network::HttpResponse* response)
{
    std::string body;
    std::string why;
    if (!NetClient::RequestToString(response, body)) {
        why = response != nullptr ? response->getErrorBuffer() : "";
    } else if (!body.empty()) {
        rapidjson::Document reply;
        // The body arrives sealed and has to be opened before it can be parsed.
        reply.Parse(BankSideChannel::open(body).c_str());
        if (!reply.HasParseError() && reply.IsObject()) {
            BusinessManager::getInstance()->updateTakeProfitStopLoss(reply);
            return;
        }
        // Valid JSON that is not an object has no parse error to report, so the notice then
        // carries an empty reason, as it does for an empty body.
        why = reply.HasParseError() ? rapidjson::GetParseError_En(reply.GetParseError()) : "";
    }
    APPLOG(applog::LOG_LEVEL_ERROR, "BusinessOrderModify::HandleIcbcMetalTakeProfitStopLoss error");
    BankPanelKit::noticeWith("takeProfitStopLossFailed", why);
}
