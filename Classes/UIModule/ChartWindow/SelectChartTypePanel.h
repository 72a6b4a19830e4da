#pragma once

#include "Classes/UIModule/ChartWindow/ChartOptionPanel.h"

#include <string>

namespace engine {
class Label;
}  // namespace engine

// The chart-type picker of a chart window: candlesticks, line, area and bars
// (buttons tagged with the type + 1) down the left, the tip of a type on the
// right. The window's current type keeps its button's hover look and its
// tip; hovering another button shows that one's tip. Choosing another type
// logs the change and applies it; any choice closes the picker, and closing
// saves the window layout. Made once by the popup layer.
class SelectChartTypePanel : public ChartOptionPanel {
public:
    static constexpr int kTypes = 4;
    // Tags of the separators over the buttons: kFirstSeparatorTag + index.
    static constexpr int kFirstSeparatorTag = 2002;

    // Autoreleased; null when it cannot be made.
    static SelectChartTypePanel* create(const engine::Color3B& colour, const engine::Size& size);

    using ChartOptionPanel::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
    // Shown for the window, its type marked and its tip shown.
    virtual void showFor(ChartWindow* window);
    void hidePanel() override;
    void applySkin() override;

    engine::Label* getTipLabel() const { return m_tip; }
    // The text of the tip key; a key without text gives the text of
    // "default".
    static std::string tipText(const std::string& key);

protected:
    SelectChartTypePanel() = default;

    void onChoice(PanelButton* button) override;
    void setMarked(PanelButton* button, bool marked) override;

private:
    bool addTypeButton(int index);
    void onHover(PanelButton* button);
    // The tip of the type; hidden for none (without a target, or a type
    // outside 0 to 3).
    void showTip(int type);

    engine::Label* m_tip = nullptr;
};
