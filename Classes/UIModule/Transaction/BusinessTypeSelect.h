#pragma once

#include "Classes/UIModule/Transaction/PaperWorkSelectPanel.h"

// The bank's contract names for the bank order entry. Main thread only.
class BusinessTypeSelect : public PaperWorkSelectPanel {
public:
    static BusinessTypeSelect* create(const engine::Color3B& colour, const engine::Size& size,
                                      const RowCallback& callback);
    void buildList() override;

protected:
    BusinessTypeSelect() = default;
};
