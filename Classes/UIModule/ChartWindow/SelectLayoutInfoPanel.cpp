/*
 * Runs the popup that applies a stored layout template to a chart pane. init builds the list
 * layout of the base first, then adds the period box with its caption, fills the list and skins
 * the result. Clicks arrive on two paths: onButton sorts the buttons by tag, while onRowClicked
 * looks the row's text up among the templates of SettingData and hands the match to the bound
 * ChartWindow. The tick is kept in the box itself and read through getApplyPeriod.
 */
#include "Classes/UIModule/ChartWindow/SelectLayoutInfoPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/TickBox.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kBoxSize = 25;
constexpr float kRowFromTop = 65;

}  // namespace

SelectLayoutInfoPanel* SelectLayoutInfoPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new SelectLayoutInfoPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool SelectLayoutInfoPanel::init(const Color3B& colour, const Size& size)
{
    const float s = Quorvan::UIScale;
    // The size arrives with the interface scale applied, and dividing gives points. At scale 2 a
    // width of 600 becomes 300, and the box below lands at x = (300 - 50) * 2 = 500.
    const float width = size.width / s;
    // The list area's corner is 10 points in at every interface scale.
    const Layout layout{"aplicationWindowTemplate", "clear_List", Vec2(width - 50, 35), Vec2(10 / s, 60),
                        Vec2(40, 80)};
    if (!initLayoutPanel(colour, size, layout, true))
        return false;
    const float y = getContentSize().height - kRowFromTop * s;
    LangLabelTTF* caption = addCaption(this, "cKLine", Vec2(40 * s, y), Vec2(0, 0.5f));
    m_box = TickBox::create(Size(kBoxSize * s, kBoxSize * s), "", kFontSize * s,
                            [this](PanelButton* button) { onButton(button); });
    if (caption == nullptr || m_box == nullptr)
        return false;
    caption->setTag(kApplyPeriodCaption);
    m_box->setTag(kApplyPeriodBox);
    m_box->setAnchorPoint(Vec2(0, 0.5f));
    m_box->setPosition((width - 50) * s, y);
    addChild(m_box, 1);
    addChildButton(m_box);
    fillList();
    applySkin();
    return true;
}

bool SelectLayoutInfoPanel::getApplyPeriod() const
{
    return TickBox::isTicked(m_box);
}

void SelectLayoutInfoPanel::setApplyPeriod(bool apply)
{
    TickBox::setTicked(m_box, apply);
}

void SelectLayoutInfoPanel::onButton(PanelButton* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender == nullptr)
        return;
    switch (sender->getTag()) {
    case kClose:
        hidePanel();
        break;
    case kBottom:
        SettingData::getInstance()->clearWindowTemplates();
        hidePanel();
        break;
    case kApplyPeriodBox:
        setApplyPeriod(!getApplyPeriod());
        break;
    default:
        break;
    }
}

void SelectLayoutInfoPanel::onRowClicked(ScrollViewItem* row)
{
    const std::vector<ChartLayoutTemplate>& templates = SettingData::getInstance()->getWindowTemplates();
    // With no templates the popup stays open. Otherwise a click hides it, even when no pane is
    // bound or no template matches.
    if (templates.empty())
        return;
    const std::string name = row != nullptr ? row->getText() : std::string();
    if (getChartWindow() != nullptr && !name.empty()) {
        auto found = std::find_if(templates.begin(), templates.end(),
                                  [&](const ChartLayoutTemplate& record) { return record.code == name; });
        if (found != templates.end()) {
            // A copy, so that the record does not depend on the settings' list, held here only by
            // reference, while the pane applies it. If two templates share a code, the first is
            // used.
            const ChartLayoutTemplate record = *found;
            getChartWindow()->applyLayoutTemplate(record, getApplyPeriod(), true);
        }
    }
    hidePanel();
}

void SelectLayoutInfoPanel::showPanel()
{
    LayoutTemplatePanel::showPanel();
    getList()->setTouchEnabled(true);
}

// The null test lets this run before init has made the box.
void SelectLayoutInfoPanel::applySkin()
{
    LayoutTemplatePanel::applySkin();
    // The skin redraws the box: its tick comes back from the box's own state.
    if (m_box != nullptr)
        setApplyPeriod(getApplyPeriod());
}
