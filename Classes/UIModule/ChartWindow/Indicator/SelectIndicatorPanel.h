#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ChartWindow;
class IndicatorScrollView;
class ScrollViewItem;

// The indicator picker of a chart pane: on the left the 30 indicator types
// (hovering one shows its tip on the right, a click opens the settings popup
// that adds it), on the right the pane's indicators, each with a settings
// button (when it has settings) and a remove button, and a button that
// removes them all. Made once by the popup layer and shown again for any
// pane. Main thread only.
class SelectIndicatorPanel : public PopuPanelBase {
public:
    static constexpr int kTypeCount = INDICATOR_TYPE_COUNT;

    // The language keys of the name and of the tip of an indicator type;
    // empty outside 1 to 30.
    static std::string nameKey(int type);
    static std::string tipKey(int type);

    // Autoreleased; null when it cannot be made.
    static SelectIndicatorPanel* create(const engine::Color3B& colour, const engine::Size& size);

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
    // Shows the popup for the pane with a row for each of its indicators.
    virtual void showFor(ChartWindow* window);
    // The base hide; the pane's rows go and the window layout is saved.
    void hidePanel() override;
    void applySkin() override;

    // Reached by the rows and buttons; public for the tests that drive them.
    void onAddIndicator(ScrollViewItem* row);
    void onMouseHoverBtnCallback(ScrollViewItem* row);
    void onIndicatorSettings(PanelButton* button);
    void onRemoveIndicator(PanelButton* button);
    void onDeleteAll(PanelButton* button);

    // The pane it was last shown for, while that pane exists; null else.
    ChartWindow* getWindow() const;
    IndicatorScrollView* getIndicatorList() const { return m_indicatorList; }
    IndicatorScrollView* getChartIndicatorList() const { return m_chartList; }
    PanelButton* getDeleteAllButton() const { return m_deleteAll; }
    engine::Sprite* getTipArea() const { return m_tipArea; }
    engine::Label* getTipLabel() const { return m_tipLabel; }

protected:
    SelectIndicatorPanel() = default;

private:
    bool addTip(const engine::Size& size, float leftWidth);
    bool addLists(const engine::Size& size, float leftWidth);
    // A list of the size at the point, its scroll bar made, input off.
    IndicatorScrollView* addList(const engine::Size& viewSize, float rowHeight, bool twoLineRows, float x);
    void hideTip();
    // The pane a press acts on, the press's sound played; null (and no
    // sound) without a pane or a sender.
    ChartWindow* pressedWindow(const void* sender) const;
    // The indicator of a chart row's button: its index in the pane.
    static int rowIndexOf(PanelButton* button);

    PanelButton* m_deleteAll = nullptr;
    ScrollViewItem* m_lastHovered = nullptr;
    // Not held: the picker checks that the pane still exists before using it.
    ChartWindow* m_window = nullptr;
    engine::Sprite* m_tipArea = nullptr;
    engine::Label* m_tipLabel = nullptr;
    IndicatorScrollView* m_indicatorList = nullptr;
    IndicatorScrollView* m_chartList = nullptr;
    std::vector<engine::Label*> m_labels;
};
