/*
 * Lays out a fixed row of star sprites once, at creation, to show an importance level. A count of
 * 0 or less leaves them all empty, and one above five fills them all.
 */
#include "Classes/UIModule/Calendar/StarShowPanel.h"

StarShowPanel* StarShowPanel::create(const engine::Size& size, int kind, int count)
{
    auto* panel = new StarShowPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->addStars(size, kind, count);
    panel->autorelease();
    return panel;
}

void StarShowPanel::addStars(const engine::Size& size, int kind, int count)
{
    setContentSize(size);
    const std::string filled = kind == kStrongestKind ? "star2.png" : "star1.png";
    for (int i = 0; i < kStarCount; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(i < count ? filled : "star0.png");
        // A missing frame leaves a gap; the other stars keep their places.
        if (star == nullptr)
            continue;
        star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        star->setScale(0.75f);
        // The offset of a tenth is half a star's fifth: a width of 100 puts the centres at 10, 30,
        // 50, 70 and 90.
        star->setPosition(i * size.width / kStarCount + size.width / 10, float(int(size.height) / 2));
        addChild(star);
    }
}
