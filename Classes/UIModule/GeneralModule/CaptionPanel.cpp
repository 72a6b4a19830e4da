/*
 * Builds the row of window buttons, switches between buttons that share a place, and turns clicks
 * into calls on the window. init creates the buttons and then colours them, assuming a window that
 * is not maximised; onEnter later asks the window and corrects the row. Clicks arrive at
 * onButtonClick, which picks the action by the button's tag. A button can be absent, so what
 * getButton returns is checked for null before use.
 */
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/FloaterControl.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/window/GLViewImpl.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"

using namespace engine;

namespace {

constexpr float kButtonWidth = 45;
constexpr float kButtonHeight = 25;
constexpr int kButtonZ = 1;
constexpr int kHoverFrameSkinSlot = 8;
constexpr int kImageSkinSlot = 5;
constexpr int kFrameSkinSlot = 9;
constexpr int kNormalImageSkinSlot = 10;
constexpr int kFloaterOnSkinSlot = 4;

void setShown(PanelButton* button, bool shown)
{
    if (button)
        button->setVisible(shown);
}

}  // namespace

CaptionPanel* CaptionPanel::create()
{
    auto* panel = new CaptionPanel();
    return autoreleasedIf(panel, panel->init());
}

bool CaptionPanel::init()
{
    if (!Node::init())
        return false;
    // Each x is a right edge, because the buttons are anchored at their lower right corner. With a
    // UIScale of 1, close ends at 0, maximise and restore at -45 and minimise at -90, while the
    // floating-window and both keep-on-top buttons share -135, where visibility decides which of
    // them is seen.
    const float step = kButtonWidth * Quorvan::UIScale;
    addButton(kClose, "captionClose.png", 0, true);
    addButton(kMaximize, "captionMax.png", -step, true);
    addButton(kRestore, "captionRestore.png", -step, false);
    addButton(kMinimize, "captionMin.png", -2 * step, true);
    addButton(kFloater, "ic_floater.png", -3 * step, false);
    addButton(kKeepOnTop, "btnTop.png", -3 * step, true);
    addButton(kKeepOnTopSelected, "btnTop_sel.png", -3 * step, false);
    showRestoreButton(true);
    applySkin();
    return true;
}

void CaptionPanel::addButton(int tag, const char* image, float x, bool visible)
{
    const Color3B frame = SkinDataBase::getInstance()->getCurSkinColor()[kHoverFrameSkinSlot];
    const float scale = Quorvan::UIScale;
    // The same picture serves both image states, so only the colours from applySkin tell them
    // apart.
    PanelButton* button =
        PanelButton::createWithFiles(image, image, frame, Size(kButtonWidth * scale, kButtonHeight * scale));
    if (!button)
        return;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(1, 0));
    button->setImagePositionRatio(0.5f, 0.5f);
    button->setPosition(x, 0);
    button->setVisible(visible);
    button->clickCallback = [this](PanelButton* clicked) { onButtonClick(clicked); };
    addChild(button, kButtonZ);
    m_buttons.push_back(button);
}

PanelButton* CaptionPanel::getButton(int tag) const
{
    for (PanelButton* button : m_buttons) {
        if (button->getTag() == tag)
            return button;
    }
    return nullptr;
}

void CaptionPanel::onEnter()
{
    Node::onEnter();
    updateMaximizeButton();
}

GLViewImpl* CaptionPanel::window() const
{
    return dynamic_cast<GLViewImpl*>(getGLView());
}

void CaptionPanel::updateMaximizeButton()
{
    GLViewImpl* view = window();
    // Without a desktop window the row shows maximise, as it does for a window that is not
    // maximised.
    showRestoreButton(!(view && view->isMaximized()));
}

void CaptionPanel::showRestoreButton(bool maximizeShown)
{
    setShown(getButton(kMaximize), maximizeShown);
    setShown(getButton(kRestore), !maximizeShown);
}

void CaptionPanel::showTopButton(bool topShown)
{
    setShown(getButton(kKeepOnTop), topShown);
    setShown(getButton(kFloater), !topShown);
}

void CaptionPanel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // The order matters: the first pass colours the normal images too, and the third overwrites
    // them. The floating-window button comes last so that its colour wins while the setting is on;
    // once it is off, the passes alone give the button its ordinary colours back.
    PanelButton::colorButtons(m_buttons, skin[kImageSkinSlot], 4);
    PanelButton::colorButtons(m_buttons, skin[kFrameSkinSlot], 3);
    PanelButton::colorButtons(m_buttons, skin[kNormalImageSkinSlot], 1);
    PanelButton* floater = getButton(kFloater);
    if (floater && SettingData::getInstance()->showFloatingWindow.get())
        floater->setImageColor(skin[kFloaterOnSkinSlot]);
}

void CaptionPanel::onButtonClick(PanelButton* button)
{
    GLViewImpl* view = window();
    switch (button->getTag()) {
    case kClose:
        // In a sub-window, close hides the mini window, if there is one, and leaves the view's
        // onClose alone.
        if (view && view->isSubWindow()) {
            if (WidgetMiniWindow* mini = WidgetNeighbours::miniWindow())
                mini->hide();
        } else if (view) {
            view->onClose();
        }
        break;
    case kMaximize:
        if (view)
            view->maximize();
        // The row switches at once, without asking the window whether it really was maximised.
        showRestoreButton(false);
        break;
    case kRestore:
        if (view)
            view->restore();
        showRestoreButton(true);
        break;
    case kMinimize:
        if (view)
            view->minimize();
        break;
    case kKeepOnTop:
        setShown(getButton(kKeepOnTopSelected), true);
        setShown(getButton(kKeepOnTop), false);
        if (view && view->getWindow())
            wndSetWindowFloating(view->getWindow(), true);
        break;
    case kKeepOnTopSelected:
        setShown(getButton(kKeepOnTop), true);
        setShown(getButton(kKeepOnTopSelected), false);
        if (view && view->getWindow()) {
            wndSetWindowFloating(view->getWindow(), false);
            // The drop shadow goes back directly below its window.
            WindowShadow* shadow = view->getShadow();
            if (shadow && shadow->getWindow())
                shadow->placeBelow(view->getWindow());
        }
        break;
    case kFloater:
        // The result of floaterShow must be stored before applySkin runs, which reads the setting
        // to choose the button's colour.
        SettingData::getInstance()->showFloatingWindow.set(floaterShow(false));
        applySkin();
        break;
    default: break;
    }
}
