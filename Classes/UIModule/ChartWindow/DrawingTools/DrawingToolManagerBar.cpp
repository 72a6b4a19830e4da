/*
 * Builds and drives the row of buttons that edits the selected drawing. buildPropertyBar makes the
 * bar, its icons and two pickers and leaves them hidden; fillPropertyBar then copies one drawing's
 * state into the icons and shows the bar. A press reaches onPropertyBarButton, which acts on
 * m_current at once or opens a picker, whose choice comes back through setSelectedColor or
 * setSelectedLineWidth. The bar has to be built before it is filled, hidden, enabled or disabled.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthPanel.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

namespace {

// The buttons of the property bar, by tag.
enum BarButton { kColorButton = 1, kWidthButton = 2, kLockButton = 3, kShowButton = 4, kDeleteButton = 5 };

constexpr float kBarX = 50;
constexpr float kBarY = 20;
constexpr float kBarWidth = 40;
constexpr float kBarHeight = 32;
constexpr uint8_t kBarOpacity = 120;
constexpr int kBarZOrder = 100;
constexpr int kPickerZOrder = 110;
constexpr int kBarTipsMode = 2;
constexpr int kButtonSkinSlot = 8;
constexpr int kPickerSkinSlot = 7;
constexpr int kIconSkinSlot = 5;
constexpr int kBackgroundSkinSlot = 4;
constexpr float kCaptionOpacity = 150;
constexpr float kIconX = 18;
constexpr int kIconZOrder = 10;
constexpr float kWidthIconScale = 0.36f;

struct ButtonLook {
    const char* image;
    float width;
    const char* tipsKey;
};

// The order must follow BarButton, because buttons are looked up by position as tag - 1:
// kLockButton is 3, so its look is entry 2, "locked_sel.png". The first two are wider and also
// carry an icon that shows the current choice.
constexpr ButtonLook kButtons[] = {
    {"show_sel.png", 46, "selectColor"},      {"show_sel.png", 46, "selectWidth"}, {"locked_sel.png", 32, "lock"},
    {"icon_see_sel.png", 32, "showHide"},     {"icon_del_sel.png", 32, "delete"},
};

// The index counts from 0 and the frame names from 1, padded to two digits: index 7 gives
// "color_08.png".
std::string colorFrame(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "color_%02d.png", index + 1);
    return name;
}

// Also one higher than the index, but without padding: index 0 gives "lineWidth_1.png".
std::string widthFrame(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "lineWidth_%d.png", index + 1);
    return name;
}

const char* lockFrame(bool locked)
{
    return locked ? "locked_sel.png" : "unlocked_sel.png";
}

const char* showFrame(bool visible)
{
    return visible ? "icon_see_sel.png" : "icon_no_see_sel.png";
}

}  // namespace

void DrawingToolManager::buildPropertyBar()
{
    const float s = Quorvan::UIScale;
    m_propertyBar = ToolsBar::create(Size(kBarWidth * s, kBarHeight * s), ToolsBar::kRow);
    if (m_propertyBar == nullptr)
        return;
    m_propertyBar->setAnchorPoint(Vec2::ZERO);
    m_propertyBar->setPosition(kBarX * s, kBarY * s);
    m_propertyBar->setOpacity(kBarOpacity);
    m_propertyBar->setTipsShown(kBarTipsMode);
    m_view->addChild(m_propertyBar, kBarZOrder);
    // The pickers have to exist before the button loop below, which hands each of them its owner
    // button.
    m_colorPicker = makePicker(true);
    m_widthPicker = makePicker(false);
    const Color3B& caption = SkinDataBase::getCurColor(kButtonSkinSlot);
    for (const ButtonLook& look : kButtons) {
        m_propertyBar->addTool(look.image, look.image, caption, Size(look.width * s, kBarHeight * s),
                               [this](PanelButton* button) { onPropertyBarButton(button->getTag()); }, look.tipsKey);
    }
    for (PanelButton* button : m_propertyBar->getTools())
        button->setTextOpacity(kCaptionOpacity);
    for (int tag : {kColorButton, kWidthButton}) {
        // Tags start at 1 and bar items at 0, so kWidthButton, 2, is item 1.
        PanelButton* button = m_propertyBar->getItem(tag - 1);
        if (button == nullptr)
            continue;
        // A picker that could not be made is passed over, and its button still gets an icon.
        if (SelectColorPanel* picker = tag == kColorButton ? m_colorPicker : m_widthPicker)
            picker->setOwnerButton(button);
        button->setImagePositionRatio(0.85f, 0.5f);
        // Starting frames only, "color_08.png" and "lineWidth_1.png"; fillPropertyBar replaces
        // them with those of the drawing it is given.
        Sprite* icon = Sprite::createWithSpriteFrameName(tag == kColorButton ? colorFrame(7) : widthFrame(0));
        if (icon == nullptr)
            continue;
        icon->setPosition(kIconX * s, button->getContentSize().height / 2);
        button->addChild(icon, kIconZOrder);
        // The icons are remembered for later frame changes. When a sprite could not be made its
        // pointer is not set here, which is why the users of both icons test for null.
        if (tag == kColorButton) {
            m_colorIcon = icon;
        } else {
            icon->setScale(kWidthIconScale);
            m_widthIcon = icon;
        }
    }
    // Comes after the loop because it tints the width icon, which does not exist earlier.
    applySkin();
    m_propertyBar->hideBar();
}

// Returns a hidden picker that is already a child of m_view, or null when creation fails. Its z
// order of 110 puts it above the bar at 100. Both kinds are handled through SelectColorPanel, so
// the callers need not tell them apart.
SelectColorPanel* DrawingToolManager::makePicker(bool colour)
{
    const float s = Quorvan::UIScale;
    const Color3B& frame = SkinDataBase::getCurColor(kPickerSkinSlot);
    SelectColorPanel* picker =
        colour ? SelectColorPanel::create(m_view, frame, Size(140 * s, 164 * s),
                                          [this](int index) { setSelectedColor(index); })
               : SelectLineWidthPanel::create(m_view, frame, Size(70 * s, 138 * s),
                                              [this](int index) { setSelectedLineWidth(index); });
    if (picker == nullptr)
        return nullptr;
    picker->setVisible(false);
    m_view->addChild(picker, kPickerZOrder);
    return picker;
}

// Tints whatever has been built so far and skips the rest. The colour icon is left out, so it
// keeps the colours of its own frame.
void DrawingToolManager::applySkin()
{
    if (m_widthIcon != nullptr)
        m_widthIcon->setColor(SkinDataBase::getCurColor(kIconSkinSlot));
    if (m_propertyBar != nullptr && m_propertyBar->getBackground() != nullptr)
        m_propertyBar->getBackground()->setColor(SkinDataBase::getCurColor(kBackgroundSkinSlot));
}

// Normal and selected get the same frame, so the picture tells the state of the drawing and not
// whether the button is pressed.
void DrawingToolManager::setButtonImage(int tag, const char* frameName)
{
    if (PanelButton* button = m_propertyBar->getItem(tag - 1)) {
        button->setNormalImage(frameName);
        button->setSelectedImage(frameName);
    }
}

void DrawingToolManager::fillPropertyBar(const DrawingBase& tool)
{
    if (m_colorIcon != nullptr)
        m_colorIcon->setSpriteFrame(colorFrame(tool.getColorIndex()));
    if (m_widthIcon != nullptr)
        m_widthIcon->setSpriteFrame(widthFrame(tool.getLineWidthIndex()));
    setButtonImage(kShowButton, showFrame(tool.isVisible()));
    setButtonImage(kLockButton, lockFrame(tool.isLocked()));
    m_propertyBar->showBar();
}

// The place is worked out again at each opening, before the panel shows.
void DrawingToolManager::showPicker(SelectColorPanel* picker)
{
    if (picker == nullptr)
        return;
    picker->placeAtOwnerButton();
    picker->showPanel();
}

void DrawingToolManager::onPropertyBarButton(int tag)
{
    // Without a selected drawing a press does nothing, not even the sound.
    if (m_current == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    switch (tag) {
    case kColorButton: showPicker(m_colorPicker); break;
    case kWidthButton: showPicker(m_widthPicker); break;
    case kLockButton:
        // The flag is flipped first and then read back, so the icon shows the state the drawing
        // really has.
        m_current->setLocked(!m_current->isLocked());
        setButtonImage(tag, lockFrame(m_current->isLocked()));
        m_current->showSelectedLook(true, false);
        break;
    case kShowButton:
        m_current->setVisible(!m_current->isVisible());
        setButtonImage(tag, showFrame(m_current->isVisible()));
        break;
    case kDeleteButton: deleteSelected(); break;
    default: return;
    }
    // A deleted drawing must not be queued as modified, so delete is left out. An unknown tag has
    // already returned above without marking or redrawing.
    if (tag != kDeleteButton) {
        m_changed = true;
        markModified();
    }
    redraw();
}

// The index is stored on DrawingBase even when nothing is selected. The icon changes only if the
// selected drawing accepts the index, and is then read back from the drawing.
void DrawingToolManager::setSelectedColor(int index)
{
    DrawingBase::setCurrentColorIndex(index);
    if (m_current != nullptr && m_current->setColorIndex(index) && m_colorIcon != nullptr)
        m_colorIcon->setSpriteFrame(colorFrame(m_current->getColorIndex()));
    redraw();
}

void DrawingToolManager::setSelectedLineWidth(int index)
{
    DrawingBase::setCurrentLineWidthIndex(index);
    if (m_current != nullptr && m_current->setLineWidthIndex(index) && m_widthIcon != nullptr)
        m_widthIcon->setSpriteFrame(widthFrame(m_current->getLineWidthIndex()));
    redraw();
}

// Also closes whatever was opened from the bar: a visible picker, and the text input when there is
// a scene to ask.
void DrawingToolManager::hidePropertyBar()
{
    m_propertyBar->hideBar();
    for (SelectColorPanel* picker : {m_colorPicker, m_widthPicker})
        if (picker != nullptr && picker->isVisible())
            picker->hidePanel();
    if (WorldScene::exists())
        WorldScene::getInstance()->closeDrawingTextInput();
}

// Drawings lose their selected look here, but m_current is left as it is.
void DrawingToolManager::disablePropertyBar()
{
    m_propertyBar->setButtonsEnabled(false);
    for (DrawingBase* tool : m_tools)
        tool->showSelectedLook(false, false);
}

void DrawingToolManager::enablePropertyBar()
{
    // A hidden bar is left alone, so its buttons keep their disabled state.
    if (m_propertyBar->isVisible())
        m_propertyBar->setButtonsEnabled(true);
}
