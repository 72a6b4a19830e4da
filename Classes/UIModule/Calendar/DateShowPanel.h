#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class DateShowItem;
class MonthYearSelectPanel;
class ScrollViewItem;

// The month picker: a header of the previous-month arrow, the year, the
// month and the next-month arrow, a row of weekday names from Sunday, and
// the day grid of the month on view. Pressing a day writes it into the
// calendar store's selected date and hands the picker to the chosen
// function; pressing the year or the month opens a list to jump to. The
// grid is built by calendar arithmetic, so every month the arrows reach is
// shown; today is the exchange clock's day of the store. Each show presents
// the month of the store's selected date, and while the picker shows, the
// store's shown month is the month on view. Main thread only.
class DateShowPanel : public PopuPanelBase {
public:
    using Chosen = std::function<void(DateShowPanel* picker)>;

    // Months and years the header lists offer start in this year.
    static constexpr int kFirstListYear = 1997;

    // Unframed, of the colour and size (already scaled); autoreleased, null
    // when it cannot be made. Its owner adds and places it.
    static DateShowPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // The day of the week of the date, 0 Sunday to 6 Saturday.
    static int weekdayOf(int year, int month, int day);
    static int daysInMonth(int year, int month);

    bool initPanel(const engine::Color3B& colour, const engine::Size& size, bool framed) override;

    // The function that takes a chosen date (read from the store's selected
    // date); an empty one takes nothing.
    void setTarget(const Chosen& chosen) { m_chosen = chosen; }
    void hideSeparator();
    // The header cells' and arrows' input on or off.
    void setHeaderEnabled(bool enabled);
    // Builds the grid of the month and makes it the store's shown month.
    void showMonth(int year, int month);
    void onPrevMonth();
    void onNextMonth();
    void onMonthChosen(ScrollViewItem* row);
    void onYearChosen(ScrollViewItem* row);

    virtual engine::Node* getExtraHitNode() const { return m_extraHitNode; }
    // A node that counts as part of the picker for touches (an open list).
    virtual void setExtraHitNode(engine::Node* node) { m_extraHitNode = node; }
    virtual bool isMarkSelectedDay() const { return m_markSelectedDay; }
    virtual void setMarkSelectedDay(bool mark) { m_markSelectedDay = mark; }
    virtual bool isCloseAfterChoosing() const { return m_closeAfterChoosing; }
    virtual void setCloseAfterChoosing(bool close) { m_closeAfterChoosing = close; }
    virtual bool isDeliverOnChoose() const { return m_deliverOnChoose; }
    virtual void setDeliverOnChoose(bool deliver) { m_deliverOnChoose = deliver; }
    virtual int getYearsAhead() const { return m_yearsAhead; }
    virtual void setYearsAhead(int years) { m_yearsAhead = years; }
    // Hands the picker to the chosen function, then hides it when it closes
    // after choosing.
    virtual void deliverDate();
    virtual void onDaySelected(DateShowItem* cell);
    // Opens the year list for the year cell, the month list for the month
    // cell.
    virtual void showMonthYearList(DateShowItem* headerCell);

    void showPanel() override;
    void hidePanel() override;
    bool hitTestTouch(engine::Touch* touch) override;
    // The owner places the picker.
    void centerInWindow(int /*width*/, int /*height*/) override {}
    bool onMouseMoveAt(float x, float y) override;
    void applySkin() override;

    int getShownYear() const { return m_shownYear; }
    int getShownMonth() const { return m_shownMonth; }
    int getGridTop() const { return m_gridTop; }
    int getMargin() const { return m_margin; }
    int getColumnWidth() const { return m_columnWidth; }
    const std::vector<DateShowItem*>& getDayCells() const { return m_dayCells; }
    DateShowItem* getChosenCell() const { return m_chosenCell; }
    DateShowItem* getMonthCell() const { return m_monthCell; }
    DateShowItem* getYearCell() const { return m_yearCell; }
    MonthYearSelectPanel* getMonthList() const { return m_monthList; }
    MonthYearSelectPanel* getYearList() const { return m_yearList; }
    PanelButton* getPrevButton() const { return m_prevButton; }
    PanelButton* getNextButton() const { return m_nextButton; }
    const std::vector<engine::Label*>& getWeekLabels() const { return m_weekLabels; }
    engine::Sprite* getSeparator() const { return m_separator; }

protected:
    DateShowPanel();
    ~DateShowPanel() override;

private:
    // A header cell of the text, of the size, at (x, y).
    DateShowItem* addHeaderCell(const engine::Size& size, const std::string& text, int value, float x, float y);
    // The list of the header cell, made on first use.
    MonthYearSelectPanel* listFor(DateShowItem* headerCell);
    // Switches the cells' input off and takes them out of the picker, at
    // once or in the next frame.
    void dropDayCells(bool atOnce);

    engine::Node* m_extraHitNode = nullptr;
    bool m_markSelectedDay = true;
    bool m_closeAfterChoosing = true;
    bool m_deliverOnChoose = true;
    int m_yearsAhead = 3;
    int m_shownYear = 0;
    int m_shownMonth = 0;
    int m_gridTop = 0;
    int m_margin = 0;
    int m_columnWidth = 0;
    DateShowItem* m_chosenCell = nullptr;
    DateShowItem* m_monthCell = nullptr;
    DateShowItem* m_yearCell = nullptr;
    MonthYearSelectPanel* m_monthList = nullptr;
    MonthYearSelectPanel* m_yearList = nullptr;
    std::vector<DateShowItem*> m_dayCells;
    bool m_hovering = false;
    PanelButton* m_prevButton = nullptr;
    PanelButton* m_nextButton = nullptr;
    Chosen m_chosen;
    std::vector<engine::Label*> m_weekLabels;
    engine::Sprite* m_separator = nullptr;
};
