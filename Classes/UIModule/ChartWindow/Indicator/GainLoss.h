#pragma once

#include <vector>

class KLineNode;

// The average rise and the average fall of the closes over `cycle` steps
// ending at a bar: the step shared by the relative-strength indicators.
struct GainLoss {
    float gain = 0;
    // As a positive number; 1 when no close fell, so that it divides.
    float loss = 1;
};

// False, with nothing written, when the bar has fewer than `cycle` bars
// before it or the cycle is below 1. A close equal to the one before counts
// on the falling side and adds nothing.
bool averageGainLoss(const std::vector<KLineNode*>& bars, int index, int cycle, GainLoss& out);
