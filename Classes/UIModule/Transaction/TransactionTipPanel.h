#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <vector>

// The about-order tip: a framed popup titled "aboutOrder" with two
// explanatory texts, one just above and one just below a line 100 points
// from its foot. The account summary creates it once and shows it centred
// on each press of its help button; hiding only hides it. Main thread only.
class TransactionTipPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 99;

    // Autoreleased; null when it cannot be made.
    static TransactionTipPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // The middle of the window of the size, on whole points.
    void centerInWindow(int width, int height) override;
    void applySkin() override;

    const std::vector<LangLabelTTF*>& getTextLabels() const { return m_labels; }

protected:
    TransactionTipPanel() = default;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    std::vector<LangLabelTTF*> m_labels;
};
