#pragma once

#include "Classes/DataBase/KLineBar.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The content of a history file: a gzip stream of 48-byte bar records,
// oldest first.
class HistoryFileReader {
public:
    // The most inflated bytes a file may hold: a million bars.
    static constexpr size_t kMaxContent = size_t(1000000) * KLineWireBar::kSize;

    // Inflates the whole stream into a buffer that grows as needed and
    // converts every whole record into bars (emptied first). False, with no
    // bars, for data that is not a complete, undamaged gzip stream or whose
    // content passes kMaxContent.
    static bool read(const uint8_t* data, size_t size, std::vector<KLineBar>& bars);
};
