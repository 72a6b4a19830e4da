#pragma once

#include "engine/scene/Sprite.h"

// The importance of a calendar item as five stars in a row, the first
// `count` of them filled ("star2.png" for kind 3, the strongest, else
// "star1.png"), the rest empty ("star0.png"), each centred in its fifth of
// the panel.
class StarShowPanel : public engine::Sprite {
public:
    static constexpr int kStarCount = 5;
    static constexpr int kStrongestKind = 3;

    // Autoreleased; null when the sprite does not initialise.
    static StarShowPanel* create(const engine::Size& size, int kind, int count);

private:
    StarShowPanel() = default;
    void addStars(const engine::Size& size, int kind, int count);
};
