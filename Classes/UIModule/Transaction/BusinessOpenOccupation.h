#pragma once

#include "Classes/UIModule/Transaction/PaperWorkSelectPanel.h"

// The occupations of the account-opening form, in the current language; the
// owner receives the Chinese text, which the bank expects. Main thread only.
class BusinessOpenOccupation : public PaperWorkSelectPanel {
public:
    static BusinessOpenOccupation* create(const engine::Color3B& colour, const engine::Size& size,
                                          const RowCallback& callback);
    void buildList() override;

protected:
    BusinessOpenOccupation() = default;
};
