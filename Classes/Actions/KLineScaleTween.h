#pragma once

// The zoom record that the K-line view owns and its zoom action steps.
struct KLineScaleTween {
    float duration = 0;
    float from = 0;
    float to = 0;
    bool done = false;
    float current = 0;
    float basePosition = 0;
    // Kept by the view for its own use.
    float viewValue = 0;
    float step = 0;
    // Added to the step when set.
    const float* extraStep = nullptr;

    // Progress 0 to 1: done only at 1.
    void update(float t);
    // The position of the bar at the index while zooming.
    float offsetAt(float index) const;
};
