#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <algorithm>

namespace {

// The complete tools of a pending list as the service's entries: the id
// (32 or 64 bits), then the serialised tool as a uint32 length and its
// bytes. The number written.
int writePending(const std::map<uint64_t, DrawingBase*>& pending, bool wideIds, std::string& stream)
{
    CCmdPacket entries;
    entries.initEmpty();
    int count = 0;
    for (const auto& [id, tool] : pending) {
        if (!tool->isValid())
            continue;
        CCmdPacket body;
        body.initEmpty();
        tool->serialize(body);
        if (wideIds)
            entries.writeUInt64(id);
        else
            entries.writeUInt32(uint32_t(id));
        entries.writeUInt32(uint32_t(body.getLength()));
        entries.writeBytes(body.getData(), body.getLength());
        ++count;
    }
    stream.assign(reinterpret_cast<const char*>(entries.getData()), size_t(entries.getLength()));
    return count;
}

}  // namespace

// ---- pending lists

void DrawingToolManager::markNew()
{
    if (m_current != nullptr && m_current->getType() != DRAW_PRICE_ALERT)
        m_pendingUploads[m_current->getId()] = m_current;
}

void DrawingToolManager::markModified()
{
    if (m_current != nullptr && m_current->getType() != DRAW_PRICE_ALERT)
        m_pendingModifications[m_current->getId()] = m_current;
}

void DrawingToolManager::onToolEdited(DrawingBase* tool)
{
    m_changed = true;
    if (tool != nullptr && tool->getType() != DRAW_PRICE_ALERT)
        m_pendingModifications[tool->getId()] = tool;
}

void DrawingToolManager::update(float dt)
{
    m_elapsed += dt;
    if (m_elapsed < kUploadInterval)
        return;
    m_elapsed = 0;
    uploadPending();
}

void DrawingToolManager::uploadPending()
{
    const std::string code = paneCode();
    const uint32_t key = uint32_t(sharedPeriodKey());
    std::string stream;
    if (!m_pendingUploads.empty()) {
        if (const int count = writePending(m_pendingUploads, false, stream))
            UserDataNet::getInstance()->requestDrawingUpload(code, key, uint32_t(count), stream);
    }
    if (!m_pendingModifications.empty()) {
        if (const int count = writePending(m_pendingModifications, true, stream))
            UserDataNet::getInstance()->requestDrawingModify(code, key, uint32_t(count), stream);
    }
}

void DrawingToolManager::setServerVersion(uint64_t version, bool save)
{
    const uint64_t held = m_serverVersion;
    m_serverVersion = version;
    if (save && version != held) {
        m_changed = true;
        saveDrawingTools(false);
    }
}

void DrawingToolManager::onUploadReply(uint64_t version)
{
    m_pendingUploads.clear();
    setServerVersion(version, true);
}

void DrawingToolManager::onModifyDone(uint64_t version)
{
    m_pendingModifications.clear();
    setServerVersion(version, true);
}

void DrawingToolManager::onDeleteReply(uint64_t version)
{
    setServerVersion(version, false);
}

// ---- the drawing file

void DrawingToolManager::saveDrawingTools(bool upload)
{
    if (DrawingStorage* storage = DrawingToolNeighbours::storage())
        storage->save(*this, upload);
}

void DrawingToolManager::reload(int periodKey)
{
    setPeriodKey(periodKey);
    if (DrawingStorage* storage = DrawingToolNeighbours::storage())
        storage->beginLoad(*this);
}

void DrawingToolManager::onServerFileResponse(const std::string& body)
{
    if (DrawingStorage* storage = DrawingToolNeighbours::storage())
        storage->onServerFileResponse(*this, body);
}

int DrawingToolManager::writeTools(std::string& stream)
{
    DrawingStorage* storage = DrawingToolNeighbours::storage();
    return storage != nullptr ? storage->writeTools(*this, stream) : 0;
}

void DrawingToolManager::loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries)
{
    if (DrawingStorage* storage = DrawingToolNeighbours::storage())
        storage->loadServerList(*this, version, entries);
}

void DrawingToolManager::loadLocalFile()
{
    if (DrawingStorage* storage = DrawingToolNeighbours::storage())
        storage->loadLocalFile(*this);
}

// ---- alert lines

void DrawingToolManager::appendAlertLine(DrawingBase* line)
{
    line->attachToView(m_view);
    line->applySkin();
    m_tools.push_back(line);
    redraw();
}

DrawingBase* DrawingToolManager::findAlertLine(uint32_t alertId) const
{
    auto at = std::find_if(m_tools.begin(), m_tools.end(), [alertId](const DrawingBase* tool) {
        return tool->getType() == DRAW_PRICE_ALERT && tool->getAlertId() == alertId;
    });
    return at != m_tools.end() ? *at : nullptr;
}

void DrawingToolManager::initWarn()
{
    if (m_alertLinesMade) {
        APPLOG(applog::LOG_LEVEL_WARN, "warn drawing tool alreadly inited.");
        return;
    }
    m_alertLinesMade = true;
    AlertLines* lines = DrawingToolNeighbours::alertLines();
    if (lines == nullptr || m_pane == nullptr)
        return;
    std::vector<WarnInfo> alerts;
    FavoritesData::getInstance()->getWarningsByCode(m_pane->getCode(), alerts);
    int made = 0;
    for (const WarnInfo& alert : alerts) {
        if (DrawingBase* line = lines->create(*m_view, alert)) {
            appendAlertLine(line);
            ++made;
        }
    }
    if (made > 0)
        APPLOG(applog::LOG_LEVEL_DEBUG, "init [%s] warn:%d", m_pane->getCode().c_str(), made);
}

void DrawingToolManager::updateWarn(const WarnInfo& alert)
{
    AlertLines* lines = DrawingToolNeighbours::alertLines();
    if (lines == nullptr)
        return;
    if (DrawingBase* line = findAlertLine(alert.warnId)) {
        lines->update(*line, alert);
        APPLOG(applog::LOG_LEVEL_DEBUG, "update warn:%u", alert.warnId);
        redraw();
        return;
    }
    if (DrawingBase* line = lines->create(*m_view, alert)) {
        appendAlertLine(line);
        APPLOG(applog::LOG_LEVEL_DEBUG, "add new warn:%s,%u", alert.code.c_str(), alert.warnId);
    }
}

void DrawingToolManager::removeWarn(uint32_t alertId)
{
    DrawingBase* line = findAlertLine(alertId);
    if (line == nullptr)
        return;
    if (line == m_current) {
        m_state = kIdle;
        m_current = nullptr;
    }
    dropTool(std::find(m_tools.begin(), m_tools.end(), line));
    APPLOG(applog::LOG_LEVEL_DEBUG, "remove warn:%u", alertId);
    redraw();
}

void DrawingToolManager::triggerWarn(const WarnInfo& alert)
{
    APPLOG(applog::LOG_LEVEL_DEBUG, "m_vtDrawingTools.size() = %lu", static_cast<unsigned long>(m_tools.size()));
    AlertLines* lines = DrawingToolNeighbours::alertLines();
    DrawingBase* line = findAlertLine(alert.warnId);
    if (lines == nullptr || line == nullptr)
        return;
    lines->markTriggered(*line);
    APPLOG(applog::LOG_LEVEL_DEBUG, "trigger warn:%u", alert.warnId);
    redraw();
}
