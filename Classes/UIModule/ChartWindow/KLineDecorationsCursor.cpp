/*
 * Follows the pointer over a chart view. onPointer stores the cursor position and goes through
 * setCrosshairX to showBarInfo, which fills the time box, the bar text and the indicator panes'
 * value labels. Once those boxes have moved, keepLabelsClear works out anew which labels lie under
 * them. The cursor fields outlive the pointer event, as onAddAlert starts its drawing at the last
 * stored point. jumpToTime takes the same path without a pointer, after centring the view on a
 * bar.
 */
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Hide.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Repeat.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

constexpr float kButtonFadeSeconds = 0.3f;

}  // namespace

// ---- the cross-hair

void KLineDecorations::onPointer(const Vec2& point, bool inside)
{
    StockButtonPanel* tabs = StockButtonPanel::getInstance();
    if (tabs == nullptr || tabs->isDragging())
        return;
    KLineDrawingTools* tools = m_view.getToolManager();
    if (!inside) {
        onPointerLeft();
        return;
    }
    m_cursorX = point.x;
    m_cursorY = point.y;
    // Over an alert the price box gives way, and clearing m_cursorInside keeps a later showBarInfo
    // from bringing it back.
    if (tools != nullptr && tools->toolTypeAt(point) == kAlertTool) {
        m_priceBox->setVisible(false);
        m_cursorInside = false;
        keepLabelsClear();
        return;
    }
    // showBarInfo, reached through setCrosshairX, reads this flag and both cursor coordinates, so
    // all three are set before that call.
    m_cursorInside = true;
    setCrosshairX(point.x);
    char text[64];
    std::snprintf(text, sizeof text, priceFormat("%.2f").c_str(), double(m_view.yToPrice(point.y)));
    m_priceLabel->setString(text);
    showButtons(true);
    setInfoLabelVisible(true);
}

// The info label goes last because setInfoLabelVisible also runs keepLabelsClear, which has to see
// the time and price boxes already hidden.
void KLineDecorations::onPointerLeft()
{
    m_priceBox->setVisible(false);
    m_cursorInside = false;
    m_timeBox->setVisible(false);
    showButtons(false);
    setInfoLabelVisible(false);
}

void KLineDecorations::onClick(const Vec2& point)
{
    // A strip of 50 scaled units at the right edge takes clicks for vertical stretching. Elsewhere
    // a click asks the scene to flip the cross-hair setting; m_crosshairEnabled itself is not
    // changed here.
    if (point.x >= m_view.getContentSize().width - 50 * Quorvan::UIScale) {
        m_view.stretchVertically(-1);
        return;
    }
    if (WorldScene::exists())
        WorldScene::getInstance()->applyChartSetting(!m_crosshairEnabled);
}

void KLineDecorations::setCursorX(float x)
{
    m_cursorX = x;
}

void KLineDecorations::setCrosshairX(float x)
{
    int extra = 0;
    KLineNode* node = m_view.nodeAtX(x, &extra);
    uint32_t time = 0;
    // A non-zero extra is a distance in bars from the returned bar, so the time is counted on from
    // that bar. Without a node the time stays 0, which keeps the time box hidden.
    if (node != nullptr)
        time = extra == 0 ? node->time : DrawingKLine::timeAfterBars(node->time, m_view.getPeriod(), extra);
    showBarInfo(node, time);
}

void KLineDecorations::showBarInfo(KLineNode* node, uint32_t time)
{
    // Over another view only the host's bar info shows.
    if (m_view.isSuperimposed()) {
        m_infoLabel->setVisible(false);
        return;
    }
    const bool daily = ChartPeriods::isDaily(m_view.getPeriod());
    if (node != nullptr) {
        // Intraday times are shifted by the zone offset and read with gmtime_r, so the machine's
        // own zone does not enter; daily times stay unshifted and are read with localtime_r.
        // m_timeLabelTime keeps the last value formatted, so moving within one bar builds no new
        // string.
        const int64_t t = daily ? int64_t(time) : int64_t(time) + getTimeZoneOffset();
        if (t > 0 && uint32_t(t) != m_timeLabelTime) {
            const time_t at = time_t(t);
            std::tm fields{};
            if (daily)
                localtime_r(&at, &fields);
            else
                gmtime_r(&at, &fields);
            char date[32];
            std::strftime(date, sizeof date, daily ? "%Y/%m/%d" : "%Y/%m/%d %H:%M", &fields);
            m_timeLabelTime = uint32_t(t);
            m_timeLabel->setString(std::string(date) + " " + LanguageDataBase::getWeekDayText(fields.tm_wday));
        }
        setInfoText(node);
    } else {
        m_timeLabelTime = 0;
        setInfoText(nullptr);
    }
    if (m_pane != nullptr)
        for (IndicatorPane* indicator : m_pane->getIndicators()) {
            indicator->updateValueLabels(node);
            indicator->fitTitleRow();
        }
    m_timeBox->setPositionX(std::trunc(m_cursorX));
    m_timeBox->setVisible(time > 0 && node != nullptr);
    m_priceBox->setPosition(m_view.getContentSize().width, m_cursorY);
    m_priceBox->setVisible(m_cursorInside);
    keepLabelsClear();
}

// m_infoTime holds the time of the bar on show, so a repeated call for it returns at once. A null
// node resets that key and falls back to ask and bid, or to an empty text when they are off or
// there is no pane.
void KLineDecorations::setInfoText(KLineNode* node)
{
    char text[256];
    if (node != nullptr) {
        if (node->time == m_infoTime)
            return;
        m_infoTime = node->time;
        std::snprintf(text, sizeof text, m_barTemplate.c_str(), double(node->open), double(node->high),
                      double(node->low), double(node->close));
        m_infoLabel->setString(text);
        m_infoShowsBar = true;
        return;
    }
    m_infoTime = 0;
    m_infoShowsBar = false;
    if (!m_askBidShown || m_pane == nullptr) {
        m_infoLabel->setString("");
        return;
    }
    const QuoteRecord& quote = m_pane->getLastQuote();
    std::snprintf(text, sizeof text, m_askBidTemplate.c_str(), double(quote.ask), double(quote.bid));
    m_infoLabel->setString(text);
}

void KLineDecorations::refreshAskBid()
{
    // While a bar's prices are on show, a new quote must not overwrite them.
    if (!m_infoShowsBar)
        setInfoText(nullptr);
}

void KLineDecorations::setInfoLabelVisible(bool visible)
{
    if (visible)
        m_infoLabel->setPosition(50 * Quorvan::UIScale, 55 * Quorvan::UIScale);
    m_infoLabel->setVisible(visible);
    keepLabelsClear();
}

// ---- the four buttons and the add-alert button

void KLineDecorations::setButtonsHidden(bool hidden)
{
    // The flag only blocks showing: clearing it brings nothing back until showButtons(true) is
    // called again, as onPointer does.
    m_buttonsHidden = hidden;
    if (hidden)
        showButtons(false);
}

void KLineDecorations::showButtons(bool show)
{
    if (show && (m_buttonsHidden || m_buttonsShown))
        return;
    if (!show && !m_buttonsShown)
        return;
    m_buttonsShown = show;
    for (PanelButton* button : m_buttons) {
        if (button == nullptr)
            continue;
        // A fade-out still running ends in Hide, which would take away a button that has just been
        // shown again, so the old action is stopped first.
        button->stopActionByTag(kButtonFadeTag);
        Action* fade = nullptr;
        if (show) {
            button->setOpacity(0);
            button->setVisible(true);
            fade = FadeTo::create(kButtonFadeSeconds, 255);
        } else {
            fade = Sequence::createWithTwoActions(FadeTo::create(kButtonFadeSeconds, 0), Hide::create());
        }
        // Clicks are cut off when the fade-out starts, not when it ends.
        button->setEventsEnabled(show);
        fade->setTag(kButtonFadeTag);
        button->runAction(fade);
    }
}

void KLineDecorations::onViewButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    m_view.onViewAction(button->getTag(), true);
    if (m_pane != nullptr)
        m_pane->activate();
}

void KLineDecorations::onAddAlert(PanelButton* /*button*/)
{
    KLineDrawingTools* tools = m_view.getToolManager();
    if (m_pane == nullptr || tools == nullptr || !PriceAlertLimit::mayAdd())
        return;
    tools->startDrawing(kAlertTool);
    // The press is fed in at the stored cursor position rather than the button's, so the alert
    // starts at the cross-hair.
    tools->onMouseDown(Vec2(m_cursorX, m_cursorY));
}

void KLineDecorations::initAlertsOnce()
{
    KLineDrawingTools* tools = m_view.getToolManager();
    // The flag is set only once the tools exist and the warnings are loaded, so calls made too
    // early do nothing and a later one can still succeed.
    if (m_alertsInited || tools == nullptr || FavoritesData::getInstance()->getWarningsLoaded() == 0)
        return;
    m_alertsInited = true;
    tools->initWarn();
}

// ---- the jump line

KLineNode* KLineDecorations::jumpToTime(uint32_t time)
{
    const std::vector<KLineNode*>* nodes = m_view.getNodeStore();
    if (nodes == nullptr || nodes->size() < 2)
        return nullptr;
    // Takes the earlier bar of the first neighbouring pair whose times enclose the wanted one:
    // with bars at 100, 160 and 220, a time of 200 gives index 1. A time outside the stored span
    // runs the index up to the last bar, which is rejected below.
    size_t index = 0;
    for (; index + 1 < nodes->size(); ++index)
        if ((*nodes)[index]->time <= time && time <= (*nodes)[index + 1]->time)
            break;
    if (index + 1 >= nodes->size())
        return nullptr;
    const Size& size = m_view.getContentSize();
    // Puts the bar at the middle of the view: for index 10, spacing 8 and width 800 the origin is
    // 400 - 80 = 320, and 320 + 10 * 8 is 400 again.
    const float originX = size.width / 2 - float(index) * m_view.getBarSpacing();
    APPLOG(applog::LOG_LEVEL_INFO, "jump to time:%d -> %f", int(time), double(originX));
    m_view.setOriginX(originX, false);
    m_view.setJumpShown(true);
    if (Sprite* line = Sprite::createWithSpriteFrameName("jumpTimeLine.png")) {
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(size.width / 2, 0);
        const float height = line->getContentSize().height;
        // The added 2 makes the line overshoot the view: a 100-unit image in a 600-unit view is
        // scaled by 8. An image without height keeps scale 1, which avoids a division by zero.
        line->setScale(0.3f, height > 0 ? size.height / height + 2 : 1);
        FiniteTimeAction* blink =
            Repeat::create(Sequence::createWithTwoActions(FadeTo::create(0.3f, 0), FadeTo::create(0.2f, 160)), 3);
        line->runAction(Sequence::createWithTwoActions(blink, RemoveSelf::create()));
        m_view.addChild(line, -1);
    }
    m_cursorX = size.width / 2;
    // Has to follow setOriginX, since the bar is looked up by its x on the moved chart.
    setCrosshairX(m_cursorX);
    return (*nodes)[index];
}
