#include "Classes/UIModule/TradingArea/TradingAreaKit.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/scene/Sprite.h"

namespace TradingAreaKit {

float scaled(float value)
{
    return value * Quorvan::UIScale;
}

const engine::Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

engine::Sprite* plainRect(const engine::Size& size, const engine::Color3B& colour, const engine::Vec2& anchor)
{
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr)
        return nullptr;
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    sprite->setAnchorPoint(anchor);
    sprite->setColor(colour);
    return sprite;
}

}  // namespace TradingAreaKit
