// History files as the web gives them (gzip streams of bar records, also
// whole streams of any content) and the file names of the gateway's reply.
#include "support/Gzip.h"

#include "Classes/UIModule/ChartWindow/HistoryFileInfo.h"
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<KLineBar> bars;
    HistoryFileReader::read(data, size, bars);
    const std::vector<uint8_t> packed = compressed(std::string(reinterpret_cast<const char*>(data), size));
    HistoryFileReader::read(packed.data(), packed.size(), bars);
    HistoryFileInfo info;
    if (HistoryFileInfo::fromName(std::string(reinterpret_cast<const char*>(data), size), info))
        info.buildUrl("Au(T+D).ICBCM", 1, true);
    return 0;
}
