/*
 * Builds a popup with a grid of drawing tools and three command buttons in the title bar, which
 * act on the window given to showFor. A tool press arrives in onChoice, which starts the tool and
 * closes the popup. A command press arrives in onFunctionButton, which leaves it open and
 * refreshes the buttons. Whether drawings are visible or locked is known to the window alone;
 * showDrawingState reads it again after a command and at each showing, so the panel holds no copy
 * that could go stale.
 */
#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MainScene.h"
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
// One label per row of five tools.
const char* const kGroupKeys[] = {"drawLine", "drawShape", "drawSection", "drawIcon", "drawText", "drawOther"};

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

// The format must take exactly one int. Results beyond 47 characters are cut, so longer names need
// a larger buffer.
std::string numbered(const char* format, int number)
{
    char text[48];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// A square button of the images, centred in it, with the tooltip; its
// input stays off until the picker shows.
PanelButton* squareButton(const std::string& image, const std::string& selectedImage, float side,
                          const std::string& tipKey)
{
    PanelButton* button = PanelButton::createWithFiles(image, selectedImage, SkinDataBase::getCurColor(kHighlightSlot),
                                                       Size(side, side));
    if (button == nullptr)
        return nullptr;
    button->setImagePositionRatio(0.5f, 0.5f);
    button->setTipsInfo(tipKey, true);
    button->setUserFlag(true);
    button->setEventsEnabled(false);
    return button;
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
    if (!initTitled(colour, size, "graphicalTools"))
        return false;
    setSwallowMode(kSwallowAll);
    // The title takes the labels' colour rather than the popups' title colour.
    if (LangLabelTTF* title = getTitleLabel())
        addLabel(title);

    // The three centres are 40 points apart, and buttons 30 points wide leave gaps of 10 between
    // them.
    m_lockButton = addFunctionButton(kLock, "locked_sel.png", "lockAll", size.width - scaled(100));
    m_showHideButton = addFunctionButton(kShowHide, "icon_see_sel.png", "hideAll", size.width - scaled(60));
    m_deleteButton = addFunctionButton(kDelete, "icon_del.png", "deleteAll", size.width - scaled(20));
    // The tool rows are not even started when a command button is missing, because the tests stop
    // at the first failure.
    if (m_lockButton == nullptr || m_showHideButton == nullptr || m_deleteButton == nullptr || !addToolRows(size))
        return false;
    // Runs after the rows are built, so that the new buttons, labels and separators get their
    // colours before the first showing.
    applySkin();
    return true;
}

PanelButton* SelectDrawingToolPanel::addFunctionButton(int tag, const char* image, const char* tipKey, float x)
{
    PanelButton* button = squareButton(image, image, scaled(kFunctionSide), tipKey);
    if (button == nullptr)
        return nullptr;
    // Dims the normal image alone, to 150 of 255; the selected image is left as it is.
    if (Node* normal = button->getNormalImage())
        normal->setOpacity(kFunctionOpacity);
    button->setTipsMode(kFunctionTipsMode);
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Vertically centred in the title bar: at scale 1, 15 below the panel's top edge.
    button->setPosition(x, getContentSize().height - scaled(kTitleHeight) / 2);
    // Not a choice: the command tags overlap the tools'.
    button->clickCallback = [this](PanelButton* pressed) {
        if (acceptPress(pressed))
            onFunctionButton(pressed);
    };
    addChild(button, kButtonZ);
    // applySkin takes the buttons it colours from the child buttons, so one left out here would
    // miss its skin colours.
    addChildButton(button);
    return button;
}

bool SelectDrawingToolPanel::addToolRows(const Size& size)
{
    const float side = scaled(kToolSide);
    const float top = size.height - scaled(kTitleHeight);
    // Counts the buttons placed, not the tool numbers, so the skipped alert tool leaves no hole in
    // the grid.
    int place = 0;
    for (int tool = kFirstTool; tool <= kLastTool; ++tool) {
        // The alert line has a command of its own in the chart menu.
        if (tool == ChartWindow::kAlertTool)
            continue;
        // With five tools a row, place 7 falls in row 1, column 2, both counted from 0.
        const int row = place / kToolsPerRow;
        const int column = place % kToolsPerRow;
        ++place;
        // Images and tooltip key are built from the tool's number, not its place, so a tool keeps
        // its own when the grid shifts.
        PanelButton* button = squareButton(numbered("graphical_%d.png", tool), numbered("graphical_sel_%d.png", tool),
                                           side, numbered("graphical%d", tool));
        // At scale 1, row 1 and column 2 give x = 2.5 x 50 + 90 = 215 and y = top - 75.
        const Vec2 centre((float(column) + 0.5f) * side + scaled(kToolsX), top - (float(row) + 0.5f) * side);
        // The tag is the tool number itself, which onChoice hands to the window unchanged.
        if (!addChoice(button, tool, Vec2(0.5f, 0.5f), centre, kButtonZ))
            return false;
    }

    // Labels are matched to tools purely by row. Adding or skipping a tool moves the later ones
    // along and can put them beside the wrong label, so the tool order and kGroupKeys must change
    // together.
    for (size_t row = 0; row < std::size(kGroupKeys); ++row) {
        LangLabelTTF* label = LangLabelTTF::create(kGroupKeys[row], Quorvan::MainFontFile, scaled(kFontSize));
        Sprite* separator = Sprite::create();
        if (label == nullptr || separator == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The same height formula as for the tools, which keeps a label level with its row.
        label->setPosition(scaled(kGroupLabelX), top - (float(row) + 0.5f) * side);
        addChild(label);
        addLabel(label);
        separator->setTextureRect(Rect(0, 0, size.width, scaled(1)));
        separator->setAnchorPoint(Vec2(0, 0));
        // The upper edge of the row; row 0 has its line directly under the title bar.
        separator->setPosition(0, top - float(row) * side);
        addChild(separator);
        m_separators.push_back(separator);
    }
    return true;
}

// ---- showing

void SelectDrawingToolPanel::showFor(ChartWindow* window)
{
    showPanel();
    // Set before showDrawingState, which would otherwise return early or read the state of the
    // previous window.
    setTarget(window);
    showDrawingState();
}

void SelectDrawingToolPanel::showDrawingState()
{
    ChartWindow* window = getTarget();
    if (window == nullptr)
        return;
    // The image shows the present state while the tooltip names what a press will do: visible
    // drawings have the open eye and "hideAll".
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

void SelectDrawingToolPanel::onChoice(PanelButton* button)
{
    ChartWindow* window = getTarget();
    if (window == nullptr)
        return;
    window->startDrawingTool(button->getTag());
    // The tooltip belongs to the main scene, not to this panel, so closing the panel is not relied
    // on to take it away.
    if (ShowTipsNode* tips = MainScene::getInstance()->getTips())
        tips->hideTips();
    hidePanel();
}

void SelectDrawingToolPanel::onFunctionButton(PanelButton* button)
{
    ChartWindow* window = getTarget();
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
        // An unknown tag changes nothing in the window, so the refresh below is skipped.
        return;
    }
    // Asks the window again instead of assuming the result of the command.
    showDrawingState();
}

// ---- skin

void SelectDrawingToolPanel::applySkin()
{
    // The base goes first so that the colours set below are the ones that remain.
    ChartOptionPanel::applySkin();
    for (Sprite* separator : m_separators)
        separator->setColor(SkinDataBase::getCurColor(kBackgroundSlot));
    std::vector<PanelButton*> buttons;
    // The child buttons are held as EventBaseNode; those that are not a PanelButton cannot go to
    // colorButtons and are left out.
    for (EventBaseNode* node : getChildButtons())
        if (auto* button = dynamic_cast<PanelButton*>(node))
            buttons.push_back(button);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kHighlightSlot), 3);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kTextSlot), 4);
}
