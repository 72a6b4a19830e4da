#pragma once

#include "Classes/UIModule/GeneralModule/ChoicePanel.h"

// The picker of the main window's 23 chart layouts: one row of single
// layouts, one of two-pane layouts, and rows of five for three, four and
// more panes (buttons tagged with the layout id). The current layout's button
// is framed. Choosing another layout closes the picker and applies it;
// choosing the current one again does nothing, except while a pane is full
// screen, where the layout is applied again to leave it. Made once by the
// symbol-tab bar.
class LayoutPanel : public ChoicePanel {
public:
    static constexpr int kLayouts = 23;

    // Autoreleased; null when it cannot be made.
    static LayoutPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // Frames the layout's button instead of the selected one; nothing for the
    // selected index or an index outside 0 to 22.
    void selectItem(int index);
    int getSelectedIndex() const { return m_selectedIndex; }

    void applySkin() override;

protected:
    LayoutPanel() = default;
    bool initPicker(const engine::Color3B& colour, const engine::Size& size);
    void onChoice(PanelButton* button) override;

private:
    bool addRowLabels();
    void addSeparators();
    bool addLayoutButton(int id);

    int m_selectedIndex = -1;
};
