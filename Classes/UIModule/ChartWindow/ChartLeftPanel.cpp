/*
 * Builds and runs the narrow column of buttons at the left of a chart pane: close and maximize at
 * the top, the three tools at the foot. init creates the buttons and then calls layout, which must
 * run again when the height changes, since it decides whether maximize has room. Visibility of the
 * top pair depends on whether the pane may have them, whether the pointer is near and whether
 * maximize fits, and passes through setTopButtonsVisible. Clicks are handed on to the scene or to
 * the popup layer.
 */
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";
// The tooltips of the column stand beside their buttons.
constexpr int kTipsMode = 3;
constexpr uint8_t kCaptionOpacity = 50;

struct ToolButton {
    int tag;
    const char* image;
    const char* tipKey;
};

// The order counts: setChartTypeIcon takes the first button for the chart type, buttonsBox expects
// three, and layout places the first one highest.
const ToolButton kToolButtons[] = {
    {ChartLeftPanel::kChartTypeTool, "chartType_sel_0.png", "chartType"},
    {ChartLeftPanel::kDrawingTool, "toolsBar_1.png", "graphicalTools"},
    {ChartLeftPanel::kIndicatorTool, "toolsBar_2.png", "indicators"},
};

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

}  // namespace

ChartLeftPanel* ChartLeftPanel::create(ChartWindow* pane, float height)
{
    auto* panel = new ChartLeftPanel();
    return autoreleasedIf(panel, panel->init(pane, height));
}

PanelButton* ChartLeftPanel::makeButton(const char* image, const char* background, float size, const char* tipKey)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithBackground(image, image, background, Size(size * s, size * s));
    if (button == nullptr)
        return nullptr;
    // A centred anchor makes the positions set in layout the centres of the buttons.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setTipsMode(kTipsMode);
    button->setTipsInfo(tipKey, true);
    addChild(button);
    return button;
}

bool ChartLeftPanel::init(ChartWindow* pane, float height)
{
    if (!Node::init())
        return false;
    const float s = Quorvan::UIScale;
    m_pane = pane;
    setAnchorPoint(Vec2::ZERO);
    m_closeButton = makeButton("close_stock.png", "whiteFrame.png", kWindowButtonSize, "btnClose");
    m_maximizeButton = makeButton("btn_max.png", "whiteFrame.png", kWindowButtonSize, "maxWindow");
    if (m_closeButton == nullptr || m_maximizeButton == nullptr)
        return false;
    m_closeButton->clickCallback = [this](PanelButton* sender) {
        if (sender != nullptr)
            onCloseClicked();
    };
    m_maximizeButton->clickCallback = [this](PanelButton* sender) {
        if (sender != nullptr)
            onMaximizeClicked();
    };
    // Must come before layout, which reads the close button's visibility and keeps it. The pair
    // therefore starts hidden.
    setTopButtonsVisible(false);
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        const ToolButton& entry = kToolButtons[i];
        PanelButton* button = makeButton(entry.image, "chart_btn_bg.png", kToolButtonSize, entry.tipKey);
        if (button == nullptr)
            return false;
        button->setTag(entry.tag);
        button->clickCallback = [this](PanelButton* clicked) {
            if (clicked != nullptr)
                onToolButton(clicked);
        };
        m_toolButtons.push_back(button);
    }
    layout(kWidth * s, height);
    applySkin();
    return true;
}

void ChartLeftPanel::layout(float /*width*/, float height)
{
    const float s = Quorvan::UIScale;
    setContentSize(Size(kWidth * s, height));
    const float x = kWidth * s / 2;
    const float top = height - 25 * s;
    const float foot = kWidth * s / 2;
    // The tools stand up from the foot 35 apart, close and maximise down
    // from the top 43 apart. A short pane (nine at a large interface scale)
    // has not the room: the five share it evenly while each keeps clear of
    // the next; a shorter one leaves maximise out rather than under a tool.
    float toolStep = 35 * s;
    float windowStep = 43 * s;
    m_maximizeFits = true;
    // Tests whether the gap between maximize and the highest tool is smaller than one tool step.
    // At scale 1 that is when top - foot is below 43 + 70 + 35 = 148.
    if (top - windowStep - (foot + 2 * toolStep) < toolStep) {
        // Five buttons have four gaps: with 120 between top and foot at scale 1 they stand 30
        // apart.
        toolStep = windowStep = (top - foot) / 4;
        if (toolStep < kMinimumStep * s) {
            m_maximizeFits = false;
            // Without maximize four buttons share three gaps, capped at the normal step: a
            // distance of 60 gives 20 instead of 15.
            toolStep = std::min(35 * s, (top - foot) / 3);
        }
    }
    m_closeButton->setPosition(x, top);
    m_maximizeButton->setPosition(x, top - windowStep);
    // The first tool stands highest: of three, index 0 is two steps above the foot and index 2 on
    // it.
    for (size_t i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setPosition(x, foot + toolStep * float(m_toolButtons.size() - 1 - i));
    // Applied again because m_maximizeFits may have changed. The close button's visibility stands
    // for the pair, as maximize can be hidden just for lack of room.
    setTopButtonsVisible(m_closeButton->isVisible());
}

Rect ChartLeftPanel::buttonsBox() const
{
    // Hidden while the pointer is elsewhere, the top buttons still take
    // their room.
    const bool top = m_topButtonsAllowed;
    return windowBoxOf({top ? m_closeButton : nullptr, top && m_maximizeFits ? m_maximizeButton : nullptr,
                        m_toolButtons.front(),
                        m_toolButtons[1], m_toolButtons.back()});
}

void ChartLeftPanel::setChartTypeIcon(int index)
{
    // An index outside the known chart types leaves the icon as it is, since its image name is
    // built from the number.
    if (index < 0 || index >= kChartTypes)
        return;
    const std::string image = "chartType_sel_" + std::to_string(index) + ".png";
    m_toolButtons.front()->setNormalImage(image);
    m_toolButtons.front()->setSelectedImage(image);
}

void ChartLeftPanel::setMaximizedIcon(bool maximized)
{
    const char* image = maximized ? "btn_min.png" : "btn_max.png";
    m_maximizeButton->setNormalImage(image);
    m_maximizeButton->setSelectedImage(image);
    m_maximizeButton->setTipsInfo(maximized ? "minWindow" : "maxWindow", true);
}

void ChartLeftPanel::setTopButtonsVisible(bool visible)
{
    m_closeButton->setVisible(visible);
    m_maximizeButton->setVisible(visible && m_maximizeFits);
}

void ChartLeftPanel::setTopButtonsAllowed(bool allowed)
{
    m_topButtonsAllowed = allowed;
    // Allowed buttons appear at once, without waiting for the pointer; the next hover change may
    // hide them again.
    setTopButtonsVisible(allowed);
}

void ChartLeftPanel::setTopButtonsHovered(bool hovered)
{
    // Hovering cannot bring back buttons the pane is not allowed.
    setTopButtonsVisible(hovered && m_topButtonsAllowed);
}

void ChartLeftPanel::onCloseClicked()
{
    playEffectIfEnabled(kHoverSound);
    if (WorldScene::exists())
        WorldScene::getInstance()->confirmCloseChartWindow(m_pane);
}

void ChartLeftPanel::onMaximizeClicked()
{
    playEffectIfEnabled(kHoverSound);
    toggleFullScreen();
}

void ChartLeftPanel::toggleFullScreen()
{
    if (m_pane == nullptr || !WorldScene::exists())
        return;
    WorldScene* world = WorldScene::getInstance();
    // In layout 0 there is no grid to return to, so a pane already in full screen stays there.
    if (isVisible() && m_pane->isMaximized() && world->isFullScreen() && world->getLayoutId() == 0)
        return;
    world->setFullScreenWindow(m_pane);
}

void ChartLeftPanel::onToolButton(PanelButton* button)
{
    const int tag = button->getTag();
    if (tag < kChartTypeTool || tag > kIndicatorTool)
        return;
    playEffectIfEnabled(kHoverSound);
    // The drawing tools can refuse a new action; the button is then not marked selected and no
    // panel opens.
    if (tag == kDrawingTool && m_pane != nullptr)
        if (KLineDrawingTools* tools = m_pane->getDrawingToolManager(); tools != nullptr && !tools->canStartAction())
            return;
    button->setSelected(true);
    const Size& size = button->getContentSize();
    const Vec2& anchor = button->getAnchorPoint();
    // Gives the lower right corner of the button, where the panel is to open. A 30 by 30 button
    // centred at (20, 50) yields (35, 35), which is then converted to world space.
    const Vec2 point = convertToWorldSpace(button->getPosition() +
                                           Vec2(anchor.x * size.width, -anchor.y * size.height));
    PopupLayer::getInstance()->showSelectPanel(tag, m_pane, point);
    if (m_pane != nullptr)
        m_pane->activate();
}

void ChartLeftPanel::applySkin()
{
    // A copy, so that adding the two window buttons does not make tools of them in m_toolButtons.
    std::vector<PanelButton*> buttons = m_toolButtons;
    buttons.push_back(m_closeButton);
    buttons.push_back(m_maximizeButton);
    for (PanelButton* button : buttons) {
        button->setImageColor(skinColour(5));
        button->setCaptionBgColor(Color4B::fromColor3B(skinColour(10), kCaptionOpacity));
        button->setNormalImageColor(skinColour(10));
    }
}
