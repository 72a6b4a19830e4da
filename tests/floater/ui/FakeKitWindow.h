#pragma once

#include "floater/ui/KitWindow.h"

#include <functional>
#include <vector>

// A native window as the floater's windows use it, recorded: it sits where
// it was last put and has the size it was last given.
class FakeKitWindow : public floater::kit::KitWindow {
public:
    explicit FakeKitWindow(floater::kit::KitPoint size = {320, 73}) : size(size) {}

    floater::kit::KitPoint clientSize() const override { return size; }
    void placeTopmost(int x, int y) override
    {
        placed.push_back({x, y});
        position = {x, y};
    }
    void show() override
    {
        ++shows;
        visible = true;
    }
    void hide() override
    {
        ++hides;
        visible = false;
    }
    void close(int returnCode) override { closes.push_back(returnCode); }
    bool setTaskbarButton(bool add) override
    {
        taskbar.push_back(add);
        return true;
    }
    bool getWindowRect(floater::kit::KitRect* rect) const override
    {
        *rect = {position.x, position.y, position.x + size.x, position.y + size.y};
        return true;
    }
    void moveTo(int x, int y) override
    {
        moves.push_back({x, y});
        position = {x, y};
    }
    void resize(int width, int height, bool topMost) override
    {
        asked = {width, height};
        if (!lagging)
            size = asked;
        this->topMost = topMost;
    }
    // A lagging window takes the size asked for only here, as a window
    // manager does some time after the request.
    void settle() { size = asked; }
    void setSizeLimits(floater::kit::KitPoint minSize, floater::kit::KitPoint maxSize) override
    {
        this->minSize = minSize;
        this->maxSize = maxSize;
    }
    floater::kit::KitRect workArea() const override { return area; }
    bool virtualScreen(floater::kit::KitRect* rect) const override
    {
        *rect = screen;
        return true;
    }
    void setTopMost(bool on) override { topMost = on; }
    void setOpacity(uint8_t alpha) override { opacity.push_back(alpha); }
    void attach(floater::kit::PaintManager* manager) override { attached = manager; }
    void paint() override { ++paints; }
    // The fake cannot tell a changed look: every refresh paints.
    void refresh() override { ++paints; }
    void grabInput(std::function<void()> onDismiss) override { dismiss = std::move(onDismiss); }

    floater::kit::KitPoint size;
    floater::kit::KitPoint asked;
    bool lagging = false;
    floater::kit::KitPoint position;
    floater::kit::KitRect area{0, 0, 1920, 1040};
    std::vector<floater::kit::KitPoint> placed;
    std::vector<floater::kit::KitPoint> moves;
    floater::kit::KitRect screen{0, 0, 1920, 1080};
    int shows = 0;
    int hides = 0;
    bool visible = false;
    std::vector<uint8_t> opacity;
    floater::kit::PaintManager* attached = nullptr;
    int paints = 0;
    // Set while the window holds the input: Escape or a press outside.
    std::function<void()> dismiss;
    std::vector<int> closes;
    std::vector<bool> taskbar;
    bool topMost = false;
    floater::kit::KitPoint minSize;
    floater::kit::KitPoint maxSize;
};
