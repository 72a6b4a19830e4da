#pragma once

namespace engine {
class Scale9Sprite;
class Size;
}  // namespace engine

// The faint cover that the trade input panels lay over their field while the
// owner holds the input: a stretched white frame (8 points narrower than the
// panel, 34 high) centred over the panel's body at opacity 150.
class TradeCover {
public:
    // Autoreleased, hidden; null when the frame is missing.
    static engine::Scale9Sprite* create(const engine::Size& panelSize);
};
