/*
 * Makes a two-colour button and sets it up in one call, so a caller has only the null result to
 * test.
 */
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"

using namespace engine;

PanelButton* createColorButtonAt(int tag, const Vec2& position, const Vec2& anchor, const Size& size,
                                 const Color3B& normalColour, const Color3B& pressedColour, Node* parent,
                                 const PanelButton::Callback& callback)
{
    PanelButton* button = PanelButton::createColorFrame(normalColour, pressedColour, size);
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->clickCallback = callback;
    // Without a parent the button comes back unattached, and the caller has to add it to a node
    // itself.
    if (parent != nullptr)
        parent->addChild(button);
    return button;
}
