#pragma once

#include <string>
#include <vector>

// The task of the chart-capture tool, read from "capture.conf": one
// "key=value" per line (the value is everything after the first "="; empty
// lines and lines starting with "#" are skipped, unknown keys ignored).
struct CaptureConfig {
    static constexpr const char* kFileName = "capture.conf";

    // The symbol to capture.
    std::string code;
    // The verdict texts of the release states 0 to 3.
    std::vector<std::string> tips;
    // Indicator id, number of releases, last release date.
    std::vector<std::string> post;
    std::string title;
    // The skin shown while capturing.
    int color = 0;
    // Minutes after each release at which the chart is captured.
    std::vector<int> kline;

    // Reads the text; false with the failure's toast text in `error` when
    // "tips" has other than 4 parts, "post" other than 3, or "kline" no
    // number. A file without one of these keys fails the same way.
    bool parse(const std::string& text, std::string& error);
    // The indicator id of the data request (int of the first "post" part).
    int indicatorId() const;
};
