#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <string>
#include <vector>

namespace engine {
class Size;
}
class ChartWindow;
class LayoutPanel;
class PanelButton;
class StockButton;

// The strip of symbol tabs in the top bar: one tab per chart pane in the
// order of the panes, the layout button at its left end and the add-symbol
// button after the last tab. Pressing a tab brings its pane forward, dragging
// a tab re-orders the panes, a left double-click on a tab closes its pane and
// hovering spreads the tabs when they overlap. The strip writes
// "chart_window.json", the symbols of the panes that the floating quote
// window reads, and tells a running floater to read it again. One strip per
// process. Main thread only.
class StockButtonPanel : public EventBaseNode, public SkinNode {
public:
    // The left edge of the first tab, in points of scale 1.
    static constexpr float kFirstTabX = 75;
    // Room kept right of the tabs before they compress, and before they take
    // the compact look.
    static constexpr float kStepReserve = 130;
    static constexpr float kLookReserve = 60;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr int kMoveActionTag = 84730;
    static constexpr int kDraggedZOrder = 99;
    static constexpr int kFlashZOrder = 999;
    static constexpr const char* kFileName = "chart_window.json";

    // Autoreleased; null when a button's frames are missing.
    static StockButtonPanel* create(const engine::Size& size);
    // The strip of the process; null when none lives.
    static StockButtonPanel* getInstance();

    using EventBaseNode::init;
    virtual bool init(const engine::Size& size);

    virtual bool isPressInside() const { return m_pressInside; }
    virtual void setPressInside(bool inside) { m_pressInside = inside; }
    virtual StockButton* getHoveredButton() const { return m_hovered; }
    virtual StockButton* getCurrentButton() const { return m_current; }
    virtual void setCurrentButton(StockButton* button) { m_current = button; }
    virtual LayoutPanel* getLayoutPanel() const { return m_layoutPicker; }
    virtual std::vector<StockButton*> getButtons() const { return m_buttons; }

    // A tab for the pane, first placed at the world point and sliding into
    // place, activated when asked; null for no pane.
    StockButton* addWindowButton(ChartWindow* pane, const engine::Vec2& start, bool activate);
    // Takes the tab away (never the only one); the number of tabs.
    int removeWindowButton(StockButton* button);
    // Makes the tab the current one.
    void selectButton(StockButton* button);
    // Brings the tab's pane forward; whether it was shown (false when it was
    // the selected pane already).
    bool activateButton(StockButton* button);
    // Every tab goes (sign-out); the file then lists none.
    void clearButtons();
    void setPanelSize(float width, float height);
    // The add-symbol popup under the add button.
    void showAddStockPanel();
    // The pane of the tab at the index; null out of range.
    ChartWindow* getWindowAt(int index) const;
    // The first tab that takes the world point, and its index; null when none.
    StockButton* buttonAt(float x, float y, int* index) const;
    // Writes the file and then tells a running floater; whether the file was
    // written. While writes are held it only marks the file due.
    bool writeChartWindowJson();
    // A restored layout opens its panes one by one: while held, their
    // symbol changes leave the file alone, and the release writes it once
    // when any asked for it.
    void holdChartWindowJson();
    void releaseChartWindowJson();
    // The file's text for the tabs: one element per tab whose pane shows a
    // symbol.
    static std::string chartWindowJson(const std::vector<StockButton*>& buttons);

    // A tab is being dragged: views under the strip leave the hover alone.
    bool isDragging() const { return m_dragging; }
    // The full width of a tab (0 until the first tab), the distance between
    // neighbouring tabs and whether they overlap.
    int getFullWidth() const { return m_fullWidth; }
    int getStep() const { return m_step; }
    bool isCompressed() const { return m_compressed; }
    PanelButton* getLayoutButton() const { return m_layoutButton; }
    PanelButton* getAddButton() const { return m_addButton; }

    void relayout(bool compactLast, float duration);
    // Spreads the tabs around tab k when they overlap.
    void expandButton(int k);
    // Slides the tab to x over the move time.
    void moveButton(StockButton* button, float x);

    void applySkin() override;
    bool onMouseMoveAt(float x, float y) override;
    void onClickAt(int x, int y) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    StockButtonPanel();
    ~StockButtonPanel() override;

private:
    PanelButton* makeButton(int tag, const engine::Vec2& position, const char* tip, const char* icon);
    void onButtonClicked(PanelButton* button);
    void showLayoutPicker();
    // The tab under the world point becomes the current one.
    void makeCurrentAt(StockButton* button);
    // Index and z-order of every tab from its place in the list.
    void renumber(bool withZOrder);
    void endDrag();
    void flashPane(ChartWindow* pane);
    int indexOf(StockButton* button) const;
    bool fullScreenSwitching() const;
    void setSceneInput(bool enabled) const;

    static StockButtonPanel* s_instance;

    std::vector<StockButton*> m_buttons;
    StockButton* m_current = nullptr;
    StockButton* m_hovered = nullptr;
    StockButton* m_pressed = nullptr;
    bool m_pressInside = false;
    bool m_dragging = false;
    bool m_compressed = false;
    bool m_jsonHeld = false;
    bool m_jsonDue = false;
    PanelButton* m_layoutButton = nullptr;
    PanelButton* m_addButton = nullptr;
    LayoutPanel* m_layoutPicker = nullptr;
    int m_fullWidth = 0;
    int m_step = 0;
};
