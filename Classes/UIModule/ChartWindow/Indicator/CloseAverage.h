#pragma once

#include <vector>

class KLineNode;

// The simple average of the closes of the n bars up to the index, summed in
// single precision; false (and no value) when n is below 1 or fewer than n
// bars lead up to the index.
bool closeAverage(const std::vector<KLineNode*>& bars, int index, int n, float& average);
