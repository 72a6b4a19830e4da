/*
 * Assembles the popup from a title, a tab strip and three forms, and sends the presses of them all
 * through menuCallback, which picks the action by the button's tag. The information form's edit
 * state is kept here in m_editing, while the nick-name form keeps its own. Store events run in two
 * directions: a successful save copies the form into the store, and a changed store is read back
 * into the forms. Nick-name and password changes are followed by a timer that brings their buttons
 * back without looking at the reply.
 */
#include "Classes/UIModule/Login/InformationPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/InformationInfoNode.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/InformationNickNameNode.h"
#include "Classes/UIModule/Login/InformationPwdNode.h"
#include "Classes/UIModule/Login/SelectGenderPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kStripZ = 20;
constexpr float kTitleFontSize = 14;
constexpr float kPickerHeight = 90;
constexpr int kPickerZ = 10;
// Subtracted from the popup's own touch priority to get the gender picker's.
constexpr int kPickerPriorityStep = 20;

// Does nothing without a world scene, so the popup can be shown, hidden or destroyed when none
// exists.
void setSceneInput(bool on)
{
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(on);
}

}  // namespace

InformationPanel* InformationPanel::s_current = nullptr;

// s_current is set before init runs, so getCurrent can return a panel that is still being built.
// Only one panel may exist at a time: a second would take the pointer over, and the end of either
// clears it.
InformationPanel::InformationPanel()
{
    APPLOG(applog::LOG_LEVEL_INFO, "InformationPanel()");
    s_current = this;
}

InformationPanel::~InformationPanel()
{
    APPLOG(applog::LOG_LEVEL_INFO, "~InformationPanel()");
    // The listeners' callbacks capture this panel, so they go before anything else is torn down.
    // Scene input is then given back in case the popup is destroyed while open.
    m_listeners.removeAll();
    setSceneInput(true);
    s_current = nullptr;
}

InformationPanel* InformationPanel::create(const Color3B& colour)
{
    auto* panel = new InformationPanel();
    return autoreleasedIf(panel, panel->init(colour));
}

// The design size in scaled units, cut down to leave one unit free on each side of the visible
// area. At scale 1 with 400 by 800 visible, the width is min(430, 398) = 398 and the height
// min(500, 798) = 500. Without a director the full design size is used.
Size InformationPanel::panelSize() const
{
    const float s = Quorvan::UIScale;
    DirectorServices* director = getDirectorServices();
    const Size visible = director != nullptr ? director->getVisibleSize() : Size(kWidth * s, kHeight * s);
    return Size(std::min(kWidth * s, visible.width - 2 * s), std::min(kHeight * s, visible.height - 2 * s));
}

bool InformationPanel::init(const Color3B& colour)
{
    const float s = Quorvan::UIScale;
    const Size size = panelSize();
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(true);
    setDraggable(true);
    setSwallowMode(1);
    const auto click = [this](PanelButton* button) { menuCallback(button); };
    m_title = addTitle(Size(size.width, kTitleHeight * s), "personalInformation", false, kTitleFontSize * s);
    m_close = addCloseButton(click, kCloseTag);
    Scale9Sprite* strip = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    m_tabs = TabBgControl::create();
    if (m_title == nullptr || m_close == nullptr || strip == nullptr || m_tabs == nullptr)
        return false;
    strip->setPreferredSize(Size(size.width, kStripHeight * s));
    strip->setAnchorPoint(Vec2(0, 1));
    strip->setPosition(0, size.height - kTitleHeight * s);
    addChild(strip);
    m_stripBackgrounds.push_back(strip);
    // menuCallback turns a tab's tag back into its index by subtracting kFirstTabTag, so the tabs
    // need consecutive tags in this order: 21, 22 and 23.
    m_tabs->addTabs({"personalInformation", "changeNickName", "changePassword"}, kFirstTabTag, click, 0);
    m_tabs->setAnchorPoint(Vec2(0, 1));
    m_tabs->setPosition(0, size.height - kTitleHeight * s);
    m_tabs->layout(Size(size.width, kStripHeight * s));
    m_tabs->selectTab(0);
    addChild(m_tabs, kStripZ);

    // The forms get what is left below the title and strip: 500 - 96 = 404 units at full height.
    const Size formSize(size.width, size.height - kFormsTop * s);
    m_info = InformationInfoNode::create(this, formSize);
    m_nickName = InformationNickNameNode::create(this, formSize);
    m_password = InformationPwdNode::create(this, formSize);
    if (m_info == nullptr || m_nickName == nullptr || m_password == nullptr || !m_info->initForm(formSize) ||
        !m_nickName->initForm(formSize) || !m_password->initForm(formSize))
        return false;
    for (InformationForm* form : {static_cast<InformationForm*>(m_info), static_cast<InformationForm*>(m_nickName),
                                  static_cast<InformationForm*>(m_password)}) {
        // Set only after initForm, which is early enough because the nick-name form's Enter
        // handler looks the callback up when the key is pressed.
        form->setClickCallback(click);
        addChild(form);
    }
    relayout();
    applySkin();
    // Registered last, once the forms exist, because both handlers use them unchecked. A panel
    // whose init failed earlier never listens.
    m_listeners.add(InformationManager::kSavedEvent, [this](EventCustom*) { onSavedEvent(); });
    m_listeners.add(InformationManager::kChangedEvent, [this](EventCustom*) { refreshShow(); });
    return true;
}

// Runs at each opening as well as in init, so a visible area that has changed since is taken into
// account. The information and password forms keep a content height of 404, which is kHeight -
// kFormsTop, even when the view is lower: with 400 units visible the panel is 398 high and the
// view 302. The nick-name form's content is as high as its view.
void InformationPanel::relayout()
{
    const float s = Quorvan::UIScale;
    const Size size = panelSize();
    setContentSize(size);
    const Size view(size.width, size.height - kFormsTop * s);
    m_info->setSizes(view, Size(kWidth * s, 404 * s));
    m_password->setSizes(view, Size(kWidth * s, 404 * s));
    m_nickName->setSizes(view, Size(kWidth * s, view.height));
    m_tabs->selectTab(0);
    showTab(0);
    refreshShow();
}

// Undoes the tab lock of hidePanel and lays the panel out before the base class shows it, so it
// appears at its current size.
void InformationPanel::showPanel()
{
    m_tabs->setTabsEnabled(true);
    relayout();
    PopuPanelBase::showPanel();
    setSceneInput(false);
}

// The forms are used after the base call, so hiding must leave the panel alive. m_editing is not
// reset, and neither is the nick-name form's state.
void InformationPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    setSceneInput(true);
    CCCursorTextField::closeAllIME();
    setPasswordFormActive(false);
    m_nickName->setActive(false);
    m_info->setActive(false, m_editing);
    m_tabs->setTabsEnabled(false);
}

// Switches one form on and the other two off. It does not move the highlight in the strip, so
// callers pair it with selectTab. Focus is given last, after the forms being left have been
// deactivated, because the nick-name form closes its keyboard at that point.
void InformationPanel::showTab(int tab)
{
    m_info->setActive(tab == 0, m_editing);
    m_nickName->setActive(tab == 1);
    setPasswordFormActive(tab != 0 && tab != 1);
    if (tab == 0 && m_editing)
        m_info->focusFirst();
    else if (tab != 0 && tab != 1)
        m_password->focusFirst();
}

void InformationPanel::setPasswordFormActive(bool on) { m_password->setActive(on); }

void InformationPanel::refreshShow()
{
    m_info->fillFromStore();
    m_nickName->setNickName(InformationManager::getInstance()->getNickName());
}

void InformationPanel::onSavedEvent() { m_info->storeToManager(); }

// One switch serves the popup and its forms, so the tags handled here must differ from each other
// across all the forms. The eye buttons of the password form have their own handler and do not
// come here.
void InformationPanel::menuCallback(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    const int tag = button->getTag();
    switch (tag) {
    case InformationInfoNode::kEditSaveTag:
        // One button with two roles: the first press opens the edit, the next one checks and
        // sends. When the checks fail m_editing stays true and the form remains open. Otherwise
        // editing ends as soon as the save is handed over, before its result is known.
        if (!m_editing) {
            m_editing = true;
            m_info->focusFirst();
        } else if (m_info->validate()) {
            m_editing = false;
            m_info->save();
        }
        m_info->setEditMode(m_editing);
        break;
    case InformationInfoNode::kCancelTag:
        m_editing = false;
        m_info->setEditMode(false);
        // Reads the stored values back, which discards what was typed.
        refreshShow();
        break;
    case InformationInfoNode::kGenderTag:
        if (m_editing)
            openGenderPicker(button);
        break;
    case InformationPwdNode::kSaveTag:
        if (m_password->validate()) {
            m_password->submit();
            schedule(scheduleSelector(&InformationPanel::onPasswordTimer), kTimerSeconds);
        }
        break;
    case InformationNickNameNode::kChangeTag:
        m_nickName->beginEdit();
        break;
    case InformationNickNameNode::kCancelTag:
        m_nickName->endEdit();
        break;
    case InformationNickNameNode::kSaveTag:
        if (m_nickName->submit())
            schedule(scheduleSelector(&InformationPanel::onNickTimer), kTimerSeconds);
        break;
    case kFirstTabTag:
    case kFirstTabTag + 1:
    case kFirstTabTag + 2:
        showTab(tag - kFirstTabTag);
        m_tabs->selectTab(tag - kFirstTabTag);
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

// Relies on each form's field tags forming one unbroken range, such as 30001 to 30003 for the
// passwords. The nick-name field is not handled here, as its own Enter callback reaches
// menuCallback directly.
void InformationPanel::onEnterKey(CCCursorTextField* field)
{
    if (field == nullptr)
        return;
    const int tag = field->getTag();
    if (tag >= InformationInfoNode::kNameTag && tag <= InformationInfoNode::kAddressTag)
        menuCallback(m_info->getSaveButton());
    else if (tag >= InformationPwdNode::kOldTag && tag <= InformationPwdNode::kRepeatTag)
        menuCallback(m_password->getSaveButton());
}

void InformationPanel::openGenderPicker(PanelButton* button)
{
    PopupLayer* layer = PopupLayer::getInstance();
    if (layer == nullptr || m_genderPicker != nullptr)
        return;
    const float s = Quorvan::UIScale;
    const int priority = PopuPanelBase::getDefaultTouchPriority();
    // The default touch priority is shared by all popups, so it is lowered just while the picker
    // is created: with this popup at -100, the picker is made under -120. It is restored before
    // the null check, so a failed creation leaves no trace.
    PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - kPickerPriorityStep);
    m_genderPicker = SelectGenderPanel::create(SkinDataBase::getCurColor(6),
                                               Size(button->getContentSize().width, kPickerHeight * s),
                                               [this](ScrollViewItem* row) { onGenderChosen(row); });
    PopuPanelBase::setDefaultTouchPriority(priority);
    if (m_genderPicker == nullptr)
        return;
    m_genderPicker->addShadowFrame();
    m_genderPicker->setAnchorPoint(Vec2(0, 1));
    m_genderPicker->setMaskShown(false);
    m_genderPicker->setOpener(this);
    // Clears the pointer however the picker is closed; while it is set, openGenderPicker refuses
    // to open another.
    m_genderPicker->setCloseCallback([this] { m_genderPicker = nullptr; });
    layer->addChild(m_genderPicker, getLocalZOrder() + kPickerZ);
    // The button's position is relative to its parent, so it is converted to world space for the
    // popup layer. The picker is anchored at its top left and lowered by the button's scaled
    // height: a button at y 300 that is 36 high puts the picker's top at 264.
    const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    m_genderPicker->setPosition(at.x, at.y - button->getContentSize().height * button->getScaleY());
    m_genderPicker->showPanel();
}

void InformationPanel::onGenderChosen(ScrollViewItem* row)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (m_genderPicker != nullptr) {
        // The member is cleared before hiding, because the close callback clears it too; the local
        // copy keeps the pointer usable for the call.
        SelectGenderPanel* picker = m_genderPicker;
        m_genderPicker = nullptr;
        picker->hidePanel();
    }
    if (row != nullptr)
        m_info->setGender(row->getTag());
}

void InformationPanel::onNickTimer(float)
{
    // A scheduled selector repeats, so unscheduling it on the first call makes this a single wait
    // of kTimerSeconds.
    unschedule(scheduleSelector(&InformationPanel::onNickTimer));
    m_nickName->endEdit();
}

void InformationPanel::onPasswordTimer(float)
{
    unschedule(scheduleSelector(&InformationPanel::onPasswordTimer));
    // Only Save has to come back, since submit left the fields in use.
    m_password->showSave();
}

// Uses the title, tabs and forms unchecked, so they must all have been built.
void InformationPanel::applySkin()
{
    PopuPanelBase::applySkin();
    m_tabs->applySkin();
    m_close->setImageColor(SkinDataBase::getCurColor(5));
    for (Scale9Sprite* strip : m_stripBackgrounds)
        strip->setColor(SkinDataBase::getCurColor(8));
    m_title->setColor(SkinDataBase::getCurColor(3));
    m_info->applySkin();
    m_nickName->applySkin();
    m_password->applySkin();
}
