/*
 * Builds three masked password rows from one table and checks and sends the change. Tags tie the
 * parts together: findField looks a field up by its tag, and each eye button carries the tag of
 * the field it unmasks. Save and Enter both go through the panel, which calls validate and, if
 * that passes, submit. Submit hides Save, and the panel's timer shows it again through showSave.
 */
#include "Classes/UIModule/Login/InformationPwdNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/InformationPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kMargin = 20;
constexpr int kMaxLength = 32;
// The eye's picture while its field is masked; kShown is the one for readable text.
constexpr const char* kHidden = "icon_no_see_sel.png";
constexpr const char* kShown = "icon_see_sel.png";

}  // namespace

InformationPwdNode* InformationPwdNode::create(InformationPanel* panel, const Size& size)
{
    auto* form = new InformationPwdNode(panel);
    return autoreleasedIf(form, form->init() && form->initList(size, "Personal"));
}

bool InformationPwdNode::initForm(const Size& size)
{
    const float s = Quorvan::UIScale;
    // Back to unscaled units, which the form's helpers take; the eye is placed directly in the
    // frame and so needs the scale again.
    const float width = size.width / s;
    const std::pair<const char*, int> rows[] = {
        {"informaionPO", kOldTag}, {"informaionP", kNewTag}, {"informationR", kRepeatTag}};
    float y = kMargin + kRowHeight / 2;
    for (const auto& [key, tag] : rows) {
        Scale9Sprite* frame = addFrame(kMargin, y, width - 2 * kMargin, kRowHeight);
        if (addLabel(key, 30, y) == nullptr)
            return false;
        // The narrower field leaves room for the eye. At width 430 the frame is 390 wide, the
        // field runs from 100 to 320 within it, and the eye's right edge is at 370.
        CCCursorTextField* field = addField(frame, tag, kMaxLength, 120 - kMargin, width - 210, 30);
        PanelButton* eye = PanelButton::create(kHidden, kShown);
        if (field == nullptr || eye == nullptr)
            return false;
        field->setPasswordMode(true);
        // Enter is a command in these fields, so a line break must not end up in the password.
        field->setNewlineRefused(true);
        field->setKeyCallback(Tab, [this](CCCursorTextField* from) { onTabKey(from); });
        field->setKeyCallback(ReturnKey, [this](CCCursorTextField* from) { m_panel->onEnterKey(from); });
        eye->setTag(kEyeTag);
        eye->setHoverDisabled(true);
        // All the eyes share kEyeTag, so the user value is what tells onEyeButton which field to
        // switch.
        eye->setUserValue(tag);
        eye->setAnchorPoint(Vec2(1, 0.5f));
        eye->setPosition(frame->getContentSize().width - 20 * s, frame->getContentSize().height / 2);
        eye->clickCallback = [this](PanelButton* pressed) { onEyeButton(pressed); };
        frame->addChild(eye, 3);
        m_eyes.push_back(eye);
        y += 50;
    }
    m_save = addButton("informationSave", kSaveTag, kMargin, width - 2 * kMargin, true);
    if (m_save == nullptr)
        return false;
    applySkin();
    return true;
}

std::string InformationPwdNode::text(int tag) const
{
    CCCursorTextField* field = findField(tag);
    return field != nullptr ? field->getString() : std::string();
}

bool InformationPwdNode::validate()
{
    const char* tip = nullptr;
    // Missing input is tested before the comparison; otherwise two empty new passwords would count
    // as equal and pass.
    if (text(kOldTag).empty() || text(kNewTag).empty() || text(kRepeatTag).empty())
        tip = "errPasswordNil";
    else if (text(kNewTag) != text(kRepeatTag))
        tip = "errPassword";
    if (tip == nullptr)
        return true;
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(tip, InformationManager::kTipSeconds);
    return false;
}

// Checks nothing itself, so validate must have returned true. The texts are read for the request
// before the loop empties the fields, and Save is hidden to stop a second press during the wait.
void InformationPwdNode::submit()
{
    InformationManager::getInstance()->changePassword(text(kOldTag), text(kNewTag));
    setButtonShown(m_save, false);
    for (CCCursorTextField* field : m_fields)
        field->setText("");
    focusFirst();
}

void InformationPwdNode::focusFirst()
{
    if (CCCursorTextField* old = findField(kOldTag))
        old->openIME();
    scrollToTop();
}

// Tab goes round in a circle: old, new, repeated and back to old. A field with any other tag also
// leads to the old password.
void InformationPwdNode::onTabKey(CCCursorTextField* field)
{
    if (field == nullptr)
        return;
    const int next = field->getTag() == kOldTag ? kNewTag : field->getTag() == kNewTag ? kRepeatTag : kOldTag;
    if (CCCursorTextField* target = findField(next))
        target->openIME();
}

void InformationPwdNode::onEyeButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    CCCursorTextField* field = button != nullptr ? findField(button->getUserValue()) : nullptr;
    if (field == nullptr)
        return;
    field->setPasswordMode(!field->isPasswordMode());
    // Chosen after the switch, so the picture shows the new state. Both button images are set, or
    // the old picture would return while the button is pressed.
    const char* image = field->isPasswordMode() ? kHidden : kShown;
    button->setNormalImage(image);
    button->setSelectedImage(image);
}

void InformationPwdNode::setActive(bool on)
{
    setListShown(on);
    // Coming back to the tab during the wait after a submit must not enable the hidden Save.
    m_save->setEventsEnabled(on && m_save->isVisible());
    for (PanelButton* eye : m_eyes)
        eye->setEventsEnabled(on);
    setFieldsEditable(on);
}

void InformationPwdNode::applySkin()
{
    for (Scale9Sprite* frame : m_frames)
        frame->setColor(SkinDataBase::getCurColor(8));
    for (Node* label : m_skinLabels)
        label->setColor(SkinDataBase::getCurColor(10));
    for (PanelButton* eye : m_eyes)
        eye->setImageColor(SkinDataBase::getCurColor(12));
    if (m_save != nullptr)
        m_save->setImageColor(SkinDataBase::getCurColor(4));
}
