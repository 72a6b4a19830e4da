#pragma once

#include <string>

// The prefix and the value with fewer decimals the larger the value: one at
// 10000 and above, two from 1000, three from 100, four from 10, else five.
std::string formatIndicatorValue(const std::string& prefix, double value);
