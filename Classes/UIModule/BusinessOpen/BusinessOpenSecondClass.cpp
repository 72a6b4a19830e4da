/*
 * Builds the scrolling form that opens a second-class account and uploads its data with two card
 * pictures. Typed texts stay in their fields until submit reads them, while lists, date picker and
 * picture buttons store their results in members at once and the fields merely display them.
 * Submit checks the entries in order, fills the upload record, raises the loading view and posts;
 * the reply handler lowers it and passes parsed JSON to the BusinessManager. Custom events from
 * elsewhere show or hide the form or hand it a picture path. Listeners and popups are given up in
 * the destructor.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClass.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/FolderChooser.h"
#include "Classes/NetModule/BankSideChannel.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/NetModule/TradeOpcodes.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenScrollView.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Transaction/BusinessOpenOccupation.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/core/Base64.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/network/HttpResponse.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdlib>

using namespace engine;
using namespace BankPanelKit;

namespace {

// Sizes here are design units; the code multiplies them by the UI scale before use.
constexpr float kPictureHeight = 144;
constexpr float kPictureTitleRowHeight = 120;
// Seconds between the event that brings a picture path and the loading of that picture.
constexpr float kExternalPictureDelay = 0.2f;
constexpr int kDateYears = 40;
// The picture slot that a picture chosen elsewhere fills.
constexpr int kExternalPictureSlot = BusinessOpenSecondClass::kFrontTag;

// The order carries meaning: the index is stored as the gender and submit sends it plus one, so
// "Male" goes out as 1 and "Female" as 2.
const std::vector<std::string> kGenderKeys = {"Male", "Female"};
// The index becomes the upload's forever flag, so the second entry must stay the one that means no
// end date.
const std::vector<std::string> kValidityKeys = {"noTrade", "yesTrade"};

const char* const kUploadError = "BusinessOpenSecondClass::HandleIcbcMetalSecondClassData error";

void noticeFor(float seconds, const std::string& text)
{
    // Without a notice service the text is dropped silently, so callers must not rely on the user
    // having seen it.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTextNotice(text, seconds, false);
}

std::string lowerCase(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be. File extensions are compared in this
    // lower-case form.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

const std::vector<std::string>& BusinessOpenSecondClass::occupationKeys()
{
    // Built once, at the first call. The position of a key is the occupation index used throughout
    // the form: 0 to 12, thirteen keys, sent to the bank as 1 to 13.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int i = 0; i <= 12; ++i)
            made.push_back("Occupation_title_" + std::to_string(i));
        return made;
    }();
    return keys;
}

BusinessOpenSecondClass* BusinessOpenSecondClass::create(const Color3B& colour, const Size& size)
{
    auto* form = new BusinessOpenSecondClass();
    return autoreleasedIf(form, form->initPanel(colour, size));
}

BusinessOpenSecondClass::~BusinessOpenSecondClass()
{
    // The listeners' handlers capture this form, so they have to be gone before it is; an event
    // posted later would otherwise call into a destroyed object.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (EventListenerCustom* listener : m_listeners)
        events->removeEventListener(listener);
    // Both popups were retained when they were made and hang in a host outside the form, so they
    // must be detached and the form's own reference released. Either is null if its row was never
    // pressed.
    for (Node* popup : {static_cast<Node*>(m_occupationList), static_cast<Node*>(m_datePicker)})
        if (popup != nullptr) {
            popup->removeFromParent();
            popup->release();
        }
}

bool BusinessOpenSecondClass::initPanel(const Color3B& colour, const Size& size)
{
    // This form builds no text-message row, so the inherited button pointer stays null.
    m_smsButton = nullptr;
    // Bind mode is fixed here, and the listeners follow only after the base has succeeded: a form
    // that failed to build registers none.
    if (!BusinessOpenFirstClass::initPanel(colour, size, kBindMode))
        return false;
    setHideAnimated(false);
    listen("onSecondClassDataSucess", [this](EventCustom*) { onDataSent(); });
    listen("hideSecondClassView", [this](EventCustom*) { hide(); });
    listen("showSecondClassView", [this](EventCustom*) { show(); });
    // The event's user data is taken as a pointer to a std::string, so whoever posts this event
    // must pass exactly that type. An absent event or path is ignored.
    listen("onPhoneSelectBusinessImg", [this](EventCustom* event) {
        const auto* path = event != nullptr ? static_cast<const std::string*>(event->getUserData()) : nullptr;
        if (path == nullptr)
            return;
        // Copied because the load runs 0.2 seconds later, when the sender's string may no longer
        // exist. The action runs on the form itself and the picture goes to the front slot.
        const std::string chosen = *path;
        runAction(Sequence::create(DelayTime::create(kExternalPictureDelay),
                                   CallFunc::create([this, chosen] { loadPicture(chosen, kExternalPictureSlot); }),
                                   nullptr));
    });
    return true;
}

// Registers a handler for the current view and remembers the listener. A new event belongs here
// rather than at the dispatcher directly, since the destructor removes just the listeners kept in
// this list.
void BusinessOpenSecondClass::listen(const std::string& name, const std::function<void(EventCustom*)>& handler)
{
    Director* director = Director::getInstance();
    m_listeners.push_back(
        director->getEventDispatcher()->addCustomEventListener(director->getOpenGLView(), name, handler));
}

bool BusinessOpenSecondClass::buildForm()
{
    const float scale = Quorvan::UIScale;
    if (!buildHeader())
        return false;
    // The keys are the row numbers that the title, field and frame maps share and that submit
    // reads back, so changing one here means changing it there too.
    const struct {
        int key;
        const char* titleKey;
        int inputMode;
    } texts[] = {{1, "businessOpen_title_10", CursorTextFieldInputMode::Any},
                 {2, "businessOpen_title_3", CursorTextFieldInputMode::Any},
                 {3, "businessOpen_title_4", CursorTextFieldInputMode::Any},
                 {4, "businessOpen_title_5", CursorTextFieldInputMode::Any},
                 {5, "businessOpen_title_7", CursorTextFieldInputMode::Integer}};
    for (const auto& text : texts) {
        ScrollViewItem* row = addRow(text.key);
        // A negative height is the failure sign of buildTextRow; 0 as the width asks for the full
        // form width.
        if (row == nullptr || buildTextRow(text.titleKey, text.key, row, 0, kFieldLength) < 0)
            return false;
        // Relies on buildTextRow having put the field into the map under this key.
        m_fields[text.key]->setInputMode(text.inputMode);
    }
    // The document type is a fixed text: setInputsEnabled keeps this field closed to touches and
    // submit does not read it.
    m_fields[3]->setString(LanguageDataBase::getText("PaperWork_0"));
    // The hint beside the card number's title.
    LangLabelTTF* cardTitle = m_titles[1];
    LangLabelTTF* hint = LangLabelTTF::create("BusinessOpen_bank_limit", Quorvan::MainFontFile, 14 * scale);
    if (hint == nullptr)
        return false;
    hint->setAnchorPoint(Vec2(0, 0));
    hint->setPosition(cardTitle->getPositionX() + cardTitle->getContentSize().width + 10 * scale,
                      cardTitle->getPositionY());
    // What is left of the row to the right of the card title. A wider hint is shrunk to fit: with
    // 150 left, a hint 200 wide gets the scale 0.75. The check for a positive room avoids a zero
    // or negative scale.
    const float room = getFormWidth() - hint->getPositionX();
    if (hint->getContentSize().width > room && room > 0)
        hint->setScale(room / hint->getContentSize().width);
    cardTitle->getParent()->addChild(hint);
    // Negative keys hold labels that are not row titles, so they share the map without hiding the
    // title of a real row.
    m_titles[-1] = hint;

    // Rows are appended as they are built, so this order is the order on screen, and the first
    // failure stops the chain and the whole form.
    if (!buildSelectRow("businessOpen_title_19", kOccupationRow) ||
        !buildChoiceRow("businessOpen_title_11", kGenderRow, kGenderKeys) ||
        !buildChoiceRow("businessOpen_title_12", kValidityRow, kValidityKeys) ||
        !buildSelectRow("businessOpen_title_13", kSignDateRow) ||
        !buildSelectRow("businessOpen_title_18", kEndDateRow) || !buildPictureRows())
        return false;
    m_submit = buildSubmitRow(kSubmitTag);
    if (m_submit == nullptr)
        return false;
    // -1 means that no occupation was chosen, which submit refuses. Gender and validity start at 0
    // instead, matching the first entry that buildChoiceRow already displays, so leaving them
    // untouched is a valid answer.
    m_occupation = -1;
    m_gender = 0;
    m_upload.foreverFlag = 0;
    // Comes last because the rows get their final heights while they are built.
    layoutRows();
    return true;
}

// Lays out the title at the left and the jump button at the right of one row, or the title above
// the button when the two do not fit side by side.
bool BusinessOpenSecondClass::buildHeader()
{
    const float scale = Quorvan::UIScale;
    const float width = getFormWidth();
    // Tag 0 marks a row that scrollToRow cannot be sent to.
    ScrollViewItem* row = addRow(0);
    LangLabelTTF* title = LangLabelTTF::create("businessOpen_title_0", Quorvan::MainFontFile, 14 * scale);
    // At most 200 units wide, but 10 narrower than a small form: at scale 1 a form of 475 gives
    // 200 and one of 180 gives 170.
    m_jump = RoundedButton::create("RoundedBg.png", Size(std::min(200 * scale, width - 10 * scale), 32 * scale),
                                   "jumpSecondClassOpen", int(11 * scale));
    if (row == nullptr || title == nullptr || m_jump == nullptr)
        return false;
    m_jump->setAnchorPoint(Vec2(1, 0));
    m_jump->setPosition(width, 11 * scale);
    m_jump->setTag(kJumpTag);
    m_jump->clickCallback = [this](PanelButton* button) { onButton(button); };
    row->addChild(m_jump, 10);
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(0, 11 * scale);
    row->addChild(title);
    m_sectionLabels.push_back(title);
    const float buttonHeight = m_jump->getContentSize().height;
    float height = 60 * scale;
    // Stacked layout, with 2 units as the smallest gap between the two. At scale 1 and a button 32
    // high the title moves up to 51 and the row grows from 60 to 100.
    if (title->getContentSize().width + m_jump->getContentSize().width + 2 * scale >= width) {
        title->setPositionY(buttonHeight + 19 * scale);
        height = 60 * scale + buttonHeight + 8 * scale;
    }
    row->setContentSize(Size(width, height));
    const Color3B& colour = skinColour(11);
    // A one-unit line along the bottom of the row. It is decoration, so a failure to make it does
    // not fail the form.
    if (Sprite* line = Sprite::create()) {
        line->setTextureRect(Rect(0, 0, width, 1));
        line->setColor(colour);
        line->setAnchorPoint(Vec2(0, 0));
        row->addChild(line);
    }
    return true;
}

void BusinessOpenSecondClass::showFieldKey(int key, const std::string& textKey)
{
    m_fields[key]->setString(LanguageDataBase::getText(textKey));
}

// Builds an ordinary text row and lays an invisible button over its frame. The field merely
// displays the choice; the press goes to onRowButton, which opens the popup for the row.
bool BusinessOpenSecondClass::buildSelectRow(const std::string& titleKey, int key)
{
    ScrollViewItem* row = addRow(key);
    if (row == nullptr || buildTextRow(titleKey, key, row, 0, kFieldLength) < 0)
        return false;
    Scale9Sprite* frame = m_frames[key];
    PanelButton* button = PanelButton::createColorFrame(skinColour(8), skinColour(8), frame->getContentSize());
    if (button == nullptr)
        return false;
    // Fully transparent, so the field's text shows through while the button above it takes the
    // press.
    button->setOpacity(0);
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(frame->getPosition());
    // The row key is the button's tag, by which onRowButton tells the rows apart.
    button->setTag(key);
    button->clickCallback = [this](PanelButton* pressed) { onRowButton(pressed); };
    row->addChild(button, 10);
    m_rowButtons[key] = button;
    // This prompt is just display text. Submit judges the stored occupation and dates, so the
    // prompt cannot pass for an answer.
    showFieldKey(key, "clickSelectTime");
    return true;
}

// Builds a text row with a drop-down list over its frame. The list reports the index together with
// the row key, so one handler, onChoice, serves both choice rows. The items must not be empty,
// because the first one is shown as the default.
bool BusinessOpenSecondClass::buildChoiceRow(const std::string& titleKey, int key,
                                             const std::vector<std::string>& items)
{
    ScrollViewItem* row = addRow(key);
    if (row == nullptr || buildTextRow(titleKey, key, row, 0, kFieldLength) < 0)
        return false;
    Scale9Sprite* frame = m_frames[key];
    DropList* list = DropList::createWithOwner(skinColour(7), frame->getContentSize(), key,
                                               [this](int index, int rowKey) { onChoice(index, rowKey); });
    if (list == nullptr)
        return false;
    for (const std::string& item : items)
        list->addItem(item);
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(frame->getPosition());
    row->addChild(list, 10);
    m_dropLists[key] = list;
    showFieldKey(key, items.front());
    return true;
}

bool BusinessOpenSecondClass::buildPictureRows()
{
    const float scale = Quorvan::UIScale;
    const float width = getFormWidth();
    ScrollViewItem* titleRow = addRow(0);
    LangLabelTTF* title = LangLabelTTF::create("businessOpen_ID_CARD_title_6", Quorvan::MainFontFile, 14 * scale);
    // The width is fixed and the height left at 0, so a long explanation wraps within the form
    // instead of running past its edge.
    LangLabelTTF* hint = LangLabelTTF::createFull("businessOpen_ID_CARD_title_7", Quorvan::MainFontFile, 11 * scale,
                                                  Size(width, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    if (titleRow == nullptr || title == nullptr || hint == nullptr)
        return false;
    titleRow->setContentSize(Size(width, kPictureTitleRowHeight * scale));
    // Anchored at its top, so further lines grow downwards, away from the title 10 units above.
    hint->setAnchorPoint(Vec2(0, 1));
    hint->setPosition(0, 60 * scale);
    titleRow->addChild(hint);
    m_titles[-2] = hint;
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(0, 70 * scale);
    titleRow->addChild(title);
    m_sectionLabels.push_back(title);

    ScrollViewItem* row = addRow(0);
    if (row == nullptr)
        return false;
    // Two equal buttons with a gap of 15 units: at scale 1 a form of 475 gives 230 for each, and
    // the second starts at 245.
    const float buttonWidth = (width - 15 * scale) / 2;
    row->setContentSize(Size(width, (kPictureHeight + 30) * scale));
    if (!buildPictureButton(row, kFrontTag, 0, buttonWidth) ||
        !buildPictureButton(row, kBackTag, (width + 15 * scale) / 2, buttonWidth))
        return false;
    return true;
}

// Builds one slot as two layers on a button: a hidden sprite for the picture and, above it, a
// placeholder with the plus sign and captions. loadPicture later shows the first and hides the
// second.
bool BusinessOpenSecondClass::buildPictureButton(Node* row, int slot, float x, float width)
{
    const float scale = Quorvan::UIScale;
    const bool front = slot == kFrontTag;
    const Size size(width, kPictureHeight * scale);
    PanelButton* button = PanelButton::createColorFrame(skinColour(8), skinColour(8), size);
    Sprite* sprite = Sprite::create();
    Node* placeholder = Node::create();
    Sprite* add = Sprite::createWithSpriteFrameName("add.png");
    LangLabelTTF* caption = LangLabelTTF::create(front ? "businessOpen_ID_CARD_title_2" : "businessOpen_ID_CARD_title_3",
                                                 Quorvan::MainFontFile, 14 * scale);
    LangLabelTTF* hint = LangLabelTTF::create(front ? "businessOpen_ID_CARD_title_4" : "businessOpen_ID_CARD_title_5",
                                              Quorvan::MainFontFile, 11 * scale);
    LangLabelTTF* under = LangLabelTTF::create(front ? "businessOpen_ID_CARD_title_0" : "businessOpen_ID_CARD_title_1",
                                               Quorvan::MainFontFile, 11 * scale);
    // Checked before a node is attached or the slot is recorded, so a failure leaves the row
    // without a half-built slot.
    if (button == nullptr || sprite == nullptr || placeholder == nullptr || add == nullptr || caption == nullptr ||
        hint == nullptr || under == nullptr)
        return false;
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(x, 30 * scale);
    button->setTag(slot);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    row->addChild(button);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(size.width / 2, size.height / 2);
    sprite->setVisible(false);
    button->addChild(sprite, 1);
    button->addChild(placeholder, 2);
    add->setColor(skinColour(12));
    add->setPosition(size.width / 2, size.height / 2 + 20 * scale);
    placeholder->addChild(add);
    caption->setAnchorPoint(Vec2(0.5f, 0));
    caption->setColor(skinColour(5));
    caption->setPosition(size.width / 2, size.height / 2 - 10 * scale);
    placeholder->addChild(caption);
    hint->setAnchorPoint(Vec2(0.5f, 1));
    hint->setColor(skinColour(10));
    hint->setPosition(size.width / 2, size.height / 2 - 14 * scale);
    // The hint keeps 2 units free at either side: at scale 1 a button of 230 leaves 226, so a hint
    // 452 wide is halved.
    if (hint->getContentSize().width > size.width - 4 * scale)
        hint->setScale((size.width - 4 * scale) / hint->getContentSize().width);
    placeholder->addChild(hint);
    under->setAnchorPoint(Vec2(0, 0));
    under->setPosition(x, 8 * scale);
    row->addChild(under);
    // Shifted by the slot tag, so the front and back captions get keys of their own beside the -2
    // of the section hint.
    m_titles[-2 - slot] = under;
    // The slot keeps plain pointers; the nodes belong to the scene tree and last as long as their
    // row.
    Picture& slotPicture = picture(slot);
    slotPicture.button = button;
    slotPicture.sprite = sprite;
    slotPicture.placeholder = placeholder;
    return true;
}

PanelButton* BusinessOpenSecondClass::getRowButton(int key) const
{
    // Looked up with find because operator[] would add a null entry for an unknown key, which the
    // loop in setInputsEnabled would then dereference.
    auto found = m_rowButtons.find(key);
    return found != m_rowButtons.end() ? found->second : nullptr;
}

DropList* BusinessOpenSecondClass::getDropList(int key) const
{
    auto found = m_dropLists.find(key);
    return found != m_dropLists.end() ? found->second : nullptr;
}

Sprite* BusinessOpenSecondClass::getPictureSprite(int slot) const
{
    // A tag other than the front one yields the back picture; there is no null for an unknown
    // slot.
    return slot == kFrontTag ? m_front.sprite : m_back.sprite;
}

// Row 5 here is the mobile number: the bind mode's medium-id listener
// stays off.
void BusinessOpenSecondClass::show()
{
    BusinessPanelBase::show();
}

void BusinessOpenSecondClass::hide()
{
    BusinessOpenFirstClass::hide();
}

void BusinessOpenSecondClass::onDataSent()
{
    // Goes straight to the panel base and so bypasses the hide of the first-class form, which the
    // ordinary hide() runs.
    BusinessPanelBase::hide();
}

// Lets the base switch its inputs first and then sets the fields again, because some must stay
// closed even while the form is enabled.
void BusinessOpenSecondClass::setInputsEnabled(bool enabled)
{
    BusinessOpenFirstClass::setInputsEnabled(enabled);
    // Closed to typing are the fixed document type in row 3 and the rows from occupation to end
    // date, which are filled by lists and popups. A new row with a key inside that range would be
    // closed as well.
    for (auto& [key, field] : m_fields)
        field->setTouchEnabled(enabled && key != 3 && (key < kOccupationRow || key > kEndDateRow));
    for (auto& [key, list] : m_dropLists)
        list->setEventsEnabled(enabled);
    // Enabling the form again must not reopen the end date while the document is marked as valid
    // forever.
    for (auto& [key, button] : m_rowButtons)
        button->setEventsEnabled(enabled && !(key == kEndDateRow && m_upload.foreverFlag == 1));
    // The null check allows for a call before buildForm has made these buttons.
    for (PanelButton* button : {static_cast<PanelButton*>(m_jump), m_submit, m_front.button, m_back.button})
        if (button != nullptr)
            button->setEventsEnabled(enabled);
}

void BusinessOpenSecondClass::onButton(PanelButton* button)
{
    // A press that takePress refuses ends here, before it can submit or open the file chooser.
    if (!takePress(button))
        return;
    switch (button->getTag()) {
    case kSubmitTag:
        submit();
        break;
    case kJumpTag:
        // Skips this form: the views are told that verification succeeded, then the form hides
        // itself.
        postCustomEventToAllViews("onSecondClassVerificationSucess");
        hide();
        break;
    case kFrontTag:
    case kBackTag: {
        std::string path;
        // When no file is chosen, the slot keeps what it had. The button's tag doubles as the slot
        // number.
        if (chooseFile(path))
            loadPicture(path, button->getTag());
        break;
    }
    case kHideTag:
        hide();
        break;
    default:
        break;
    }
}

// Opens the popup that belongs to the pressed row. The popups are made at the first press and kept
// for later ones, so their state survives between openings.
void BusinessOpenSecondClass::onRowButton(PanelButton* button)
{
    if (!takePress(button))
        return;
    const int key = button->getTag();
    if (key == kOccupationRow) {
        if (m_occupationList != nullptr && m_occupationList->isVisible())
            return;
        if (m_occupationList == nullptr) {
            m_occupationList = BusinessOpenOccupation::create(
                skinColour(7), Size(button->getContentSize().width, 225 * Quorvan::UIScale),
                [this](ScrollViewItem* row) {
                    // The list reports the pressed row as a pointer; its position among the items
                    // is the occupation index. A row that is not found is ignored.
                    const auto& rows = m_occupationList->getList()->getItems();
                    const auto found = std::find(rows.begin(), rows.end(), row);
                    if (found != rows.end())
                        onOccupationChosen(int(found - rows.begin()));
                });
            if (m_occupationList == nullptr)
                return;
            // The form holds its own reference, which the destructor gives back.
            m_occupationList->retain();
            m_occupationList->setAnchorPoint(Vec2(0.5f, 1));
            m_occupationList->setMaskShown(false);
            hostPopup(m_occupationList);
        }
        // Worked out anew at each opening, since scrolling moves the button. The list is anchored
        // at its top centre, so placing it at the button's bottom centre makes it hang right
        // below.
        const Vec2 bottom = button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, 0));
        m_occupationList->setPosition(bottom);
        m_occupationList->showPanel();
        return;
    }
    if (key != kSignDateRow && key != kEndDateRow)
        return;
    // One picker serves both date rows, so it is set up just once.
    if (m_datePicker == nullptr) {
        m_datePicker = SelectOrderTime2Panel::create(false);
        if (m_datePicker == nullptr)
            return;
        m_datePicker->retain();
        m_datePicker->dateChosen = [this](SelectOrderTime2Panel* picker) { onDateChosen(picker); };
        m_datePicker->forwardToCalendar(kDateYears);
        hostPopup(m_datePicker);
    }
    // The tag records which row asked and must be set before the picker opens: onDateChosen reads
    // it to decide where the date goes.
    m_datePicker->setTag(key);
    m_datePicker->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size visible = Director::getInstance()->getVisibleSize();
    m_datePicker->setPosition(visible.width / 2, visible.height / 2);
    m_datePicker->showPanel();
}

void BusinessOpenSecondClass::onDateChosen(SelectOrderTime2Panel* picker)
{
    // The picker passes no date itself; the chosen one is read from the shared calendar data.
    const CalendarDate& date = CalendarData::getInstance()->selectedDate;
    char text[32];
    // Months and days are padded to two digits: 9 May 2031 becomes "2031-05-09".
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year, date.month, date.day);
    // A missing picker gives key 0, which matches neither date row, so nothing is stored or
    // displayed.
    const int key = picker != nullptr ? picker->getTag() : 0;
    if (key == kSignDateRow)
        m_upload.signDate = text;
    else if (key == kEndDateRow)
        m_endDate = text;
    else
        return;
    m_fields[key]->setString(text);
}

// A row past the thirteenth occupation is not one the bank knows: nothing.
void BusinessOpenSecondClass::onOccupationChosen(int index)
{
    // The list closes even when the index is refused below, in which case the earlier choice
    // stays.
    if (m_occupationList != nullptr)
        m_occupationList->hidePanel();
    playHover();
    if (index < 0 || index >= int(occupationKeys().size()))
        return;
    showFieldKey(kOccupationRow, occupationKeys()[size_t(index)]);
    m_occupation = index;
}

void BusinessOpenSecondClass::onChoice(int index, int rowKey)
{
    // The index is checked against the key list before it is used, so a stray one changes neither
    // the display nor the stored value.
    if (rowKey == kGenderRow && index >= 0 && index < int(kGenderKeys.size())) {
        showFieldKey(kGenderRow, kGenderKeys[size_t(index)]);
        m_gender = index;
    } else if (rowKey == kValidityRow && index >= 0 && index < int(kValidityKeys.size())) {
        showFieldKey(kValidityRow, kValidityKeys[size_t(index)]);
        m_upload.foreverFlag = index;
        // The end date can be chosen only while the flag is 0. The button must exist by now,
        // because operator[] would hand back null for a missing row.
        m_rowButtons[kEndDateRow]->setEventsEnabled(index == 0);
        showFieldKey(kEndDateRow, index == 1 ? "noNeedToChoose" : "clickSelectTime");
        // Both directions forget the date. Switching to forever and back therefore asks for it
        // again, in step with the prompt just shown.
        m_endDate.clear();
    }
}

// Reads, checks and encodes a picture, then puts it into the slot. Everything that can fail comes
// before the first change to the slot, so a refused file leaves the earlier picture and its upload
// text in place. True means that both display and upload data were replaced.
bool BusinessOpenSecondClass::loadPicture(const std::string& path, int slot)
{
    if (path.empty() || (slot != kFrontTag && slot != kBackTag))
        return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string extension = lowerCase(files->getFileExtension(path));
    // An empty code marks an unsupported type, judged by the extension alone, before the file is
    // read.
    const std::string typeCode = BusinessOpenUpload::pictureTypeCode(extension);
    if (typeCode.empty()) {
        noticeFor(kNoticeSeconds, FillTextValue(LanguageDataBase::getText("businessOpen_ID_CARD_ERR_5"), extension));
        return false;
    }
    ptrdiff_t size = 0;
    // The buffer belongs to this method from here on, so each way out has to free it.
    unsigned char* bytes = files->getFileData(path, "rb", &size);
    if (bytes == nullptr || size <= 0) {
        std::free(bytes);
        noticeFor(kNoticeSeconds, FillTextValue(LanguageDataBase::getText("businessOpen_ID_CARD_ERR_6"), path));
        return false;
    }
    // The encoded length is known before encoding: refuse big files at once.
    if ((size_t(size) + 2) / 3 * 4 > BusinessOpenUpload::kMaxPictureText) {
        std::free(bytes);
        notice("businessOpen_ID_CARD_ERR_3");
        return false;
    }
    char* encoded = nullptr;
    const unsigned int encodedLength = base64Encode(bytes, unsigned(size), &encoded);
    // The suffix keeps this entry apart from a texture cached under the plain path.
    const std::string key = path + "/__firePngData";
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache->getTextureForKey(key);
    if (texture == nullptr) {
        Image* image = new Image();
        // The image decodes from the bytes in memory, so they may be freed only after this block.
        if (image->initWithImageData(bytes, size))
            texture = cache->addImageObject(image, key);
        image->release();
    }
    std::free(bytes);
    // Either half may have failed, and both are needed: the texture for display, the text for
    // upload. Freeing a null pointer does nothing.
    if (texture == nullptr || encoded == nullptr) {
        std::free(encoded);
        notice("businessOpen_ID_CARD_ERR_2");
        return false;
    }
    Picture& target = picture(slot);
    (slot == kFrontTag ? m_upload.frontImage : m_upload.backImage).assign(encoded, encodedLength);
    std::free(encoded);
    (slot == kFrontTag ? m_upload.frontImageType : m_upload.backImageType) = typeCode;
    target.path = path;
    target.sprite->setTexture(texture);
    // The rectangle has to follow the new texture, otherwise the sprite would keep showing the
    // area set for the previous one.
    target.sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    const Size box = target.button->getContentSize();
    const Size picture = texture->getContentSize();
    // Both axes are scaled on their own to fill the button: 920 by 576 in a box of 230 by 144
    // gives 0.25 twice, while a square picture is stretched in width.
    target.sprite->setScale(box.width / picture.width, box.height / picture.height);
    target.sprite->setVisible(true);
    target.placeholder->setVisible(false);
    // Dropping the cache entry means that choosing the same path again decodes the file afresh, so
    // an edited picture shows its new content.
    cache->removeTextureForKey(key);
    return true;
}

// Checks the entries from top to bottom and stops at the first failure with its notice, so the
// user sees one problem at a time. The upload record gets the typed texts only after every check
// has passed.
void BusinessOpenSecondClass::submit()
{
    std::string card, name, idNumber, mobile;
    // Row 3 is left out because its text is fixed. The chain stops at the first empty row, whose
    // notice readRow has already shown.
    if (!readRow(1, card) || !readRow(2, name) || !readRow(4, idNumber) || !readRow(5, mobile))
        return;
    if (!IsMobileValid(mobile)) {
        m_view->scrollToRow(5);
        notice("phoneError");
        return;
    }
    if (m_occupation < 0) {
        // The notice joins the row's title and the general error text; without a title the error
        // text stands alone.
        LangLabelTTF* title = getTitle(kOccupationRow);
        noticeFor(kNoticeSeconds,
                  (title != nullptr ? title->getString() : std::string()) + LanguageDataBase::getText("businessOpen_err_0"));
        return;
    }
    if (!checkNotEmpty(kSignDateRow, m_upload.signDate))
        return;
    // Starts as the value for an unlimited document and is replaced by the chosen end date when
    // the flag is 0, the one case in which that date is required.
    std::string validity = BusinessOpenUpload::kForever;
    if (m_upload.foreverFlag == 0) {
        if (!checkNotEmpty(kEndDateRow, m_endDate))
            return;
        validity = m_endDate;
    }
    if (m_upload.frontImage.empty()) {
        notice("businessOpen_ID_CARD_ERR_0");
        return;
    }
    if (m_upload.backImage.empty()) {
        notice("businessOpen_ID_CARD_ERR_1");
        return;
    }
    // Raised before the request goes out, because the reply handler takes it down, also when
    // posting fails at once.
    WaitingView::getInstance()->switchLoading(true, kLoadingSeconds, false);
    m_upload.bindMedium = card;
    m_upload.custName = name;
    m_upload.certNo = idNumber;
    m_upload.mobileNo = mobile;
    m_upload.validityPeriod = validity;
    // The bank counts from 1 while the form's indexes start at 0: occupation index 12 goes out as
    // 13.
    m_upload.gender = m_gender + 1;
    m_upload.occupation = m_occupation + 1;
    m_upload.clientId = BusinessManager::getInstance()->getClientId();
    m_upload.userId = UserData::getInstance()->getUserId();
    // The configured address wins; the literal is the fallback for a missing entry.
    const std::string url = ConfigDataBase::getString(
        "businessOpenSecondClass", "https://bank-side.quorvan.invalid:8080/set/account/openAndUpload");
    // The reply can arrive after the form is gone. The weak pointer lets the callback notice that
    // without keeping the form alive, and it must be tested before this is touched.
    const std::weak_ptr<int> alive = m_alive;
    NetClient::HttpRequest* request = BankSideChannel::post(
        url, m_upload.documentText(),
        [this, alive](NetClient::HttpClient* client, NetClient::HttpResponse* response) {
            if (!alive.expired())
                HandleIcbcMetalSecondClassData(client, response);
        },
        kUploadSeconds);
    // Nothing went out (no side-channel key, no connection pool): the upload
    // fails now instead of leaving the loading up until its time runs out.
    if (request == nullptr)
        HandleIcbcMetalSecondClassData(nullptr, nullptr);
}

// Ends the upload in every outcome. It is also called directly by submit with two null pointers,
// so the response must be checked before use.
void BusinessOpenSecondClass::HandleIcbcMetalSecondClassData(network::HttpClient* /*client*/,
                                                             network::HttpResponse* response)
{
    WaitingView::getInstance()->switchLoading(false, 0, false);
    std::string body;
    if (!NetClient::RequestToString(response, body)) {
        // Without a response there is no error buffer to read, so the notice is filled with an
        // empty text.
        const char* error = response != nullptr ? response->getErrorBuffer() : "";
        noticeFor(kNoticeSeconds, FillTextValue(LanguageDataBase::getText("businessOpen_ID_CARD_ERR_4"), error));
    } else if (!body.empty()) {
        rapidjson::Document json;
        // The body is opened through the side channel first; parsing the raw reply would not give
        // the bank's JSON.
        json.Parse(BankSideChannel::open(body).c_str());
        if (!json.HasParseError()) {
            BusinessManager* manager = BusinessManager::getInstance();
            // The manager judges the bank's error code, and just a reply that passes is handed on.
            // A reply that parsed leaves before the log line below, whether or not it was
            // accepted.
            if (manager->ErrJudge(json, CMD_BANK_SECOND_CLASS_DATA))
                manager->onSecondClassDataReply(json);
            return;
        }
        noticeFor(kNoticeSeconds, FillTextValue(LanguageDataBase::getText("businessOpen_ID_CARD_ERR_4"),
                                                rapidjson::GetParseError_En(json.GetParseError())));
    }
    // Reached by a failed transfer, an empty body and unreadable JSON. An empty body shows no
    // notice, so this line is its only trace. The text is fixed and carries no personal data.
    APPLOG(applog::LOG_LEVEL_ERROR, "%s", kUploadError);
}
