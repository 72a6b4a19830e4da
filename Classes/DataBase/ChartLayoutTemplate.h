#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"
#include "engine/core/Color4F.h"

#include <cstdint>
#include <string>
#include <vector>

// One indicator pane of a chart window.
struct TemplateIndicator {
    int32_t type = 0; // indicator id, 0 to 30
    std::vector<IndicatorLineSetting> lines;
    float hPercent = 0; // share of the chart height, 0.05 to 0.8
};

// How one chart window is set up: the saved state of a window of the main
// window's layout ("windows", code = its symbol code) or a named layout
// template of the user ("UserWindows", code = the template's name).
struct ChartLayoutTemplate {
    ChartLayoutTemplate();

    std::string code;
    std::vector<TemplateIndicator> indicators;
    int32_t chartT = 0; // chart type, 0 to 3
    int32_t timeT = 0;  // period id 1 to 22; -1 in a template for any period
    float scaleX = 3.0f;
    bool inUse = false; // "using": the window was part of the layout
    // Carried through the record unchanged.
    bool showTransaction = false;
    bool showTransactionPanel = true;
    // Rising and falling bars and the forecast, red, green, blue, alpha in 0..1.
    engine::Color4F barup{0.913f, 0.329f, 0.291f, 1.0f};
    engine::Color4F bardown{0.168f, 0.674f, 0.247f, 1.0f};
    engine::Color4F forecast2{0.4f, 0.4f, 0.4f, 0.62f};
    float infoPosAnchX; // the info box's position: 42 and 50 x interface scale
    float infoPosAnchY;
    uint8_t rpanle = 1; // carried: the right side panel's state
};
