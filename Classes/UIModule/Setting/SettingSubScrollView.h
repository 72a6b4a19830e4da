#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <string>

// The paged list of the settings dialog's advert strip: one page per
// picture, each page an invisible button over a picture that fills the
// page's width. The pages move only when the owner turns them. Main thread
// only.
class SettingSubScrollView : public MyScrollView {
public:
    static constexpr int kPageItemType = 1;
    static constexpr const char* kButtonName = "button";
    static constexpr const char* kIconName = "icon";

    // Autoreleased; null when it cannot be made. Horizontal, pages of the
    // width and the view's height.
    static SettingSubScrollView* create(const engine::Size& viewSize, float pageWidth,
                                        const ButtonCallback& callback);
    // Appends a page of the sprite-sheet picture whose button has the tag;
    // null when the page cannot be made.
    ScrollViewItem* addPage(const std::string& image, const ButtonCallback& callback, int tag);
    void applySkin() override;

protected:
    SettingSubScrollView() = default;
    using MyScrollView::init;
    bool init(const engine::Size& viewSize, float pageWidth, const ButtonCallback& callback);

private:
    float m_pageWidth = 0;
    ButtonCallback m_callback;
};
