#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CCmdPacket;

// One entry of the resource pack: its name and its bytes inside the pack's
// buffer (valid while the pack that made it lives).
struct ExtenEntry {
    std::string name;
    uint32_t length = 0;
    const uint8_t* data = nullptr;
};

// The resource pack "res.ext": read whole into memory once and indexed by
// entry name. Layout, little-endian: a 32-bit entry count, then per entry a
// 16-bit name length L, the name with every byte XORed with (L & 0xFF), a
// 32-bit data length and the data. A name that occurs twice keeps its later
// entry. A pack whose count or lengths run past the end of the file is
// refused whole.
class CExtendFile {
public:
    CExtendFile() = default;
    CExtendFile(const CExtendFile&) = delete;
    CExtendFile& operator=(const CExtendFile&) = delete;
    virtual ~CExtendFile();

    // Opens the pack that the engine's file search finds for the path and
    // returns the number of entries indexed; 0 when it is missing, empty or
    // damaged (an earlier pack is dropped). With a non-empty export folder
    // every entry is also written below that folder under its name.
    uint32_t openExtenFile(const std::string& path, const std::string& exportFolder);
    // The same over bytes already in memory; the pack takes them.
    uint32_t openExtenData(std::unique_ptr<uint8_t[]> bytes, size_t size);

    // The entry of exactly that name, or null.
    const ExtenEntry* findEntry(const std::string& name) const;
    // A packet over a copy of the entry's bytes, each XORed with the key
    // unless it is 0; null for an unknown entry or one too large for a
    // packet.
    std::unique_ptr<CCmdPacket> openPacket(const std::string& name, uint8_t key) const;
    size_t getEntryCount() const { return m_index.size(); }

private:
    void exportEntries(const std::string& folder) const;

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    std::unordered_map<std::string, ExtenEntry> m_index;
};
