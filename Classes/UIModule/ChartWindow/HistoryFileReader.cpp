/*
 * Inflates a history file completely before converting its records, so a stream that fails
 * part-way yields no bars.
 */
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"

#include "Classes/Common/InflateData.h"

#include <memory>

bool HistoryFileReader::read(const uint8_t* data, size_t size, std::vector<KLineBar>& bars)
{
    bars.clear();
    std::unique_ptr<uint8_t[]> content;
    size_t produced = 0;
    if (InflateGzipGrowing(data, size, kMaxContent, content, produced) != InflateOutcome::Complete)
        return false;
    // Whole records only: 100 bytes of content give two 48-byte bars, and the last 4 bytes are
    // ignored.
    const size_t count = produced / KLineWireBar::kSize;
    bars.reserve(count);
    for (size_t i = 0; i < count; ++i)
        bars.push_back(KLineBar::fromWire(KLineWireBar::read(content.get() + i * KLineWireBar::kSize)));
    return true;
}
