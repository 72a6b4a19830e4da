#pragma once

#include "Classes/UIModule/PopuPanel/PopuMenu.h"

#include <functional>

class PopuMenuItem;

// The context menu of the advanced quote list: open in a chart, add to the
// favourites, edit the order, move to the top, move to the bottom. Every
// item runs the one callback given, which tells them apart by their tags.
// Main thread only.
class AdvancedMenu : public PopuMenu {
public:
    enum ItemTag { kChartWindow = 1, kAddToOptional = 2, kEditSort = 3, kMoveToTop = 4, kMoveToBottom = 5 };
    // Points of interface scale 1.
    static constexpr float kWidth = 150;
    static constexpr float kRowHeight = 36;

    // Autoreleased; null when it cannot be made.
    static AdvancedMenu* create(const std::function<void(PopuMenuItem*)>& callback);

private:
    AdvancedMenu() = default;
    bool initWithCallback(const std::function<void(PopuMenuItem*)>& callback);
};
