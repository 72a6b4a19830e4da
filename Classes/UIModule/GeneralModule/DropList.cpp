/*
 * Shows the current choice on a button and opens a list panel of rows under it. Each create
 * function runs its own init, and all of them go through initButton, which builds the button and
 * the hidden panel. A click opens the panel; a picked row comes back through onItemClicked, which
 * closes the panel, copies the row's caption to the button, stores the index and then tells the
 * owner. The shown caption is either a language-key label or a plain one, each made on first use
 * and laid out again after each change.
 */
#include "Classes/UIModule/GeneralModule/DropList.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/core/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTriangle = "ic_triangle.png";
constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";
constexpr float kFontSize = 14;
constexpr int kShownZ = 5;
constexpr int kPanelZ = 5;
constexpr float kRowHeight = 36;
constexpr int kBackgroundSlot = 8;
constexpr int kTextSlot = 5;
constexpr int kTriangleSlot = 12;
constexpr int kTriangleHoverSlot = 13;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

// The new list holds one reference. A failed init gives it up, which destroys the list and makes
// the caller see null; a good one hands it to the autorelease pool, so the caller must add or
// retain the list to keep it.
template <typename Init>
DropList* made(DropList* list, Init init)
{
    if (!init(list)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

}  // namespace

DropList* DropList::create(const Color3B& panelColour, const Size& size, const IndexCallback& onSelect)
{
    return made(new DropList(), [&](DropList* list) { return list->init(panelColour, size, onSelect); });
}

DropList* DropList::createWithOwner(const Color3B& panelColour, const Size& size, int extraValue,
                                    const IndexExCallback& onSelectEx)
{
    return made(new DropList(),
                [&](DropList* list) { return list->initWithOwner(panelColour, size, extraValue, onSelectEx); });
}

DropList* DropList::createFull(const Color3B& panelColour, const Size& size, const Size& itemSize, bool skinned,
                               const IndexCallback& onSelect, const IndexCallback& onRemove)
{
    return made(new DropList(), [&](DropList* list) {
        return list->initFull(panelColour, size, itemSize, skinned, onSelect, onRemove);
    });
}

bool DropList::initWithOwner(const Color3B& panelColour, const Size& size, int extraValue,
                             const IndexExCallback& onSelectEx)
{
    // init is given a null callback, so a pick reaches the owner through m_onSelectEx alone, with
    // the extra value beside the index.
    m_onSelectEx = onSelectEx;
    m_extraValue = extraValue;
    return init(panelColour, size, nullptr);
}

bool DropList::init(const Color3B& panelColour, const Size& size, const IndexCallback& onSelect)
{
    if (!initButton(panelColour, size, "", Size(size.width, scaled(kRowHeight)), true))
        return false;
    // The triangle 15 points from the right edge.
    setImagePositionRatio((size.width - scaled(15)) / size.width, 0.5f);
    m_onSelect = onSelect;
    // Anchored by the middle of its top edge, the panel hangs centred with a 5-point gap below the
    // button.
    m_listPanel->setAnchorPoint(Vec2(0.5f, 1));
    m_listPanel->setPosition(size.width / 2, -scaled(5));
    applySkin();
    return true;
}

bool DropList::initFull(const Color3B& panelColour, const Size& size, const Size& itemSize, bool skinned,
                        const IndexCallback& onSelect, const IndexCallback& onRemove)
{
    if (!initButton(panelColour, size, "whiteFrame.png", itemSize, skinned))
        return false;
    m_onSelect = onSelect;
    m_onRemove = onRemove;
    // Its right edge under the button's right edge.
    m_listPanel->setAnchorPoint(Vec2(1, 1));
    m_listPanel->setPosition(size.width, 0);
    m_listPanel->setShowType(0);
    if (m_skinned)
        applySkin();
    return true;
}

bool DropList::initButton(const Color3B& panelColour, const Size& size, const std::string& backgroundName,
                          const Size& itemSize, bool skinned)
{
    // layoutShown uses this margin at the left and right ends of the button.
    m_textMargin = scaled(10);
    if (!initWithBackground(kTriangle, kTriangle, backgroundName, size))
        return false;
    m_skinned = skinned;
    clickCallback = [this](PanelButton*) { openList(); };
    // The cast drops fractions: a row of 36 points at scale 1.1 is 39.6 and becomes 39.
    m_listPanel = DropListPanel::create(panelColour, int(itemSize.width), int(itemSize.height), skinned);
    if (!m_listPanel)
        return false;
    m_listPanel->setOwner(this);
    // Goes through a lambda that looks up onPanelShown at each call, so the owner can set it after
    // the list is made.
    m_listPanel->onShown = [this](int state) {
        if (onPanelShown)
            onPanelShown(state);
    };
    addChild(m_listPanel, kPanelZ);
    // The panel starts hidden and with its input off, so its rows take no presses until the list
    // is opened.
    m_listPanel->setVisible(false);
    m_listPanel->setEventsEnabled(false);
    return true;
}

// Switching the button off also closes an open list, which would otherwise stay up without its
// button. The null test covers a call made before initButton has built the panel.
void DropList::setEventsEnabled(bool enabled)
{
    PanelButton::setEventsEnabled(enabled);
    // Closing a list that is not open would tell the owner of a close
    // that never was.
    if (!enabled && m_listPanel && m_listPanel->isVisible())
        m_listPanel->hidePanel();
}

void DropList::addItem(const std::string& key)
{
    // Used without a test, here and in the other item methods: the create functions return a list
    // only when its panel was made.
    m_listPanel->addKeyItem(key);
}

void DropList::addTextItem(const std::string& text)
{
    m_listPanel->addTextItem(text);
}

void DropList::addClosableItem(const std::string& text)
{
    m_listPanel->addClosableItem(text);
}

void DropList::removeAllItems()
{
    m_listPanel->removeAllItems();
}

// An empty or unknown name leaves the icon already shown in place; this method never takes one
// away.
void DropList::setIcon(const std::string& iconName)
{
    if (iconName.empty())
        return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(iconName);
    if (!frame)
        return;
    if (m_iconSprite) {
        m_iconSprite->setSpriteFrame(frame);
        return;
    }
    m_iconSprite = Sprite::createWithSpriteFrame(frame);
    if (m_iconSprite)
        addChild(m_iconSprite, kShownZ);
}

void DropList::setShowItem(const std::string& key, int alignment, const std::string& iconName)
{
    // The icon goes first because layoutShown needs its width to place the caption.
    setIcon(iconName);
    if (!m_captionKeyLabel) {
        m_captionKeyLabel = LangLabelTTF::create(key, Quorvan::MainFontFile, scaled(kFontSize));
        if (!m_captionKeyLabel)
            return;
        m_captionKeyLabel->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kTextSlot]);
        addChild(m_captionKeyLabel, kShownZ);
    } else {
        m_captionKeyLabel->setLangKey(key, true);
    }
    // Run on every change, since the centred and right-hand layouts place the icon by the width of
    // the new text.
    layoutShown(m_captionKeyLabel, alignment);
}

void DropList::setShowText(const std::string& text, int alignment, const std::string& iconName)
{
    setIcon(iconName);
    if (!m_captionLabel) {
        m_captionLabel = Label::create(text, Quorvan::MainFontFile, scaled(kFontSize));
        if (!m_captionLabel)
            return;
        m_captionLabel->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kTextSlot]);
        addChild(m_captionLabel, kShownZ);
    } else {
        m_captionLabel->setString(text);
    }
    layoutShown(m_captionLabel, alignment);
}

// Places the caption and the icon as a pair with 5 points between them. The centred and right-hand
// cases keep 30 points free at the right end, where init puts the triangle. The examples below
// take scale 1, a button 150 wide, a caption 40 wide and an icon 16 wide.
void DropList::layoutShown(Node* caption, int alignment)
{
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float m = m_textMargin;
    const float iw = m_iconSprite ? m_iconSprite->getContentSize().width : 0;
    const float captionWidth = caption->getContentSize().width;
    const float captionY = h / 2 + scaled(2);
    Vec2 iconAnchor(0, 0.5f);
    Vec2 iconPoint;
    switch (alignment) {
    case kAlignCentre: {
        // The middle is (150 - 30) / 2 = 60 and the shift (16 + 5) / 2 = 10.5, so the caption
        // spans 50.5 to 90.5. The icon's right edge is at 60 - 20 + 8 - 2.5 = 45.5 and its left at
        // 29.5, which centres the pair on 60.
        const float middle = (w - scaled(30)) / 2;
        const float shift = m_iconSprite ? (iw + scaled(5)) / 2 : 0;
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(middle + shift, captionY);
        iconAnchor = Vec2(1, 0.5f);
        iconPoint = Vec2(middle - captionWidth / 2 + iw / 2 - scaled(2.5f), h / 2);
        break;
    }
    case kAlignRight:
        caption->setAnchorPoint(Vec2(1, 0.5f));
        // The caption ends at 150 - 30 - 10 = 110 and begins at 70; the icon ends at 150 - 35 - 40
        // - 10 = 65.
        caption->setPosition(w - scaled(30) - m, captionY);
        iconAnchor = Vec2(1, 0.5f);
        iconPoint = Vec2(w - scaled(35) - captionWidth - m, h / 2);
        break;
    default:
        caption->setAnchorPoint(Vec2(0, 0.5f));
        // With the icon at 10 the caption begins at 10 + 16 + 5 = 31; without one it begins at the
        // margin, 10.
        caption->setPosition(m_iconSprite ? m + iw + scaled(5) : m, captionY);
        iconPoint = Vec2(m, h / 2);
        break;
    }
    if (m_iconSprite) {
        m_iconSprite->setAnchorPoint(iconAnchor);
        m_iconSprite->setPosition(iconPoint);
    }
}

void DropList::setTextColor(const Color3B& colour)
{
    if (m_captionKeyLabel)
        m_captionKeyLabel->setColor(colour);
}

void DropList::openList()
{
    playEffectIfEnabled(kHoverSound);
    m_listPanel->showPanel();
}

void DropList::onItemClicked(PanelButton* row)
{
    playEffectIfEnabled(kHoverSound);
    m_listPanel->hidePanel();
    // The row's caption is found by tag and tried as both label types. If it is neither, or
    // missing, the casts give null and the shown caption stays as it was, but the index is still
    // reported.
    Node* rowCaption = row->getChildByTag(DropListPanel::kCaptionTag);
    auto* keyCaption = dynamic_cast<LangLabelTTF*>(rowCaption);
    auto* textCaption = dynamic_cast<Label*>(rowCaption);
    if (m_captionKeyLabel && textCaption) {
        // A literal row leaves the caption detached from the language.
        if (keyCaption && keyCaption->getLangEntry())
            m_captionKeyLabel->setLangEntry(keyCaption->getLangEntry(), true);
        else
            m_captionKeyLabel->setPlainString(textCaption->getString());
    }
    if (m_captionLabel && textCaption)
        m_captionLabel->setString(textCaption->getString());
    // Stored before the callbacks run, so an owner that reads the selection inside one sees the
    // new index.
    m_selectedIndex = row->getTag();
    // The owner may take the list away in its first callback.
    retain();
    if (m_onSelect)
        m_onSelect(m_selectedIndex);
    if (m_onSelectEx)
        m_onSelectEx(m_selectedIndex, m_extraValue);
    release();
}

void DropList::onRemoveClicked(PanelButton* closeButton)
{
    // Only reports the close button's tag; no row is removed here, so that is left to the owner's
    // callback.
    playEffectIfEnabled(kHoverSound);
    if (m_onRemove)
        m_onRemove(closeButton->getTag());
}

void DropList::applySkin()
{
    // A list made without skinning keeps the colours it was given when the skin changes.
    if (!m_skinned)
        return;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setCaptionBgColor(Color4B::fromColor3B(skin[kBackgroundSlot], 255));
    // Either caption may not exist yet; one made later takes the text colour of the skin then in
    // force.
    if (m_captionKeyLabel)
        m_captionKeyLabel->setColor(skin[kTextSlot]);
    if (m_captionLabel)
        m_captionLabel->setColor(skin[kTextSlot]);
    setNormalImageColor(skin[kTriangleSlot]);
    setSelectedImageColor(skin[kTriangleHoverSlot]);
    m_listPanel->applySkin();
}
