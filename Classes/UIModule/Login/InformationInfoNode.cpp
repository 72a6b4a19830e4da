/*
 * Lays out the personal-information rows and moves their values between the fields and
 * InformationManager. create makes only the list; initForm must then succeed before the form is
 * filled, shown or edited, because those steps use the controls it makes. fillFromStore copies the
 * store into the fields, and toRecord collects them again, either for save, which sends them, or
 * for storeToManager, which puts them in the store. setActive shows or hides the whole form and
 * leaves the switch between reading and editing to setEditMode.
 */
#include "Classes/UIModule/Login/InformationInfoNode.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/InformationPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

// The index is the gender value kept in m_gender and put in the record.
constexpr const char* kGenderKeys[] = {"Male", "Female"};
constexpr const char* kCountryKey = "riliSelect301";
constexpr int kEnglish = 1;
constexpr float kFirstRow = 38;
constexpr float kLabelX = 30;
constexpr float kFieldX = 90;
constexpr float kMargin = 20;
constexpr float kFieldHeight = 30;
constexpr float kAddressHeight = 50;
constexpr int kMaxLength = 32;
constexpr int kAddressMaxLength = 170;
constexpr uint8_t kDisabledOpacity = 120;

void showTip(const char* key)
{
    // Without a notice panel the tip is dropped.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, InformationManager::kTipSeconds);
}

}  // namespace

InformationInfoNode* InformationInfoNode::create(InformationPanel* panel, const Size& size)
{
    auto* form = new InformationInfoNode(panel);
    return autoreleasedIf(form, form->init() && form->initList(size, "Contact"));
}

// Rows are placed by their middle, counted from the top: 38, 88 and 138, the separator at 174,
// then 210, 260 and 325. The address frame ends at 350 and the buttons reach 51 above the bottom,
// so in a form less than 401 design units high they would overlap.
bool InformationInfoNode::initForm(const Size& size)
{
    const float s = Quorvan::UIScale;
    const float width = size.width / s;
    const float full = width - 2 * kMargin;
    // Two columns share the width with three gaps of 20: at a width of 400 each is 170 wide, from
    // 20 to 190 and from 210 to 380.
    const float half = (width - 60) / 2;
    // Makes the frame, label and field of a row. Null stands for a failure of any of the three, so
    // the callers need to check only the field. labelX counts from the root layer but fieldX from
    // the frame. The field leaves 20 free at the right, 360 - 90 - 20 = 250 for a full row at a
    // width of 400, and is at least 40 wide.
    const auto row = [&](const char* key, int tag, int maxLength, float y, float frameX, float frameWidth,
                         float labelX, float fieldX, float height) {
        Scale9Sprite* frame = addFrame(frameX, y, frameWidth, height == kAddressHeight ? kAddressHeight : kRowHeight);
        CCCursorTextField* field =
            addLabel(key, labelX, y) != nullptr
                ? addField(frame, tag, maxLength, fieldX, std::max(frameWidth - fieldX - 20, 40.0f), height)
                : nullptr;
        if (field != nullptr) {
            field->setKeyCallback(Tab, [this](CCCursorTextField* from) { onTabKey(from); });
            field->setKeyCallback(ReturnKey, [this](CCCursorTextField* from) { m_panel->onEnterKey(from); });
        }
        return field;
    };
    float y = kFirstRow;
    if (row("informationName", kNameTag, kMaxLength, y, kMargin, full, kLabelX, kFieldX, kFieldHeight) == nullptr)
        return false;
    y += 50;
    CCCursorTextField* phone = row("informationPhone", kPhoneTag, kMaxLength, y, kMargin, full, kLabelX, kFieldX,
                                   kFieldHeight);
    y += 50;
    if (phone == nullptr ||
        row("informationEmail", kEmailTag, kMaxLength, y, kMargin, full, kLabelX, kFieldX, kFieldHeight) == nullptr)
        return false;
    // Dimmed because setEditMode keeps this field closed to touch in both modes; the country below
    // is treated alike.
    phone->setOpacity(kDisabledOpacity);
    phone->setInputMode(Integer);
    y += 36;
    m_separator = LayerColor::create(Color4B(255, 255, 255, 255), full * s, 1);
    m_separator->setPosition(kMargin * s, fromTop(y));
    m_root->addChild(m_separator);
    y += 36;
    if (!addGenderRow(y))
        return false;
    y += 50;
    CCCursorTextField* country =
        row("informationCountry", kCountryTag, kMaxLength, y, kMargin, half, kLabelX, kFieldX, kFieldHeight);
    if (country == nullptr ||
        row("informationCity", kCityTag, kMaxLength, y, width - kMargin - half, half, width - kMargin - half + 10,
            60, kFieldHeight) == nullptr)
        return false;
    country->setOpacity(kDisabledOpacity);
    y += 65;
    CCCursorTextField* address =
        row("informationAddress", kAddressTag, kAddressMaxLength, y, kMargin, full, kLabelX, kFieldX, kAddressHeight);
    if (address == nullptr)
        return false;
    address->setMaxLines(2);
    // Edit takes the place that Cancel and Save share, and setEditMode shows either the one or the
    // other two. Edit and Save carry the same tag, so a click callback cannot tell them apart by
    // tag alone.
    m_edit = addButton("informationEdit", kEditSaveTag, kMargin, full, true);
    m_cancel = addButton("cancel", kCancelTag, kMargin, half, false);
    m_save = addButton("informationSave", kEditSaveTag, width - kMargin - half, half, true);
    if (m_edit == nullptr || m_cancel == nullptr || m_save == nullptr)
        return false;
    setButtonShown(m_cancel, false);
    setButtonShown(m_save, false);
    // Comes last because it colours the frames, labels and buttons made above.
    applySkin();
    return true;
}

bool InformationInfoNode::addGenderRow(float y)
{
    const float s = Quorvan::UIScale;
    const float width = getContentSize().width / s;
    if (addFrame(kMargin, y, width - 2 * kMargin, kRowHeight) == nullptr || addLabel("informationGender", kLabelX, y) == nullptr)
        return false;
    m_genderLabel = LangLabelTTF::create(kGenderKeys[0], Quorvan::MainFontFile, kFontSize * s);
    m_genderButton = PanelButton::createWithSize("showDown.png", "showDown_sel.png", Size(14 * s, 14 * s));
    if (m_genderLabel == nullptr || m_genderButton == nullptr)
        return false;
    m_genderLabel->setAnchorPoint(Vec2(0, 0.5f));
    // 110 is the frame's 20 plus the field offset of 90, so the gender text lines up with the
    // fields of the full rows.
    m_genderLabel->setPosition(110 * s, fromTop(y));
    m_root->addChild(m_genderLabel, 2);
    // The whole row right of the label opens the picker; the arrow sits near
    // its right end.
    const Size area((width - kMargin - 110) * s, kFieldHeight * s);
    m_genderButton->setContentSize(area);
    m_genderButton->setImagePositionRatio(0.92f, 0.5f);
    m_genderButton->setTag(kGenderTag);
    m_genderButton->setAnchorPoint(Vec2(0, 0.5f));
    m_genderButton->setPosition(110 * s, fromTop(y));
    m_genderButton->clickCallback = [this](PanelButton* pressed) {
        if (m_callback)
            m_callback(pressed);
    };
    m_root->addChild(m_genderButton, 3);
    setButtonShown(m_genderButton, false);
    return true;
}

std::string InformationInfoNode::fieldText(int tag) const
{
    CCCursorTextField* field = findField(tag);
    return field != nullptr ? field->getString() : std::string();
}

std::string InformationInfoNode::getGenderText() const
{
    return m_genderLabel != nullptr ? m_genderLabel->getString() : std::string();
}

void InformationInfoNode::fillFromStore()
{
    InformationManager* store = InformationManager::getInstance();
    const std::pair<int, std::string> values[] = {
        {kNameTag, store->getName()},
        {kPhoneTag, store->getPhone()},
        {kEmailTag, store->getEmail()},
        // Shown in the language in force; kept by its English name.
        {kCountryTag, LanguageDataBase::getText(kCountryKey)},
        {kCityTag, store->getCity()},
        {kAddressTag, store->getAddress()},
    };
    for (const auto& [tag, text] : values) {
        if (CCCursorTextField* field = findField(tag))
            field->setText(text);
    }
    // A stored value above 1 falls back to 0, since it would index past the end of kGenderKeys.
    m_gender = store->getGender() < 2 ? store->getGender() : 0;
    m_genderLabel->setLangKey(kGenderKeys[m_gender], true);
}

void InformationInfoNode::setGender(int index)
{
    if (index < 0 || index > 1)
        return;
    m_gender = index;
    m_genderLabel->setLangKey(kGenderKeys[index], true);
}

// Stops at the first failure, so one call shows at most one tip. The name and the e-mail are the
// only fields checked.
bool InformationInfoNode::validate()
{
    const std::string name = fieldText(kNameTag);
    if (name.empty()) {
        showTip("errNameNil");
        return false;
    }
    // Counts characters, not bytes: ten Chinese characters take 30 bytes in UTF-8 and still pass.
    // The field's own limit is 32, so the limit of 10 is held here.
    if (StringUtils::getCharacterCountInUTF8String(name) > unsigned(kMaxNameCharacters)) {
        showTip("errNameL");
        return false;
    }
    if (!IsEmailValid(fieldText(kEmailTag))) {
        showTip("errEmail");
        return false;
    }
    return true;
}

InformationRecord InformationInfoNode::toRecord() const
{
    // The form has no birth-date controls: the birthday of the last profile
    // goes back unchanged, so that a save never wipes it.
    InformationManager* store = InformationManager::getInstance();
    InformationRecord record;
    record.name = fieldText(kNameTag);
    // This may be the masked number the store holds. It goes back to the store through setInfo,
    // but writeSave does not send it.
    record.phone = fieldText(kPhoneTag);
    record.email = fieldText(kEmailTag);
    record.gender = m_gender;
    record.birthYear = store->getBirthYear();
    record.birthMonth = store->getBirthMonth();
    record.birthDay = store->getBirthDay();
    // The field takes no input: what goes up is the country's English name,
    // whatever the language shows.
    record.country = LanguageDataBase::getTextByIndex(kCountryKey, kEnglish);
    record.city = fieldText(kCityTag);
    record.address = fieldText(kAddressTag);
    return record;
}

// Sending leaves the store as it was; storeToManager is the separate step that changes it.
void InformationInfoNode::save() { InformationManager::getInstance()->saveInfo(toRecord()); }

// Listeners hear nothing of this, since setInfo announces no event.
void InformationInfoNode::storeToManager() { InformationManager::getInstance()->setInfo(toRecord()); }

void InformationInfoNode::setEditMode(bool on)
{
    setFieldsEditable(on);
    // setFieldsEditable may just have opened every field, so the two fixed ones have to be closed
    // after it, not before.
    for (int tag : {kCountryTag, kPhoneTag}) {
        if (CCCursorTextField* field = findField(tag)) {
            field->closeIME();
            field->setTouchEnabled(false);
        }
    }
    setButtonShown(m_genderButton, on);
    setButtonShown(m_edit, !on);
    setButtonShown(m_cancel, on);
    setButtonShown(m_save, on);
}

void InformationInfoNode::setActive(bool on, bool edit)
{
    setListShown(on);
    // The events are switched on before setEditMode, which then turns them off again for the
    // button it hides. In the other order a hidden button would have its events on.
    m_edit->setEventsEnabled(on);
    m_save->setEventsEnabled(on);
    if (on) {
        setEditMode(edit);
        return;
    }
    // The buttons keep their own visibility while the form is off; the next setActive with on true
    // sets it afresh.
    setFieldsEditable(false);
    m_genderButton->setEventsEnabled(false);
    m_cancel->setEventsEnabled(false);
}

void InformationInfoNode::focusFirst()
{
    if (CCCursorTextField* name = findField(kNameTag))
        name->openIME();
    scrollToTop();
}

void InformationInfoNode::onTabKey(CCCursorTextField* field)
{
    // Each pair leads from a field's tag to the next one, and the address wraps round to the name.
    // The country has no pair, so Tab does nothing there, as for null or an unknown tag.
    static const std::pair<int, int> next[] = {{kNameTag, kPhoneTag},    {kPhoneTag, kEmailTag},
                                               {kEmailTag, kCityTag},    {kCityTag, kAddressTag},
                                               {kAddressTag, kNameTag}};
    for (const auto& [from, to] : next) {
        if (field != nullptr && field->getTag() == from) {
            if (CCCursorTextField* target = findField(to))
                target->openIME();
            return;
        }
    }
}

// The null checks let this run before initForm has made the controls; the vectors are simply empty
// then.
void InformationInfoNode::applySkin()
{
    if (m_separator != nullptr)
        m_separator->setColor(SkinDataBase::getCurColor(11));
    for (Scale9Sprite* frame : m_frames)
        frame->setColor(SkinDataBase::getCurColor(8));
    for (Node* label : m_skinLabels)
        label->setColor(SkinDataBase::getCurColor(10));
    for (PanelButton* button : {m_edit, m_save})
        if (button != nullptr)
            button->setImageColor(SkinDataBase::getCurColor(4));
    if (m_cancel != nullptr)
        m_cancel->setImageColor(SkinDataBase::getCurColor(14));
    // In this form the list holds just the Cancel caption, because Edit and Save are made with
    // white ones.
    for (LangLabelTTF* caption : m_captions)
        caption->setColor(SkinDataBase::getCurColor(5));
    // This label is not made through addLabel, so it is missing from m_skinLabels and takes its
    // colour here.
    if (m_genderLabel != nullptr)
        m_genderLabel->setColor(SkinDataBase::getCurColor(5));
    if (m_genderButton != nullptr) {
        m_genderButton->setNormalImageColor(SkinDataBase::getCurColor(6));
        m_genderButton->setSelectedImageColor(SkinDataBase::getCurColor(5));
    }
}
