/*
 * Loads the drawings of a code and period from the local file or a server reply, and writes them
 * out again. beginLoad names the file, reads its version and asks the server; the answer decides
 * whether the local file or the server copy is read. What is read becomes records in m_records,
 * which wait there until the view has bars and buildToolsFromRecords can turn them into tools in
 * m_tools. writeTools writes both lists, so records still waiting are kept in the next save.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingFileName.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <memory>

namespace {

// A whole file (or reply) as a record stream; empty when there is none.
class FileBytes {
public:
    // A file longer than kMaxContent is treated like a missing one: the stream stays empty and the
    // callers see no drawings.
    explicit FileBytes(const std::string& path)
    {
        size_t size = 0;
        if (!path.empty())
            m_bytes = BinaryReader::ReadFileData(path, size);
        if (m_bytes != nullptr && size > 0 && size <= size_t(CCmdPacket::kMaxContent))
            m_stream.initWithBuffer(m_bytes.get(), int32_t(size), false);
    }
    CCmdPacket& stream() { return m_stream; }
    bool empty() const { return m_stream.getLength() == 0; }

private:
    // Declared before m_stream so that it is destroyed after it; the stream was given a pointer to
    // these bytes.
    std::unique_ptr<uint8_t[]> m_bytes;
    CCmdPacket m_stream;
};

struct FileHead {
    int32_t periodKey = 0;
    uint32_t version = 0;
};

// The period key and version at the start of a file or a server copy;
// false when they are not both there.
bool readHead(CCmdPacket& stream, FileHead& head)
{
    // The same order as saveDrawingTools writes. One check after both reads is enough, and on
    // success the stream stands just behind the head, where the loaders carry on.
    head.periodKey = int32_t(stream.readUInt32());
    head.version = stream.readUInt32();
    return !stream.readFailed();
}

// The three loaders drop a record whose type is outside this range, so it never becomes a tool and
// is not written back.
bool isStoredType(int type)
{
    return type >= DrawingToolTypes::kFirstType && type <= DrawingToolTypes::kLastType;
}


}  // namespace

// An empty result means there is no file; FileBytes then stays empty and saveDrawingTools writes
// nothing.
std::string DrawingToolManager::localPath() const
{
    if (m_fileName.empty())
        return std::string();
    return engine::FileUtils::getInstance()->getWritablePath() + UserData::getInstance()->getUserDir() + "/" +
           m_fileName;
}

// ---- loading

void DrawingToolManager::beginLoad()
{
    // The order of the calls below matters: the version is read from the file that setFileName
    // names, and the download request carries that version.
    m_elapsed = 0;
    m_changed = false;
    m_loaded = false;
    m_records.clear();
    setFileName();
    readLocalVersion();
    requestDownload();
}

// An empty name is only worth a warning when the pane does have a code.
void DrawingToolManager::setFileName()
{
    const std::string code = paneCode();
    m_fileName = DrawingFileName::of(code, sharedPeriodKey());
    if (m_fileName.empty() && !code.empty())
        APPLOG(applog::LOG_LEVEL_WARN, "the code [%s] names no drawing file", code.c_str());
}

// Version 0 stands for no readable local file.
void DrawingToolManager::readLocalVersion()
{
    FileBytes file(localPath());
    FileHead head;
    m_serverVersion = !file.empty() && readHead(file.stream(), head) ? head.version : 0;
}

void DrawingToolManager::requestDownload()
{
    const std::string code = paneCode();
    if (!code.empty())
        UserDataNet::getInstance()->requestDrawingDownload(code, uint32_t(sharedPeriodKey()), m_serverVersion);
}

void DrawingToolManager::loadLocalFile()
{
    // Set even if no file is found. saveDrawingTools relies on it to tell a list that is really
    // empty from one that has not arrived yet.
    m_loaded = true;
    // Whatever the file holds replaces the records: none, when it holds
    // nothing for this code and period.
    m_records.clear();
    FileBytes file(localPath());
    FileHead head;
    if (file.empty() || !readHead(file.stream(), head))
        return;
    // A file made for another period is used only when the setting shares drawings between
    // periods.
    if (head.periodKey != m_periodKey && !SettingData::getInstance()->sameDrawTool.get())
        return;
    m_serverVersion = head.version;
    loadLocalDrawingTools(file.stream());
}

void DrawingToolManager::loadLocalDrawingTools(CCmdPacket& stream)
{
    m_loaded = true;
    m_records.clear();
    // Inserting at the front reverses the order: entries A, B, C end up as C, B, A.
    for (const DrawingToolRecord& record : DrawingRecordStream::readEntries(stream))
        if (isStoredType(record.type))
            m_records.insert(m_records.begin(), record);
    buildToolsFromRecords();
}

void DrawingToolManager::loadHttpDrawingTools(CCmdPacket& stream)
{
    m_loaded = true;
    m_records.clear();
    int read = 0;
    for (DrawingToolRecord& record : DrawingRecordStream::readUnframed(stream)) {
        if (!isStoredType(record.type))
            continue;
        // These entries get local ids. Each record is inserted before the next id is asked for, so
        // the first gets kFirstToolId and the following ones count up by one.
        record.id = nextRecordId();
        m_records.insert(m_records.begin(), record);
        ++read;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "[%s][%d] load drawing tools:%d", paneCode().c_str(),
           m_pane != nullptr ? m_pane->getMinutesPerBar() : m_periodKey, read);
    buildToolsFromRecords();
}

// The map is walked in rising id order and each record goes to the front, so the highest id ends
// up first. Entries that cannot be read or have an unknown type are skipped without stopping the
// rest.
void DrawingToolManager::loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries)
{
    m_loaded = true;
    m_records.clear();
    for (const auto& [id, bytes] : entries) {
        DrawingToolRecord record;
        if (DrawingRecordStream::readEntry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record) &&
            isStoredType(record.type)) {
            record.id = uint32_t(id);
            m_records.insert(m_records.begin(), record);
        }
    }
    buildToolsFromRecords();
    // Last, because a changed version saves at once and that save must already contain the list
    // just loaded.
    setServerVersion(version, true);
}

void DrawingToolManager::onServerFileResponse(bool received, const std::string& body)
{
    // A failed download falls back to the local file. A reply that arrived with an empty body
    // loads nothing.
    if (!received)
        loadLocalFile();
    else if (!body.empty())
        onServerFile(body);
}

// Returns true when the server copy was used and false when the local file was kept.
bool DrawingToolManager::onServerFile(const std::string& body)
{
    std::vector<uint8_t> bytes(body.begin(), body.end());
    CCmdPacket copy;
    copy.initWithBuffer(bytes.data(), int32_t(std::min<size_t>(bytes.size(), size_t(CCmdPacket::kMaxContent))),
                        false);
    FileHead server;
    readHead(copy, server);
    FileBytes local(localPath());
    FileHead head;
    // A tie goes to the local file: local 5 against server 5 keeps the local one, server 6
    // replaces it. Both streams have been read past their heads by now, as the loaders expect.
    if (!local.empty() && readHead(local.stream(), head) && head.version >= server.version) {
        m_serverVersion = head.version;
        loadLocalDrawingTools(local.stream());
        return false;
    }
    m_serverVersion = server.version;
    loadHttpDrawingTools(copy);
    return true;
}

// ---- records and tools

uint32_t DrawingToolManager::nextRecordId() const
{
    // Ids outside the range from kFirstToolId up to kToolIdLimit are ignored, so a foreign id
    // cannot push the numbering up.
    uint32_t largest = 0;
    for (const DrawingToolRecord& record : m_records)
        if (record.id >= kFirstToolId && record.id < kToolIdLimit)
            largest = std::max(largest, record.id);
    return largest == 0 ? uint32_t(kFirstToolId) : largest + 1;
}

// Null means not now: the caller leaves the record in m_records, where a later build can try it
// again.
DrawingBase* DrawingToolManager::createToolFromRecord(const DrawingToolRecord& record)
{
    // The alert lines come from the alert store, never from a record; the
    // others wait for bars to stand on.
    const std::vector<KLineNode*>* bars = m_view != nullptr ? m_view->getNodeStore() : nullptr;
    if (record.type == DRAW_PRICE_ALERT || bars == nullptr || bars->empty())
        return nullptr;
    DrawingBase* tool = DrawingToolTypes::makeFromRecord(*m_view, record);
    if (tool == nullptr)
        return nullptr;
    tool->setLocked(record.locked);
    // The record stores hidden and the tool visible, so the value is inverted.
    tool->setVisible(!record.hidden);
    tool->applySkin();
    return tool;
}

void DrawingToolManager::buildToolsFromRecords()
{
    bool made = false;
    // The iterator moves on in two ways: past a record that stays, or to the one erase returns
    // after a record became a tool.
    for (auto record = m_records.begin(); record != m_records.end();) {
        DrawingBase* tool = createToolFromRecord(*record);
        if (tool == nullptr) {
            ++record;
            continue;
        }
        tool->setViewSize(m_viewSize);
        // The same drawing loaded again (the code in a second pane, a second
        // reply) takes the place of the first.
        auto same = std::find_if(m_tools.begin(), m_tools.end(), [tool](const DrawingBase* held) {
            return held->getId() == tool->getId() && held->getType() != DRAW_PRICE_ALERT;
        });
        if (same != m_tools.end()) {
            // The position is kept as a number because removing the old tool invalidates the
            // iterator. Reusing it leaves the drawing at its place in the list, which also decides
            // hit tests.
            const ptrdiff_t index = same - m_tools.begin();
            dropTool(same);
            m_tools.insert(m_tools.begin() + index, tool);
        } else {
            m_tools.push_back(tool);
        }
        record = m_records.erase(record);
        made = true;
    }
    if (!made)
        return;
    for (DrawingBase* tool : m_tools)
        tool->relayout();
    redraw();
}

int DrawingToolManager::writeTools(std::string& stream)
{
    CCmdPacket entries;
    entries.initEmpty();
    const int count = writeTools(entries);
    stream.assign(reinterpret_cast<const char*>(entries.getData()), size_t(entries.getLength()));
    return count;
}

// Tools come first, then the waiting records, and one limit covers both. Were it 100, 90 saveable
// tools and 20 records would give 90 and 10. Tools that are not saveable do not count.
int DrawingToolManager::writeTools(CCmdPacket& stream)
{
    int count = 0;
    for (const DrawingBase* tool : m_tools) {
        if (count >= kMaxSavedDrawings)
            return count;
        if (!tool->isSaveable())
            continue;
        DrawingRecordStream::writeEntry(stream, tool->getId(), false,
                                        [tool](CCmdPacket& bytes) { tool->serialize(bytes); });
        ++count;
    }
    for (const DrawingToolRecord& record : m_records) {
        if (count >= kMaxSavedDrawings)
            return count;
        DrawingRecordStream::writeEntry(stream, record.id, false,
                                        [&record](CCmdPacket& bytes) { DrawingRecordStream::write(bytes, record); });
        ++count;
    }
    return count;
}
