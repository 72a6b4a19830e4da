#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class ChartWindow;
class CursorTextFieldNode;
class IndicatorBase;
class SelectColorNode;
class SelectLineWidthNode;
struct IndicatorSettingLayout;

// The modal popup that edits the lines of one indicator type: for each line
// a colour chooser, a width chooser and a cycle input (one control may serve
// several lines), and reset, cancel and ok. In add mode (a chart window and
// no indicator) ok adds an indicator of the type with the form's lines; in
// edit mode (an indicator) the form starts from the indicator's lines and ok
// hands the edited ones back to it. The popup keeps nothing: reset and every
// edit change the form only until ok. Esc and presses outside leave it open;
// while it shows the main scene takes no input. It closes by itself, with
// nothing applied, when its chart window or indicator goes away, and removes
// itself from its parent 0.1 s after it hides. Main thread only.
class IndicatorSettingBase : public PopuPanelBase {
public:
    static constexpr int kOkTag = 1;
    static constexpr int kCancelTag = 2;
    static constexpr int kResetTag = 3;
    // Points of interface scale 1; every popup is this wide.
    static constexpr float kWidth = 460;
    static constexpr int kRecenterActionTag = 1008611;

    // The popup of the type, built, autoreleased and not yet shown, shrunk
    // to fit a smaller main window, loaded from the indicator when one is
    // given; null for a type without a popup or one that cannot be made.
    static IndicatorSettingBase* createForType(ChartWindow* chartWindow, IndicatorBase* indicator, int type);

    // Edit mode: the indicator's lines into the form; 0 without an
    // indicator, the number of lines loaded, or -1 (logged, the form keeps
    // the defaults) when they are not the popup's line count.
    int initFormData(IndicatorBase* indicator);
    // Settings to controls; a control serving several lines shows the last
    // of them (a shared cycle input the line the indicator reads).
    void fillForm();
    // Controls to settings; a control serving several lines writes each.
    void readForm();
    // The type's default lines into the form; nothing applied.
    void resetDefaults();
    // The form to the chart window (a new indicator) or to the indicator
    // (recomputed); nothing when neither is there any longer.
    void applySettings();
    // Back to the middle of the main window after 0.4 s, moving for 0.1 s.
    void recenter();
    // The handler of the ok, cancel, reset and close buttons, by tag.
    void onButtonClick(PanelButton* sender);

    IndicatorBase* getIndicator() const { return m_indicator; }
    void setIndicator(IndicatorBase* indicator) { m_indicator = indicator; }
    ChartWindow* getChartWindow() const { return m_chartWindow; }
    void setChartWindow(ChartWindow* chartWindow) { m_chartWindow = chartWindow; }
    int getLineCount() const;
    int getIndicatorType() const;
    PanelButton* getOkButton() const { return m_okButton; }
    PanelButton* getCancelButton() const { return m_cancelButton; }
    PanelButton* getResetButton() const { return m_resetButton; }
    const std::vector<IndicatorLineSetting>& getSettings() const { return m_settings; }
    // Entry i is the control of line i + 1.
    const std::vector<SelectColorNode*>& getColorChoices() const { return m_colorChoices; }
    const std::vector<SelectLineWidthNode*>& getWidthChoices() const { return m_widthChoices; }
    const std::vector<CursorTextFieldNode*>& getCycleInputs() const { return m_cycleInputs; }

    // The control builders: each control centred on the position, its label
    // (when a key is given) just above its left edge. A control that is not
    // shown is kept hidden with its label and takes no input.
    CursorTextFieldNode* addCycleInput(const char* labelKey, const engine::Size& size, const engine::Vec2& position,
                                       bool shown);
    SelectColorNode* addColorChoice(const std::string& labelKey, const engine::Size& size,
                                    const engine::Vec2& position, int z, bool shown);
    SelectLineWidthNode* addWidthChoice(const std::string& labelKey, const engine::Size& size,
                                        const engine::Vec2& position, int z, bool shown);
    engine::Sprite* addSeparator(const engine::Vec2& position, float width, float height);
    LangLabelTTF* addLabel(const std::string& key, const engine::Vec2& position);

    void showPanel() override;
    // Hidden, the links to the chart window and the indicator cleared, gone
    // from the parent 0.1 s later.
    void hidePanel() override;
    // Every mouse move is the popup's: nothing under it shows hover looks.
    bool onMouseMoveAt(float, float) override { return true; }
    void applySkin() override;
    // While shown: closes once the chart window or the indicator is gone.
    void update(float delta) override;

protected:
    explicit IndicatorSettingBase(const IndicatorSettingLayout& layout);
    ~IndicatorSettingBase() override;

    // The common popup, then the layout's controls, separators and labels,
    // the defaults shown; false when the panel cannot be made.
    bool initPopup(ChartWindow* chartWindow, const engine::Size& size);

private:
    bool addButtons(float width);
    bool addControls();
    // The label of a control above its left edge; null without a key.
    LangLabelTTF* addControlLabel(const char* key, const engine::Vec2& position);
    // The control (none: none) at the position and z, tagged, with its
    // label, switched with the popup or, when not shown, hidden with no
    // input.
    template <class Control>
    Control* placeControl(Control* control, const char* labelKey, const engine::Vec2& position, int z, bool shown);
    // The ok rule of the popups that check their cycles.
    bool cyclesAccepted() const;
    bool chartWindowGone() const;
    bool indicatorGone() const;
    engine::Vec2 windowCentre() const;

    const IndicatorSettingLayout& m_layout;
    IndicatorBase* m_indicator = nullptr;
    ChartWindow* m_chartWindow = nullptr;
    PanelButton* m_cancelButton = nullptr;
    std::vector<IndicatorLineSetting> m_settings;
    PanelButton* m_okButton = nullptr;
    PanelButton* m_resetButton = nullptr;
    std::vector<SelectColorNode*> m_colorChoices;
    std::vector<SelectLineWidthNode*> m_widthChoices;
    std::vector<CursorTextFieldNode*> m_cycleInputs;
    // Entry i: the line whose cycle the input of line i shows.
    std::vector<int> m_shownCycleLines;
    bool m_closing = false;
};
