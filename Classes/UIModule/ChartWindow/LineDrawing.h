#pragma once

class ShapeGathering;

// The state of the smooth lines that indicators draw in a view's draw
// pass: blended, smooth points and lines.
void beginLineDrawing(ShapeGathering& shapes);
// Smoothing and blending off.
void endLineDrawing(ShapeGathering& shapes);
