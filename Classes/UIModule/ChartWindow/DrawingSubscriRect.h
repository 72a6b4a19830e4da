#pragma once

#include "Classes/UIModule/GeneralModule/DrawingView.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The back-to-back bar chart of the position distribution: the first series
// as red bars to the left of a centre column, the second as green bars to
// its right, one row per label with the label in the column and each value
// at the outer edge. At most kMaxRows rows are labelled; rows past them keep
// their bars. Main thread only.
class DrawingSubscriRect : public DrawingView {
public:
    static constexpr int kMaxRows = 200;
    // Points of scale 1.
    static constexpr float kColumnWidth = 45.0f;
    static constexpr float kRowStep = 16.0f;
    static constexpr float kBarHeight = 12.0f;
    static constexpr float kMargin = 5.0f;

    // One bar by two corners.
    struct Bar {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // Autoreleased, or null.
    static DrawingSubscriRect* create(float width, float height);

    // Row k (0 at the top) belongs to rowLabels[k]; values1 fill the rows
    // from the last value up, each value of values2 goes to the row of its
    // label in labels2 (row 0 when the label is not a row label). A series
    // whose largest value is not above 0 draws no bars.
    void setData(const std::vector<int>& values1, const std::vector<int>& values2,
                 const std::vector<std::string>& rowLabels, const std::vector<std::string>& labels2);
    // No bars, every label empty and hidden.
    void clear();

    const std::vector<Bar>& getLeftBars() const { return m_leftBars; }
    const std::vector<Bar>& getRightBars() const { return m_rightBars; }
    engine::Label* getCentreLabel(int row) const { return m_centreLabels[size_t(row)]; }
    engine::Label* getLeftLabel(int row) const { return m_leftLabels[size_t(row)]; }
    engine::Label* getRightLabel(int row) const { return m_rightLabels[size_t(row)]; }

    void setViewSize(int width, int height) override;
    void setContentSize(const engine::Size& size) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags) override;
    void applySkin() override;

protected:
    DrawingSubscriRect() = default;
    bool initWithSize(float width, float height);

private:
    static void showLabel(engine::Label* label, const std::string& text, float x, float y);
    static void hideLabel(engine::Label* label);

    std::vector<Bar> m_leftBars;
    std::vector<Bar> m_rightBars;
    engine::Sprite* m_column = nullptr;
    std::vector<engine::Label*> m_centreLabels;
    std::vector<engine::Label*> m_leftLabels;
    std::vector<engine::Label*> m_rightLabels;
    // Rows from here on have every label hidden and empty.
    size_t m_labelledRows = 0;
};
