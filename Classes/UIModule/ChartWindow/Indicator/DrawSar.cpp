/*
 * Shows the indicator's dots as sprites that share one texture. Creation ties the batch to that
 * texture; each refresh then adds missing sprites and places, scales and colours them from the
 * current dots. The indicator must have placed its dots before the refresh and must outlive the
 * batch.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DrawSar.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSAR.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>

using namespace engine;

DrawSar* DrawSar::create(IndicatorSAR* indicator)
{
    auto* batch = new DrawSar();
    // The batch is autoreleased after a successful init; a failed one is deleted here directly.
    if (batch->init(indicator)) {
        batch->autorelease();
        return batch;
    }
    APPLOG(applog::LOG_LEVEL_ERROR, "the dots of the SAR overlay cannot be made: no frame \"%s\"", kFrameName);
    delete batch;
    return nullptr;
}

float DrawSar::dotScale(float halfWidth, float uiScale)
{
    // Half-width 4 at UI scale 2 gives 2 x 0.045 = 0.09; half-width 2 gives 0.045 and is raised to
    // 0.06.
    return std::max(halfWidth / uiScale * 0.045f, 0.06f);
}

bool DrawSar::init(IndicatorSAR* indicator)
{
    if (indicator == nullptr)
        return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrameName);
    if (frame == nullptr || frame->getTexture() == nullptr || !initWithTexture(frame->getTexture(), kCapacity))
        return false;
    m_indicator = indicator;
    return true;
}

void DrawSar::refresh()
{
    const std::vector<IndicatorSAR::Dot>& dots = m_indicator->getDots();
    // The pool grows but never shrinks. If a sprite cannot be made, the remaining dots go without
    // one until a later refresh.
    while (m_dots.size() < dots.size()) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(kFrameName);
        if (sprite == nullptr)
            break;
        sprite->setOpacity(kOpacity);
        addChild(sprite);
        m_dots.push_back(sprite);
    }
    const DrawingKLine* view = m_indicator->getKLineView();
    // Without a view the half-width 0 gives the least scale.
    const float scale = dotScale(view != nullptr ? view->getCandleHalfWidth() : 0, Quorvan::UIScale);
    const Color3B up = Color3B::fromColor4F(m_indicator->getLineColour(0));
    const Color3B down = Color3B::fromColor4F(m_indicator->getLineColour(1));
    for (size_t i = 0; i < m_dots.size(); ++i) {
        Sprite* sprite = m_dots[i];
        if (i >= dots.size()) {
            sprite->setVisible(false);
            continue;
        }
        // A reused sprite may have been hidden by an earlier refresh.
        sprite->setVisible(true);
        sprite->setScale(scale);
        sprite->setPosition(dots[i].position);
        sprite->setColor(dots[i].up ? up : down);
    }
}
