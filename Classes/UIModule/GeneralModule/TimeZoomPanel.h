#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

// The display time-zone picker: a list of the seven zones (rows tagged with
// the zone index 0 to 6: city picture, country name and the zone's time) on
// a transparent popup with a soft frame. A press on a row goes to the
// owner's callback, which also closes the picker. Showing scrolls the list
// to its top and lets the first rows come in from the top or the bottom.
// Main thread only.
class TimeZoomPanel : public PopuPanelBase {
public:
    static constexpr int kZones = 7;

    // Autoreleased; null when it cannot be made.
    static TimeZoomPanel* create(const engine::Color3B& colour, const engine::Size& size,
                                 const MyScrollView::RowCallback& callback);

    void showPanel() override;
    void hidePanel() override;
    // Each row shows its zone's time now.
    void refresh();

    virtual bool isAnimateFromTop() const { return m_animateFromTop; }
    virtual void setAnimateFromTop(bool fromTop) { m_animateFromTop = fromTop; }
    virtual MyScrollView* getZoneList() const { return m_zoneList; }

protected:
    TimeZoomPanel() = default;
    bool initWithCallback(const engine::Color3B& colour, const engine::Size& size,
                          const MyScrollView::RowCallback& callback);

private:
    void setListInput(bool on);

    bool m_animateFromTop = true;
    MyScrollView* m_zoneList = nullptr;
};
