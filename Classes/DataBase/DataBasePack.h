#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCmdPacket;

// Where the database readers get their files: the resource pack. The pack is
// owned by ResourcesMgr, a layer above the stores, so the start-up registers
// its entry opener here before the databases load.
class DataBasePack {
public:
    // An entry of the pack as a record stream over the caller's own copy,
    // every byte XORed with the key (none for 0); none when there is no such entry.
    using Opener = std::unique_ptr<CCmdPacket> (*)(const std::string& name, uint8_t key);

    static void setOpener(Opener opener);

    // Opens the named database with the databases' key and hands it to the
    // reader. A missing entry (or no registered pack) and data the reader
    // refuses are logged and false.
    static bool load(const std::string& name, const std::function<bool(CCmdPacket&)>& reader);
};
