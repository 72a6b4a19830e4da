#pragma once

#include <cstdint>
#include <string>

namespace floater::kit {

struct KitPoint {
    int x = 0;
    int y = 0;
};

struct KitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(KitPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Text style bits of a label.
enum TextStyle : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextSingleLine = 0x20,
    kTextEndEllipsis = 0x8000,
};

// An event that the kit hands to a control's doEvent.
struct KitEvent {
    enum Type { MouseEnter, MouseLeave, MouseMove, ButtonDown, ButtonUp, DoubleClick, ScrollWheel, Timer };
    Type type = MouseMove;
    // Timer: the timer's id. ScrollWheel: 0 up, 1 down.
    int wParam = 0;
    KitPoint point;
};

// A picture as the layouts write it: "name.png" alone or
// "file='name.png' corner='l,t,r,b' mask='#FFFF00FF'".
struct KitImage {
    std::string file;
    KitRect corner;
    uint32_t mask = 0;
    bool hasMask = false;

    bool empty() const { return file.empty(); }
};

}  // namespace floater::kit
