#pragma once

class KLineNode;

// What a swing index takes of a bar and the bar before it (p), in single
// precision: a = |high - close(p)|, b = |low - close(p)|, c = |high - low(p)|,
// d = |close(p) - open(p)| and the move x = (close - open) x 0.5 + close -
// open(p), worked out in double precision.
struct SwingParts {
    float a;
    float b;
    float c;
    float d;
    float x;
};

SwingParts swingPartsOf(const KLineNode& bar, const KLineNode& previous);
