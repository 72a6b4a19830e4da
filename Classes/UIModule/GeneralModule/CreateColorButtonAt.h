#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

// A button of two plain rectangles of the size (the normal colour, and the
// pressed colour shown on hover), tagged, anchored, placed, its click
// running the callback, and added to the parent (when one is given). Null
// when it cannot be made.
PanelButton* createColorButtonAt(int tag, const engine::Vec2& position, const engine::Vec2& anchor,
                                 const engine::Size& size, const engine::Color3B& normalColour,
                                 const engine::Color3B& pressedColour, engine::Node* parent,
                                 const PanelButton::Callback& callback);
