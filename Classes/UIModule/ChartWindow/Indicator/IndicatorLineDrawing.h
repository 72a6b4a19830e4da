#pragma once

struct IndicatorLineSetting;

// The GL state of indicator lines, set from a render command's callback.
// The line's colour for the primitives and its width times the UI scale.
void applyLineSetting(const IndicatorLineSetting& setting);
// Alpha blending and smooth points and lines.
void beginLineDrawing();
// Smoothing and blending off, the renderer's blend function back.
void endLineDrawing();
