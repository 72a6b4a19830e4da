#pragma once

#include "floater/ui/BorderDelegate.h"

// Counts the hovers a border strip reports.
class CountingDelegate : public BorderDelegate {
public:
    void onBorderHovered() override { ++hovered; }
    int hovered = 0;
};
