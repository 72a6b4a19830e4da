// Drawing files as the user's folder holds them and the service's replies
// (a server copy, a download list's entries): every drawing read, and the
// place of a text fixed to the view brought onto it.
#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void checkPlaces(const std::vector<DrawingToolRecord>& records)
{
    for (const DrawingToolRecord& record : records) {
        if ((record.type != DRAW_TEXT_AREA && record.type != DRAW_NOTE_AREA) || record.points.empty())
            continue;
        const float x = DrawingRecordStream::onView(float(int32_t(record.points[0].time)) * 0.01f);
        const float y = DrawingRecordStream::onView(record.points[0].price);
        if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(CCmdPacket::kMaxContent))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    // A local file and a server copy: period key and version, then the
    // entries or the stored forms.
    CCmdPacket file;
    file.initWithBuffer(bytes.data(), int32_t(bytes.size()), false);
    file.readUInt32();
    file.readUInt32();
    checkPlaces(DrawingRecordStream::readEntries(file));
    CCmdPacket copy;
    copy.initWithBuffer(bytes.data(), int32_t(bytes.size()), false);
    copy.readUInt32();
    copy.readUInt32();
    checkPlaces(DrawingRecordStream::readUnframed(copy));
    // One entry of a download list, whole.
    DrawingToolRecord record;
    if (DrawingRecordStream::readEntry(bytes.data(), bytes.size(), record))
        checkPlaces({record});
    return 0;
}
