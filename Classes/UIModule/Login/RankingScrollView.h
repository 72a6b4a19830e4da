#pragma once

#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"

namespace engine {
class Node;
}

// The profit ranking's list: one row per entry of the store's list of the
// chosen period, in the order the entries first arrived. A row shows the
// five texts under the panel's column titles; ranks 1 to 3 show a medal
// instead of their number and a highlight frame. The rows recycle while
// scrolling. Main thread only.
class RankingScrollView : public CalendarBaseScrollView {
public:
    static constexpr int kColumns = 5;
    static constexpr int kFirstLabelTag = 10;
    static constexpr int kIconTag = 20;
    static constexpr int kHighlightTag = 21;
    static constexpr int kBackgroundTag = 22;

    // Autoreleased; null when the view does not initialise.
    static RankingScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // The five columns' places in a strip of the width, at the height y with
    // the anchor's vertical part: the rank at the left, the last column at
    // the right, the others centred between. Null entries are skipped.
    static void placeColumns(engine::Node* const columns[kColumns], float width, float y, float anchorY);

    // Selects the store's list of the period index (0 day .. 3 all time);
    // the next reload shows it.
    void setPeriod(int period) { m_period = period; }
    int getPeriod() const { return m_period; }

    int rowCount() override;
    ScrollViewItem* newRow(int index) override;
    void bindRow(ScrollViewItem* row, int index) override;

private:
    RankingScrollView() = default;

    int m_period = 3;
};
