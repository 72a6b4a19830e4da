/*
 * Opens a pack file and serves its entries by name. The layout is a 4-byte count, then for each
 * entry a 2-byte name length, the scrambled name, a 4-byte data length and the data, with all
 * numbers little-endian. openExtenFile finds and reads the file and hands the bytes to
 * openExtenData, which keeps them and builds the index that lookup, export and openPacket use.
 * Entries point into the kept bytes, so a result of findEntry must not be used after another open
 * or after the object is gone.
 */
#include "Classes/DataBase/CExtendFile.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"

#include <cstring>
#include <limits>

namespace {

// Goes from the last byte to the first: the bytes 34 12 with width 2 give 0x1234. Width may be at
// most 4, or the upper bytes are shifted out.
uint32_t readLittleEndian(const uint8_t* bytes, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether the name stays inside the folder it is written below: relative,
// without a ".." part.
bool staysInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Parts are compared whole, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

CExtendFile::~CExtendFile() = default;

uint32_t CExtendFile::openExtenFile(const std::string& path, const std::string& exportFolder)
{
    // Cleared before the search, so a failed open leaves no entries of an earlier pack.
    m_index.clear();
    m_bytes.reset();
    m_size = 0;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files != nullptr ? files->fullPathForFilename(path) : std::string();
    if (fullPath.empty())
        return 0;
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData(fullPath, size);
    if (!bytes || size == 0) {
        APPLOG(applog::LOG_LEVEL_INFO, "open exten file failed:%s", path.c_str());
        return 0;
    }
    const uint32_t count = openExtenData(std::move(bytes), size);
    if (count != 0 && !exportFolder.empty())
        exportEntries(exportFolder);
    return count;
}

uint32_t CExtendFile::openExtenData(std::unique_ptr<uint8_t[]> bytes, size_t size)
{
    m_index.clear();
    m_index.reserve(8);
    m_bytes = std::move(bytes);
    m_size = m_bytes ? size : 0;

    // Every field is checked against what is left of the file before it is
    // read: a count or length that runs past the end refuses the whole pack.
    const uint8_t* const data = m_bytes.get();
    size_t position = 0;
    bool whole = m_size >= 4;
    const uint32_t count = whole ? readLittleEndian(data, 4) : 0;
    // While whole holds, position never passes m_size; the unsigned subtractions below therefore
    // cannot wrap.
    position = 4;
    uint32_t i = 0;
    for (; whole && i < count; ++i) {
        if (m_size - position < 2) {
            whole = false;
            break;
        }
        const uint32_t nameLength = readLittleEndian(data + position, 2);
        position += 2;
        // Checks the name together with the length field behind it: a 5-byte name needs 9 bytes
        // left.
        if (m_size - position < size_t(nameLength) + 4) {
            whole = false;
            break;
        }
        ExtenEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + position), nameLength);
        // The key is the low byte of the name's length: a 5-byte name is XORed with 5, and one of
        // 256 bytes stays as it is.
        const char key = char(nameLength & 0xFF);
        for (char& c : entry.name)
            c ^= key;
        position += nameLength;
        entry.length = readLittleEndian(data + position, 4);
        position += 4;
        if (m_size - position < entry.length) {
            whole = false;
            break;
        }
        entry.data = data + position;
        position += entry.length;
        // The map key needs its own copy, because the entry keeps its name when it is moved in. A
        // repeated name replaces the earlier entry, so the returned number can be smaller than the
        // count in the file.
        std::string name = entry.name;
        m_index[std::move(name)] = std::move(entry);
    }
    if (!whole) {
        APPLOG(applog::LOG_LEVEL_ERROR, "exten file damaged: entry %u of %u runs past the end", unsigned(i),
               unsigned(count));
        // The index goes together with the bytes its entries point into; entries read before the
        // damage are dropped too.
        m_index.clear();
        m_bytes.reset();
        m_size = 0;
        return 0;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "load file:%u", unsigned(m_index.size()));
    return uint32_t(m_index.size());
}

const ExtenEntry* CExtendFile::findEntry(const std::string& name) const
{
    const auto found = m_index.find(name);
    return found != m_index.end() ? &found->second : nullptr;
}

void CExtendFile::exportEntries(const std::string& folder) const
{
    int index = 0;
    for (const auto& [name, entry] : m_index) {
        if (!staysInsideFolder(name)) {
            APPLOG(applog::LOG_LEVEL_WARN, "Export skipped:%s", name.c_str());
            continue;
        }
        // The two are joined as they are, so the folder must end in a separator: "out" and "a.txt"
        // would give "outa.txt". SaveFile makes the subfolders that an entry's name contains.
        BinaryReader::SaveFile(folder + name, entry.data, entry.length);
        APPLOG(applog::LOG_LEVEL_INFO, "Export file:[%d]%s", index, name.c_str());
        ++index;
    }
}

std::unique_ptr<CCmdPacket> CExtendFile::openPacket(const std::string& name, uint8_t key) const
{
    const ExtenEntry* entry = findEntry(name);
    if (entry == nullptr)
        return nullptr;
    // A record stream counts its bytes in 31 bits.
    if (entry->length > uint32_t(std::numeric_limits<int32_t>::max())) {
        APPLOG(applog::LOG_LEVEL_ERROR, "exten entry too large:%s", name.c_str());
        return nullptr;
    }
    // Each caller scrambles its own copy, so that opening an entry twice
    // gives the same bytes both times.
    auto* copy = new uint8_t[entry->length > 0 ? entry->length : 1];
    if (entry->length > 0)
        std::memcpy(copy, entry->data, entry->length);
    auto packet = std::make_unique<CCmdPacket>();
    packet->initWithBuffer(copy, int32_t(entry->length), true);
    if (key != 0)
        packet->xorAll(key);
    return packet;
}
