#pragma once

// The GL state of the smooth lines that indicators and drawing tools draw
// in a K-line view's draw pass, set from a render command's callback.
// Alpha blending and smooth points and lines.
void beginLineDrawing();
// Smoothing and blending off, the renderer's blend function back.
void endLineDrawing();
