/*
 * Queues changed drawings, sends them to the server at intervals and saves the list to the local
 * file. The mark methods and onToolEdited fill two maps keyed by id, and update calls
 * uploadPending when the interval has passed. Entries stay queued until onUploadReply or
 * onModifyDone clears them, so an unanswered request is sent again. The maps hold plain pointers
 * that are followed on upload, so a drawing must leave them before it is destroyed. Versions in
 * the replies pass through setServerVersion, which saves the file when asked to and the number is
 * new.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <limits>

namespace {

// The complete tools of a pending list as the service's entries: the id
// (32 or 64 bits), then the serialised tool as a uint32 length and its
// bytes. The number written.
int writePending(const std::map<uint64_t, DrawingBase*>& pending, bool wideIds, std::string& stream)
{
    CCmdPacket entries;
    entries.initEmpty();
    int count = 0;
    for (const auto& entry : pending) {
        const DrawingBase* tool = entry.second;
        // A drawing still being placed is left out, so the count can be lower than the size of the
        // list, even 0.
        if (!tool->isValid())
            continue;
        DrawingRecordStream::writeEntry(entries, entry.first, wideIds,
                                        [tool](CCmdPacket& body) { tool->serialize(body); });
        ++count;
    }
    stream.assign(reinterpret_cast<const char*>(entries.getData()), size_t(entries.getLength()));
    return count;
}

}  // namespace

// ---- pending lists

void DrawingToolManager::markNew()
{
    // Keyed by id, so the many marks of one drag leave a single entry. Alert lines are not part of
    // the drawing upload.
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
    // Set before the type test, so editing an alert line also counts as a change for the next
    // save.
    m_changed = true;
    if (tool != nullptr && tool->getType() != DRAW_PRICE_ALERT)
        m_pendingModifications[tool->getId()] = tool;
}

void DrawingToolManager::update(float dt)
{
    m_elapsed += dt;
    if (m_elapsed < kUploadInterval)
        return;
    // Restarts from 0; time beyond the interval is not carried over.
    m_elapsed = 0;
    uploadPending();
}

// Infinity means nothing is queued. An overdue upload gives 0 and never a negative wait.
float DrawingToolManager::secondsUntilWork() const
{
    if (m_pendingUploads.empty() && m_pendingModifications.empty())
        return std::numeric_limits<float>::infinity();
    return std::max(0.0f, kUploadInterval - m_elapsed);
}

void DrawingToolManager::uploadPending()
{
    const std::string code = paneCode();
    const uint32_t key = uint32_t(sharedPeriodKey());
    std::string stream;
    if (!m_pendingUploads.empty()) {
        // No request goes out when the queue held only unfinished drawings. New drawings are sent
        // with 32-bit ids, modified ones below with 64-bit ids.
        if (const int count = writePending(m_pendingUploads, false, stream))
            UserDataNet::getInstance()->requestDrawingUpload(code, key, uint32_t(count), stream);
    }
    if (!m_pendingModifications.empty()) {
        if (const int count = writePending(m_pendingModifications, true, stream))
            UserDataNet::getInstance()->requestDrawingModify(code, key, uint32_t(count), stream);
    }
}

void DrawingToolManager::setServerVersion(uint32_t version, bool save)
{
    const uint32_t held = m_serverVersion;
    // Stored before the save, which writes it into the file head. m_changed is forced because
    // saveDrawingTools returns early without it, and passing false keeps a reply from starting
    // another upload.
    m_serverVersion = version;
    if (save && version != held) {
        m_changed = true;
        saveDrawingTools(false);
    }
}

// The replies carry 64 bits of which the low 32 are the version.
void DrawingToolManager::onUploadReply(uint64_t version)
{
    m_pendingUploads.clear();
    setServerVersion(uint32_t(version), true);
}

void DrawingToolManager::onModifyDone(uint64_t version)
{
    m_pendingModifications.clear();
    setServerVersion(uint32_t(version), true);
}

void DrawingToolManager::onDeleteReply(uint64_t version)
{
    // Kept in memory only; the next save puts it into the file.
    setServerVersion(uint32_t(version), false);
}

// ---- saving

void DrawingToolManager::saveDrawingTools(bool upload)
{
    if (m_pane == nullptr || !m_changed)
        return;
    const std::string code = paneCode();
    const int key = sharedPeriodKey();
    // Uses the same test as writeTools, so that the count in the head matches the entries behind
    // it.
    const int tools = int(std::count_if(m_tools.begin(), m_tools.end(),
                                        [](const DrawingBase* tool) { return tool->isSaveable(); }));
    const int total = tools + int(m_records.size());
    if (total == 0) {
        // Before loading is done an empty list proves nothing, so the file and the server copy are
        // kept.
        if (!m_loaded)
            return;
        const std::string path = localPath();
        if (!path.empty())
            engine::FileUtils::getInstance()->removeFile(path);
        m_changed = false;
        UserDataNet::getInstance()->requestDrawingDelete(0, code, uint32_t(key));
        return;
    }
    CCmdPacket file;
    file.initEmpty();
    file.writeUInt32(uint32_t(key));
    file.writeUInt32(m_serverVersion);
    // The head is 4 + 4 + 2 = 10 bytes: period key, version and number of entries. The number is
    // capped just as writeTools caps the entries.
    file.writeUInt16(uint16_t(std::min(total, kMaxSavedDrawings)));
    const int written = writeTools(file);
    if (total > kMaxSavedDrawings) {
        APPLOG(applog::LOG_LEVEL_WARN, "[%s][%d] %d drawings, only the first %d are saved", code.c_str(), key, total,
               kMaxSavedDrawings);
        showNotice("drawingsOverLimit");
    }
    const std::string path = localPath();
    const bool saved = !path.empty() && BinaryReader::SaveFile(path, file.getData(), size_t(file.getLength()));
    if (!saved)
        APPLOG(applog::LOG_LEVEL_INFO, "save drawing tools [%s][%d] failed!", code.c_str(), key);
    APPLOG(applog::LOG_LEVEL_DEBUG, "[%s][%d] save drawing tools %d", code.c_str(), key, written);
    // m_changed stays set here, so a later call that does upload still has something to do.
    if (!upload)
        return;
    // A file that was not written still needs writing.
    if (saved)
        m_changed = false;
    uploadPending();
}
