#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <string>
#include <vector>

class DrawingSubscriRect;

// The position-distribution tab of a chart's tick panel: a vertical list
// that scrolls the back-to-back bar chart (DrawingSubscriRect). It keeps the
// vertical scroll ratio of every scroll (the content offset's y over the
// lowest allowed one: 1 with the top of the content in view, 0 with its
// bottom; 0.5 at the start), so that new data can keep the relative
// position. Main thread only.
class SubscribePanel : public MyScrollView {
public:
    // Hidden and disabled. Autoreleased, or null.
    static SubscribePanel* create(const engine::Size& viewSize, unsigned rowHeight);

    // Shows the chart and hands it the data.
    void setData(const std::vector<int>& values1, const std::vector<int>& values2,
                 const std::vector<std::string>& rowLabels, const std::vector<std::string>& labels2);
    // View width x height, the whole content of 150 rows, its middle in view.
    void layout(float width, float height);
    // Visible with touch and mouse handling, or neither.
    void setShown(bool on);
    float getScrollRatio() const { return m_scrollRatio; }
    DrawingSubscriRect* getDrawing() const { return m_drawing; }

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Also clears the chart.
    void refreshView() override;
    // Also resizes the chart.
    void setContentSize(const engine::Size& size) override;

protected:
    SubscribePanel() = default;
    ~SubscribePanel() override;

private:
    void storeScrollRatio();

    DrawingSubscriRect* m_drawing = nullptr;
    float m_scrollRatio = 0.5f;
};
