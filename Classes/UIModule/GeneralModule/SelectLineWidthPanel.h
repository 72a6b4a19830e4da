#pragma once

#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"

// The line-width picker of drawings: the three widths (index 0 to 2) one
// under another. It shares the colour picker's binding, showing, hiding and
// placing; bound to a chart view it stays open after a press, so that the
// user sees the selected drawing change.
class SelectLineWidthPanel : public SelectColorPanel {
public:
    static constexpr int kWidths = 3;

    static SelectLineWidthPanel* create(engine::Node* view, const engine::Color3B& colour, const engine::Size& size,
                                        const IndexChoice& chosen);
    static SelectLineWidthPanel* createWithCallback(const engine::Color3B& colour, const engine::Size& size,
                                                    const ItemChoice& callback);

    void applySkin() override;

protected:
    SelectLineWidthPanel() = default;

    bool buildButtons() override;
    bool staysOpenForView() const override { return true; }
};
