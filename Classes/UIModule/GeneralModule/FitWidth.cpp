/*
 * Scales the node uniformly by room / width: 200 wide in a room of 150 is drawn at 0.75.
 */
#include "Classes/UIModule/GeneralModule/FitWidth.h"

#include "engine/scene/Node.h"

#include <algorithm>

void fitWidth(engine::Node* text, float room)
{
    if (text == nullptr)
        return;
    const float width = text->getContentSize().width;
    text->setScale(width > room && width > 0 ? std::max(room, 0.0f) / width : 1.0f);
}
