/*
 * Builds a strip of tabs and keeps three parallel lists, in which one index gives a tab's button,
 * its stretched background and its caption. Tabs are added first; layout then picks the room
 * beside the captions from the strip's width, and placeTabs sets sizes and positions from it,
 * which a language change repeats at the same strip size. Colours reach the tabs through
 * setColors, which remembers them so that selectTab can recolour the captions of the old and the
 * new choice.
 */
#include "Classes/UIModule/GeneralModule/TabBgControl.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Scale9Sprite.h"

#include <cmath>

using namespace engine;

namespace {

constexpr int kBackgroundTag = 2;
constexpr int kBackgroundZ = 22;
constexpr int kCaptionTag = 20;
constexpr int kSelectedImageSlot = 7;
constexpr int kNormalImageSlot = 8;
constexpr int kSelectedCaptionSlot = 5;
constexpr int kNormalCaptionSlot = 10;
// Indexes into m_colors, in the order setColors stores it.
constexpr size_t kSelectedCaption = 2;
constexpr size_t kNormalCaption = 3;
// A tab's room beside its caption, and the least it gives up to before the
// tabs no longer fit their strip.
constexpr float kMargin = 70;
constexpr float kSmallestMargin = 24;
constexpr float kSmallestGap = 5;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

}  // namespace

TabBgControl* TabBgControl::create()
{
    auto* strip = new TabBgControl();
    return autoreleasedIf(strip, strip->init());
}

bool TabBgControl::init()
{
    if (!Sprite::init())
        return false;
    setOpacity(0);
    setAnchorPoint(Vec2::ZERO);
    // addTab reads the margin, so it needs a value before the first layout.
    m_margin = scaled(kMargin);
    return true;
}

void TabBgControl::onLanguageChanged()
{
    layout(getContentSize());
}

void TabBgControl::addTabs(const std::vector<std::string>& keys, int firstTag, const PanelButton::Callback& callback,
                           float fontSize)
{
    // The tag counts on from the tabs already there: with first tag 100 and two tabs present, the
    // next key gets 102.
    for (const std::string& key : keys)
        addTab(key, int(m_buttons.size()) + firstTag, callback, fontSize);
    applySkin();
}

bool TabBgControl::addTab(const std::string& key, int tag, const PanelButton::Callback& callback, float fontSize)
{
    const float height = getContentSize().height;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    PanelButton* button =
        PanelButton::createColorFrame(skin[kNormalImageSlot], skin[kSelectedImageSlot], Size(scaled(40), height));
    const float inset = scaled(16);
    Scale9Sprite* background =
        Scale9Sprite::createWithSpriteFrameName("ic_tab_bg2.png", Rect(inset, scaled(12), inset, scaled(12)));
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize == 0 ? scaled(14) : fontSize);
    // Nothing has been attached or listed yet, so a failure here leaves the three lists equally
    // long.
    if (!button || !background || !caption)
        return false;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->clickCallback = callback;
    addChild(button);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setTag(kBackgroundTag);
    button->addChild(background, kBackgroundZ);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setTag(kCaptionTag);
    background->addChild(caption);
    m_buttons.push_back(button);
    m_backgrounds.push_back(background);
    m_captions.push_back(caption);
    // sizeTab looks the tab up by index, so this follows the pushes; it replaces the 40 point
    // starting width.
    sizeTab(m_buttons.size() - 1, Size(caption->getContentSize().width + m_margin, height));
    return true;
}

Size TabBgControl::tabSize(size_t index) const
{
    // Rounded up so that caption and margin still fit: a caption of 61.3 with a margin of 70 gives
    // 132.
    return Size(std::ceil(m_margin + m_captions[index]->getContentSize().width),
                std::ceil(getContentSize().height));
}

void TabBgControl::sizeTab(size_t index, const Size& size)
{
    m_buttons[index]->setImageSize(size);
    m_backgrounds[index]->setPreferredSize(size);
    m_backgrounds[index]->setPosition(size.width / 2, size.height / 2);
    m_captions[index]->setPosition(size.width / 2, size.height / 2);
}

void TabBgControl::layout(const Size& size)
{
    if (m_buttons.empty())
        return;
    // tabSize reads the height back from the strip, so the strip takes its size before a tab is
    // measured.
    setTextureRect(Rect(0, 0, size.width, size.height));
    // Long captions (English ones) take less room beside them rather than
    // run past the strip's end.
    const float tabs = float(m_buttons.size());
    float captions = 0;
    for (const LangLabelTTF* caption : m_captions)
        captions += caption->getContentSize().width;
    // Starting from the full margin lets tabs narrowed earlier widen again when there is room.
    m_margin = scaled(kMargin);
    // At scale 1, three captions of 100 in a strip of 400 would need 510, so the margin becomes
    // floor((400 - 300 - 4 x 5) / 3) = 26; the tabs then take 378 and the gap is int(22 / 4) = 5.
    if (captions + tabs * m_margin > size.width)
        m_margin = std::max(scaled(kSmallestMargin),
                            std::floor((size.width - captions - (tabs + 1) * scaled(kSmallestGap)) / tabs));
    float sum = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Size tab = tabSize(i);
        m_buttons[i]->setImageSize(tab);
        sum += tab.width;
    }
    const float gap = size.width > sum ? float(int((size.width - sum) / float(m_buttons.size() + 1))) : 0;
    placeTabs(size, gap, gap);
}

void TabBgControl::placeTabs(const Size& size, float startX, float gap)
{
    if (gap == 0)
        gap = scaled(kSmallestGap);
    setTextureRect(Rect(0, 0, size.width, size.height));
    float x = startX;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Size tab = tabSize(i);
        sizeTab(i, tab);
        m_buttons[i]->setPosition(x + tab.width / 2, size.height / 2);
        // Cutting to a whole point keeps the next tab's left edge off fractions: a tab 96 wide at
        // 5 with a gap of 5 puts the next one at 106.
        x = float(int(m_buttons[i]->getPositionX() + tab.width / 2 + gap));
    }
}

void TabBgControl::setTabsEnabled(bool enabled)
{
    for (PanelButton* button : m_buttons)
        button->setEventsEnabled(enabled);
}

void TabBgControl::selectTab(int index)
{
    if (index < 0 || index >= int(m_buttons.size()))
        return;
    const bool recolour = m_colors.size() >= 4;
    // The old tab is released before the new one is locked, so choosing the same tab again leaves
    // it locked.
    if (m_selectedTab >= 0 && m_selectedTab < int(m_buttons.size())) {
        m_buttons[m_selectedTab]->setHoverLocked(false);
        if (recolour)
            m_captions[m_selectedTab]->setColor(m_colors[kNormalCaption]);
    }
    m_buttons[index]->setHoverLocked(true);
    if (recolour)
        m_captions[index]->setColor(m_colors[kSelectedCaption]);
    m_selectedTab = index;
}

void TabBgControl::setColors(const Color3B& selectedImage, const Color3B& normalImage, const Color3B& selectedCaption,
                             const Color3B& normalCaption)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setNormalImageColor(normalImage);
        m_backgrounds[i]->setColor(normalImage);
        m_buttons[i]->setSelectedImageColor(selectedImage);
        m_captions[i]->setColor(int(i) == m_selectedTab ? selectedCaption : normalCaption);
    }
    m_colors = {selectedImage, normalImage, selectedCaption, normalCaption};
    // Needs m_colors filled above; with no tab chosen the index is -1 and nothing happens.
    selectTab(m_selectedTab);
}

void TabBgControl::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColors(skin[kSelectedImageSlot], skin[kNormalImageSlot], skin[kSelectedCaptionSlot], skin[kNormalCaptionSlot]);
}
