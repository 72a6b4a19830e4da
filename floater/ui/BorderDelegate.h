#pragma once

// Told when the pointer reaches the edge strip (the main window shows itself).
class BorderDelegate {
public:
    virtual ~BorderDelegate() = default;
    virtual void onBorderHovered() = 0;
};
