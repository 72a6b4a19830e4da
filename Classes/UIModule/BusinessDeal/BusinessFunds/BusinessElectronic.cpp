/*
 * Asks for the number of an electronic card and binds it, or lets the customer skip to the funds
 * page. The buttons only send requests through HandleIcbcMetalMsg; the answers arrive as events.
 * "getElectronicCard" copies the number from BusinessManager into the input, and "bindElectronic"
 * closes the popup and opens the funds page. Both listeners are added when the popup is shown and
 * removed when it is hidden or destroyed.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronic.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

constexpr int kCardLength = 32;
constexpr int kLinkZ = 20;
const Color3B kCardRowColour(170, 174, 191);

} // namespace

BusinessElectronic* BusinessElectronic::showPanel(const Color3B& colour, const Size& size)
{
    return showCentred(create(colour, size));
}

BusinessElectronic* BusinessElectronic::create(const Color3B& colour, const Size& size)
{
    auto* popup = new BusinessElectronic();
    return autoreleasedIf(popup, popup->init(colour, size));
}

BusinessElectronic::~BusinessElectronic()
{
    removeListeners();
}

bool BusinessElectronic::init(const Color3B& colour, const Size& size)
{
    if (!initPopup(colour, size, "electronicTitle", kCloseTag))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    // The picture is optional: without its frame the popup is still built, while a missing label,
    // input or button makes init fail.
    if (Sprite* picture = Sprite::createWithSpriteFrameName("ic_electronic_bg.png")) {
        picture->setAnchorPoint(Vec2::ZERO);
        picture->setPosition(15 * scale, 135 * scale);
        addChild(picture);
    }
    LangLabelTTF* heading = LangLabelTTF::create("inputElectronicTitle2", Quorvan::MainFontFile, 14 * scale);
    LangLabelTTF* hint = LangLabelTTF::create("inputElectronicTitle3", Quorvan::MainFontFile, 11 * scale);
    if (heading == nullptr || hint == nullptr)
        return false;
    heading->setColor(Color3B::WHITE);
    heading->enableBold();
    heading->setAnchorPoint(Vec2::ZERO);
    heading->setPosition(30 * scale, h - 70 * scale);
    addChild(heading);
    hint->setColor(Color3B::WHITE);
    hint->setDimensions(w - 60 * scale, 0);
    hint->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    // Anchored at the top, so a hint that wraps onto more lines grows downwards from h - 75 and
    // stays clear of the heading.
    hint->setAnchorPoint(Vec2(0, 1));
    hint->setPosition(30 * scale, h - 75 * scale);
    addChild(hint);

    // onButton and fillCardNumber take the first input as the card number, so an input created
    // before this one would take its place.
    IconTitleInput* row =
        createIconTitleInput("", "", "inputElectronic", Size(w - 60 * scale, 38 * scale), kCardLength, 4);
    if (row == nullptr)
        return false;
    row->setTag(kCardRowTag);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(w / 2, h - 190 * scale);
    row->setColor(kCardRowColour);
    CCCursorTextField* field = row->getTextField();
    field->setPositionY(19 * scale);
    field->setTextColor(Color4B(0, 0, 0, 255));
    field->setColorSpaceHolder(Color3B::WHITE);

    LangLabelButton* find = LangLabelButton::create("findElectronic", 11 * scale, false, true);
    PanelButton* submit = captionedButton(skinColour(4), Size(w - 30 * scale, 36 * scale), "submit", 14 * scale,
                                          Color3B::WHITE, kSubmitTag);
    if (find == nullptr || submit == nullptr)
        return false;
    find->setTextColor(Color3B::WHITE, Color3B::WHITE);
    find->setTag(kFindTag);
    find->setAnchorPoint(Vec2(1, 0));
    find->setPosition(w - 31 * scale, 200 * scale);
    find->clickCallback = [this](LangLabelButton* button) { onButton(button); };
    addChildButton(find);
    addChild(find, kLinkZ);
    submit->setPosition(w / 2, 91 * scale);
    submit->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(submit);
    addChild(submit);
    if (!addSkipLink())
        return false;
    applySkin();
    return true;
}

// "skipTitle" and the link after it, the two together centred-ish: the
// link's right edge sits the caption's width right of the middle.
bool BusinessElectronic::addSkipLink()
{
    const float scale = Quorvan::UIScale;
    LangLabelButton* skip = LangLabelButton::create("skipSettings", 11 * scale, false, true);
    LangLabelTTF* caption = LangLabelTTF::create("skipTitle", Quorvan::MainFontFile, 11 * scale);
    if (skip == nullptr || caption == nullptr)
        return false;
    skip->setTextColor(skinColour(0), skinColour(0));
    skip->setTag(kSkipTag);
    skip->setAnchorPoint(Vec2(1, 0.5f));
    // With a width of 400, a caption 80 wide and scale 1, the link's right edge is at 200 + 80 + 2
    // = 282.
    skip->setPosition(getContentSize().width / 2 + caption->getContentSize().width + 2 * scale, 22 * scale);
    skip->clickCallback = [this](LangLabelButton* button) { onButton(button); };
    caption->setColor(skinColour(10));
    caption->setAnchorPoint(Vec2(1, 0));
    // The caption is a child of the link and ends 5 units left of it, so moving the link moves
    // both.
    caption->setPosition(-5 * scale, 0);
    skip->addChild(caption);
    addChildButton(skip);
    addChild(skip, kLinkZ);
    return true;
}

void BusinessElectronic::onButton(Node* sender)
{
    if (!takePress(sender))
        return;
    switch (sender->getTag()) {
    case kFindTag:
        // Only asks; the number is filled in later by fillCardNumber when the event arrives.
        HandleIcbcMetalMsg::getInstance()->requestElectronicCardInfo();
        break;
    case kSubmitTag: {
        // A missing row counts as empty text, so past the empty check row cannot be null.
        IconTitleInput* row = getInputs().empty() ? nullptr : getInputs()[0];
        const std::string number = row != nullptr ? row->getText() : std::string();
        if (number.empty()) {
            notice("inputErr");
            break;
        }
        // The input is emptied as soon as the request is sent, not when it succeeds. The popup
        // stays open until "bindElectronic" arrives, so after a failure the number has to be
        // entered again.
        HandleIcbcMetalMsg::getInstance()->bindElectronicCard(number);
        row->clearInput();
        break;
    }
    // Ends the same way as a successful binding, but sends nothing.
    case kSkipTag:
        hidePanel();
        BusinessMoney::openPanel();
        break;
    default:
        break;
    }
}

void BusinessElectronic::fillCardNumber()
{
    const std::string& number = BusinessManager::getInstance()->getPanelText(BusinessManager::kElectronicMediumId);
    // Without a number from the manager, whatever the customer has typed stays.
    if (number.empty() || getInputs().empty())
        return;
    getInputs()[0]->setText("");
    getInputs()[0]->setText(number);
}

// Each listener is added only while its pointer is null, so showing the popup twice does not make
// one event run twice. Without a director the popup is shown but hears no answers.
void BusinessElectronic::showPanel()
{
    PopuPanelBase::showPanel();
    DirectorServices* director = getDirectorServices();
    if (director == nullptr)
        return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    GLView* view = director->getOpenGLView();
    if (m_bindListener == nullptr) {
        m_bindListener = dispatcher->addCustomEventListener(view, "bindElectronic", [this](EventCustom*) {
            // hidePanel also drops this listener; the call after it is static and needs nothing
            // from the popup.
            hidePanel();
            BusinessMoney::openPanel();
        });
    }
    if (m_cardListener == nullptr) {
        m_cardListener =
            dispatcher->addCustomEventListener(view, "getElectronicCard", [this](EventCustom*) { fillCardNumber(); });
    }
}

void BusinessElectronic::hidePanel()
{
    ElectronicPopup::hidePanel();
    // An answer that comes after the popup was closed must not open the funds page. The destructor
    // calls this again for a popup that was never hidden; after a hide it finds only null
    // pointers.
    removeListeners();
}

// Only this popup's own listeners go: a funds page hears its own events.
void BusinessElectronic::removeListeners()
{
    DirectorServices* director = getDirectorServices();
    // Goes through the addresses of the members so that the members themselves become null, which
    // lets a later showPanel register again.
    for (EventListenerCustom** listener : {&m_bindListener, &m_cardListener}) {
        if (*listener != nullptr && director != nullptr)
            director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}
