/*
 * Builds the nick-name form and moves it between showing the name with Change and editing it with
 * Cancel and Save. The visibility of the buttons is the form's state: isEditing reads it from
 * Cancel, and setActive derives from it what may be pressed or typed. Presses go to the panel,
 * which calls beginEdit, endEdit or submit in return. After a submit no button is left until the
 * panel's timer calls endEdit. The editing methods use the field and buttons unchecked, so
 * initForm must have succeeded first.
 */
#include "Classes/UIModule/Login/InformationNickNameNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/InformationPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kMargin = 20;
// Handed to the field as its own limit; submit applies kMaxCharacters separately.
constexpr int kMaxLength = 32;

}  // namespace

InformationNickNameNode* InformationNickNameNode::create(InformationPanel* panel, const Size& size)
{
    auto* form = new InformationNickNameNode(panel);
    return autoreleasedIf(form, form->init() && form->initList(size, "NickName"));
}

bool InformationNickNameNode::initForm(const Size& size)
{
    // The size comes in scaled units and the layout below is in unscaled ones, so the scale is
    // divided out here and multiplied back for the note. At width 430, half is 185: Cancel starts
    // at 20 and Save at 225, which leaves a gap of 20 between them.
    const float width = size.width / Quorvan::UIScale;
    const float half = (width - 60) / 2;
    LangLabelTTF* note = addLabel("changeNiceName", kMargin, kMargin);
    if (note == nullptr)
        return false;
    note->setDimensions((width - 100) * Quorvan::UIScale, 0);
    Scale9Sprite* frame = addFrame(kMargin, kMargin + 50, width - 2 * kMargin, kRowHeight);
    if (addLabel("changeNickName", 30, kMargin + 50) == nullptr)
        return false;
    // The field is placed inside the frame, which itself starts at kMargin, so 100 in the form
    // becomes 80 here.
    m_field = addField(frame, kFieldTag, kMaxLength, 100 - kMargin, width - 120, 30);
    m_change = addButton("changeBtn", kChangeTag, kMargin, width - 2 * kMargin, true);
    m_cancel = addButton("cancel", kCancelTag, kMargin, half, false);
    m_save = addButton("informationSave", kSaveTag, width - kMargin - half, half, true);
    if (m_field == nullptr || m_change == nullptr || m_cancel == nullptr || m_save == nullptr)
        return false;
    // Tab leaves the caret where it is; Enter saves.
    m_field->setKeyCallback(Tab, [](CCCursorTextField*) {});
    // Enter takes the same route as a press on Save. The visibility test keeps it from sending
    // outside an edit or again during the wait after a submit.
    m_field->setKeyCallback(ReturnKey, [this](CCCursorTextField*) {
        if (m_callback && m_save->isVisible())
            m_callback(m_save);
    });
    setButtonShown(m_cancel, false);
    setButtonShown(m_save, false);
    applySkin();
    return true;
}

void InformationNickNameNode::setNickName(const std::string& text)
{
    if (m_field != nullptr)
        m_field->setText(text);
}

std::string InformationNickNameNode::getNickName() const
{
    return m_field != nullptr ? m_field->getString() : std::string();
}

void InformationNickNameNode::beginEdit()
{
    m_field->setTouchEnabled(true);
    m_field->openIME();
    setButtonShown(m_change, false);
    setButtonShown(m_cancel, true);
    setButtonShown(m_save, true);
}

void InformationNickNameNode::endEdit()
{
    m_field->closeIME();
    m_field->setTouchEnabled(false);
    setButtonShown(m_change, true);
    setButtonShown(m_cancel, false);
    setButtonShown(m_save, false);
}

void InformationNickNameNode::setButtonsShown(bool shown)
{
    for (PanelButton* button : {m_change, m_cancel, m_save})
        setButtonShown(button, shown);
}

bool InformationNickNameNode::isEditing() const { return m_cancel->isVisible(); }

// A button takes events only while it is visible, so switching tabs cannot wake one that the
// current state hides. The field becomes touchable again only if an edit was open.
void InformationNickNameNode::setActive(bool on)
{
    setListShown(on);
    for (PanelButton* button : {m_change, m_cancel, m_save})
        button->setEventsEnabled(on && button->isVisible());
    const bool editable = on && isEditing();
    if (!editable)
        m_field->closeIME();
    m_field->setTouchEnabled(editable);
}

bool InformationNickNameNode::submit()
{
    const std::string nick = getNickName();
    const char* tip = nullptr;
    // Counts characters, not bytes: ten three-byte characters are 30 bytes and still pass, while
    // eleven characters of any kind are refused.
    if (nick.empty())
        tip = "errNickName";
    else if (StringUtils::getCharacterCountInUTF8String(nick) > unsigned(kMaxCharacters))
        tip = "errNickNameL";
    if (tip != nullptr) {
        if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
            notices->showTip(tip, InformationManager::kTipSeconds);
        // The form stays in editing, buttons included, so the name can be corrected and saved
        // again.
        return false;
    }
    InformationManager::getInstance()->changeNickName(nick);
    // With all three hidden the change cannot be sent twice, and isEditing turns false until the
    // next beginEdit.
    setButtonsShown(false);
    return true;
}

void InformationNickNameNode::applySkin()
{
    for (Scale9Sprite* frame : m_frames)
        frame->setColor(SkinDataBase::getCurColor(8));
    for (Node* label : m_skinLabels)
        label->setColor(SkinDataBase::getCurColor(10));
    for (PanelButton* button : {m_change, m_save})
        if (button != nullptr)
            button->setImageColor(SkinDataBase::getCurColor(4));
    if (m_cancel != nullptr)
        m_cancel->setImageColor(SkinDataBase::getCurColor(14));
    for (LangLabelTTF* caption : m_captions)
        caption->setColor(SkinDataBase::getCurColor(5));
}
