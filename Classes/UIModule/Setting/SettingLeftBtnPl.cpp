/*
 * Lays out a column of tabs and keeps exactly one of them selected. Each tab carries its index as
 * its tag, which onTabClicked() turns into the new selection and a scroll request to the owner.
 * selectTab() goes through the same handler, with m_scrollOnSelect lowered for the length of the
 * call when the list should stay put. m_selectedIndex remembers the choice, so that applySkin()
 * can restore it after recolouring.
 */
#include "Classes/UIModule/Setting/SettingLeftBtnPl.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/Setting/SettingPanel.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kTabZOrder = 99;
constexpr float kTabHeight = 44;
constexpr float kTabPitch = 45;
constexpr float kCaptionX = 20;
constexpr float kTabInset = 2;

}  // namespace

SettingLeftBtnPl* SettingLeftBtnPl::create(SettingPanel* owner, const Size& size)
{
    auto* column = new SettingLeftBtnPl();
    return autoreleasedIf(column, column->init(owner, size));
}

bool SettingLeftBtnPl::init(SettingPanel* owner, const Size& size)
{
    if (!Node::init())
        return false;
    setContentSize(size);
    m_owner = owner;
    m_background = Scale9Sprite::createWithSpriteFrameName("bk.png");
    if (m_background == nullptr)
        return false;
    m_background->setContentSize(size);
    m_background->setAnchorPoint(Vec2(0, 0));
    m_background->setPosition(0, 0);
    addChild(m_background);
    const float s = Quorvan::UIScale;
    for (int i = 0; i < kTabs; ++i) {
        LangLabelButton* tab =
            LangLabelButton::createWithImages(kTabKeys[i], "fontColor", "fontColor", "popSelColor", true, kFontSize * s);
        if (tab == nullptr)
            return false;
        tab->setAnchorPoint(Vec2(0, 1));
        tab->setTag(i);
        tab->clickCallback = [this](Node* button) { onTabClicked(button); };
        addChild(tab, kTabZOrder);
        m_tabButtons.push_back(tab);
    }
    m_tabButtons.front()->setSelectedState(true);
    // Called once the tabs exist, since it is setSize() that gives them their size and place.
    setSize(size.width, size.height);
    applySkin();
    return true;
}

void SettingLeftBtnPl::setSize(float width, float height)
{
    const float s = Quorvan::UIScale;
    setContentSize(Size(width, height));
    if (m_background != nullptr)
        m_background->setContentSize(Size(width, height));
    // Tabs are 44 high at a pitch of 45, which leaves a gap of one point. At scale 1 in a column
    // 180 by 180, the tops lie at 180, 135, 90 and 45, and each tab is 176 wide.
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        m_tabButtons[i]->setFixedSize(Size(width - 2 * kTabInset * s, kTabHeight * s), kCaptionX * s);
        m_tabButtons[i]->setPosition(kTabInset * s, height - kTabPitch * float(i) * s);
    }
}

void SettingLeftBtnPl::onTabClicked(Node* button)
{
    if (button == nullptr)
        return;
    // Played before the tag is checked, and also when selectTab() makes the choice in place of a
    // press.
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    const int index = button->getTag();
    // A node whose tag is not a tab's index leaves the selection unchanged.
    if (index < 0 || size_t(index) >= m_tabButtons.size())
        return;
    m_selectedIndex = index;
    for (LangLabelButton* tab : m_tabButtons)
        tab->setSelectedState(false);
    m_tabButtons[size_t(index)]->setSelectedState(true);
    if (m_owner != nullptr && m_scrollOnSelect)
        m_owner->scrollToSection(index);
}

void SettingLeftBtnPl::selectTab(int index, bool scroll)
{
    // Tested before the flag is touched, so a wrong index cannot leave scrolling switched off.
    if (index < 0 || size_t(index) >= m_tabButtons.size())
        return;
    m_scrollOnSelect = scroll;
    onTabClicked(m_tabButtons[size_t(index)]);
    // Raised again straight away, as the next real press must scroll the list.
    m_scrollOnSelect = true;
}

void SettingLeftBtnPl::setButtonsEnabled(bool on)
{
    for (LangLabelButton* tab : m_tabButtons)
        tab->setEventsEnabled(on);
}

void SettingLeftBtnPl::applySkin()
{
    const auto skin = [](int slot) { return SkinDataBase::getCurColor(slot); };
    if (m_background != nullptr)
        m_background->setColor(skin(11));
    for (LangLabelButton* tab : m_tabButtons) {
        // Colour 3 stood too close to the column's own colour 11.
        tab->setTextColor(skin(10), skin(5));
        tab->setCaptionColor(skin(8));
        // Every tab is first set unselected in the new colours; the remembered one is selected
        // again after the loop.
        tab->setSelectedState(false);
    }
    if (size_t(m_selectedIndex) < m_tabButtons.size())
        m_tabButtons[size_t(m_selectedIndex)]->setSelectedState(true);
}
