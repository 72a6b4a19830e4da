#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

// The scroll view of the account-opening forms' rows: it lets touches through
// to the rows' fields and buttons and scrolls a row to the top on request.
class BusinessOpenScrollView : public MyScrollView {
public:
    // Autoreleased; null when it cannot be made.
    static BusinessOpenScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Always claims the touch after the view has taken it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The first row tagged so comes to the top of the view, at once; 0 or a
    // tag no row carries changes nothing.
    void scrollToRow(int tag);

protected:
    BusinessOpenScrollView() = default;
};
