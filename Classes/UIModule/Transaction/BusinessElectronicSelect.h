#pragma once

#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/Transaction/PaperWorkSelectPanel.h"

// The bank customer's bound cards, masked on screen; the owner receives the
// whole card number. It is the bank funds page's account drop-down
// (install registers it). Main thread only.
class BusinessElectronicSelect : public PaperWorkSelectPanel, public BankAccountSelect {
public:
    static BusinessElectronicSelect* create(const engine::Color3B& colour, const engine::Size& size,
                                            const RowCallback& callback);
    // Registers the drop-down with the bank pages for the whole run.
    static void install();

    void buildList() override;
    engine::Node* getNode() override { return this; }
    void refresh() override;
    void showPanel() override;
    void hidePanel() override;
    bool isShown() const override { return isVisible(); }

protected:
    BusinessElectronicSelect() = default;
};
