// The resource pack: its index over damaged bytes, then every lookup.
#include "Classes/DataBase/CExtendFile.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    CExtendFile pack;
    if (pack.openExtenData(std::move(bytes), size) == 0)
        return 0;
    for (const char* name : {"a", "res/database/config.xc", "", "abc"})
        pack.findEntry(name);
    return 0;
}
