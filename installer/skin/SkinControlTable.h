#pragma once

#include <functional>
#include <memory>
#include <string>

class ISkinControl;

using SkinControlMaker = std::function<std::unique_ptr<ISkinControl>()>;

// The layout elements that make skinned controls: "Button", "ComBox",
// "Edit", "MulitiEdit", "ListBox", "ListCtrl", "Progress", "RichEdit",
// "Slider", "TabCtrl", "ToolBar", "TreeCtrl" and "Flash" (names exact).
bool isSkinControlElement(const std::string& element);

// Puts another maker in the place of the control class behind a control
// element (an empty maker makes nothing); tests use it. False for a name
// that is no control element.
bool registerSkinControl(const std::string& element, SkinControlMaker maker);
// Every element makes its own control class again.
void resetSkinControls();

// A new control for the element; null while no class is filed for it.
std::unique_ptr<ISkinControl> makeSkinControl(const std::string& element);
