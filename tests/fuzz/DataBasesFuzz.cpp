// The ".xc" database readers over damaged record streams (the first byte
// picks the reader), and the feed articles' XML replies.
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/TcPointData.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The remainder gives 0 to 5 for the record stream readers and 6 for the XML reply, so an
    // input starting with byte 13 goes to the XML reader.
    const uint8_t reader = data[0] % 7;
    if (reader == 6) {
        // The string is built with its length, so zeros inside the reply are kept and no ending
        // zero is needed.
        TcPointData::getInstance()->readRequestXml(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                                                   "EURUSD");
        return 0;
    }
    // An input of just the first byte leaves no content. The block then still has one byte, but
    // the stream below is told a length of 0.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size - 1 ? size - 1 : 1]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    CCmdPacket stream;
    stream.initWithBuffer(bytes.get(), int32_t(size - 1), false);
    // Each input goes to one reader only, with the stream at its start.
    switch (reader) {
    case 0: ConfigDataBase::loadConfig(stream); break;
    case 1: ConfigDataBase::applyExconfig(stream); break;
    case 2: LanguageDataBase::loadLanguage(stream, true); break;
    case 3: SkinDataBase::getInstance()->loadSkins(stream); break;
    case 4: CTradingPeriod::getInstance()->loadConfig(stream); break;
    default: TC_Code::loadCodes(stream); break;
    }
    return 0;
}
