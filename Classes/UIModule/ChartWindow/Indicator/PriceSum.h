#pragma once

#include <vector>

class KLineNode;

// The sum in double precision of one price (close, high, low, ...) of the n
// bars up to the index; every one of them must exist.
double priceSum(const std::vector<KLineNode*>& bars, int index, int n, float KLineNode::*price);
