#pragma once

#include <cstdint>
#include <string>

// One release of the captured indicator, and one capture made of it.
struct CaptureRecord {
    enum Status : uint16_t { kPending = 0, kUploaded = 1, kUploadFailed = 2 };

    uint16_t status = kPending;
    // A release's time; a capture's is that plus its minutes.
    uint32_t stamp = 0;
    // Minutes after the release.
    int32_t kline = 0;
    // Verdict of the captured bar.
    int32_t value = 0;
    std::string title;
    // The local image path, after the upload its public address.
    std::string img;
    // 2 actual above the expected value, 1 below, 3 equal, 0 no actual.
    int32_t state = 0;
};
