#pragma once

#include "engine/core/Color3B.h"

#include <string>

// A chart's refusal or hint: the text of the language key in the main
// window's notification stack for 5 seconds.
void showChartNotice(const std::string& key);
// A plain text in the colour, for the seconds.
void showChartNotice(const std::string& text, float seconds, const engine::Color3B& colour);
