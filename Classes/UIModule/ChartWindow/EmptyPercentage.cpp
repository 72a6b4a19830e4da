/*
 * Turns two pushed numbers into a split bar with a tooltip of percentages. The numbers are kept,
 * so a change of size or colours can recompute the bars from them through setRatio. Layout decides
 * whether the pane is tall enough, and visibility combines that with the enabled flag. The tooltip
 * belongs to a shared tips node, so a flag records whether this gauge put it up.
 */
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr uint8_t kBarOpacity = 100;
constexpr int kUpColour = 1;
constexpr int kDownColour = 2;

// The language text with its two "%d" filled in order and "%%" as "%":
// the table's text is never used as a format.
std::string fillPercentages(const std::string& text, int first, int second)
{
    // Filling "%d%% / %d%%" with 60 and 40 gives "60% / 40%". A third "%d", an unknown pair or a
    // lone "%" at the end is copied as it stands.
    std::string out;
    int filled = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'd' && filled < 2)
            out += std::to_string(filled++ == 0 ? first : second);
        else if (next == '%')
            out += '%';
        else
            out.append({'%', next});
    }
    return out;
}

}  // namespace

EmptyPercentage* EmptyPercentage::create()
{
    auto* gauge = new EmptyPercentage();
    return autoreleasedIf(gauge, gauge->init());
}

EmptyPercentage::~EmptyPercentage()
{
    hideTooltip();
}

bool EmptyPercentage::init()
{
    if (!EventBaseNode::init())
        return false;
    m_redBar = Scale9Sprite::createWithSpriteFrameName("energyRed.png");
    m_greenBar = Scale9Sprite::createWithSpriteFrameName("energyGreen.png");
    // The other methods use both bars without testing them, so creation fails if either is
    // missing.
    if (m_redBar == nullptr || m_greenBar == nullptr)
        return false;
    // Anchored at its top edge, the red bar grows downwards, while the green one below grows up
    // from its bottom edge.
    m_redBar->setAnchorPoint(Vec2(0.5f, 1));
    m_redBar->setOpacity(kBarOpacity);
    m_greenBar->setAnchorPoint(Vec2(0.5f, 0));
    m_greenBar->setOpacity(kBarOpacity);
    addChild(m_redBar);
    addChild(m_greenBar);
    setColorsSwapped(SettingData::getInstance()->inverColor.get());
    return true;
}

void EmptyPercentage::setColorsSwapped(bool swapped)
{
    m_colorsSwapped = swapped;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    m_greenBar->setColor(skin[swapped ? kUpColour : kDownColour]);
    m_redBar->setColor(skin[swapped ? kDownColour : kUpColour]);
    setRatio(m_first, m_second);
}

void EmptyPercentage::setRatio(int32_t first, int32_t second)
{
    m_first = first;
    m_second = second;
    // Nothing pushed yet, or both sides empty: an even split rather than a
    // share of nothing.
    const double total = double(first) + double(second);
    // Doubles keep the sum and the product from overflowing 32 bits. The share is cut to a whole
    // number: 1 and 2 give 33, leaving 67 for the second.
    m_firstPercent = total > 0 ? int(double(first) * 100 / total) : 50;
    // Mixed signs can leave the range: -10 and 30 give -50, which becomes 0 against 100.
    m_firstPercent = std::clamp(m_firstPercent, 0, 100);
    m_secondPercent = 100 - m_firstPercent;
    const float height = getContentSize().height;
    const float width = kWidth * Quorvan::UIScale;
    m_redBar->setContentSize(Size(width, float(m_firstPercent) * height * 0.01f));
    m_greenBar->setContentSize(Size(width, float(m_secondPercent) * height * 0.01f));
}

void EmptyPercentage::layout(float /*width*/, float height)
{
    const float scale = Quorvan::UIScale;
    m_tallEnough = height > kMinPaneHeight * scale;
    // At scale 1 a pane of 300 gives min(81, 105) = 81 and one of 400 gives min(171, 140) = 140.
    // Low panes make the first term negative, hence the floor of 0 below.
    const float gaugeHeight = float(int(std::min((height - 210 * scale) * 0.9f, height * 0.35f)));
    const float width = kWidth * scale;
    setContentSize(Size(width, std::max(gaugeHeight, 0.0f)));
    setPosition(12 * scale, height * 0.5f + 10 * scale);
    m_redBar->setPosition(width * 0.5f, getContentSize().height);
    m_greenBar->setPosition(width * 0.5f, 0);
    refreshVisibility();
    // Runs last because the bar heights are shares of the content size set above.
    setRatio(m_first, m_second);
}

void EmptyPercentage::refreshVisibility()
{
    const bool shown = m_tallEnough && m_enabled;
    setVisible(shown);
    setMouseEnabled(shown);
    // A gauge that disappears under the pointer must take its tooltip along.
    if (!shown)
        hideTooltip();
}

bool EmptyPercentage::onMouseMoveAt(float x, float y)
{
    if (!isVisible())
        return false;
    return updateHover(x, y);
}

void EmptyPercentage::onMouseEnter()
{
    ShowTipsNode* tips = WidgetNeighbours::mainTips();
    if (tips == nullptr)
        return;
    // The text is fixed on entering; setRatio does not rewrite a tooltip already on show.
    tips->showTips(this, fillPercentages(LanguageDataBase::getText("emptyPercentage"), m_firstPercent, m_secondPercent),
                   kTooltipSide);
    m_tooltipShown = true;
}

void EmptyPercentage::onMouseLeave()
{
    hideTooltip();
}

void EmptyPercentage::hideTooltip()
{
    // Without this test, the gauge could close a tip that another widget is showing on the shared
    // node.
    if (!m_tooltipShown)
        return;
    m_tooltipShown = false;
    if (ShowTipsNode* tips = WidgetNeighbours::mainTips())
        tips->hideTips();
}
