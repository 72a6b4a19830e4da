/*
 * Stacks buttons along one direction and resizes itself, its background and its clipping shape to
 * fit them. Adding a button appends it to the shared list, sums the lengths of all buttons and
 * runs the layout, which places each one again. Buttons made from image names are also kept in a
 * second list, so that a skin change recolours their images as well as their caption frames. The
 * stencil and background must exist before the first layout, so init comes before any button.
 */
#include "Classes/UIModule/GeneralModule/ToolsBar.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kBackgroundSlot = 7;
constexpr int kCaptionFrameSlot = 8;
constexpr int kImageSlot = 5;
constexpr int kCaptionFrames = 3;
constexpr int kBothImages = 4;

}  // namespace

ToolsBar* ToolsBar::create(const Size& size, int orientation)
{
    auto* bar = new ToolsBar();
    return autoreleasedIf(bar, bar->init(size, orientation));
}

bool ToolsBar::init(const Size& size, int orientation)
{
    if (!ClippingNode::init())
        return false;
    m_barSize = size;
    m_orientation = orientation;
    setInverted(false);
    // The stencil cuts by alpha: where its image is more transparent than this, the content is
    // hidden, so the bar follows the image's shape and not its rectangle.
    setAlphaThreshold(0.5f);
    m_stencilImage = Scale9Sprite::createWithSpriteFrameName("btnGray.png");
    if (!m_stencilImage)
        return false;
    m_stencil = Node::create();
    m_stencil->setPosition(0, 0);
    m_stencil->setAnchorPoint(Vec2::ZERO);
    // Anchored at the bottom left like the background, so both cover the same area from the bar's
    // origin.
    m_stencilImage->setPreferredSize(size);
    m_stencilImage->setAnchorPoint(Vec2::ZERO);
    m_stencil->addChild(m_stencilImage);
    setStencil(m_stencil);
    // Has no size of its own yet; layout gives it one.
    m_background = Sprite::create();
    m_background->setAnchorPoint(Vec2::ZERO);
    addChild(m_background);
    applySkin();
    return true;
}

void ToolsBar::addTool(const std::string& normalName, const std::string& selectedName, const Color3B& captionColour,
                       const Size& size, const PanelButton::Callback& callback, const std::string& tipsKey)
{
    PanelButton* button = PanelButton::createWithFiles(normalName, selectedName, captionColour, size);
    if (!button)
        return;
    button->setImagePositionRatio(0.5f, 0.5f);
    // Coloured here for the current skin; later skins reach it through m_coloredTools.
    button->setImageColor(SkinDataBase::getInstance()->getCurSkinColor()[kImageSlot]);
    m_coloredTools.push_back(button);
    appendTool(button, callback, tipsKey);
}

void ToolsBar::appendTool(PanelButton* button, const PanelButton::Callback& callback, const std::string& tipsKey)
{
    if (!button)
        return;
    button->clickCallback = callback;
    // Tags start at 1 while getItem counts from 0, so getItem(0) returns the button tagged 1.
    button->setTag(int(m_tools.size()) + 1);
    button->setTipsMode(m_tipsShown);
    if (m_tipsShown && !tipsKey.empty())
        button->setTipsInfo(tipsKey, true);
    // The layout gives each button's centre.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(button);
    m_tools.push_back(button);
    // Summed afresh over all buttons, the new one included: three buttons 40 high make a column of
    // 120, as wide as m_barSize.
    float length = 0;
    for (PanelButton* tool : m_tools) {
        const Size& own = tool->getContentSize();
        length += m_orientation == kColumn ? own.height : own.width;
    }
    if (m_orientation == kColumn)
        layout(m_barSize.width, length);
    else
        layout(length, m_barSize.height);
}

PanelButton* ToolsBar::getItem(int index) const
{
    if (index < 0 || index >= int(m_tools.size()))
        return nullptr;
    return m_tools[index];
}

void ToolsBar::setButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    for (PanelButton* tool : m_tools)
        tool->setEventsEnabled(enabled);
}

void ToolsBar::showBar()
{
    setVisible(true);
    setButtonsEnabled(true);
}

void ToolsBar::hideBar()
{
    setVisible(false);
    setButtonsEnabled(false);
}

void ToolsBar::layout(float width, float height)
{
    const Size size(width, height);
    setContentSize(size);
    m_stencilImage->setPreferredSize(size);
    m_background->setTextureRect(Rect(0, 0, width, height));
    float passed = 0;
    for (PanelButton* tool : m_tools) {
        const Size& own = tool->getContentSize();
        if (m_orientation == kColumn) {
            // y grows upwards, so the column is filled from the height down: three buttons 40 high
            // in 120 get their centres at 100, 60 and 20.
            tool->setPosition(width / 2, height - (passed + own.height / 2));
            passed += own.height;
        } else if (m_orientation == kRow) {
            tool->setPosition(passed + own.width / 2, height / 2);
            passed += own.width;
        }
    }
}

void ToolsBar::setOpacity(uint8_t opacity)
{
    // The background is null until init has made it.
    if (m_background)
        m_background->setOpacity(opacity);
}

void ToolsBar::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (m_background)
        m_background->setColor(skin[kBackgroundSlot]);
    // Every button's caption frame follows the skin, but images only for those from addTool; a
    // button given to appendTool directly keeps its own image colours.
    PanelButton::colorButtons(m_tools, skin[kCaptionFrameSlot], kCaptionFrames);
    PanelButton::colorButtons(m_coloredTools, skin[kImageSlot], kBothImages);
}
