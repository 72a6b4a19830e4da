#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>

class MonthYearScrollView;
class ScrollViewItem;

// The month picker's drop-down list of the twelve months, or of the years
// from 1997 to some years past the exchange clock's current year. It is
// rebuilt at every show; for half a second after it hides it counts as
// closing, so that the press that closed it chooses no day underneath.
class MonthYearSelectPanel : public PopuPanelBase {
public:
    using Chosen = std::function<void(ScrollViewItem* row)>;

    static constexpr int kVisibleRows = 12;
    static constexpr float kClosingSeconds = 0.5f;

    // Framed, of the colour and size; autoreleased, null when it cannot be
    // made.
    static MonthYearSelectPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // The function a chosen row goes to.
    void setOwnerHandler(const Chosen& chosen) { m_chosen = chosen; }
    void setYearsAhead(int years);
    int getYearsAhead() const { return m_yearsAhead; }
    int getCurrentYear() const { return m_currentYear; }
    int getLastYear() const { return m_lastYear; }
    void setSelected(int selected) { m_selected = selected; }
    int getSelected() const { return m_selected; }
    bool isMonthMode() const { return m_monthMode; }
    MonthYearScrollView* getList() const { return m_list; }
    // The list of months, the selected one marked by the owner.
    void buildMonthList(int selected, int rowHeight, int rows);
    // The list of years, scrolled so that the selected year sits near the
    // middle (the newest years at the bottom at most).
    void buildYearList(int selected, int rowHeight, int rows);
    void onItemChosen(ScrollViewItem* row);

    virtual bool isShown() const { return m_shown; }
    virtual void setShown(bool shown) { m_shown = shown; }
    virtual bool isClosing() const { return m_closing; }
    virtual void setClosing(bool closing) { m_closing = closing; }

    void onEnter() override;
    void showPanel() override;
    void hidePanel() override;
    // The picker places the list.
    void centerInWindow(int /*width*/, int /*height*/) override {}

private:
    MonthYearSelectPanel();

    bool initList(const engine::Color3B& colour, const engine::Size& size);
    // A new list view in place of the old one.
    MonthYearScrollView* newList(bool monthMode, int selected, int rowHeight, int rows);
    // Scrolling and input of the list view stopped.
    void shutDownList();

    bool m_shown = false;
    bool m_closing = false;
    int m_yearsAhead = 3;
    bool m_monthMode = false;
    int m_selected = 0;
    int m_rows = 0;
    int m_rowHeight = 0;
    int m_currentYear = 0;
    int m_lastYear = 0;
    Chosen m_chosen;
    MonthYearScrollView* m_list = nullptr;
};
