#pragma once

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

class ChartWindow;

// The K-line view of a superimposed symbol: the overlay pane's bars drawn
// over the host pane's view at the host's zoom, shifted by the overlay pane
// every frame so that bars of equal time stand at the same x. It takes no
// input, draws no grids, axis labels or bar info, and its origin is never
// clamped: the host's view decides what is in sight. Main thread only.
class SuperimDrawinKLine : public DrawingKLine {
public:
    // Null when it cannot be made.
    static SuperimDrawinKLine* create(ChartWindow* overlay);

    void update(float dt) override;
    // The zoom of the record (or the current one without), clamped as the
    // host's; the spacing, wick and candle widths follow. The origin stays.
    void applyZoom(KLineScaleTween* record) override;
    // Always false: nothing is clamped. Left of the first bar there is room
    // for older bars, which the overlay pane asks for.
    bool setOriginX(float x, bool keepZoom) override;

protected:
    // No touch or right-click listeners: the host's view under it takes
    // the pointer and opens the host's menu.
    void onEnter() override;

private:
    explicit SuperimDrawinKLine(ChartWindow* overlay);
};
