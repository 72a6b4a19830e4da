/*
 * Keeps the price alert lines on the chart in step with the alerts. initWarn makes the lines for
 * the pane's code once, and later events update, add, remove or trigger single lines. The lines
 * live in m_tools beside the user's drawings, so findAlertLine picks them out by type and alert
 * id.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingWarning.h"

#include <algorithm>

// ---- alert lines

void DrawingToolManager::appendAlertLine(DrawingBase* line)
{
    line->attachToView(m_view);
    line->applySkin();
    m_tools.push_back(line);
    redraw();
}

// The type test is what permits the static_cast. Null means that no line stands for this alert.
DrawingWarning* DrawingToolManager::findAlertLine(uint32_t alertId) const
{
    auto at = std::find_if(m_tools.begin(), m_tools.end(), [alertId](const DrawingBase* tool) {
        return tool->getType() == DRAW_PRICE_ALERT && tool->getAlertId() == alertId;
    });
    return at != m_tools.end() ? static_cast<DrawingWarning*>(*at) : nullptr;
}

void DrawingToolManager::initWarn()
{
    // A second run would add each line again, because appendAlertLine does not look for an
    // existing one.
    if (m_alertLinesMade) {
        APPLOG(applog::LOG_LEVEL_WARN, "warn drawing tool alreadly inited.");
        return;
    }
    m_alertLinesMade = true;
    if (m_pane == nullptr)
        return;
    std::vector<WarnInfo> alerts;
    FavoritesData::getInstance()->getWarningsByCode(m_pane->getCode(), alerts);
    int made = 0;
    for (const WarnInfo& alert : alerts) {
        if (DrawingWarning* line = DrawingWarning::createFromAlert(alert, m_pane)) {
            appendAlertLine(line);
            ++made;
        }
    }
    if (made > 0)
        APPLOG(applog::LOG_LEVEL_DEBUG, "init [%s] warn:%d", m_pane->getCode().c_str(), made);
}

void DrawingToolManager::updateWarn(const WarnInfo& alert)
{
    // An alert without a line is treated as new, so the same call serves both cases.
    if (DrawingWarning* line = findAlertLine(alert.warnId)) {
        line->updateFromAlert(alert);
        APPLOG(applog::LOG_LEVEL_DEBUG, "update warn:%u", alert.warnId);
        redraw();
        return;
    }
    if (DrawingWarning* line = DrawingWarning::createFromAlert(alert, m_pane)) {
        appendAlertLine(line);
        APPLOG(applog::LOG_LEVEL_DEBUG, "add new warn:%s,%u", alert.code.c_str(), alert.warnId);
    }
}

void DrawingToolManager::removeWarn(uint32_t alertId)
{
    DrawingBase* line = findAlertLine(alertId);
    if (line == nullptr)
        return;
    // The selection is cleared before the line is dropped, so m_current is not left pointing at
    // it.
    if (line == m_current) {
        m_state = kIdle;
        m_current = nullptr;
    }
    // The search cannot miss, since findAlertLine took the line from this same list.
    dropTool(std::find(m_tools.begin(), m_tools.end(), line));
    APPLOG(applog::LOG_LEVEL_DEBUG, "remove warn:%u", alertId);
    redraw();
}

void DrawingToolManager::triggerWarn(const WarnInfo& alert)
{
    APPLOG(applog::LOG_LEVEL_DEBUG, "m_vtDrawingTools.size() = %lu", static_cast<unsigned long>(m_tools.size()));
    DrawingWarning* line = findAlertLine(alert.warnId);
    if (line == nullptr)
        return;
    // The line stays in the list after triggering; removeWarn takes it away.
    line->setTriggered(true);
    APPLOG(applog::LOG_LEVEL_DEBUG, "trigger warn:%u", alert.warnId);
    redraw();
}
