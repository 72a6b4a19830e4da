#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

// The drop-down list of the information form's gender: the rows "Male"
// (tag 0) and "Female" (tag 1). A click hands the row to the caller, who
// decides; the list stores nothing. Once hidden it leaves its parent in the
// next frame. Main thread only.
class SelectGenderPanel : public PopuPanelBase {
public:
    static constexpr float kRowHeight = 45;

    // Autoreleased; null when it cannot be made.
    static SelectGenderPanel* create(const engine::Color3B& colour, const engine::Size& size,
                                     const MyScrollView::RowCallback& callback);
    void showPanel() override;
    void hidePanel() override;

    MyScrollView* getList() const { return m_list; }

protected:
    SelectGenderPanel() = default;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, const MyScrollView::RowCallback& callback);

private:
    void setListInput(bool on);

    MyScrollView* m_list = nullptr;
    bool m_removing = false;
};
