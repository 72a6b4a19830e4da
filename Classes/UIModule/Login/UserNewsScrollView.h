#pragma once

#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"

#include <functional>
#include <string>

// The bulletin list: one row per bulletin of the store, newest first, each
// as high as the store measured it; the rows recycle while scrolling. A
// click on a row's bulletin icon gives the bulletin's id. Main thread only.
class UserNewsScrollView : public CalendarBaseScrollView {
public:
    using IconCallback = std::function<void(const std::string& id)>;

    // Autoreleased; null when the view does not initialise.
    static UserNewsScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    void setIconCallback(IconCallback callback) { m_iconCallback = std::move(callback); }
    void reloadAll() { reloadRows(false); }

    int rowCount() override;
    float rowHeight(int index) override;
    ScrollViewItem* newRow(int index) override;
    void bindRow(ScrollViewItem* row, int index) override;

private:
    UserNewsScrollView() = default;

    IconCallback m_iconCallback;
};
