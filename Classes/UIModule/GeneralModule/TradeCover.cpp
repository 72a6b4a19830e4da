/*
 * Builds the translucent strip for a trade panel's body, measured from the panel's size and the UI
 * scale.
 */
#include "Classes/UIModule/GeneralModule/TradeCover.h"

#include "Classes/Common/UIScale.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

Scale9Sprite* TradeCover::create(const Size& panelSize)
{
    Scale9Sprite* cover = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!cover)
        return nullptr;
    const float scale = Quorvan::UIScale;
    cover->setContentSize(Size(panelSize.width - 8 * scale, 34 * scale));
    cover->setAnchorPoint(Vec2(0.5f, 0.5f));
    // At scale 1, a 200 by 100 panel gets its centre at (100, 34).
    cover->setPosition(panelSize.width / 2, (panelSize.height - 32 * scale) / 2);
    cover->setOpacity(150);
    cover->setVisible(false);
    return cover;
}
