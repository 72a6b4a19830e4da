#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MainScene.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr float kTitleHeight = 30;
constexpr float kFontSize = 14;
constexpr float kFunctionSide = 30;
constexpr float kToolSide = 50;
// The tools stand right of the group labels' column.
constexpr float kToolsX = 90;
constexpr float kGroupLabelX = 45;
constexpr uint8_t kFunctionOpacity = 150;
constexpr int kFunctionTipsMode = 4;
constexpr int kButtonZ = 5;
constexpr int kTextSlot = 5;
constexpr int kBackgroundSlot = 7;
constexpr int kHighlightSlot = 8;
constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";
// One label per row of five tools.
const char* const kGroupKeys[] = {"drawLine", "drawShape", "drawSection", "drawIcon", "drawText", "drawOther"};

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

std::string numbered(const char* format, int number)
{
    char text[48];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Both images of the button, and its tooltip.
void showState(PanelButton* button, const char* image, const char* tipKey)
{
    button->setNormalImage(image);
    button->setSelectedImage(image);
    button->setTipsInfo(tipKey, true);
}

}  // namespace

SelectDrawingToolPanel* SelectDrawingToolPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new SelectDrawingToolPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool SelectDrawingToolPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    setSwallowMode(kSwallowAll);
    if (LangLabelTTF* title =
            addTitle(Size(size.width, scaled(kTitleHeight)), "graphicalTools", true, scaled(kFontSize)))
        m_labels.push_back(title);

    m_lockButton = addFunctionButton(kLock, "locked_sel.png", "lockAll", size.width - scaled(100));
    m_showHideButton = addFunctionButton(kShowHide, "icon_see_sel.png", "hideAll", size.width - scaled(60));
    if (m_lockButton == nullptr || m_showHideButton == nullptr ||
        addFunctionButton(kDelete, "icon_del.png", "deleteAll", size.width - scaled(20)) == nullptr)
        return false;
    if (!addToolRows(size))
        return false;
    applySkin();
    return true;
}

PanelButton* SelectDrawingToolPanel::addFunctionButton(int tag, const char* image, const char* tipKey, float x)
{
    const float side = scaled(kFunctionSide);
    PanelButton* button =
        PanelButton::createWithFiles(image, image, SkinDataBase::getCurColor(kHighlightSlot), Size(side, side));
    if (button == nullptr)
        return nullptr;
    button->setImagePositionRatio(0.5f, 0.5f);
    if (Node* normal = button->getNormalImage())
        normal->setOpacity(kFunctionOpacity);
    button->setTipsMode(kFunctionTipsMode);
    button->setTipsInfo(tipKey, true);
    button->setUserFlag(true);
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(x, getContentSize().height - scaled(kTitleHeight) / 2);
    button->clickCallback = [this](PanelButton* sender) { onFunctionButton(sender); };
    addChild(button, kButtonZ);
    addChildButton(button);
    button->setEventsEnabled(false);
    return button;
}

bool SelectDrawingToolPanel::addToolRows(const Size& size)
{
    const float side = scaled(kToolSide);
    const float top = size.height - scaled(kTitleHeight);
    int place = 0;
    for (int tool = kFirstTool; tool <= kLastTool; ++tool) {
        // The alert line has a command of its own in the chart menu.
        if (tool == ChartWindow::kAlertTool)
            continue;
        const int row = place / kToolsPerRow;
        const int column = place % kToolsPerRow;
        ++place;
        PanelButton* button =
            PanelButton::createWithFiles(numbered("graphical_%d.png", tool), numbered("graphical_sel_%d.png", tool),
                                         SkinDataBase::getCurColor(kHighlightSlot), Size(side, side));
        if (button == nullptr)
            return false;
        button->setImagePositionRatio(0.5f, 0.5f);
        button->setTag(tool);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition((float(column) + 0.5f) * side + scaled(kToolsX), top - (float(row) + 0.5f) * side);
        button->setTipsInfo(numbered("graphical%d", tool), true);
        button->setUserFlag(true);
        button->clickCallback = [this](PanelButton* sender) { onToolButton(sender); };
        addChild(button, kButtonZ);
        addChildButton(button);
        button->setEventsEnabled(false);
        m_toolButtons.push_back(button);
    }

    for (size_t row = 0; row < std::size(kGroupKeys); ++row) {
        LangLabelTTF* label = LangLabelTTF::create(kGroupKeys[row], Quorvan::MainFontFile, scaled(kFontSize));
        Sprite* separator = Sprite::create();
        if (label == nullptr || separator == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(scaled(kGroupLabelX), top - (float(row) + 0.5f) * side);
        addChild(label);
        m_labels.push_back(label);
        separator->setTextureRect(Rect(0, 0, size.width, scaled(1)));
        separator->setAnchorPoint(Vec2(0, 0));
        separator->setPosition(0, top - float(row) * side);
        addChild(separator);
        m_separators.push_back(separator);
    }
    return true;
}

PanelButton* SelectDrawingToolPanel::getToolButton(int tool) const
{
    for (PanelButton* button : m_toolButtons)
        if (button->getTag() == tool)
            return button;
    return nullptr;
}

// ---- showing and hiding

void SelectDrawingToolPanel::showFor(ChartWindow* window)
{
    showPanel();
    m_window.reset(window);
    showDrawingState();
}

void SelectDrawingToolPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_window.reset(nullptr);
}

void SelectDrawingToolPanel::showDrawingState()
{
    ChartWindow* window = m_window.get();
    if (window == nullptr)
        return;
    if (window->areDrawingToolsVisible())
        showState(m_showHideButton, "icon_see_sel.png", "hideAll");
    else
        showState(m_showHideButton, "icon_no_see_sel.png", "showAll");
    if (window->areDrawingToolsLocked())
        showState(m_lockButton, "locked_sel.png", "unlockAll");
    else
        showState(m_lockButton, "unlocked_sel.png", "lockAll");
}

// ---- the buttons

void SelectDrawingToolPanel::onToolButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled(kHoverSound);
    const int tool = button->getTag();
    ChartWindow* window = m_window.get();
    if (window == nullptr || tool < kFirstTool || tool > kLastTool)
        return;
    window->startDrawingTool(tool);
    if (ShowTipsNode* tips = MainScene::getInstance()->getTips())
        tips->hideTips();
    hidePanel();
}

void SelectDrawingToolPanel::onFunctionButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled(kHoverSound);
    ChartWindow* window = m_window.get();
    if (window == nullptr)
        return;
    switch (button->getTag()) {
    case kLock:
        window->toggleDrawingToolsLocked();
        break;
    case kShowHide:
        window->toggleDrawingToolsVisible();
        break;
    case kDelete:
        window->clearDrawingTools();
        break;
    default:
        return;
    }
    showDrawingState();
}

// ---- skin

void SelectDrawingToolPanel::applySkin()
{
    PopuPanelBase::applySkin();
    for (Sprite* separator : m_separators)
        separator->setColor(SkinDataBase::getCurColor(kBackgroundSlot));
    std::vector<PanelButton*> buttons;
    for (EventBaseNode* node : getChildButtons())
        if (auto* button = dynamic_cast<PanelButton*>(node))
            buttons.push_back(button);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kHighlightSlot), 3);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kTextSlot), 4);
    for (Label* label : m_labels)
        label->setColor(SkinDataBase::getCurColor(kTextSlot));
}
