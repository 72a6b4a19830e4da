#pragma once

namespace engine::extension {

class ScrollView;

// Told by a scroll view after every change of its offset and of its zoom.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

}  // namespace engine::extension
