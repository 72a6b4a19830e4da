#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/Color3B.h"

#include <array>

namespace engine {
class Label;
class Ref;
class Sprite;
namespace extension {
class ControlColourPicker;
}
namespace ui {
class Slider;
}
}  // namespace engine
class DrawingKLine;

// The popup in which the user changes the three candle colours of one K-line
// view (rising, falling, the forecast bars), or of every chart pane while
// the all-panes box is ticked: a row per colour with its swatch, a colour
// picker and red, green and blue sliders for the selected row, a reset to
// the built-in colours. Every change takes effect at once; there is no
// cancel. Colours pass as 8 bits. Made for one opening: it removes itself
// shortly after it hides. Main thread only.
class SetKLineColorPanel : public PopuPanelBase, public CandleColourPopup {
public:
    enum ButtonTag { kClose = 1, kReset = 2 };
    static constexpr int kRows = 3;
    // applyColor's modes: 0 sets sliders and picker, 1 leaves the sliders,
    // 2 leaves the picker.
    enum ApplyMode { kAll = 0, kKeepSliders = 1, kKeepPicker = 2 };
    // Points of interface scale 1.
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 380;
    static constexpr float kRemoveDelay = 0.01f;

    // Hidden; autoreleased, null when a part cannot be made.
    static SetKLineColorPanel* create();
    // The main scene makes one for each opening.
    static void install();

    // Binds the view, loads its colours (which go back to it as 8 bits),
    // selects the first row and shows.
    void setKLineView(DrawingKLine* view);
    DrawingKLine* getKLineView() const { return m_view; }
    // The colour of the row (0 to 2): its swatch, the sliders and picker when
    // it is selected, and the bound view (or every pane).
    void applyColor(const engine::Color3B& colour, int index, int mode);

    // A row (tags 0 to 2) becomes the selected one.
    void selectRow(int row);
    int getSelectedRow() const { return m_selectedRow; }
    // A slider (tags 0 red, 1 green, 2 blue) moved to its percent.
    void onSliderChanged(engine::ui::Slider* slider);
    void onPickerChanged(engine::Ref* sender, int controlEvent);
    // Flips the all-panes box; ticked, the swatches go to every pane.
    void toggleAllPanes();
    bool isAllPanes() const { return m_allPanes; }
    // The built-in colours: to the view through the swatches, or, with the
    // all-panes box ticked, straight to every pane.
    void reset();
    void onButton(PanelButton* button);

    engine::Color3B getSwatchColour(int row) const;
    PanelButton* getRowButton(int row) const { return m_rows[row]; }
    engine::ui::Slider* getSlider(int component) const { return m_sliders[component]; }
    engine::Label* getSliderValue(int component) const;
    engine::extension::ControlColourPicker* getPicker() const { return m_picker; }
    PanelButton* getAllPanesButton() const { return m_allPanesButton; }

    // The base show, then the picker takes input.
    void showPanel() override;
    // The base hide; the popup leaves its parent shortly after.
    void hidePanel() override;
    void applySkin() override;

    PopuPanelBase* getPanel() override { return this; }
    // Binds the pane's K-line view; without one the popup leaves its parent
    // unshown.
    void openFor(ChartPane* pane) override;

protected:
    SetKLineColorPanel() = default;
    bool init() override;

private:
    bool addRows();
    bool addColourArea();
    engine::ui::Slider* addSlider(engine::Node* area, int component, float y);
    engine::Sprite* swatch(int row) const;
    // The colour to the bound view, or to every pane.
    void sendColour(const engine::Color3B& colour, int index);

    DrawingKLine* m_view = nullptr;
    engine::extension::ControlColourPicker* m_picker = nullptr;
    engine::Sprite* m_area = nullptr;
    std::array<engine::ui::Slider*, 3> m_sliders{};
    std::array<PanelButton*, kRows> m_rows{};
    int m_selectedRow = 0;
    bool m_allPanes = false;
    PanelButton* m_allPanesButton = nullptr;
};
