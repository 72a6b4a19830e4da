#pragma once

#include <string>

// A chart's refusal or hint: the text of the language key in the main
// window's notification stack for 5 seconds.
void showChartNotice(const std::string& key);
