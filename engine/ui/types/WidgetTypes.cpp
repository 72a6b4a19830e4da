// The widget kinds that the object factory makes by name. This file is linked
// into every program that uses the widgets, as an object of its own: a
// registration inside the widgets' library would be left out of any program
// that calls nothing else of its class.

#include "engine/core/ObjectFactory.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

Ref* newSlider() { return Slider::create(); }
Ref* newListView() { return ListView::create(); }
Ref* newLayout() { return Layout::create(); }
Ref* newScrollView() { return ScrollView::create(); }

const ObjectFactory::TInfo s_sliderType("Slider", newSlider);
const ObjectFactory::TInfo s_listViewType("ListView", newListView);
const ObjectFactory::TInfo s_layoutType("Layout", newLayout);
const ObjectFactory::TInfo s_scrollViewType("ScrollView", newScrollView);

}  // namespace

}  // namespace engine::ui
